# quillsum: its pure parts (command line splitting, which keys end the wait),
# the built program as a process, and its key wait at a real console or
# terminal.
quill_add_test(tool_test SOURCES tool_command_line_test.cpp tool_key_event_test.cpp
    tool_progress_test.cpp tool_support/quote_argument.cpp LIBS quill_tool_parts LABELS "tool")

if(WIN32)
    set(tool_run_source tool_support/run_tool_win32.cpp)
    # The tests run under Wine, where the Unix root is drive Z:.
    set(tool_path_for_tests "Z:$<TARGET_FILE:quillsum>")
else()
    set(tool_run_source tool_support/run_tool_posix.cpp)
    set(tool_path_for_tests "$<TARGET_FILE:quillsum>")
endif()

add_library(quill_tool_test_support STATIC ${tool_run_source} tool_support/quote_argument.cpp
    tool_support/long_file.cpp)
target_include_directories(quill_tool_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(quill_tool_test_support PRIVATE QUILL_TOOL_PATH="${tool_path_for_tests}")
target_link_libraries(quill_tool_test_support PRIVATE quill_warnings)
add_dependencies(quill_tool_test_support quillsum)

if(WIN32)
    quill_add_test(tool_process_test SOURCES tool_process_test.cpp tool_process_win32_test.cpp
        LIBS quill_tool_test_support LABELS "tool")
    # Holds a console for the console tests to attach to and share with the tool.
    add_executable(quill_console_holder tool_support/console_holder_win32.cpp)
    target_link_libraries(quill_console_holder PRIVATE quill_warnings)
    quill_add_test(tool_console_test SOURCES tool_console_win32_test.cpp
        LIBS quill_tool_test_support LABELS "tool")
    target_compile_definitions(tool_console_test PRIVATE
        QUILL_CONSOLE_HOLDER_PATH="Z:$<TARGET_FILE:quill_console_holder>")
    add_dependencies(tool_console_test quill_console_holder)
else()
    quill_add_test(tool_process_test SOURCES tool_process_test.cpp
        LIBS quill_tool_test_support LABELS "tool")
    quill_add_test(tool_terminal_test SOURCES tool_terminal_posix_test.cpp
        LIBS quill_tool_test_support util LABELS "tool")
endif()

# quillsum given awkward paths.
set(bad_input_sources tool_bad_input_test.cpp)
if(NOT WIN32)
    list(APPEND bad_input_sources tool_bad_input_posix_test.cpp)
endif()
quill_add_test(tool_bad_input_test SOURCES ${bad_input_sources}
    LIBS quill_tool_test_support quill_engine LABELS "tool")
