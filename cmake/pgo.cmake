# Profile-guided optimisation of the engine in GCC Release builds, trained on bench.
#
# A build of its own under <build>/pgo/train compiles the engine instrumented and runs
# its bench and a perft once (a Windows build runs them under wine); the counts they
# leave in <build>/pgo/profile steer the optimisation of the engine's targets here. Any
# change to an engine source or header trains again. -DKOVRANT_PGO=ON asks for it.
#
# Included by CMakeLists.txt once the targets kovrant_engine, kovrant_platform and
# kovrant exist. The training build includes this file too, with KOVRANT_PGO_GENERATE
# set to the profile directory: there it only adds the instrumentation.

# Off by default: on this engine GCC 12's profile measured no gain on bench (x86-64 0.97x
# to 1.01x, i386 1.02x, Win32 1.01x) and TEST's walk ran slower on i386; measured again
# once the search generated its captures first, x86-64 bench ran 0.95x to 0.98x.
option(KOVRANT_PGO "Profile-guided optimisation of GCC Release builds, trained on bench" OFF)
set(KOVRANT_PGO_GENERATE "" CACHE PATH "Internal: the training build writes its profile here")

if(KOVRANT_PGO_GENERATE)
  # The profile's file names are the object paths below the build directory, so that
  # the optimising build, elsewhere, finds them under its own.
  set(_pgo_flags -fprofile-generate=${KOVRANT_PGO_GENERATE} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                 -fprofile-update=single)
  foreach(target kovrant_engine kovrant_platform kovrant)
    target_compile_options(${target} PRIVATE ${_pgo_flags})
  endforeach()
  target_link_options(kovrant PRIVATE -fprofile-generate=${KOVRANT_PGO_GENERATE})
  return()
endif()

if(NOT KOVRANT_PGO)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR KOVRANT_SANITIZE)
  return()  # GCC's profile options, and only the deliverables' builds
endif()

# How the training program runs here: natively, or a Windows program under wine.
set(_pgo_runner "")
if(CMAKE_CROSSCOMPILING)
  if(NOT WIN32)
    message(STATUS "PGO: off, a cross build for ${CMAKE_SYSTEM_NAME} cannot run its training here")
    return()
  endif()
  find_program(KOVRANT_WINE wine)
  if(NOT KOVRANT_WINE)
    message(WARNING "PGO: off, the Windows build trains under wine, which is not installed (or -DKOVRANT_PGO=OFF)")
    return()
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)  # the wrapper <build>/wine-run
  set(_pgo_runner ${CMAKE_BINARY_DIR}/wine-run)
endif()

set(_pgo_dir ${CMAKE_BINARY_DIR}/pgo)
set(_pgo_build ${_pgo_dir}/train)
set(_pgo_profile ${_pgo_dir}/profile)
set(_pgo_stamp ${_pgo_dir}/trained.stamp)

# Everything the engine is compiled from (the folders that exist), so that an edit trains again.
set(_pgo_globs)
foreach(dir base frontend platform position hash eval search control bench)
  list(APPEND _pgo_globs ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.inc)
endforeach()
file(GLOB _pgo_inputs CONFIGURE_DEPENDS ${_pgo_globs})

# The training build: the same compiler, toolchain and Release flags, no tests.
set(_pgo_configure -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DKOVRANT_TESTS=OFF -DKOVRANT_PGO=OFF -DKOVRANT_PGO_GENERATE=${_pgo_profile})
foreach(var CMAKE_TOOLCHAIN_FILE CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_RELEASE KOVRANT_LTO)
  if(DEFINED ${var})
    list(APPEND _pgo_configure "-D${var}=${${var}}")
  endif()
endforeach()
set(_pgo_engine ${_pgo_build}/kovrant${CMAKE_EXECUTABLE_SUFFIX})
# What the training script needs, written once here so that no list crosses a command line.
file(WRITE ${_pgo_dir}/settings.cmake
  "set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\n"
  "set(GENERATOR \"${CMAKE_GENERATOR}\")\n"
  "set(TRAIN_BUILD \"${_pgo_build}\")\n"
  "set(CONFIGURE_ARGS \"${_pgo_configure}\")\n"
  "set(PROFILE \"${_pgo_profile}\")\n"
  "set(ENGINE \"${_pgo_engine}\")\n"
  "set(RUNNER \"${_pgo_runner}\")\n"
  "set(LOG_DIR \"${_pgo_dir}\")\n")

add_custom_command(
  OUTPUT ${_pgo_stamp}
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${_pgo_dir}/settings.cmake -P ${CMAKE_CURRENT_LIST_DIR}/pgo-train.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${_pgo_stamp}
  DEPENDS ${_pgo_inputs} ${CMAKE_CURRENT_LIST_DIR}/pgo.cmake ${CMAKE_CURRENT_LIST_DIR}/pgo-train.cmake
  COMMENT "PGO: building the instrumented engine and training it on bench"
  VERBATIM)
add_custom_target(kovrant_pgo_training DEPENDS ${_pgo_stamp})

# The optimised build reads the profile; a new profile compiles the engine again.
# Code the training never ran is compiled as without a profile, not for size.
set(_pgo_use -fprofile-use=${_pgo_profile} -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-partial-training
             -Wno-missing-profile)
foreach(target kovrant_engine kovrant_platform kovrant)
  target_compile_options(${target} PRIVATE ${_pgo_use})
  add_dependencies(${target} kovrant_pgo_training)
  get_target_property(_pgo_sources ${target} SOURCES)
  set_property(SOURCE ${_pgo_sources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${_pgo_stamp})
endforeach()
message(STATUS "PGO: on, trained on bench in ${_pgo_build}")
