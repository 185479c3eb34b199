# Compile-error tests of the format encoder: each case of format_errors.cpp is
# compiled on its own by check.cmake and must fail with the given diagnostic;
# case 0 (valid uses of the same features) must compile cleanly.
set(VESK_COMPILE_FAIL_DIR ${CMAKE_CURRENT_LIST_DIR})

function(vesk_format_error case name expected)
  add_test(NAME compile_fail.format.${case}_${name}
    COMMAND ${CMAKE_COMMAND}
      -DCXX=${CMAKE_CXX_COMPILER}
      -DSOURCE=${VESK_COMPILE_FAIL_DIR}/format_errors.cpp
      -DLIBRARY_DIR=${PROJECT_SOURCE_DIR}/library
      -DINCLUDE_DIR=${PROJECT_SOURCE_DIR}/include
      -DCASE=${case}
      -DEXPECT=${expected}
      -P ${VESK_COMPILE_FAIL_DIR}/check.cmake)
endfunction()

vesk_format_error(0 control "")
vesk_format_error(1 lone_open_brace "the string ends inside a placeholder")
vesk_format_error(2 lone_close_brace "unmatched '}'")
vesk_format_error(3 unterminated_spec "the string ends inside a placeholder")
vesk_format_error(4 unknown_type "unknown format type")
vesk_format_error(5 missing_precision "expected a precision after '.'")
vesk_format_error(6 unknown_name "there is no argument with this name")
vesk_format_error(7 index_out_of_range "argument index out of range")
vesk_format_error(8 unused_argument "an argument is never used")
vesk_format_error(9 too_few_arguments "not enough arguments for the placeholders")
vesk_format_error(10 star_without_value "not enough arguments for the placeholders")
vesk_format_error(11 bool_width "a width argument must be an integer")
vesk_format_error(12 text_precision "a precision argument must be an integer")
vesk_format_error(13 char_width "a width argument must be an integer")
vesk_format_error(14 invalid_utf8_text "not valid UTF-8")
vesk_format_error(15 invalid_utf8_fill "not valid UTF-8")
vesk_format_error(16 surrogate "not valid UTF-8")
vesk_format_error(17 overlong "not valid UTF-8")
vesk_format_error(18 junk_after_argument "expected ':' or '}' after the argument")
vesk_format_error(19 number_too_large "larger than 65535")
vesk_format_error(20 count_index_out_of_range "argument index out of range")
vesk_format_error(21 missing_lower_hex "does not implement LowerHex, which '{:x}' asks for")
vesk_format_error(22 missing_display "does not implement Display, which '{}' asks for")
vesk_format_error(23 missing_debug "does not implement Debug, which '{:?}' asks for")
vesk_format_error(24 template_bytes_checks_too "unmatched '}'")
