# Runs the lint command LINT; any message from it fails the test.
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 ${LINT}
                OUTPUT_QUIET ERROR_VARIABLE messages RESULT_VARIABLE result)
if(messages OR NOT result EQUAL 0)
  message(FATAL_ERROR "${LINT}:\n${messages}")
endif()
