# quillsum's manual page, as the build writes it, rendered by man. Manual
# pages are installed outside Windows only.
if(NOT WIN32)
    add_test(NAME tool_manual_page
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tool_manual_page.sh ${PROJECT_BINARY_DIR}/tool/quillsum.1)
    set_tests_properties(tool_manual_page PROPERTIES LABELS "tool")
endif()
