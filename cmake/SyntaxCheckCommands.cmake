# cmake -DDATABASE=compile_commands.json -DOUTPUT=file -DCOMPILER=path
#       -P SyntaxCheckCommands.cmake
# Writes one command a line: for each unity batch of DATABASE, its compile
# made syntax only, without warnings (the build gives those), with COMPILER,
# for each file of the batch but the first, alone.
file(READ "${DATABASE}" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
set(lines "")
foreach(index RANGE ${last})
  string(JSON batch GET "${database}" ${index} file)
  if(NOT batch MATCHES "/Unity/unity_[^/]*$")
    continue()
  endif()
  string(JSON command GET "${database}" ${index} command)
  string(REGEX REPLACE " -o [^ ]+ -c [^ ]+$" " -fsyntax-only -w -c" command "${command}")
  # The build's compiler is the command's first word.
  string(FIND "${command}" " " end)
  string(SUBSTRING "${command}" ${end} -1 command)
  set(command "${COMPILER}${command}")
  file(STRINGS "${batch}" includes REGEX "^#include \"")
  list(POP_FRONT includes)
  foreach(include ${includes})
    string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" source "${include}")
    string(APPEND lines "${command} ${source}\n")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${lines}")
