# quillcore from outside the build: a Microsoft-ABI program linked against
# quillcore.lib (Windows), and programs built against an installed tree with
# find_package and with pkg-config.

if(WIN32)
    # clang for the MSVC target, lld-link as link.exe, and no C runtime: the
    # caller has its own entry point and takes kernel32 from an import library
    # made here. On x86-64 names carry no @N, so the .def loses it there.
    find_program(QUILL_CLANG NAMES clang clang-14 REQUIRED)
    find_program(QUILL_LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(msvc_target x86_64-pc-windows-msvc)
        set(msvc_machine i386:x86-64)
    else()
        set(msvc_target i686-pc-windows-msvc)
        set(msvc_machine i386)
    endif()
    set(msvc_dir ${CMAKE_CURRENT_BINARY_DIR}/msvc_caller)
    file(READ library_support/kernel32.def kernel32_def)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        string(REGEX REPLACE "@[0-9]+" "" kernel32_def "${kernel32_def}")
    endif()
    file(WRITE ${msvc_dir}/kernel32.def "${kernel32_def}")

    set(msvc_caller_source ${CMAKE_CURRENT_SOURCE_DIR}/library_support/msvc_caller.c)
    set(quillcore_mslib $<TARGET_FILE_DIR:quillcore>/quillcore.lib)
    # Next to quillcore.dll, where the loader finds it.
    set(msvc_caller_exe $<TARGET_FILE_DIR:quillcore>/msvc_caller.exe)
    add_custom_command(OUTPUT ${msvc_dir}/kernel32.lib
        COMMAND ${QUILL_LLVM_DLLTOOL} -m ${msvc_machine} -k -d kernel32.def -l kernel32.lib
        WORKING_DIRECTORY ${msvc_dir}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/library_support/kernel32.def
        VERBATIM)
    add_custom_command(OUTPUT ${msvc_dir}/msvc_caller.obj
        COMMAND ${QUILL_CLANG} --target=${msvc_target} -ffreestanding -fno-builtin
                -fno-stack-protector -O2 -Wall -Wextra $<$<BOOL:${QUILL_WERROR}>:-Werror>
                -I${PROJECT_SOURCE_DIR}/library/include
                -c ${msvc_caller_source} -o msvc_caller.obj
        WORKING_DIRECTORY ${msvc_dir}
        DEPENDS ${msvc_caller_source} ${PROJECT_SOURCE_DIR}/library/include/quillcore.h
                ${PROJECT_SOURCE_DIR}/library/include/quillcore_export.h
        VERBATIM)
    add_custom_command(OUTPUT ${msvc_dir}/msvc_caller.stamp
        COMMAND ${QUILL_LLD_LINK} /nologo /subsystem:console /entry:quill_start /nodefaultlib
                /out:${msvc_caller_exe} msvc_caller.obj ${quillcore_mslib} kernel32.lib
        COMMAND ${CMAKE_COMMAND} -E touch msvc_caller.stamp
        WORKING_DIRECTORY ${msvc_dir}
        DEPENDS ${msvc_dir}/msvc_caller.obj ${msvc_dir}/kernel32.lib ${quillcore_mslib}
        COMMENT "Linking the MSVC-ABI caller with lld-link"
        VERBATIM)
    add_custom_target(msvc_caller ALL DEPENDS ${msvc_dir}/msvc_caller.stamp)
    add_dependencies(msvc_caller quillcore_implib)

    # The caller run as a process, as quillsum is run by the tool tests.
    add_library(quill_msvc_caller_run STATIC tool_support/run_tool_win32.cpp
        tool_support/quote_argument.cpp)
    target_include_directories(quill_msvc_caller_run PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(quill_msvc_caller_run PRIVATE QUILL_TOOL_PATH="Z:${msvc_caller_exe}")
    target_link_libraries(quill_msvc_caller_run PRIVATE quill_warnings)
    quill_add_test(library_msvc_caller_test SOURCES library_msvc_caller_test.cpp
        LIBS quill_msvc_caller_run LABELS "library")
    add_dependencies(library_msvc_caller_test msvc_caller)

    # mingw-w64's ld links against the Microsoft-format library as well.
    add_executable(library_c_caller_mslib library_support/c_caller.c)
    target_include_directories(library_c_caller_mslib PRIVATE ${PROJECT_SOURCE_DIR}/library/include)
    target_link_libraries(library_c_caller_mslib PRIVATE ${quillcore_mslib} quill_warnings)
    add_dependencies(library_c_caller_mslib quillcore_implib)
    set_target_properties(library_c_caller_mslib PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:quillcore>)
    add_test(NAME library_c_caller_mslib COMMAND library_c_caller_mslib quillcore-c-caller-mslib.tmp)
    set_tests_properties(library_c_caller_mslib PROPERTIES LABELS "library")
endif()

# The tree `cmake --install` makes from this build, used by a separate
# project (find_package) and by a C file built with pkg-config's flags.
if(WIN32)
    set(install_consumer_windows ${CMAKE_TOOLCHAIN_FILE} ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
    set(install_consumer_windows)
endif()
add_test(NAME library_install_consumer
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_consumer.sh ${PROJECT_SOURCE_DIR}
        ${PROJECT_BINARY_DIR} ${CMAKE_C_COMPILER} ${install_consumer_windows})
set_tests_properties(library_install_consumer PROPERTIES LABELS "library;install" TIMEOUT 300)
