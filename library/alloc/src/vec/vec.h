// Vec<T>: a growable array over RawVecInner. Layout: capacity, pointer, length.
#pragma once

#include <new>
#include <type_traits>

#include "alloc/src/raw_vec/raw_vec.h"
#include "core/src/ptr/copy.h"

namespace vesk::alloc::vec {

// Owns a contiguous run of elements: buf_ holds the storage and len_ says how many slots at its
// front are live objects. Growing goes through buf_, which takes the element's size and alignment
// with each call because it doesn't know T itself. push and extend_from_slice make room first,
// then fill the slots past len_, and raise len_ last. Storage has one owner, so the type can be
// moved but not copied, and indexing does no range check.
template <class T>
class Vec {
 public:
  constexpr Vec() : buf_(alignof(T)), len_(0) {}
  static Vec with_capacity(usize capacity) {
    Vec v;
    v.buf_ = raw_vec::RawVecInner::with_capacity(capacity, elem());
    return v;
  }
  Vec(Vec&& other) : buf_(other.buf_), len_(other.len_) {
    // The source gets a fresh empty buffer, because its destructor still runs and would otherwise
    // free the storage now held here.
    other.buf_ = raw_vec::RawVecInner(alignof(T));
    other.len_ = 0;
  }
  Vec& operator=(Vec&& other) {
    // On a self-move, release() would destroy the very elements about to be taken over.
    if (this != &other) {
      release();
      buf_ = other.buf_;
      len_ = other.len_;
      other.buf_ = raw_vec::RawVecInner(alignof(T));
      other.len_ = 0;
    }
    return *this;
  }
  Vec(const Vec&) = delete;
  Vec& operator=(const Vec&) = delete;
  // Lets a panic of an element's destructor pass; otherwise it cannot throw.
  ~Vec() noexcept(::std::is_nothrow_destructible_v<T>) { release(); }

  usize len() const { return len_; }
  bool is_empty() const { return len_ == 0; }
  usize capacity() const { return buf_.capacity(sizeof(T)); }
  T* data() { return reinterpret_cast<T*>(buf_.ptr()); }
  const T* data() const { return reinterpret_cast<const T*>(buf_.ptr()); }
  T& operator[](usize i) { return data()[i]; }
  const T& operator[](usize i) const { return data()[i]; }

  void reserve(usize additional) { buf_.reserve(len_, additional, elem()); }
  Result<Unit, collections::TryReserveError> try_reserve(usize additional) {
    return buf_.try_reserve(len_, additional, elem());
  }

  void push(T value) {
    // A full buffer must grow before data() is read below, as growing may move the storage.
    if (len_ == buf_.capacity(sizeof(T))) buf_.grow_one(elem());
    ::new (data() + len_) T(static_cast<T&&>(value));
    // Counted only once the element exists, so a constructor that throws leaves len_ covering live
    // objects only.
    ++len_;
  }

  // Appends copies of n trivially copyable elements.
  void extend_from_slice(const T* items, usize n) requires ::std::is_trivially_copyable_v<T> {
    reserve(n);
    core::ptr::copy_nonoverlapping(reinterpret_cast<u8*>(data() + len_), reinterpret_cast<const u8*>(items),
                                   n * sizeof(T));
    len_ += n;
  }

  void clear() {
    if constexpr (!::std::is_trivially_destructible_v<T>)
      for (usize i = 0; i < len_; ++i) data()[i].~T();
    len_ = 0;
  }

  // For writers that fill reserved room themselves.
  void set_len(usize len) { len_ = len; }
  raw_vec::RawVecInner& raw() { return buf_; }

 private:
  static constexpr core::alloc::Layout elem() { return {sizeof(T), alignof(T)}; }
  // Elements are destroyed while their storage still exists. Afterwards the caller either replaces
  // buf_ or is ending the object's life.
  void release() {
    clear();
    buf_.deallocate(elem());
  }

  raw_vec::RawVecInner buf_;
  usize len_;
};

}  // namespace vesk::alloc::vec
