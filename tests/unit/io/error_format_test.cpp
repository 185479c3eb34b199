// Display and Debug of io::Error in each representation: the C library's text
// for error numbers (the oracle here is strerror), padding only where the
// message is a record's, and the builders' compact and pretty forms.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "error_types.h"
#include "std/src/io/error/predefined.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::core::io::error::ErrorKind;
using vesk::std::io::error::Error;

// strerror may reuse its buffer on the next call, so the text is copied into a string at once. The
// tables below hold several of these texts side by side.
std::string c_text(int code) { return ::strerror(code); }

// An Os error shows the C library's text and then the number as given, even when that number is 0,
// negative or unknown. The other forms show no number. The wrapper row expects the wrapper's own
// text alone, without that of the error inside it.
TEST(IoErrorDisplay, EachRepresentation) {
  const struct {
    const char* what;
    std::string got;
    std::string want;
  } cases[] = {
      {"Os(2)", formatted<"{}">(Error::from_os_code(2)), c_text(2) + " (os error 2)"},
      {"Os(0)", formatted<"{}">(Error::from_os_code(0)), c_text(0) + " (os error 0)"},
      {"unknown number", formatted<"{}">(Error::from_os_code(9999)), c_text(9999) + " (os error 9999)"},
      {"negative number", formatted<"{}">(Error::from_os_code(-5)), c_text(-5) + " (os error -5)"},
      {"Kind", formatted<"{}">(Error(ErrorKind::NotFound)), "entity not found"},
      {"StaticMessage", formatted<"{}">(Error(vesk::std::io::error::FILE_NAME_NUL)),
       "file name contained an unexpected NUL byte"},
      {"Custom text", formatted<"{}">(Error::new_(ErrorKind::Other, "bad header")), "bad header"},
      {"Custom object", formatted<"{}">(Error::new_(ErrorKind::Other, Leaf{7})), "leaf 7"},
      {"Custom with a source",
       formatted<"{}">(Error::new_(ErrorKind::Other, Wrapper{Error::from_os_code(2)})), "wrapper failed"},
  };
  // Failures carry the row's label, since the loop would otherwise report the same line for any
  // row.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The C library's texts on this system.
  EXPECT_EQ(formatted<"{}">(Error::from_os_code(2)), "No such file or directory (os error 2)");
  // A literal, because the rows above take their expected text from strerror and would pass with
  // whatever it returned. This one also shows that the number appears twice, once in the library's
  // text and once in the suffix.
  EXPECT_EQ(formatted<"{}">(Error::from_os_code(9999)), "Unknown error 9999 (os error 9999)");
}

// Width and precision act on a record's message and on a custom text, but not on Kind or Os
// errors. The record's message has 42 characters, so a width of 50 adds 8 spaces, behind it by
// default and in front with '>'. The custom text has 10, so a width of 12 adds 2.
TEST(IoErrorDisplay, OnlyTheMessagesOfRecordsAndObjectsArePadded) {
  const Error nul(vesk::std::io::error::FILE_NAME_NUL);
  const Error kind(ErrorKind::NotFound);
  const Error os = Error::from_os_code(2);
  const Error text = Error::new_(ErrorKind::Other, "bad header");
  EXPECT_EQ(formatted<"[{:50}]">(nul), "[file name contained an unexpected NUL byte        ]");
  EXPECT_EQ(formatted<"[{:>50}]">(nul), "[        file name contained an unexpected NUL byte]");
  // Precision cuts the message after 9 characters, which is just "file name".
  EXPECT_EQ(formatted<"[{:.9}]">(nul), "[file name]");
  EXPECT_EQ(formatted<"[{:50}]">(kind), "[entity not found]");
  // A precision of 3 would leave "ent" if it were applied to a kind.
  EXPECT_EQ(formatted<"[{:.3}]">(kind), "[entity not found]");
  // Fill, alignment, width and precision are all given at once, and none of them may change the
  // text or its suffix.
  EXPECT_EQ(formatted<"[{:*>50.2}]">(os), "[" + c_text(2) + " (os error 2)]");
  // A text error pads as its string does.
  EXPECT_EQ(formatted<"[{:>12}]">(text), "[  bad header]");
}

// Os errors print the number, the kind derived from it and the C library's message. Records print
// as Error with a kind and a message, and custom errors as Custom with the Debug form of their
// object. Quotes and tabs in a custom text therefore come out escaped, and a wrapped error shows
// in full here although Display leaves it out. In the hex row the flag reaches the code field, so
// 26 prints as 1a.
TEST(IoErrorDebug, EachRepresentationCompact) {
  const struct {
    const char* what;
    std::string got;
    std::string want;
  } cases[] = {
      {"Os(2)", formatted<"{:?}">(Error::from_os_code(2)),
       "Os { code: 2, kind: NotFound, message: \"" + c_text(2) + "\" }"},
      {"Os(0)", formatted<"{:?}">(Error::from_os_code(0)),
       "Os { code: 0, kind: Uncategorized, message: \"" + c_text(0) + "\" }"},
      {"Os(-5)", formatted<"{:?}">(Error::from_os_code(-5)),
       "Os { code: -5, kind: Uncategorized, message: \"" + c_text(-5) + "\" }"},
      {"Kind", formatted<"{:?}">(Error(ErrorKind::Interrupted)), "Kind(Interrupted)"},
      {"StaticMessage", formatted<"{:?}">(Error(vesk::std::io::error::FILE_NAME_NUL)),
       "Error { kind: InvalidInput, message: \"file name contained an unexpected NUL byte\" }"},
      {"Custom text", formatted<"{:?}">(Error::new_(ErrorKind::InvalidInput, "say \"hi\"\t")),
       "Custom { kind: InvalidInput, error: \"say \\\"hi\\\"\\t\" }"},
      {"Custom with a source",
       formatted<"{:?}">(Error::new_(ErrorKind::Other, Wrapper{Error(ErrorKind::NotFound)})),
       "Custom { kind: Other, error: Wrapper { inner: Kind(NotFound) } }"},
      {"hex flags reach the number", formatted<"{:x?}">(Error::from_os_code(26)),
       "Os { code: 1a, kind: ExecutableFileBusy, message: \"" + c_text(26) + "\" }"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The whole line as a literal, independent of the strerror calls that build the rows above.
  EXPECT_EQ(formatted<"{:?}">(Error::from_os_code(2)),
            "Os { code: 2, kind: NotFound, message: \"No such file or directory\" }");
}

// In the pretty form each field goes on its own line, indented by four spaces and closed with a
// comma, the last one included.
TEST(IoErrorDebug, EachRepresentationPretty) {
  EXPECT_EQ(formatted<"{:#?}">(Error::from_os_code(13)),
            "Os {\n    code: 13,\n    kind: PermissionDenied,\n    message: \"" + c_text(13) + "\",\n}");
  EXPECT_EQ(formatted<"{:#?}">(Error(ErrorKind::Interrupted)), "Kind(\n    Interrupted,\n)");
  EXPECT_EQ(formatted<"{:#?}">(Error(vesk::std::io::error::INVALID_TIMESTAMP)),
            "Error {\n    kind: InvalidData,\n    message: \"invalid timestamp\",\n}");
  // Nesting adds four spaces per level: the wrapper's field stands at 8 and the kind inside it at
  // 12. The alternate flag must therefore be passed on through the custom object to the error that
  // it holds.
  EXPECT_EQ(formatted<"{:#?}">(Error::new_(ErrorKind::Other, Wrapper{Error(ErrorKind::NotFound)})),
            "Custom {\n"
            "    kind: Other,\n"
            "    error: Wrapper {\n"
            "        inner: Kind(\n"
            "            NotFound,\n"
            "        ),\n"
            "    },\n"
            "}");
}

// Pins the kind and wording of the predefined records. A changed message or kind in the library
// has to be changed here as well.
TEST(IoErrorDebug, PredefinedErrorsShowTheirKindAndMessage) {
  namespace e = vesk::std::io::error;
  const struct {
    // A reference, so the row uses the library's own record and not a copy of it.
    const e::StaticMessage& record;
    // The kind is compared by its Debug name, as part of the expected text below.
    const char* kind;
    const char* message;
  } cases[] = {
      {e::FILE_NAME_NUL, "InvalidInput", "file name contained an unexpected NUL byte"},
      {e::DATA_NUL, "InvalidInput", "data provided contains a nul byte"},
      {e::READ_EXACT_EOF, "UnexpectedEof", "failed to fill whole buffer"},
      {e::WRITE_ALL_EOF, "WriteZero", "failed to write whole buffer"},
      {e::FLUSH_WRITE_ZERO, "WriteZero", "failed to write the buffered data"},
      {e::INVALID_UTF8, "InvalidData", "stream did not contain valid UTF-8"},
      {e::CREATION_TIME_FILESYSTEM, "Unsupported", "creation time is not available for the filesystem"},
      {e::CREATION_TIME_PLATFORM, "Unsupported", "creation time is not available on this platform currently"},
      {e::TIMESTAMP_TOO_LARGE, "InvalidInput", "timestamp is too large to set as a file time"},
      {e::TIMESTAMP_TOO_SMALL, "InvalidInput", "timestamp is too small to set as a file time"},
      {e::COPY_SOURCE_NOT_FILE, "InvalidInput",
       "the source path is neither a regular file nor a symlink to a regular file"},
      {e::INVALID_TIMESTAMP, "InvalidData", "invalid timestamp"},
      {e::COMMAND_NUL, "InvalidInput", "nul byte found in provided data"},
      {e::INVALID_STACK_SIZE, "InvalidInput", "invalid stack size"},
      {e::PARALLELISM_UNKNOWN, "NotFound",
       "the number of hardware threads is not known for the target platform"},
      {e::NO_PROC_SELF_EXE, "Uncategorized", "no /proc/self/exe available. Is /proc mounted?"},
      {e::ZERO_TIMEOUT, "InvalidInput", "cannot set a 0 duration timeout"},
      {e::CONNECTION_TIMED_OUT, "TimedOut", "connection timed out"},
      {e::NO_ERROR_AFTER_POLLHUP, "Uncategorized", "no error set after POLLHUP"},
      {e::INVALID_SOCKET_ADDRESS, "InvalidInput", "invalid socket address"},
      {e::INVALID_PORT, "InvalidInput", "invalid port value"},
      {e::INVALID_ARGUMENT, "InvalidInput", "invalid argument"},
      {e::NOT_UNIX_SOCKET, "InvalidInput", "file descriptor did not correspond to a Unix socket"},
      {e::UNIX_PATH_NUL, "InvalidInput", "paths must not contain interior null bytes"},
      {e::UNIX_PATH_TOO_LONG, "InvalidInput", "path must be shorter than SUN_LEN"},
  };
  for (const auto& c : cases) {
    // One error serves both checks: Display must give the bare message, and Debug the same message
    // with the kind in front.
    Error error(c.record);
    EXPECT_EQ(formatted<"{}">(error), c.message);
    // Joining the pieces works because none of the messages holds a quote, a backslash or a
    // control character. Debug would escape those, so a record containing one would need its
    // escaped form here.
    EXPECT_EQ(formatted<"{:?}">(error),
              std::string("Error { kind: ") + c.kind + ", message: \"" + c.message + "\" }");
  }
}

}  // namespace
}  // namespace vesk_test
