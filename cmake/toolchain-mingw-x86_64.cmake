# 64-bit Windows console program, cross-compiled with Debian's mingw-w64 x86_64 toolchain
# (g++-mingw-w64-x86-64). The posix thread flavour gives std::mutex and std::thread with
# GCC 12; it is linked statically, so the .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOVRANT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOVRANT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOVRANT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KOVRANT_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KOVRANT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs built here run under wine's 64-bit loader (see cmake/wine.cmake).
