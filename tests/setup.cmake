# The set-up script's mirror lookup, over APT configuration fixtures. Set-up
# runs on the Debian build machine, so this belongs to the native build only.
if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME setup_find_mirror
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/find_mirror_test.sh
            ${PROJECT_SOURCE_DIR}/scripts/setup.sh)
    set_tests_properties(setup_find_mirror PROPERTIES LABELS "setup")
endif()
