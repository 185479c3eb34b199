// The receive errors of channels.
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"

namespace vesk::std::sync::mpsc {

// The channel is empty and every sender is gone.
struct RecvError {};

enum class TryRecvError : u8 { Empty, Disconnected };

enum class RecvTimeoutError : u8 { Timeout, Disconnected };

}  // namespace vesk::std::sync::mpsc

namespace vesk::core::fmt {
// "receiving on a closed channel"
template <>
struct Display<std::sync::mpsc::RecvError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::mpsc::RecvError& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<std::sync::mpsc::RecvError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::mpsc::RecvError& self, Formatter& f) { return fmt(&self, &f); }
};
// "receiving on an empty channel" / "receiving on a closed channel"
template <>
struct Display<std::sync::mpsc::TryRecvError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::mpsc::TryRecvError& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<std::sync::mpsc::TryRecvError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::mpsc::TryRecvError& self, Formatter& f) { return fmt(&self, &f); }
};
// "timed out waiting on channel" / "channel is empty and sending half is closed"
template <>
struct Display<std::sync::mpsc::RecvTimeoutError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::mpsc::RecvTimeoutError& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<std::sync::mpsc::RecvTimeoutError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::mpsc::RecvTimeoutError& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
