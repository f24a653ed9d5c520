# Windows builds made on Linux run their test programs under wine, through a wrapper
# in the build directory that keeps a private wine prefix there.
find_program(KOVRANT_WINE wine)
if(NOT KOVRANT_WINE)
  message(STATUS "wine not found: the Windows test programs can be built but not run here")
endif()
set(KOVRANT_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(KOVRANT_WINE_DECIMAL "," CACHE STRING "Decimal separator of the regional settings of the test wine prefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
