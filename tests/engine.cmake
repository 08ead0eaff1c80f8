quill_add_test(engine_test SOURCES engine_test.cpp engine_vectors_test.cpp LIBS quill_engine
    LABELS "engine")

if(NOT WIN32)
    find_package(OpenSSL REQUIRED)
    quill_add_test(engine_openssl_test SOURCES engine_openssl_test.cpp
        LIBS quill_engine OpenSSL::Crypto LABELS "engine")
endif()
