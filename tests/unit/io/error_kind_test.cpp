// The 42 kinds: each one's number, name (Debug) and description (Display),
// and the Linux error numbers that classify as it; every other number is
// Uncategorized.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "core/src/io/error/error_kind.h"
#include "std/src/io/error/error.h"
#include "std/src/sys/io/error/unix.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::core::io::error::ErrorKind;
using vesk::std::io::error::Error;

// What is expected of one kind. The first test reads the number and the two texts, the second the
// list of codes.
struct KindRow {
  ErrorKind kind;
  int number;
  const char* name;
  const char* description;
  // Empty for kinds that no error number leads to, such as InvalidData and WriteZero. Two numbers
  // may share a kind: 1 and 13 are both PermissionDenied, 38 and 95 both Unsupported.
  std::vector<int> codes;
};

// The rows stand in the order of their numbers, 0 to 41. The codes are Linux's numbers written
// out, so the table does not depend on the errno macros that a header defines.
const KindRow kKinds[] = {
    {ErrorKind::NotFound, 0, "NotFound", "entity not found", {2}},
    {ErrorKind::PermissionDenied, 1, "PermissionDenied", "permission denied", {1, 13}},
    {ErrorKind::ConnectionRefused, 2, "ConnectionRefused", "connection refused", {111}},
    {ErrorKind::ConnectionReset, 3, "ConnectionReset", "connection reset", {104}},
    {ErrorKind::HostUnreachable, 4, "HostUnreachable", "host unreachable", {113}},
    {ErrorKind::NetworkUnreachable, 5, "NetworkUnreachable", "network unreachable", {101}},
    {ErrorKind::ConnectionAborted, 6, "ConnectionAborted", "connection aborted", {103}},
    {ErrorKind::NotConnected, 7, "NotConnected", "not connected", {107}},
    {ErrorKind::AddrInUse, 8, "AddrInUse", "address in use", {98}},
    {ErrorKind::AddrNotAvailable, 9, "AddrNotAvailable", "address not available", {99}},
    {ErrorKind::NetworkDown, 10, "NetworkDown", "network down", {100}},
    {ErrorKind::BrokenPipe, 11, "BrokenPipe", "broken pipe", {32}},
    {ErrorKind::AlreadyExists, 12, "AlreadyExists", "entity already exists", {17}},
    {ErrorKind::WouldBlock, 13, "WouldBlock", "operation would block", {11}},
    {ErrorKind::NotADirectory, 14, "NotADirectory", "not a directory", {20}},
    {ErrorKind::IsADirectory, 15, "IsADirectory", "is a directory", {21}},
    {ErrorKind::DirectoryNotEmpty, 16, "DirectoryNotEmpty", "directory not empty", {39}},
    {ErrorKind::ReadOnlyFilesystem, 17, "ReadOnlyFilesystem", "read-only filesystem or storage medium", {30}},
    {ErrorKind::FilesystemLoop,
     18,
     "FilesystemLoop",
     "filesystem loop or indirection limit (e.g. symlink loop)",
     {40}},
    {ErrorKind::StaleNetworkFileHandle, 19, "StaleNetworkFileHandle", "stale network file handle", {116}},
    {ErrorKind::InvalidInput, 20, "InvalidInput", "invalid input parameter", {22}},
    {ErrorKind::InvalidData, 21, "InvalidData", "invalid data", {}},
    {ErrorKind::TimedOut, 22, "TimedOut", "timed out", {110}},
    {ErrorKind::WriteZero, 23, "WriteZero", "write zero", {}},
    {ErrorKind::StorageFull, 24, "StorageFull", "no storage space", {28}},
    {ErrorKind::NotSeekable, 25, "NotSeekable", "seek on unseekable file", {29}},
    {ErrorKind::QuotaExceeded, 26, "QuotaExceeded", "quota exceeded", {122}},
    {ErrorKind::FileTooLarge, 27, "FileTooLarge", "file too large", {27}},
    {ErrorKind::ResourceBusy, 28, "ResourceBusy", "resource busy", {16}},
    {ErrorKind::ExecutableFileBusy, 29, "ExecutableFileBusy", "executable file busy", {26}},
    {ErrorKind::Deadlock, 30, "Deadlock", "deadlock", {35}},
    {ErrorKind::CrossesDevices, 31, "CrossesDevices", "cross-device link or rename", {18}},
    {ErrorKind::TooManyLinks, 32, "TooManyLinks", "too many links", {31}},
    {ErrorKind::InvalidFilename, 33, "InvalidFilename", "invalid filename", {36}},
    {ErrorKind::ArgumentListTooLong, 34, "ArgumentListTooLong", "argument list too long", {7}},
    {ErrorKind::Interrupted, 35, "Interrupted", "operation interrupted", {4}},
    {ErrorKind::Unsupported, 36, "Unsupported", "unsupported", {38, 95}},
    {ErrorKind::UnexpectedEof, 37, "UnexpectedEof", "unexpected end of file", {}},
    {ErrorKind::OutOfMemory, 38, "OutOfMemory", "out of memory", {12}},
    {ErrorKind::InProgress, 39, "InProgress", "in progress", {115}},
    {ErrorKind::Other, 40, "Other", "other error", {}},
    {ErrorKind::Uncategorized, 41, "Uncategorized", "uncategorized error", {}},
};

// Compares the counts, so a kind added to the library without a row here stops the build.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == vesk::core::io::error::ERROR_KIND_COUNT);

// The texts are checked twice, through the formatter and through the plain functions name and
// description, so the two ways cannot drift apart.
TEST(ErrorKind, NumberNameAndDescriptionOfEachKind) {
  for (const KindRow& row : kKinds) {
    SCOPED_TRACE(row.name);
    // Fixes the numeric values: a kind inserted in the middle of the enum would shift those behind
    // it and fail here.
    EXPECT_EQ(static_cast<int>(row.kind), row.number);
    EXPECT_EQ(formatted<"{:?}">(row.kind), row.name);
    EXPECT_EQ(formatted<"{}">(row.kind), row.description);
    EXPECT_EQ(to_std(vesk::core::io::error::name(row.kind)), row.name);
    EXPECT_EQ(to_std(vesk::core::io::error::description(row.kind)), row.description);
    // One plain write: no padding, no truncation.
    EXPECT_EQ(formatted<"{:>70.3}">(row.kind), row.description);
    // The longest name, StaleNetworkFileHandle, has 22 characters, so a width of 30 would add at
    // least 8 stars to any name if it were applied.
    EXPECT_EQ(formatted<"{:*<30?}">(row.kind), row.name);
  }
}

TEST(ErrorKind, ErrorNumbersClassifyAsTheTableSays) {
  // Turns the table round, from kind to codes into code to kind, for lookup by number.
  std::map<int, ErrorKind> expected;
  // emplace reports false when the key is already present, so a number listed under two kinds
  // fails here instead of quietly keeping the first.
  for (const KindRow& row : kKinds)
    for (int code : row.codes) EXPECT_TRUE(expected.emplace(code, row.kind).second) << code;
  // 37 kinds have codes and two of them have a second one, which makes 39. The count catches a
  // code dropped from the table, which would otherwise turn up only as a mismatch further down.
  EXPECT_EQ(expected.size(), 39u);
  // Values far outside the range of real error numbers, including both ends of int, where a lookup
  // by index would go wrong.
  std::vector<int> codes = {INT_MIN, -1000, -5, -1, 9999, 10000, INT_MAX};
  // 0 to 599 covers the listed numbers, the highest being 122, and the gaps between them.
  for (int code = 0; code < 600; ++code) codes.push_back(code);
  for (int code : codes) {
    auto found = expected.find(code);
    // A number without a row has to be Uncategorized, so the test also fails when the library
    // classifies a number that the table lacks.
    ErrorKind want = found == expected.end() ? ErrorKind::Uncategorized : found->second;
    // Asked directly and then through an Error, to show that kind() gives the same answer as the
    // decoder.
    EXPECT_EQ(vesk::std::sys::io::error::unix::decode_error_kind(code), want) << code;
    EXPECT_EQ(Error::from_os_code(code).kind(), want) << code;
  }
}

}  // namespace
}  // namespace vesk_test
