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
# The loader and quill_test_loads_quillcore come from library.cmake.
if(TARGET quillcore)
    if(WIN32)
        set(process_resources_source support/process_resources_win32.cpp)
    else()
        set(process_resources_source support/process_resources_posix.cpp)
    endif()
    quill_add_test(stress_test
        SOURCES stress_test.cpp ${library_loader_source} ${process_resources_source}
        LIBS quill_engine ${CMAKE_DL_LIBS} LABELS "stress")
    quill_test_loads_quillcore(stress_test)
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
