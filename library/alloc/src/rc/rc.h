// Rc<T>: a single-threaded reference-counted owner of a heap value, and
// Weak<T>, a reference that keeps the block but not the value. The block is
// RcInner: the strong count, the weak count (the weak references plus one
// held by all strong ones together), then the value at its own alignment,
// the layout rc_inner_layout_for_value_layout gives. The value is destroyed
// with the last strong reference, the block released with the last of all.
// A count that would pass isize::MAX traps.
//
// Both are move-only; clone() makes a new reference. A moved-from one owns
// nothing and may only be destroyed or assigned to.
#pragma once

#include <type_traits>

#include <new>

#include "alloc/src/alloc/global.h"
#include "core/src/option/option.h"

namespace vesk::alloc::rc {

inline constexpr usize MAX_REFCOUNT = 0x7FFFFFFF;

template <class T>
struct RcInner {
  usize strong = 1;
  usize weak = 1;
  alignas(T) u8 storage[sizeof(T)];

  T* value() { return ::std::launder(reinterpret_cast<T*>(storage)); }
};

template <class T, alloc::Allocator A = alloc::Global>
class Weak;

template <class T, alloc::Allocator A = alloc::Global>
class Rc {
  using Inner = RcInner<T>;

 public:
  // A new block holding T built from `args`, with one strong reference.
  template <class... Args>
  static Rc new_(Args&&... args) {
    alloc::NewBlock<A> block(LAYOUT);
    Inner* inner = ::new (block.get()) Inner;
    alloc::detail::construct_at<T>(inner->storage, static_cast<Args&&>(args)...);
    block.keep();
    return Rc(inner);
  }

  Rc clone() const {
    if (inner_->strong > MAX_REFCOUNT) __builtin_trap();
    ++inner_->strong;
    return Rc(inner_);
  }
  Weak<T, A> downgrade() const {
    if (inner_->weak > MAX_REFCOUNT) __builtin_trap();
    ++inner_->weak;
    return Weak<T, A>(inner_);
  }

  Rc(Rc&& other) : inner_(other.inner_) { other.inner_ = nullptr; }
  Rc& operator=(Rc&& other) {
    if (this != &other) {
      reset();
      inner_ = other.inner_;
      other.inner_ = nullptr;
    }
    return *this;
  }
  Rc(const Rc&) = delete;
  Rc& operator=(const Rc&) = delete;
  // Lets a panic of the value's destructor pass; otherwise it cannot throw.
  ~Rc() noexcept(::std::is_nothrow_destructible_v<T>) { reset(); }

  const T& operator*() const { return *inner_->value(); }
  const T* operator->() const { return inner_->value(); }
  const T* as_ptr() const { return inner_->value(); }
  // The value for writing when this is the only reference, strong or weak;
  // null otherwise.
  T* get_mut() { return inner_->strong == 1 && inner_->weak == 1 ? inner_->value() : nullptr; }

  usize strong_count() const { return inner_->strong; }
  usize weak_count() const { return inner_->weak - 1; }
  static bool ptr_eq(const Rc& a, const Rc& b) { return a.inner_ == b.inner_; }

  // The raw form is the value's address; from_raw takes back one reference
  // given up by into_raw.
  const T* into_raw() && {
    const T* raw = inner_->value();
    inner_ = nullptr;
    return raw;
  }
  static Rc from_raw(const T* raw) {
    return Rc(reinterpret_cast<Inner*>(reinterpret_cast<u8*>(const_cast<T*>(raw)) - OFFSET));
  }

 private:
  friend class Weak<T, A>;
  static constexpr core::alloc::Layout LAYOUT{sizeof(Inner), alignof(Inner)};
  static constexpr usize OFFSET = __builtin_offsetof(Inner, storage);
  static_assert(OFFSET == ((2 * sizeof(usize) + alignof(T) - 1) & ~(alignof(T) - 1)));
  static_assert(alignof(Inner) == (alignof(T) > 4 ? alignof(T) : 4));

  explicit Rc(Inner* inner) : inner_(inner) {}
  void reset() {
    if (inner_ == nullptr) return;
    Inner* inner = inner_;
    inner_ = nullptr;
    if (--inner->strong != 0) return;
    // The strong references' weak one goes after the value, also when the
    // value's destructor unwinds.
    Weak<T, A> implicit(inner);
    inner->value()->~T();
  }

  Inner* inner_;
};

template <class T, alloc::Allocator A>
class Weak {
  using Inner = RcInner<T>;

 public:
  // A strong reference, or None when the value is gone.
  core::option::Option<Rc<T, A>> upgrade() const {
    if (inner_->strong == 0) return core::option::None;
    if (inner_->strong > MAX_REFCOUNT) __builtin_trap();
    ++inner_->strong;
    return Rc<T, A>(inner_);
  }
  Weak clone() const {
    if (inner_->weak > MAX_REFCOUNT) __builtin_trap();
    ++inner_->weak;
    return Weak(inner_);
  }
  usize strong_count() const { return inner_->strong; }

  Weak(Weak&& other) : inner_(other.inner_) { other.inner_ = nullptr; }
  Weak& operator=(Weak&& other) {
    if (this != &other) {
      reset();
      inner_ = other.inner_;
      other.inner_ = nullptr;
    }
    return *this;
  }
  Weak(const Weak&) = delete;
  Weak& operator=(const Weak&) = delete;
  ~Weak() { reset(); }

 private:
  friend class Rc<T, A>;
  explicit Weak(Inner* inner) : inner_(inner) {}
  void reset() {
    if (inner_ == nullptr) return;
    Inner* inner = inner_;
    inner_ = nullptr;
    if (--inner->weak == 0) A::deallocate(reinterpret_cast<u8*>(inner), Rc<T, A>::LAYOUT);
  }

  Inner* inner_;
};

static_assert(sizeof(Rc<u8>) == 4 && sizeof(RcInner<u8>) == 12 && sizeof(RcInner<u64>) == 16);

}  // namespace vesk::alloc::rc
