// The library's predefined errors: static records that an Error refers to
// without allocating (return Err(Error(READ_EXACT_EOF)) stores two words).
#pragma once

#include "std/src/io/error/static_message.h"

namespace vesk::std::io::error {

using core::io::error::ErrorKind;

// Paths and C strings.
inline constexpr StaticMessage FILE_NAME_NUL{ErrorKind::InvalidInput,
                                             "file name contained an unexpected NUL byte"};
// Has the same kind as FILE_NAME_NUL, so code that matches on the kind cannot tell the two apart;
// only the text differs.
inline constexpr StaticMessage DATA_NUL{ErrorKind::InvalidInput, "data provided contains a nul byte"};
// Read and write loops.
inline constexpr StaticMessage READ_EXACT_EOF{ErrorKind::UnexpectedEof, "failed to fill whole buffer"};
// WriteZero, not UnexpectedEof as for the read counterpart above, so the kind alone tells which
// direction stopped short.
inline constexpr StaticMessage WRITE_ALL_EOF{ErrorKind::WriteZero, "failed to write whole buffer"};
// Shares its kind with WRITE_ALL_EOF; the message is what tells a failed flush of buffered data
// from a failed direct write.
inline constexpr StaticMessage FLUSH_WRITE_ZERO{ErrorKind::WriteZero, "failed to write the buffered data"};
// InvalidData because the bytes that were read are at fault, not an argument the caller passed.
inline constexpr StaticMessage INVALID_UTF8{ErrorKind::InvalidData, "stream did not contain valid UTF-8"};
// Files and times.
inline constexpr StaticMessage CREATION_TIME_FILESYSTEM{ErrorKind::Unsupported,
                                                        "creation time is not available for the filesystem"};
// Same kind as the filesystem variant: callers can handle both as Unsupported, while the text says
// whether the platform or the filesystem lacks the time.
inline constexpr StaticMessage CREATION_TIME_PLATFORM{
    ErrorKind::Unsupported, "creation time is not available on this platform currently"};
// Pairs with TIMESTAMP_TOO_SMALL: one record for each end of the range, both InvalidInput because
// the caller supplies the time.
inline constexpr StaticMessage TIMESTAMP_TOO_LARGE{ErrorKind::InvalidInput,
                                                   "timestamp is too large to set as a file time"};
inline constexpr StaticMessage TIMESTAMP_TOO_SMALL{ErrorKind::InvalidInput,
                                                   "timestamp is too small to set as a file time"};
// The wording admits a symlink as long as it leads to a regular file.
inline constexpr StaticMessage COPY_SOURCE_NOT_FILE{
    ErrorKind::InvalidInput, "the source path is neither a regular file nor a symlink to a regular file"};
// InvalidData, in contrast to the two range errors above, which are InvalidInput.
inline constexpr StaticMessage INVALID_TIMESTAMP{ErrorKind::InvalidData, "invalid timestamp"};
// Processes, threads and the environment.
inline constexpr StaticMessage COMMAND_NUL{ErrorKind::InvalidInput, "nul byte found in provided data"};
inline constexpr StaticMessage INVALID_STACK_SIZE{ErrorKind::InvalidInput, "invalid stack size"};
inline constexpr StaticMessage PARALLELISM_UNKNOWN{
    ErrorKind::NotFound, "the number of hardware threads is not known for the target platform"};
// Uncategorized gives callers no specific kind to match on, so the message has to carry the hint
// about mounting /proc.
inline constexpr StaticMessage NO_PROC_SELF_EXE{ErrorKind::Uncategorized,
                                                "no /proc/self/exe available. Is /proc mounted?"};
// Sockets.
inline constexpr StaticMessage ZERO_TIMEOUT{ErrorKind::InvalidInput, "cannot set a 0 duration timeout"};
inline constexpr StaticMessage CONNECTION_TIMED_OUT{ErrorKind::TimedOut, "connection timed out"};
// POLLHUP reports a hang-up without a reason of its own; this record covers the case where no
// socket error explains it.
inline constexpr StaticMessage NO_ERROR_AFTER_POLLHUP{ErrorKind::Uncategorized, "no error set after POLLHUP"};
inline constexpr StaticMessage INVALID_SOCKET_ADDRESS{ErrorKind::InvalidInput, "invalid socket address"};
inline constexpr StaticMessage INVALID_PORT{ErrorKind::InvalidInput, "invalid port value"};
inline constexpr StaticMessage INVALID_ARGUMENT{ErrorKind::InvalidInput, "invalid argument"};
inline constexpr StaticMessage NOT_UNIX_SOCKET{ErrorKind::InvalidInput,
                                               "file descriptor did not correspond to a Unix socket"};
// A C string ends at its first nul, so an interior one would silently cut the path short.
inline constexpr StaticMessage UNIX_PATH_NUL{ErrorKind::InvalidInput,
                                             "paths must not contain interior null bytes"};
// The path is stored in the fixed sun_path array of sockaddr_un. On Linux that is 108 bytes, which
// leaves 107 for the path when a closing nul is kept.
inline constexpr StaticMessage UNIX_PATH_TOO_LONG{ErrorKind::InvalidInput,
                                                  "path must be shorter than SUN_LEN"};

}  // namespace vesk::std::io::error
