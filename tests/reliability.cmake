# Run apart from the fast tests: ctest -L large
quill_add_test(large_file_test SOURCES large_file_test.cpp LIBS quill_file_fingerprint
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
