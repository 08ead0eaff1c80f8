# What the Windows toolchain files share. Each sets CMAKE_SYSTEM_PROCESSOR,
# quill_mingw_triple and quill_wine_arch, then includes this. The
# posix-thread compilers are used because GoogleTest needs std::mutex, which
# the win32-thread ones lack.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${quill_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quill_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${quill_mingw_triple}-windres)
set(CMAKE_DLLTOOL ${quill_mingw_triple}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${quill_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every .exe and .dll must import only KERNEL32.dll and msvcrt.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Tests run under Wine, in the project's prefix for this architecture.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh;${quill_wine_arch}")
