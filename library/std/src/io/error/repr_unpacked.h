// Repr: the representation of an I/O error, two words: a one-byte tag at
// offset 0 and one 32-bit payload word at offset 4.
//
//   tag 0  Os             payload: the C library's error number (signed)
//   tag 1  Kind           payload: one ErrorKind byte (the other three bytes
//                         are unspecified)
//   tag 2  StaticMessage  payload: a StaticMessage record in static storage
//   tag 3  Custom         payload: a Custom record on the heap, owned
//
// Repr is plain data; Error owns what a Custom payload points at.
#pragma once

#include "core/src/io/error/error_kind.h"
#include "core/src/primitive.h"

namespace vesk::std::io::error {

struct StaticMessage;
struct Custom;

// An error number of the C library.
using RawOsError = i32;

namespace repr_unpacked {

enum class Tag : u8 { Os = 0, Kind = 1, StaticMessage = 2, Custom = 3 };

struct Repr {
  union Payload {
    RawOsError code;
    core::io::error::ErrorKind kind;
    const StaticMessage* message;
    Custom* custom;
  };

  Tag tag;
  Payload payload;

  static constexpr Repr os(RawOsError code) { return Repr{Tag::Os, Payload{.code = code}}; }
  static constexpr Repr simple(core::io::error::ErrorKind kind) {
    return Repr{Tag::Kind, Payload{.kind = kind}};
  }
  static constexpr Repr static_message(const StaticMessage* message) {
    return Repr{Tag::StaticMessage, Payload{.message = message}};
  }
  static constexpr Repr custom(Custom* custom) { return Repr{Tag::Custom, Payload{.custom = custom}}; }
};

static_assert(sizeof(Repr) == 8 && alignof(Repr) == 4);
static_assert(__builtin_offsetof(Repr, tag) == 0);
static_assert(__builtin_offsetof(Repr, payload) == 4);

}  // namespace repr_unpacked

}  // namespace vesk::std::io::error
