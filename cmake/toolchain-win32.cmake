# 32-bit Windows programs, cross-compiled with mingw-w64 (posix threads).
set(CMAKE_SYSTEM_PROCESSOR X86)
set(MINGW_TRIPLET i686-w64-mingw32)
set(KORVEL_ARCH win32)
# Floating point in SSE2 registers, as in 64-bit programs: each single-precision step is rounded as written, where
# x87 registers would keep wider intermediates, so that both architectures compute the same bytes (the ring blend
# refuses to build otherwise).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)
