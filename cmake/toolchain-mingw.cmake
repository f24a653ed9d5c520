# The mingw-w64 cross toolchain of KOVRANT_MINGW_PREFIX (set by the toolchain file of each
# Windows build): the posix thread flavour gives std::mutex and std::thread with GCC 12;
# the programs are linked statically, so an .exe needs no DLL beside it. Test programs
# built with it run under wine (see cmake/wine.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KOVRANT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOVRANT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KOVRANT_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KOVRANT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
