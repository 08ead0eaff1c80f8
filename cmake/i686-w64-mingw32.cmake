# 32-bit Windows, cross-built with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(quill_mingw_triple i686-w64-mingw32)
set(quill_wine_arch win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
