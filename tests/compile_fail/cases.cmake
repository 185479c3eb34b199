# Compile-error tests of the format encoder: each case of format_errors.cpp is
# compiled on its own by check.cmake and must fail with one error whose line
# holds the given text; case 0 (valid uses of the same features) must compile
# cleanly. The texts are those g++ shows; where clang 14 is installed, every
# case is also compiled with it, which shows one error of its own form.
set(VESK_COMPILE_FAIL_DIR ${CMAKE_CURRENT_LIST_DIR})
find_program(VESK_CLANG_CXX clang++-14)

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
  if(VESK_CLANG_CXX)
    add_test(NAME compile_fail.format_clang.${case}_${name}
      COMMAND ${CMAKE_COMMAND}
        -DCXX=${VESK_CLANG_CXX}
        -DCLANG=ON
        -DSOURCE=${VESK_COMPILE_FAIL_DIR}/format_errors.cpp
        -DLIBRARY_DIR=${PROJECT_SOURCE_DIR}/library
        -DINCLUDE_DIR=${PROJECT_SOURCE_DIR}/include
        -DCASE=${case}
        "-DEXPECT=static_assert failed due to requirement 'Where<"
        -P ${VESK_COMPILE_FAIL_DIR}/check.cmake)
  endif()
endfunction()

set(spec_order "(a format specification is `[[fill]align][sign][#][0][width][.precision][type]`)")

vesk_format_error(0 control "")
vesk_format_error(1 lone_open_brace
  "the format string ends inside the placeholder `{` at offset 0: expected `}` (write `{{` for a literal brace)")
vesk_format_error(2 lone_close_brace "unmatched `}` at offset 2: write `}}` for a literal brace")
vesk_format_error(3 unterminated_spec "the format string ends inside the placeholder `{:` at offset 0: expected `}`")
vesk_format_error(4 unknown_type
  "expected one of `<`, `^`, `>`, `+`, `-`, `#`, `0`, a width, `.`, `?`, `x?`, `X?`, `x`, `X`, `o`, `b`, `e`, `E`, `p` or `}` after `{:` but found `q` at offset 2")
vesk_format_error(5 missing_precision
  "expected a precision after `.` at offset 2 in `{:.}` but found `}`: a precision is a number (`.2`), an argument (`.1$` or `.name$`) or `.*`")
vesk_format_error(6 unknown_name
  "no argument is named `nope`, which `{nope}` at offset 0 asks for")
vesk_format_error(7 index_out_of_range
  "`{1}` at offset 0 asks for argument 1, but there is only 1 argument (indices start at 0)")
vesk_format_error(8 unused_argument
  "argument 1 of type `int` is never used: every argument needs a placeholder, such as `{1}`")
vesk_format_error(9 too_few_arguments "`{}` at offset 3 asks for argument 1, but there is only 1 argument")
vesk_format_error(10 star_without_value
  "`{:.*}` at offset 0 asks for argument 1 for its value (its precision `.*` takes argument 0), but there is only 1 argument")
vesk_format_error(11 bool_width
  "the width of `{:w$}` at offset 0 comes from argument 1 (`w`) of type `bool`, which is not an integer")
vesk_format_error(12 text_precision
  "the precision of `{:.p$}` at offset 0 comes from argument 1 (`p`) of type `vesk::core::str::Str`, which is not an integer")
vesk_format_error(13 char_width "comes from argument 1 (`w`) of type `char32_t`, which is not an integer")
vesk_format_error(14 invalid_utf8_text "the byte 0xFF at offset 4 is not valid UTF-8")
vesk_format_error(15 invalid_utf8_fill "the byte 0xC3 at offset 2 is not valid UTF-8")
vesk_format_error(16 surrogate "the bytes 0xED 0xA0 0x80 at offset 10 are not valid UTF-8")
vesk_format_error(17 overlong "the bytes 0xC0 0x80 at offset 9 are not valid UTF-8")
vesk_format_error(18 junk_after_argument "expected `:` or `}` after `{0` but found `x` at offset 2: write `{0:x}`")
vesk_format_error(19 number_too_large
  "the number 70000 at offset 2 in `{:70000}` is larger than 65535, the largest width, precision or argument index")
vesk_format_error(20 count_index_out_of_range
  "the width `5$` of `{:5$}` at offset 0 asks for argument 5, but there is only 1 argument")
vesk_format_error(21 missing_lower_hex
  "the type `vesk_test::OnlyDisplay` of argument 0 does not implement LowerHex, which `{:x}` at offset 0 asks for: specialise vesk::core::fmt::LowerHex<vesk_test::OnlyDisplay> with a static fmt")
vesk_format_error(22 missing_display
  "the type `vesk_test::NoTraits` of argument 0 does not implement Display, which `{}` at offset 0 asks for")
vesk_format_error(23 missing_debug
  "the type `vesk_test::OnlyDisplay` of argument 0 does not implement Debug, which `{:?}` at offset 0 asks for")
vesk_format_error(24 template_bytes_checks_too "unmatched `}` at offset 3")
vesk_format_error(25 decimal_type
  "unknown format type `d` at offset 2 in `{:d}`: integers are decimal by default, write `{}`")
vesk_format_error(26 fixed_float_type
  "unknown format type `f` at offset 4 in `{:.2f}`: the precision alone sets the number of decimals, write `{:.2}`")
vesk_format_error(27 string_type "unknown format type `s` at offset 2 in `{:s}`: text needs no type, write `{}`")
vesk_format_error(28 float_type_with_width
  "unknown format type `f` at offset 4 in `{:>8f}`: floats need no type, write `{:>8}`, or `{:>8.2}` for two decimals")
vesk_format_error(29 align_after_width
  "the alignment `<` at offset 4 in `{:10<}` comes too late: write `{:<10}` ${spec_order}")
vesk_format_error(30 fill_after_width
  "the fill and alignment `*<` at offset 3 in `{:5*<}` comes too late: write `{:*<5}` ${spec_order}")
vesk_format_error(31 sign_after_alternate "the sign `+` at offset 3 in `{:#+}` comes too late: write `{:+#}`")
vesk_format_error(32 width_after_type "the width `5` at offset 3 in `{:x5}` comes too late: write `{:5x}`")
vesk_format_error(33 repeated_sign "the sign `+` at offset 3 in `{:++}` comes a second time: write `{:+}`")
vesk_format_error(34 second_type "expected `}` after `{:x` but found `o` at offset 3 (a placeholder takes one type)")
vesk_format_error(35 named_width_without_dollar
  "`w` at offset 2 in `{:w}` is not a format type: to take the width from the argument named `w`, write `{:w$}`")
vesk_format_error(36 named_precision_without_dollar
  "expected a precision after `.` at offset 2 in `{:.p}` but found `p`: to take the precision from the argument named `p`, write `{:.p$}`")
vesk_format_error(37 non_ascii_in_spec
  "expected one of `.`, `?`, `x?`, `X?`, `x`, `X`, `o`, `b`, `e`, `E`, `p` or `}` after `{:5` but found U+00E9 at offset 3")
vesk_format_error(38 missing_trait_of_named_template
  "the type `vesk_test::Wrapper<vesk_test::NoTraits>` of argument 0 (`p`) does not implement LowerHex, which `{p:x}` at offset 0 asks for")
vesk_format_error(39 first_missing_trait_only
  "the type `vesk_test::NoTraits` of argument 1 does not implement Debug, which `{:?}` at offset 3 asks for")
