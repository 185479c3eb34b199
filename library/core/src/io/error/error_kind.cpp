/*
 * Turns an ErrorKind into text through one constant table that holds a name and a description for
 * each kind. The enum's numeric value is the row index, so a lookup is a plain array access
 * without a search or a switch. Debug output goes through name and Display output through
 * description, which means that changing a row changes both the lookup functions and the formatted
 * output.
 */
#include "core/src/io/error/error_kind.h"

namespace vesk::core::io::error {

namespace {

struct KindText {
  str::Str name;
  str::Str description;
};

// Indexed by the discriminant.
constexpr KindText KIND_TEXTS[ERROR_KIND_COUNT] = {
    {"NotFound", "entity not found"},
    {"PermissionDenied", "permission denied"},
    {"ConnectionRefused", "connection refused"},
    {"ConnectionReset", "connection reset"},
    {"HostUnreachable", "host unreachable"},
    {"NetworkUnreachable", "network unreachable"},
    {"ConnectionAborted", "connection aborted"},
    {"NotConnected", "not connected"},
    {"AddrInUse", "address in use"},
    {"AddrNotAvailable", "address not available"},
    {"NetworkDown", "network down"},
    {"BrokenPipe", "broken pipe"},
    {"AlreadyExists", "entity already exists"},
    {"WouldBlock", "operation would block"},
    {"NotADirectory", "not a directory"},
    {"IsADirectory", "is a directory"},
    {"DirectoryNotEmpty", "directory not empty"},
    {"ReadOnlyFilesystem", "read-only filesystem or storage medium"},
    {"FilesystemLoop", "filesystem loop or indirection limit (e.g. symlink loop)"},
    {"StaleNetworkFileHandle", "stale network file handle"},
    {"InvalidInput", "invalid input parameter"},
    {"InvalidData", "invalid data"},
    {"TimedOut", "timed out"},
    {"WriteZero", "write zero"},
    {"StorageFull", "no storage space"},
    {"NotSeekable", "seek on unseekable file"},
    {"QuotaExceeded", "quota exceeded"},
    {"FileTooLarge", "file too large"},
    {"ResourceBusy", "resource busy"},
    {"ExecutableFileBusy", "executable file busy"},
    {"Deadlock", "deadlock"},
    {"CrossesDevices", "cross-device link or rename"},
    {"TooManyLinks", "too many links"},
    {"InvalidFilename", "invalid filename"},
    {"ArgumentListTooLong", "argument list too long"},
    {"Interrupted", "operation interrupted"},
    {"Unsupported", "unsupported"},
    {"UnexpectedEof", "unexpected end of file"},
    {"OutOfMemory", "out of memory"},
    {"InProgress", "in progress"},
    {"Other", "other error"},
    {"Uncategorized", "uncategorized error"},
};

// Guards the table's length and its last position: with a row left out, "Uncategorized" would sit
// at index 40 instead of 41 and the build would stop. Two earlier rows in swapped order still
// pass, so keep them in enum order by hand.
static_assert(KIND_TEXTS[static_cast<usize>(ErrorKind::Uncategorized)].name == str::Str("Uncategorized"));

}  // namespace

// The index is not range-checked, so kind must be a declared enumerator, 0 to 41. TimedOut, for
// instance, is 22 and reads row 22.
str::Str name(ErrorKind kind) { return KIND_TEXTS[static_cast<usize>(kind)].name; }
str::Str description(ErrorKind kind) { return KIND_TEXTS[static_cast<usize>(kind)].description; }

}  // namespace vesk::core::io::error

namespace vesk::core::fmt {

// The pointer arrives without its type and the cast is unchecked, so self must point to a live
// ErrorKind.
Result Display<::vesk::core::io::error::ErrorKind>::fmt(const void* self, Formatter* f) {
  return f->write_str(
      ::vesk::core::io::error::description(*static_cast<const ::vesk::core::io::error::ErrorKind*>(self)));
}

Result Debug<::vesk::core::io::error::ErrorKind>::fmt(const void* self, Formatter* f) {
  return f->write_str(
      ::vesk::core::io::error::name(*static_cast<const ::vesk::core::io::error::ErrorKind*>(self)));
}

}  // namespace vesk::core::fmt
