# Windows builds made on Linux run their test programs under wine, through a wrapper
# in the build directory that keeps a private wine prefix there: a 32-bit prefix for
# the 32-bit build, a 64-bit one, run by wine's 64-bit loader, for the 64-bit build.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KOVRANT_WINEARCH win64)
  # The 64-bit loader, which Debian keeps out of the path; where there is none, "wine"
  # runs 64-bit programs itself.
  find_program(KOVRANT_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine)
else()
  set(KOVRANT_WINEARCH win32)
  find_program(KOVRANT_WINE wine)
endif()
if(NOT KOVRANT_WINE)
  message(STATUS "wine not found: the Windows test programs can be built but not run here")
  set(KOVRANT_WINE wine)
endif()
set(KOVRANT_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(KOVRANT_WINE_DECIMAL "," CACHE STRING "Decimal separator of the regional settings of the test wine prefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
