# The version resource on each Windows file, read back from the built file.
if(WIN32)
    foreach(target quillsum quillcore)
        add_test(NAME version_resource_${target}
            COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/version_resource.py
                $<TARGET_FILE:${target}> ${PROJECT_VERSION} ${PROJECT_NAME} ${QUILL_COPYRIGHT})
        set_tests_properties(version_resource_${target} PROPERTIES LABELS "version")
    endforeach()
endif()
