# Run apart from the fast tests: ctest -L large
quill_add_test(large_file_test SOURCES large_file_test.cpp LIBS quill_file_fingerprint quill_engine
    LABELS "large")

if(WIN32)
    add_executable(file_holder file_holder_win32.cpp)
    target_link_libraries(file_holder PRIVATE quill_warnings)
    quill_add_test(sharing_win32_test SOURCES sharing_win32_test.cpp
        LIBS quill_file_fingerprint LABELS "fingerprint")
    add_dependencies(sharing_win32_test file_holder)
    set_target_properties(file_holder sharing_win32_test PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()

# 64 threads x 1000 calls into the real library, loaded as callers load it.
if(TARGET quillcore)
    if(WIN32)
        set(stress_platform_sources library_support/loader_win32.cpp
            support/process_resources_win32.cpp)
    else()
        set(stress_platform_sources library_support/loader_posix.cpp
            support/process_resources_posix.cpp)
    endif()
    quill_add_test(stress_test SOURCES stress_test.cpp ${stress_platform_sources}
        LIBS quill_engine ${CMAKE_DL_LIBS} LABELS "stress")
    target_include_directories(stress_test PRIVATE ${PROJECT_SOURCE_DIR}/library/include)
    target_compile_definitions(stress_test PRIVATE
        QUILLCORE_PATH="$<$<BOOL:${WIN32}>:Z:>$<TARGET_FILE:quillcore>")
    add_dependencies(stress_test quillcore)
endif()

# quillsum given awkward paths.
if(TARGET quill_tool_test_support)
    set(bad_input_sources tool_bad_input_test.cpp)
    if(NOT WIN32)
        list(APPEND bad_input_sources tool_bad_input_posix_test.cpp)
    endif()
    quill_add_test(tool_bad_input_test SOURCES ${bad_input_sources}
        LIBS quill_tool_test_support quill_engine LABELS "tool")
endif()
