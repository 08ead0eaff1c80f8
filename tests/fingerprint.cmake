quill_add_test(fingerprint_test SOURCES fingerprint_test.cpp id_pair_test.cpp
    LIBS quill_file_fingerprint quill_id_pair LABELS "fingerprint")

if(NOT WIN32)
    quill_add_test(fingerprint_posix_test SOURCES fingerprint_posix_test.cpp
        LIBS quill_file_fingerprint LABELS "fingerprint")
endif()

# Run apart from the fast tests: ctest -L large
quill_add_test(large_file_test SOURCES large_file_test.cpp LIBS quill_file_fingerprint quill_engine
    LABELS "large")
target_include_directories(large_file_test PRIVATE ${PROJECT_SOURCE_DIR}/engine)

if(WIN32)
    # Files held open by another process with and without sharing.
    add_executable(file_holder file_holder_win32.cpp)
    target_link_libraries(file_holder PRIVATE quill_warnings)
    quill_add_test(sharing_win32_test SOURCES sharing_win32_test.cpp
        LIBS quill_file_fingerprint LABELS "fingerprint")
    # The names UTF-16 paths are opened by, long ones among them.
    quill_add_test(long_path_win32_test SOURCES long_path_win32_test.cpp
        LIBS quill_file_fingerprint LABELS "fingerprint")
    add_dependencies(sharing_win32_test file_holder)
    set_target_properties(file_holder sharing_win32_test PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
