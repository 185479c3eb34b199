# Compiles one case of a compile-fail source, without source excerpts. Case 0
# must compile without any diagnostic; every other case must fail with exactly
# one error, and the line of that error must hold EXPECT, so that the text is
# part of the error message itself (not only of the notes that lead to it) and
# a case failing for another reason fails the test.
#   cmake -DCXX=... -DSOURCE=... -DLIBRARY_DIR=... -DINCLUDE_DIR=... -DCASE=N
#         -DEXPECT=text [-DCLANG=ON] -P check.cmake
# g++ writes the computed text of the diagnostic into the error line; clang
# shows a fixed sentence per problem, and with CLANG=ON the error line must
# show the failed requirement that carries the offset, character and type.
if(CLANG)
  set(no_excerpts -fno-caret-diagnostics)
else()
  set(no_excerpts -fno-diagnostics-show-caret)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
          ${CXX} -m32 -std=c++20 -fsyntax-only ${no_excerpts} -I${LIBRARY_DIR} -I${INCLUDE_DIR}
          -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64 -DVESK_CASE=${CASE} ${SOURCE}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)

if(CASE EQUAL 0)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "case 0 must compile without diagnostics (exit ${rc}):\n${out}")
  endif()
  return()
endif()

if(rc EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiled, but it must be rejected with \"${EXPECT}\"\n${out}")
endif()
string(REGEX MATCHALL "error: " errors "${out}")
list(LENGTH errors n_errors)
if(NOT n_errors EQUAL 1)
  message(FATAL_ERROR "case ${CASE} gave ${n_errors} errors, expected only the one saying \"${EXPECT}\":\n${out}")
endif()
string(REGEX MATCH "[^\n]*error: [^\n]*" error_line "${out}")
string(FIND "${error_line}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the error of case ${CASE} does not say \"${EXPECT}\":\n${error_line}\n\n${out}")
endif()
