# Installs the build into a scratch prefix and uses it as users do:
# - a CMake project configured with default flags (x86-64) and only
#   CMAKE_PREFIX_PATH, run from its build tree and installed (run paths);
# - the same project configured with the installed toolchain file alone;
# - g++ with pkg-config's --cflags, a separate link with --libs, run through
#   LD_LIBRARY_PATH;
# - two of the guide's examples, through their own CMake project;
# and checks that the installed headers are only those that the public ones
# reach and declare only what the shared object exports.
# Run with -DBUILD=<build dir> -DSRC=<this dir> -DWORK=<scratch dir>.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
find_program(PYTHON python3 REQUIRED)
find_program(PKG_CONFIG pkg-config REQUIRED)
macro(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}\n${err}")
  endif()
endmacro()
# The consumer exits with 7 after printing its line.
function(expect_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 7 OR NOT out STREQUAL "installed:   42|\n")
    message(FATAL_ERROR "${what} ended with '${rc}' and printed '${out}'\n${err}")
  endif()
endfunction()
set(no_library_path ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH)

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

run(${CMAKE_COMMAND} -S ${SRC}/consumer -B ${WORK}/plain -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_INSTALL_PREFIX=${WORK}/plain-installed)
run(${CMAKE_COMMAND} --build ${WORK}/plain)
expect_run("the CMake consumer" ${no_library_path} ${WORK}/plain/consumer)
run(${CMAKE_COMMAND} --install ${WORK}/plain)
expect_run("the installed CMake consumer" ${no_library_path} ${WORK}/plain-installed/bin/consumer)

run(${CMAKE_COMMAND} -S ${SRC}/consumer -B ${WORK}/toolchain
    -DCMAKE_TOOLCHAIN_FILE=${prefix}/lib/cmake/vesk/vesk-toolchain.cmake)
run(${CMAKE_COMMAND} --build ${WORK}/toolchain)
expect_run("the CMake consumer built with the toolchain file" ${no_library_path} ${WORK}/toolchain/consumer)

set(pc_env ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig)
foreach(what cflags libs)
  execute_process(COMMAND ${pc_env} ${PKG_CONFIG} --${what} vesk RESULT_VARIABLE rc OUTPUT_VARIABLE ${what}
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config --${what} vesk failed")
  endif()
  separate_arguments(${what} UNIX_COMMAND "${${what}}")
endforeach()
run(g++ ${cflags} -c ${SRC}/consumer/main.cpp -o ${WORK}/pc-main.o)
run(g++ ${WORK}/pc-main.o ${libs} -o ${WORK}/pc-consumer)
expect_run("the pkg-config consumer" ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/lib ${WORK}/pc-consumer)

get_filename_component(tree ${SRC}/../.. ABSOLUTE)

# Two of the guide's examples, built as the guide says: their own project
# (docs/examples) against the prefix, run from its build tree. Every example
# is also built in the tree and run by the guide's tests.
set(guide_examples debug_user_type locks)
run(${CMAKE_COMMAND} -S ${tree}/docs/examples -B ${WORK}/guide -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK}/guide --target ${guide_examples})
foreach(name ${guide_examples})
  execute_process(COMMAND ${no_library_path} ${WORK}/guide/${name} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  file(READ ${tree}/docs/examples/${name}.out expected)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "the guide's example ${name} ended with '${rc}' and printed\n${out}\n${err}")
  endif()
endforeach()

# The installed headers are exactly those that the compiler opens for the
# public ones (the tree's include/vesk): none missing, no internal left over.
file(GLOB_RECURSE public RELATIVE ${tree}/include ${tree}/include/vesk/*.h)
set(unit "")
foreach(header ${public})
  string(APPEND unit "#include \"${header}\"\n")
endforeach()
file(WRITE ${WORK}/all_public.cpp "${unit}")
run(g++ ${cflags} -MM ${WORK}/all_public.cpp)
string(REGEX REPLACE "\\\\\n" " " deps "${out}")
separate_arguments(deps UNIX_COMMAND "${deps}")
list(FILTER deps INCLUDE REGEX "\\.h$")
function(real_paths var)
  set(paths)
  foreach(path ${ARGN})
    file(REAL_PATH ${path} path)
    list(APPEND paths ${path})
  endforeach()
  list(REMOVE_DUPLICATES paths)
  set(${var} ${paths} PARENT_SCOPE)
endfunction()
real_paths(opened ${deps})
file(GLOB_RECURSE installed ${prefix}/include/*)
real_paths(installed ${installed})
set(extra ${installed})
list(REMOVE_ITEM extra ${opened})
set(missing ${opened})
list(REMOVE_ITEM missing ${installed})
if(extra OR missing)
  message(FATAL_ERROR "installed, not reached from a public header: ${extra}\n"
                      "reached, not installed: ${missing}")
endif()

# Every installed header, parsed as a CMake consumer's default compiler flags
# (GNU extensions on) with the package's.
list(FILTER cflags EXCLUDE REGEX "^-I")
run(${PYTHON} ${SRC}/check_declarations.py ${prefix}/lib/libvesk_std.so ${prefix}/include ${cflags} -std=gnu++20)
