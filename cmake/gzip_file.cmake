# cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P gzip_file.cmake
# gzip -9n keeps neither the name nor the time in the header, so the same
# input always gives the same bytes, as Debian wants for manual pages.
execute_process(COMMAND gzip -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip ${INPUT} failed: ${status}")
endif()
