# Builds 32-bit x86 Linux programs on an x86-64 Debian host (g++-multilib,
# the :i386 library packages), for the preset m32: the 32-bit code paths'
# tests and benchmarks. Not a cross build: the programs run here (directly,
# or through qemu-user where the kernel lacks 32-bit support).
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_ASM_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(OPENSSL_ROOT_DIR /usr)
set(OPENSSL_CRYPTO_LIBRARY /usr/lib/i386-linux-gnu/libcrypto.so)
set(benchmark_DIR /usr/lib/i386-linux-gnu/cmake/benchmark)
