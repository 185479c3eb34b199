# Installs the build into a scratch prefix, then builds and runs a consumer
# through find_package(vesk) and another through pkg-config.
# Run with -DBUILD=<build dir> -DSRC=<this dir> -DWORK=<scratch dir> -DTOOLCHAIN=<file>.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
macro(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endmacro()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SRC}/consumer -B ${WORK}/cmake-build -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK}/cmake-build)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/lib ${WORK}/cmake-build/consumer
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 7 OR NOT out STREQUAL "installed:   42|\n")
  message(FATAL_ERROR "consumer ended with ${rc} and printed '${out}'")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
                pkg-config --cflags --libs vesk OUTPUT_VARIABLE flags RESULT_VARIABLE rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know vesk")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(g++ ${SRC}/consumer/main.cpp ${flags} -o ${WORK}/pc-consumer)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/lib ${WORK}/pc-consumer
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 7 OR NOT out STREQUAL "installed:   42|\n")
  message(FATAL_ERROR "pkg-config consumer ended with ${rc} and printed '${out}'")
endif()
