// ErrorKind: the classification of an I/O error, one byte. The values are
// numbered 0 to 41 in declaration order; compiled code and the name and
// description tables depend on those numbers.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::core::io::error {

enum class ErrorKind : u8 {
  NotFound = 0,
  PermissionDenied = 1,
  ConnectionRefused = 2,
  ConnectionReset = 3,
  HostUnreachable = 4,
  NetworkUnreachable = 5,
  ConnectionAborted = 6,
  NotConnected = 7,
  AddrInUse = 8,
  AddrNotAvailable = 9,
  NetworkDown = 10,
  BrokenPipe = 11,
  AlreadyExists = 12,
  WouldBlock = 13,
  NotADirectory = 14,
  IsADirectory = 15,
  DirectoryNotEmpty = 16,
  ReadOnlyFilesystem = 17,
  FilesystemLoop = 18,
  StaleNetworkFileHandle = 19,
  InvalidInput = 20,
  InvalidData = 21,
  TimedOut = 22,
  WriteZero = 23,
  StorageFull = 24,
  NotSeekable = 25,
  QuotaExceeded = 26,
  FileTooLarge = 27,
  ResourceBusy = 28,
  ExecutableFileBusy = 29,
  Deadlock = 30,
  CrossesDevices = 31,
  TooManyLinks = 32,
  InvalidFilename = 33,
  ArgumentListTooLong = 34,
  Interrupted = 35,
  Unsupported = 36,
  UnexpectedEof = 37,
  OutOfMemory = 38,
  InProgress = 39,
  Other = 40,
  Uncategorized = 41,
};

inline constexpr usize ERROR_KIND_COUNT = 42;

static_assert(sizeof(ErrorKind) == 1);

// The variant's name ("NotFound") and its description ("entity not found").
VESK_EXPORT str::Str name(ErrorKind kind);
VESK_EXPORT str::Str description(ErrorKind kind);

}  // namespace vesk::core::io::error

namespace vesk::core::fmt {
// The description, written as it is (no padding).
template <>
struct Display<::vesk::core::io::error::ErrorKind> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::core::io::error::ErrorKind& self, Formatter& f) { return fmt(&self, &f); }
};
// The name, written as it is.
template <>
struct Debug<::vesk::core::io::error::ErrorKind> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::core::io::error::ErrorKind& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
