// Atomic<T>: a value of a primitive type (integer, bool or pointer) that
// threads read and write atomically. The layout is the value alone, aligned
// to its size (so 64-bit values are 8-aligned, as the locked 8-byte
// compare-exchange needs on this target); compiled code reads exported
// atomics as plain words of that layout. The operations are the compiler's
// atomic built-ins, with the usual memory orders.
#pragma once

#include <atomic>
#include <type_traits>

#include "core/src/primitive.h"

namespace vesk::core::sync::atomic {

using Ordering = ::std::memory_order;

namespace detail {

// The order of a compare-exchange's failure path: no release part, and never
// stronger than the success order.
constexpr Ordering failure_order(Ordering success) {
  if (success == ::std::memory_order_acq_rel) return ::std::memory_order_acquire;
  if (success == ::std::memory_order_release) return ::std::memory_order_relaxed;
  return success;
}

constexpr int builtin_order(Ordering order) {
  switch (order) {
    case ::std::memory_order_relaxed:
      return __ATOMIC_RELAXED;
    case ::std::memory_order_consume:
      return __ATOMIC_CONSUME;
    case ::std::memory_order_acquire:
      return __ATOMIC_ACQUIRE;
    case ::std::memory_order_release:
      return __ATOMIC_RELEASE;
    case ::std::memory_order_acq_rel:
      return __ATOMIC_ACQ_REL;
    default:
      return __ATOMIC_SEQ_CST;
  }
}

}  // namespace detail

template <class T>
class Atomic {
  static_assert(::std::is_integral_v<T> || ::std::is_pointer_v<T>, "Atomic holds integers, bool or pointers");
  static_assert(sizeof(T) <= 8);

  static constexpr bool Arithmetic = ::std::is_integral_v<T> && !::std::is_same_v<T, bool>;

 public:
  static constexpr bool is_always_lock_free = __atomic_always_lock_free(sizeof(T), 0);

  constexpr Atomic() : value_() {}
  constexpr Atomic(T value) : value_(value) {}
  Atomic(const Atomic&) = delete;
  Atomic& operator=(const Atomic&) = delete;

  T load(Ordering order = ::std::memory_order_seq_cst) const {
    return __atomic_load_n(&value_, detail::builtin_order(order));
  }
  void store(T value, Ordering order = ::std::memory_order_seq_cst) {
    __atomic_store_n(&value_, value, detail::builtin_order(order));
  }
  T exchange(T value, Ordering order = ::std::memory_order_seq_cst) {
    return __atomic_exchange_n(&value_, value, detail::builtin_order(order));
  }

  // On failure `expected` receives the value found.
  bool compare_exchange_strong(T& expected, T desired, Ordering success, Ordering failure) {
    return __atomic_compare_exchange_n(&value_, &expected, desired, false, detail::builtin_order(success),
                                       detail::builtin_order(failure));
  }
  bool compare_exchange_strong(T& expected, T desired, Ordering order = ::std::memory_order_seq_cst) {
    return compare_exchange_strong(expected, desired, order, detail::failure_order(order));
  }
  // May fail spuriously; for retry loops.
  bool compare_exchange_weak(T& expected, T desired, Ordering success, Ordering failure) {
    return __atomic_compare_exchange_n(&value_, &expected, desired, true, detail::builtin_order(success),
                                       detail::builtin_order(failure));
  }
  bool compare_exchange_weak(T& expected, T desired, Ordering order = ::std::memory_order_seq_cst) {
    return compare_exchange_weak(expected, desired, order, detail::failure_order(order));
  }

  // Read-modify-write operations, for integers; they return the previous value.
  T fetch_add(T delta, Ordering order = ::std::memory_order_seq_cst) requires Arithmetic {
    return __atomic_fetch_add(&value_, delta, detail::builtin_order(order));
  }
  T fetch_sub(T delta, Ordering order = ::std::memory_order_seq_cst) requires Arithmetic {
    return __atomic_fetch_sub(&value_, delta, detail::builtin_order(order));
  }
  T fetch_or(T bits, Ordering order = ::std::memory_order_seq_cst) requires Arithmetic {
    return __atomic_fetch_or(&value_, bits, detail::builtin_order(order));
  }
  T fetch_and(T bits, Ordering order = ::std::memory_order_seq_cst) requires Arithmetic {
    return __atomic_fetch_and(&value_, bits, detail::builtin_order(order));
  }
  T fetch_xor(T bits, Ordering order = ::std::memory_order_seq_cst) requires Arithmetic {
    return __atomic_fetch_xor(&value_, bits, detail::builtin_order(order));
  }

  // The word itself, for the kernel (futex) and for tests; plain accesses
  // through it race with the atomic ones.
  T* as_ptr() const { return const_cast<T*>(&value_); }

 private:
  alignas(sizeof(T)) T value_;
};

using AtomicBool = Atomic<bool>;
using AtomicU8 = Atomic<u8>;
using AtomicU32 = Atomic<u32>;
using AtomicU64 = Atomic<u64>;
using AtomicI32 = Atomic<i32>;
using AtomicUsize = Atomic<usize>;
using AtomicIsize = Atomic<isize>;
template <class T>
using AtomicPtr = Atomic<T*>;

static_assert(sizeof(AtomicU32) == 4 && alignof(AtomicU32) == 4);
static_assert(sizeof(AtomicU64) == 8 && alignof(AtomicU64) == 8);
static_assert(sizeof(AtomicPtr<void>) == 4 && sizeof(AtomicBool) == 1);
static_assert(AtomicU64::is_always_lock_free && AtomicU32::is_always_lock_free);

// A fence of the given order.
inline void fence(Ordering order) { __atomic_thread_fence(detail::builtin_order(order)); }
// A fence for the compiler only: no instruction, but no access moves across it
// (enough between a thread and its own signal handlers, or with no other thread).
inline void compiler_fence(Ordering order) { __atomic_signal_fence(detail::builtin_order(order)); }

}  // namespace vesk::core::sync::atomic
