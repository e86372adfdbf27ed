# 32-bit Windows programs, cross-compiled with mingw-w64 (posix threads).
set(CMAKE_SYSTEM_PROCESSOR X86)
set(MINGW_TRIPLET i686-w64-mingw32)
set(KORVEL_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)
