# quillsum.exe's application manifest, read back from the built file.
if(WIN32)
    add_test(NAME manifest_quillsum
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/manifest.py $<TARGET_FILE:quillsum>)
    set_tests_properties(manifest_quillsum PROPERTIES LABELS "manifest")
endif()
