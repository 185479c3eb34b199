# Checks the shared object: a 32-bit x86 ELF shared object that exports the
# fixed names, hides the internals, and exports exactly the committed list of
# demangled symbols (symbols.txt), so that a new, removed or changed export
# shows in review. Exported signatures name only the library's own types.
#
#   cmake -DLIB=<path> -DDIR=<this dir> -DEXACT=ON -P check.cmake   check
#   cmake -DLIB=<path> -DDIR=<this dir> -DUPDATE=ON -P check.cmake  rewrite symbols.txt
#
# Without EXACT (the sanitizer build, whose instrumentation adds indicators
# and emits inline variables) only the fixed, hidden and C++-type checks run.
execute_process(COMMAND readelf -h ${LIB} OUTPUT_VARIABLE header RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIB}")
endif()
foreach(line "Class:[ ]+ELF32" "Type:[ ]+DYN" "Machine:[ ]+Intel 80386")
  if(NOT header MATCHES "${line}")
    message(FATAL_ERROR "${LIB} is not an ELF 32-bit Intel 80386 shared object (no '${line}')")
  endif()
endforeach()

execute_process(COMMAND nm -DC --defined-only ${LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()

set(failed "")
file(STRINGS ${DIR}/expected.txt expected REGEX "^[^#]")
foreach(name ${expected})
  string(FIND "${symbols}" " ${name}" at)
  if(at EQUAL -1)
    string(APPEND failed "not exported: ${name}\n")
  endif()
endforeach()
file(STRINGS ${DIR}/forbidden.txt forbidden REGEX "^[^#]")
foreach(name ${forbidden})
  string(FIND "${symbols}" "${name}" at)
  if(NOT at EQUAL -1)
    string(APPEND failed "exported but internal: ${name}\n")
  endif()
endforeach()

# "<type letter> <demangled name>" per symbol, addresses dropped, sorted.
string(REPLACE "\n" ";" lines "${symbols}")
set(actual "")
foreach(line ${lines})
  if(line MATCHES "^[0-9a-f]+ ([A-Za-z]) (.*)$")
    set(name "${CMAKE_MATCH_2}")
    list(APPEND actual "${CMAKE_MATCH_1} ${name}")
    # C++ library types in an exported signature tie the interface to one
    # version of that library's layouts.
    if(name MATCHES "(^|[^:A-Za-z0-9_])std::")
      string(APPEND failed "C++ library type in an exported signature: ${name}\n")
    endif()
  endif()
endforeach()
list(SORT actual)

if(UPDATE)
  list(JOIN actual "\n" text)
  file(WRITE ${DIR}/symbols.txt "${text}\n")
  message(STATUS "wrote ${DIR}/symbols.txt")
elseif(EXACT)
  file(STRINGS ${DIR}/symbols.txt committed)
  set(added ${actual})
  list(REMOVE_ITEM added ${committed})
  set(removed ${committed})
  list(REMOVE_ITEM removed ${actual})
  foreach(line ${added})
    string(APPEND failed "exported, not in symbols.txt: ${line}\n")
  endforeach()
  foreach(line ${removed})
    string(APPEND failed "in symbols.txt, not exported: ${line}\n")
  endforeach()
  if(added OR removed)
    string(APPEND failed "(after a deliberate change of the interface: tools/dev.sh exports-update)\n")
  endif()
endif()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
