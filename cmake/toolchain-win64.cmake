# 64-bit Windows programs, cross-compiled with mingw-w64 (posix threads).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
set(KORVEL_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)
