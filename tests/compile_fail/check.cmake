# Compiles one case of a compile-fail source, without source excerpts so that
# an expected text can only come from the diagnostic itself. Case 0 must
# compile without any diagnostic; every other case must fail with exactly one
# error whose text contains EXPECT, so that a case failing for another reason
# fails the test.
#   cmake -DCXX=... -DSOURCE=... -DLIBRARY_DIR=... -DINCLUDE_DIR=... -DCASE=N
#         -DEXPECT=text -P check.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
          ${CXX} -m32 -std=c++20 -fsyntax-only -fno-diagnostics-show-caret -I${LIBRARY_DIR} -I${INCLUDE_DIR}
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
string(FIND "${out}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "case ${CASE} was rejected without the diagnostic \"${EXPECT}\":\n${out}")
endif()
string(REGEX MATCHALL "error: " errors "${out}")
list(LENGTH errors n_errors)
if(NOT n_errors EQUAL 1)
  message(FATAL_ERROR "case ${CASE} gave ${n_errors} errors, expected only the one saying \"${EXPECT}\":\n${out}")
endif()
