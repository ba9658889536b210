# cmake -DBINARY=<shared library> -P CheckOwnBindings.cmake: fails when the
# library leaves a procedure linkage slot for a function it defines itself,
# which the dynamic loader would look up by name at run time although nothing
# may replace it. Such a slot shows as a jump-slot relocation whose symbol has
# a value in this library (undefined symbols have none).
execute_process(COMMAND readelf -rW ${BINARY} OUTPUT_VARIABLE relocations RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${BINARY}")
endif()
string(REGEX MATCHALL "R_X86_64_JUMP_SLOT +0*[1-9a-f][0-9a-f]* [^\n]*" own "${relocations}")
if(own)
  list(JOIN own "\n  " listed)
  message(FATAL_ERROR "${BINARY} looks up its own functions at run time (link it with -Bsymbolic-functions):\n  ${listed}")
endif()
