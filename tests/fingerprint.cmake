quill_add_test(fingerprint_test SOURCES fingerprint_test.cpp id_pair_test.cpp
    LIBS quill_file_fingerprint quill_id_pair LABELS "fingerprint")

if(NOT WIN32)
    quill_add_test(fingerprint_posix_test SOURCES fingerprint_posix_test.cpp
        LIBS quill_file_fingerprint LABELS "fingerprint")
endif()
