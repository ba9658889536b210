# cmake -DBINARY=<shared library> -P CheckNoWidgets.cmake: fails when the
# library needs libQt6Widgets at run time.
execute_process(COMMAND readelf -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${BINARY}")
endif()
if(dynamic MATCHES "libQt6Widgets")
  message(FATAL_ERROR "${BINARY} needs libQt6Widgets; it must stay free of widgets")
endif()
