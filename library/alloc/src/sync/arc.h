// Arc<T>: a thread-safe reference-counted owner of a heap value, and Weak<T>,
// a reference that keeps the block but not the value. The block is
// ArcInner: the strong count, the weak count (the weak references plus one
// held by all strong ones together), then the value at its own alignment,
// the layout arcinner_layout_for_value_layout gives. The value is destroyed
// with the last strong reference, the block released with the last of all.
// An increment past isize::MAX traps: that many references cannot be told
// from a leak in a loop.
//
// The block comes from the allocator policy A: the global allocator by
// default, alloc::System for blocks that a replacement global allocator may
// itself need. Both types are move-only; clone() makes a new reference. A
// moved-from one owns nothing and may only be destroyed or assigned to.
#pragma once

#include <type_traits>

#include <new>
#include "core/src/sync/atomic.h"

#include "alloc/src/alloc/global.h"
#include "core/src/option/option.h"

namespace vesk::alloc::sync {

inline constexpr usize MAX_REFCOUNT = 0x7FFFFFFF;

template <class T>
struct ArcInner {
  core::sync::atomic::Atomic<usize> strong{1};
  // usize max while get_mut checks for uniqueness.
  core::sync::atomic::Atomic<usize> weak{1};
  alignas(T) u8 storage[sizeof(T)];

  T* value() { return ::std::launder(reinterpret_cast<T*>(storage)); }
};

template <class T, alloc::Allocator A = alloc::Global>
class Weak;

template <class T, alloc::Allocator A = alloc::Global>
class Arc {
  using Inner = ArcInner<T>;

 public:
  // A new block holding T built from `args`, with one strong reference.
  template <class... Args>
  static Arc new_(Args&&... args) {
    alloc::NewBlock<A> block(LAYOUT);
    Inner* inner = ::new (block.get()) Inner;
    alloc::detail::construct_at<T>(inner->storage, static_cast<Args&&>(args)...);
    block.keep();
    return Arc(inner);
  }

  Arc clone() const {
    if (inner_->strong.fetch_add(1, ::std::memory_order_relaxed) > MAX_REFCOUNT) __builtin_trap();
    return Arc(inner_);
  }
  Weak<T, A> downgrade() const {
    usize weak = inner_->weak.load(::std::memory_order_relaxed);
    for (;;) {
      if (weak == ~usize{0}) {
        // get_mut holds the count for a moment.
        __builtin_ia32_pause();
        weak = inner_->weak.load(::std::memory_order_relaxed);
        continue;
      }
      if (weak > MAX_REFCOUNT) __builtin_trap();
      if (inner_->weak.compare_exchange_weak(weak, weak + 1, ::std::memory_order_acquire,
                                             ::std::memory_order_relaxed))
        return Weak<T, A>(inner_);
    }
  }

  Arc(Arc&& other) : inner_(other.inner_) { other.inner_ = nullptr; }
  Arc& operator=(Arc&& other) {
    if (this != &other) {
      reset();
      inner_ = other.inner_;
      other.inner_ = nullptr;
    }
    return *this;
  }
  Arc(const Arc&) = delete;
  Arc& operator=(const Arc&) = delete;
  // Lets a panic of the value's destructor pass; otherwise it cannot throw.
  ~Arc() noexcept(::std::is_nothrow_destructible_v<T>) { reset(); }

  const T& operator*() const { return *inner_->value(); }
  const T* operator->() const { return inner_->value(); }
  const T* as_ptr() const { return inner_->value(); }
  // The value for writing when this is the only reference, strong or weak;
  // null otherwise.
  T* get_mut() {
    usize one = 1;
    // Holding the weak count at its maximum keeps downgrade from making a
    // weak reference while the strong count is read.
    if (!inner_->weak.compare_exchange_strong(one, ~usize{0}, ::std::memory_order_acquire,
                                              ::std::memory_order_relaxed))
      return nullptr;
    bool unique = inner_->strong.load(::std::memory_order_acquire) == 1;
    inner_->weak.store(1, ::std::memory_order_release);
    return unique ? inner_->value() : nullptr;
  }

  usize strong_count() const { return inner_->strong.load(::std::memory_order_acquire); }
  usize weak_count() const {
    usize weak = inner_->weak.load(::std::memory_order_acquire);
    // A held count was 1 a moment ago: no weak references.
    return weak == ~usize{0} ? 0 : weak - 1;
  }
  static bool ptr_eq(const Arc& a, const Arc& b) { return a.inner_ == b.inner_; }

  // The raw form is the value's address; from_raw takes back one reference
  // given up by into_raw.
  const T* into_raw() && {
    const T* raw = inner_->value();
    inner_ = nullptr;
    return raw;
  }
  static Arc from_raw(const T* raw) {
    return Arc(reinterpret_cast<Inner*>(reinterpret_cast<u8*>(const_cast<T*>(raw)) - OFFSET));
  }

 private:
  friend class Weak<T, A>;
  static constexpr core::alloc::Layout LAYOUT{sizeof(Inner), alignof(Inner)};
  static constexpr usize OFFSET = __builtin_offsetof(Inner, storage);
  static_assert(OFFSET == ((2 * sizeof(usize) + alignof(T) - 1) & ~(alignof(T) - 1)));
  static_assert(alignof(Inner) == (alignof(T) > 4 ? alignof(T) : 4));

  explicit Arc(Inner* inner) : inner_(inner) {}
  void reset() {
    if (inner_ == nullptr) return;
    Inner* inner = inner_;
    inner_ = nullptr;
    if (inner->strong.fetch_sub(1, ::std::memory_order_release) != 1) return;
    // Every other reference's writes happen before the value is destroyed.
    core::sync::atomic::fence(::std::memory_order_acquire);
    // The strong references' weak one goes after the value, also when the
    // value's destructor unwinds.
    Weak<T, A> implicit(inner);
    inner->value()->~T();
  }

  Inner* inner_;
};

template <class T, alloc::Allocator A>
class Weak {
  using Inner = ArcInner<T>;

 public:
  // A strong reference, or None when the value is gone.
  core::option::Option<Arc<T, A>> upgrade() const {
    usize strong = inner_->strong.load(::std::memory_order_relaxed);
    for (;;) {
      if (strong == 0) return core::option::None;
      if (strong > MAX_REFCOUNT) __builtin_trap();
      if (inner_->strong.compare_exchange_weak(strong, strong + 1, ::std::memory_order_acquire,
                                               ::std::memory_order_relaxed))
        return Arc<T, A>(inner_);
    }
  }
  Weak clone() const {
    if (inner_->weak.fetch_add(1, ::std::memory_order_relaxed) > MAX_REFCOUNT) __builtin_trap();
    return Weak(inner_);
  }
  usize strong_count() const { return inner_->strong.load(::std::memory_order_acquire); }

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
  friend class Arc<T, A>;
  explicit Weak(Inner* inner) : inner_(inner) {}
  void reset() {
    if (inner_ == nullptr) return;
    Inner* inner = inner_;
    inner_ = nullptr;
    if (inner->weak.fetch_sub(1, ::std::memory_order_release) != 1) return;
    core::sync::atomic::fence(::std::memory_order_acquire);
    A::deallocate(reinterpret_cast<u8*>(inner), Arc<T, A>::LAYOUT);
  }

  Inner* inner_;
};

static_assert(sizeof(Arc<u8>) == 4 && sizeof(ArcInner<u8>) == 12 && sizeof(ArcInner<u64>) == 16);

}  // namespace vesk::alloc::sync
