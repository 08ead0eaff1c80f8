# quillcore from outside the build: a Microsoft-ABI program linked against
# quillcore.lib (Windows), and programs built against an installed tree with
# find_package and with pkg-config.

if(WIN32)
    # clang for the MSVC target, lld-link as link.exe, and no C runtime: the
    # caller has its own entry point and takes kernel32 from an import library
    # the build script makes.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(msvc_arch x64)
    else()
        set(msvc_arch x86)
    endif()
    set(msvc_support ${CMAKE_CURRENT_SOURCE_DIR}/library_support)
    set(quillcore_mslib $<TARGET_FILE_DIR:quillcore>/quillcore.lib)
    # Next to quillcore.dll, where the loader finds it.
    set(msvc_caller_exe $<TARGET_FILE_DIR:quillcore>/msvc_caller.exe)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/msvc_caller.stamp
        COMMAND bash ${msvc_support}/build_msvc_caller.sh ${msvc_arch}
                ${PROJECT_SOURCE_DIR}/library/include ${quillcore_mslib} ${msvc_caller_exe}
                $<$<BOOL:${QUILL_WERROR}>:-Werror>
        COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/msvc_caller.stamp
        DEPENDS ${msvc_support}/build_msvc_caller.sh ${msvc_support}/msvc_caller.c
                ${msvc_support}/kernel32.def ${quillcore_mslib}
                ${PROJECT_SOURCE_DIR}/library/include/quillcore.h
                ${PROJECT_SOURCE_DIR}/library/include/quillcore_export.h
        COMMENT "Building the MSVC-ABI caller (clang, lld-link, quillcore.lib)"
        VERBATIM)
    add_custom_target(msvc_caller ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/msvc_caller.stamp)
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
# project (find_package) and by a C file built with pkg-config's flags. Not
# for a sanitizer build: its library only loads into a program that loads the
# sanitizer's runtime first, and it is no build anyone installs.
if(QUILL_SANITIZE)
    return()
endif()
if(WIN32)
    set(install_consumer_windows ${CMAKE_TOOLCHAIN_FILE} ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
    set(install_consumer_windows)
endif()
add_test(NAME library_install_consumer
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_consumer.sh ${PROJECT_SOURCE_DIR}
        ${PROJECT_BINARY_DIR} ${CMAKE_C_COMPILER} ${install_consumer_windows})
set_tests_properties(library_install_consumer PROPERTIES LABELS "library;install" TIMEOUT 300)
