// The errors of the poisoning locks. Both still carry the guard, so a caller
// may use the data anyway: `std::move(error).into_inner()` gives it back.
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/result/result.h"

namespace vesk::std::sync::poison {

template <class G>
class PoisonError {
 public:
  explicit PoisonError(G guard) : guard_(static_cast<G&&>(guard)) {}
  G into_inner() && { return static_cast<G&&>(guard_); }
  G& get_mut() { return guard_; }
  const G& get_ref() const { return guard_; }

 private:
  G guard_;
};

enum class TryLockErrorKind : u8 { Poisoned, WouldBlock };

template <class G>
class TryLockError {
 public:
  static TryLockError would_block() { return TryLockError(); }
  explicit TryLockError(PoisonError<G> error)
      : kind_(TryLockErrorKind::Poisoned), poisoned_(static_cast<PoisonError<G>&&>(error)) {}
  TryLockError(TryLockError&& other) : kind_(other.kind_) {
    if (kind_ == TryLockErrorKind::Poisoned)
      new (&poisoned_) PoisonError<G>(static_cast<PoisonError<G>&&>(other.poisoned_));
  }
  TryLockError(const TryLockError&) = delete;
  ~TryLockError() noexcept(false) {
    if (kind_ == TryLockErrorKind::Poisoned) poisoned_.~PoisonError<G>();
  }

  TryLockErrorKind kind() const { return kind_; }
  bool is_would_block() const { return kind_ == TryLockErrorKind::WouldBlock; }
  // The poison error; only for the Poisoned kind.
  PoisonError<G>& poisoned() { return poisoned_; }
  const PoisonError<G>& poisoned() const { return poisoned_; }

 private:
  TryLockError() : kind_(TryLockErrorKind::WouldBlock) {}
  TryLockErrorKind kind_;
  union {
    PoisonError<G> poisoned_;
  };
};

template <class G>
using LockResult = core::result::Result<G, PoisonError<G>>;
template <class G>
using TryLockResult = core::result::Result<G, TryLockError<G>>;

// The result of taking a lock: the guard, wrapped in the poison error when
// the lock was poisoned.
template <class G>
LockResult<G> map_poison(bool poisoned, G guard) {
  if (poisoned) return core::result::Err(PoisonError<G>(static_cast<G&&>(guard)));
  return core::result::Ok(static_cast<G&&>(guard));
}
template <class G>
TryLockResult<G> map_try_poison(bool poisoned, G guard) {
  if (poisoned) return core::result::Err(TryLockError<G>(PoisonError<G>(static_cast<G&&>(guard))));
  return core::result::Ok(static_cast<G&&>(guard));
}

// The texts, shared by every guard type.
VESK_EXPORT core::fmt::Result poison_error_display(core::fmt::Formatter& f);
VESK_EXPORT core::fmt::Result poison_error_debug(core::fmt::Formatter& f);
VESK_EXPORT core::fmt::Result try_lock_error_display(TryLockErrorKind kind, core::fmt::Formatter& f);
VESK_EXPORT core::fmt::Result try_lock_error_debug(TryLockErrorKind kind, core::fmt::Formatter& f);

}  // namespace vesk::std::sync::poison

namespace vesk::core::fmt {
// "poisoned lock: another task failed inside"
template <class G>
struct Display<std::sync::poison::PoisonError<G>> {
  static Result fmt(const std::sync::poison::PoisonError<G>&, Formatter& f) {
    return std::sync::poison::poison_error_display(f);
  }
};
// "PoisonError { .. }"
template <class G>
struct Debug<std::sync::poison::PoisonError<G>> {
  static Result fmt(const std::sync::poison::PoisonError<G>&, Formatter& f) {
    return std::sync::poison::poison_error_debug(f);
  }
};
template <class G>
struct Display<std::sync::poison::TryLockError<G>> {
  static Result fmt(const std::sync::poison::TryLockError<G>& self, Formatter& f) {
    return std::sync::poison::try_lock_error_display(self.kind(), f);
  }
};
// "Poisoned(..)" or "WouldBlock"
template <class G>
struct Debug<std::sync::poison::TryLockError<G>> {
  static Result fmt(const std::sync::poison::TryLockError<G>& self, Formatter& f) {
    return std::sync::poison::try_lock_error_debug(self.kind(), f);
  }
};
}  // namespace vesk::core::fmt
