# quillcore as its callers use it: loaded at run time, linked the ordinary way
# from C++ and from C, its export table read from the file, and two clean
# builds compared.
if(WIN32)
    set(library_loader_source library_support/loader_win32.cpp)
    set(library_platform_tests library_win32_test.cpp)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        list(APPEND library_platform_tests library_stdcall_x86_32_test.cpp)
    else()
        list(APPEND library_platform_tests library_x64_abi_test.cpp)
    endif()
else()
    set(library_loader_source library_support/loader_posix.cpp)
    set(library_platform_tests)
endif()

# A test program that loads quillcore at run time: it gets the header and
# QUILLCORE_PATH, the library's full path as the program sees it (under Wine
# the Unix root is drive Z:).
function(quill_test_loads_quillcore target)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/library/include)
    target_compile_definitions(${target} PRIVATE
        QUILLCORE_PATH="$<$<BOOL:${WIN32}>:Z:>$<TARGET_FILE:quillcore>")
    add_dependencies(${target} quillcore)
endfunction()

quill_add_test(library_test
    SOURCES library_test.cpp ${library_platform_tests} ${library_loader_source}
    LIBS quill_file_fingerprint quill_engine ${CMAKE_DL_LIBS}
    LABELS "library")
quill_test_loads_quillcore(library_test)
if(WIN32)
    # Next to the DLL, so that the loader's search by file name finds it.
    set_target_properties(library_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:quillcore>)
else()
    # A run path the loader's search by file name uses. DT_RPATH rather than
    # DT_RUNPATH: it still applies when a sanitizer's runtime makes the call.
    set_target_properties(library_test PROPERTIES BUILD_RPATH $<TARGET_FILE_DIR:quillcore>)
    target_link_options(library_test PRIVATE -Wl,--disable-new-dtags)
endif()

quill_add_test(library_import_test SOURCES library_import_test.cpp
    LIBS quillcore_for_callers LABELS "library")

# get_hash's steps around fakes of the derivations it calls.
quill_add_test(library_get_hash_steps_test
    SOURCES library_get_hash_steps_test.cpp ${PROJECT_SOURCE_DIR}/library/quillcore.cpp
            library_support/fake_fingerprint.cpp
    LIBS quill_engine LABELS "library")
target_include_directories(library_get_hash_steps_test PRIVATE
    ${PROJECT_SOURCE_DIR}/library/include ${PROJECT_SOURCE_DIR}/fingerprint)

# The README's C example, as a C program.
add_executable(library_c_caller library_support/c_caller.c)
target_link_libraries(library_c_caller PRIVATE quillcore_for_callers quill_warnings)
target_include_directories(library_c_caller PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME library_c_caller COMMAND library_c_caller)
set_tests_properties(library_c_caller PROPERTIES LABELS "library")

if(WIN32)
    # Programs linked against the DLL find it next to themselves.
    set_target_properties(library_import_test library_c_caller PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:quillcore>)
    add_test(NAME library_exports COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/library_exports.sh
        ${QUILL_PLATFORM} $<TARGET_FILE:quillcore> ${CMAKE_OBJDUMP})
else()
    find_program(QUILL_NM NAMES nm REQUIRED)
    add_test(NAME library_exports COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/library_exports.sh
        native $<TARGET_FILE:quillcore> ${QUILL_NM})
endif()
set_tests_properties(library_exports PROPERTIES LABELS "library")

add_test(NAME library_reproducible
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/library_reproducible.sh ${PROJECT_SOURCE_DIR}
        ${QUILL_PLATFORM} $<TARGET_FILE_NAME:quillcore>)
set_tests_properties(library_reproducible PROPERTIES LABELS "library;slow" TIMEOUT 600)

# The same text as the console tool prints.
quill_add_test(library_quillsum_test
    SOURCES library_quillsum_test.cpp ${library_loader_source}
    LIBS quill_tool_test_support ${CMAKE_DL_LIBS} LABELS "library")
quill_test_loads_quillcore(library_quillsum_test)

# 64 threads x 1000 calls into the real library, loaded as callers load it.
if(WIN32)
    set(process_resources_source support/process_resources_win32.cpp)
else()
    set(process_resources_source support/process_resources_posix.cpp)
endif()
quill_add_test(stress_test
    SOURCES stress_test.cpp ${library_loader_source} ${process_resources_source}
    LIBS quill_engine ${CMAKE_DL_LIBS} LABELS "stress")
quill_test_loads_quillcore(stress_test)
