// The outcome of a channel operation's selection, one word: still waiting,
// aborted (timed out), disconnected, or the token of the operation that won.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::sync::mpmc::select {

class Selected {
 public:
  static constexpr Selected waiting() { return Selected(0); }
  static constexpr Selected aborted() { return Selected(1); }
  static constexpr Selected disconnected() { return Selected(2); }
  // An operation's token: an address, so never 0, 1 or 2.
  static constexpr Selected operation(usize token) { return Selected(token); }
  static constexpr Selected from_word(usize word) { return Selected(word); }

  constexpr usize word() const { return word_; }
  constexpr bool is_waiting() const { return word_ == 0; }
  friend constexpr bool operator==(Selected, Selected) = default;

 private:
  constexpr explicit Selected(usize word) : word_(word) {}
  usize word_;
};

}  // namespace vesk::std::sync::mpmc::select
