# The training of the profile-guided build (cmake -DSETTINGS=<file> -P): configures and
# builds the instrumented engine in TRAIN_BUILD, empties PROFILE, and runs the engine,
# through RUNNER when set (wine for a Windows build), on bench and a perft; the counts
# it leaves in PROFILE steer the optimising build. Logs go to LOG_DIR. Any failure
# fails the build.
include(${SETTINGS})

function(run_step what log)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE ${LOG_DIR}/${log} ERROR_FILE ${LOG_DIR}/${log}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "PGO: ${what} failed (${result}); see ${LOG_DIR}/${log}")
  endif()
endfunction()

run_step("configuring the training build" configure.log
  ${CMAKE_COMMAND} -G ${GENERATOR} -S ${SOURCE_DIR} -B ${TRAIN_BUILD} ${CONFIGURE_ARGS})
run_step("building the instrumented engine" build.log
  ${CMAKE_COMMAND} --build ${TRAIN_BUILD} --target kovrant)

file(REMOVE_RECURSE ${PROFILE})  # counts of an older engine would be added to
# bench for the search; a perft from the start position as well, since code the run never
# reaches is compiled for size, and TEST's walk is timed too.
file(WRITE ${LOG_DIR}/bench.input "bench\nperft 5\nquit\n")
set(command ${ENGINE})
if(RUNNER)
  set(command ${RUNNER} ${ENGINE})
endif()
execute_process(COMMAND ${command} INPUT_FILE ${LOG_DIR}/bench.input OUTPUT_FILE ${LOG_DIR}/bench.log
                ERROR_FILE ${LOG_DIR}/bench.err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "PGO: the training run of ${ENGINE} failed (${result}); see ${LOG_DIR}/bench.log")
endif()
file(GLOB counts ${PROFILE}/*.gcda)
if(NOT counts)
  message(FATAL_ERROR "PGO: the training run left no profile in ${PROFILE}")
endif()
file(STRINGS ${LOG_DIR}/bench.log nodes REGEX "^Nodes searched: " LIMIT_COUNT 1)
message(STATUS "PGO: trained on bench (${nodes}) and perft 5")
