# Runs marbleth-content and checks its exit status, its output and, for
# build, whether the output files were written.
# Inputs: TOOL, ARGS (a ;-list), EXPECT_STATUS, EXPECT_OUTPUT (a regular
# expression), optional EXPECT_NO_FILE (a path that must not exist after).
if(DEFINED EXPECT_NO_FILE)
  file(REMOVE ${EXPECT_NO_FILE})
endif()
execute_process(COMMAND ${TOOL} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "output does not match ${EXPECT_OUTPUT}:\n${out}${err}")
endif()
if(DEFINED EXPECT_NO_FILE AND EXISTS ${EXPECT_NO_FILE})
  message(FATAL_ERROR "${EXPECT_NO_FILE} was written although the content has faults")
endif()
