# The engine's own behaviours, through the public calls and the steps of the
# private header.
quill_add_test(engine_test SOURCES engine_test.cpp LIBS quill_engine LABELS "engine")
target_include_directories(engine_test PRIVATE ${PROJECT_SOURCE_DIR}/engine)

if(NOT WIN32)
    find_package(OpenSSL REQUIRED)
    quill_add_test(engine_openssl_test SOURCES engine_openssl_test.cpp
        LIBS quill_engine OpenSSL::Crypto LABELS "engine")
endif()

# The 32-bit engine on processor models under Bochs: a bare program that the
# native build makes with the host's g++ -m32 (x86-64 Linux hosts only).
if(QUILL_X86_64 AND NOT WIN32 AND NOT QUILL_SANITIZE)
    add_subdirectory(engine/bochs)
endif()
