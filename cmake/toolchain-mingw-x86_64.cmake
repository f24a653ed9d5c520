# 64-bit Windows console program, cross-compiled with Debian's mingw-w64 x86_64 toolchain
# (g++-mingw-w64-x86-64); its tests run under wine's 64-bit loader.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOVRANT_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
