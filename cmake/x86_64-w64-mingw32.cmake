# 64-bit Windows, cross-built with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(quill_mingw_triple x86_64-w64-mingw32)
set(quill_wine_arch win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
