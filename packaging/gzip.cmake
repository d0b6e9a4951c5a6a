# Compresses IN into OUT as Debian wants it: best compression, no name and no time stamp in the
# header, so that two builds give the same bytes.
execute_process(COMMAND gzip -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip ${IN}: ${result}")
endif()
