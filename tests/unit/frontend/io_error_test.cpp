// I/O errors from C++ through the short names: results that carry them
// through VESK_TRY, a record of one's own, and an error type of one's own
// with a source, boxed and formatted through the encoder.
#include <gtest/gtest.h>

#include <string>

#include "support/text.h"
#include "vesk/error.h"
#include "vesk/fmt.h"
#include "vesk/io.h"

namespace {

using vesk_test::formatted;

// A parse error that wraps the I/O error it met.
struct ConfigError {
  vx::String path;
  vx::io::Error cause;
  vx::Option<vx::DynError> source() const;
};

}  // namespace

// The unnamed namespace is closed around the two specialisations because a template of
// vesk::core::fmt cannot be specialised from inside it. They also have to come before the first
// use that would instantiate them for ConfigError.
template <>
struct vesk::core::fmt::Display<ConfigError> {
  static Result fmt(const ConfigError& e, Formatter& f) { return vx::format_to<"cannot read {}">(f, e.path); }
};
template <>
struct vesk::core::fmt::Debug<ConfigError> {
  // The order of the field calls is the order in the text that the test below expects.
  static Result fmt(const ConfigError& e, Formatter& f) {
    return f.debug_struct("ConfigError").field("path", e.path).field("cause", e.cause).finish();
  }
};

namespace {

vx::Option<vx::DynError> ConfigError::source() const { return vx::as_dyn_error(cause); }

constexpr vx::io::StaticMessage TOO_LONG{vx::io::ErrorKind::InvalidData, "line too long"};

vx::io::Result<vx::usize> line_length(vx::usize n) {
  // Lengths 1 to 80 succeed. The two failures differ on purpose in kind: a fixed message above 80,
  // an operating system code for 0.
  if (n > 80) return vx::Err(vx::io::Error(TOO_LONG));
  if (n == 0) return vx::Err(vx::io::Error::from_os_code(5));
  return vx::Ok(n);
}

vx::io::Result<> check_all(std::initializer_list<vx::usize> lengths, vx::usize* total) {
  // VESK_TRY leaves check_all with the first error, so the sum of the lengths before it stays in
  // *total. The function never resets *total; callers do that.
  for (vx::usize n : lengths) *total += VESK_TRY(line_length(n));
  return vx::Ok();
}

TEST(FrontendIoError, ResultsCarryErrorsThroughTry) {
  vx::usize total = 0;
  EXPECT_TRUE(check_all({10, 20}, &total).is_ok());
  EXPECT_EQ(total, 30u);
  vx::io::Result<> long_line = check_all({10, 81, 5}, &total);
  ASSERT_TRUE(long_line.is_err());
  // The total goes on from 30: 10 is added, 81 fails, and 5 is never reached.
  EXPECT_EQ(total, 40u);
  EXPECT_EQ(long_line.error().kind(), vx::io::ErrorKind::InvalidData);
  EXPECT_EQ(formatted<"{}|{:?}">(long_line.error(), long_line.error()),
            "line too long|Error { kind: InvalidData, message: \"line too long\" }");
  vx::io::Result<> empty = check_all({0}, &total);
  ASSERT_TRUE(empty.is_err());
  ASSERT_TRUE(empty.error().os_code().is_some());
  EXPECT_EQ(empty.error().os_code().value(), 5);
  EXPECT_EQ(formatted<"{}">(empty.error()), "Input/output error (os error 5)");
}

TEST(FrontendIoError, OwnErrorTypeWithASource) {
  // The io::Error takes its kind from the first argument but its Display text from the wrapped
  // ConfigError.
  vx::io::Error e =
      vx::io::Error::new_(vx::io::ErrorKind::InvalidData,
                          ConfigError{vx::String::from("app.toml"), vx::io::Error::from_os_code(2)});
  EXPECT_EQ(e.kind(), vx::io::ErrorKind::InvalidData);
  EXPECT_EQ(formatted<"{}">(e), "cannot read app.toml");
  EXPECT_EQ(formatted<"{:?}">(e),
            "Custom { kind: InvalidData, error: ConfigError { path: \"app.toml\", cause: Os { code: 2, kind: "
            "NotFound, message: \"No such file or directory\" } } }");
  // The source is the ConfigError's cause, code 2, and not the ConfigError itself, whose text the
  // outer error already shows.
  vx::Option<vx::DynError> source = e.source();
  ASSERT_TRUE(source.is_some());
  EXPECT_EQ(formatted<"{}">(source.value()), "No such file or directory (os error 2)");

  // Here the error is boxed directly, with no io::Error around it, and still gives its text and
  // source through the type-erased form.
  vx::BoxDynError boxed =
      vx::box_error(ConfigError{vx::String::from("b.toml"), vx::io::Error::from_os_code(13)});
  vx::DynError borrowed = vx::as_dyn_error(boxed);
  EXPECT_EQ(formatted<"{}">(borrowed), "cannot read b.toml");
  EXPECT_EQ(formatted<"{}">(borrowed.source().value()), "Permission denied (os error 13)");
  // The table's address identifies the concrete type behind the erased error.
  EXPECT_EQ(borrowed.vtable, &vx::error_vtable<ConfigError>);
}

}  // namespace
