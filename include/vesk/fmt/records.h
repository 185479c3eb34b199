// The compiled form of one format string and the argument records built from
// the actual arguments at run time.
#pragma once

#include <type_traits>

#include "core/src/fmt/arguments.h"
#include "core/src/fmt/fmt_fn.h"
#include "core/src/fmt/traits.h"
#include "core/src/panicking/panicking.h"
#include "vesk/fmt/emit.h"
#include "vesk/fmt/fixed_string.h"
#include "vesk/fmt/plan.h"
#include "vesk/fmt/report.h"

namespace vesk::fmt::detail {

template <TraitId Id, class T>
struct TraitOf;
template <class T>
struct TraitOf<TraitId::Display, T> {
  using type = core::fmt::Display<T>;
};
template <class T>
struct TraitOf<TraitId::Debug, T> {
  using type = core::fmt::Debug<T>;
};
template <class T>
struct TraitOf<TraitId::LowerHex, T> {
  using type = core::fmt::LowerHex<T>;
};
template <class T>
struct TraitOf<TraitId::UpperHex, T> {
  using type = core::fmt::UpperHex<T>;
};
template <class T>
struct TraitOf<TraitId::Octal, T> {
  using type = core::fmt::Octal<T>;
};
template <class T>
struct TraitOf<TraitId::Binary, T> {
  using type = core::fmt::Binary<T>;
};
template <class T>
struct TraitOf<TraitId::LowerExp, T> {
  using type = core::fmt::LowerExp<T>;
};
template <class T>
struct TraitOf<TraitId::UpperExp, T> {
  using type = core::fmt::UpperExp<T>;
};
template <class T>
struct TraitOf<TraitId::Pointer, T> {
  using type = core::fmt::Pointer<T>;
};

// How a C++ argument type is formatted: string literals as text, everything
// else as itself.
template <class T>
struct Formatted {
  using type = T;
};
template <usize N>
struct Formatted<char[N]> {
  using type = Str;
};

template <class T>
inline constexpr bool is_string_literal = false;
template <usize N>
inline constexpr bool is_string_literal<char[N]> = true;

template <class T, class Trait>
concept HasFmt = requires(const T& v, core::fmt::Formatter& f) {
  requires ::std::is_same_v<decltype(Trait::fmt(v, f)), core::fmt::Result>;
};

// A string literal's record: the array's address, formatted as its text
// without the terminating zero.
template <TraitId Id, class T>
core::fmt::Result literal_thunk(const void* value, core::fmt::Formatter* f) {
  Str text(static_cast<const char*>(value), ::std::extent_v<T> - 1);
  return TraitOf<Id, Str>::type::fmt(text, *f);
}

// The record's formatting function: the implementation itself when it has the
// record's shape (the library's out-of-line implementations), as in the records
// of compiled code, and otherwise a thunk that it is inlined into.
template <TraitId Id, class T>
constexpr core::fmt::FmtFn formatting_function() {
  if constexpr (is_string_literal<T>)
    return &literal_thunk<Id, T>;
  else
    return core::fmt::fmt_fn<typename TraitOf<Id, T>::type, T>();
}

// Counts travel in 16 bits; compiled code checks them where it builds the record.
[[noreturn]] inline void count_out_of_range(
    const core::panic::Location& location = core::panic::Location::caller()) {
  core::panicking::panic("Formatting argument out of range", location);
}

template <class T>
u16 to_count(const T& v) {
  if constexpr (::std::is_signed_v<T>) {
    if (v < 0 || static_cast<long long>(v) > 65535) count_out_of_range();
  } else {
    if (static_cast<unsigned long long>(v) > 65535) count_out_of_range();
  }
  return static_cast<u16>(v);
}

template <usize I, class First, class... Rest>
struct TypeAt {
  using type = typename TypeAt<I - 1, Rest...>::type;
};
template <class First, class... Rest>
struct TypeAt<0, First, Rest...> {
  using type = First;
};

template <usize... I>
struct IndexSeq {};
template <usize N, usize... I>
struct MakeIndexSeq : MakeIndexSeq<N - 1, N - 1, I...> {};
template <usize... I>
struct MakeIndexSeq<0, I...> {
  using type = IndexSeq<I...>;
};

// Whether the argument of a value record implements the record's trait.
template <RecordDesc D, class... A>
constexpr bool record_implemented() {
  if constexpr (D.count) {
    return true;
  } else {
    using F = typename Formatted<typename ArgTraits<typename TypeAt<D.arg, A...>::type>::Value>::type;
    return HasFmt<F, typename TraitOf<D.trait, F>::type>;
  }
}

// The first placeholder, in the order of the format string, whose argument
// does not implement the trait it asks for.
template <usize N, usize P>
constexpr Diagnostic first_missing_trait(const Parsed<N, P>& parsed, const Plan<P>& plan,
                                         const bool* implemented) {
  for (usize i = 0; i < parsed.n_pieces; ++i) {
    const Piece& p = parsed.pieces[i];
    if (p.literal || implemented[plan.value_record[i]]) continue;
    return Diagnostic{.problem = Problem::MissingTrait,
                      .offset = p.ph.at,
                      .placeholder = p.ph.at,
                      .argument = p.ph.arg,
                      .trait = p.ph.trait};
  }
  return Diagnostic{};
}

template <FixedString S, class... A>
struct Compiled {
  static constexpr ArgInfo arg_info[sizeof...(A) + 1] = {ArgTraits<A>::info()..., ArgInfo{}};
  static constexpr usize n_args = sizeof...(A);
  static constexpr usize max_pieces = piece_bound(S.data, S.size);
  static constexpr Parsed<S.size, max_pieces> parsed =
      Parser<S.size, max_pieces>(S.data, S.size, arg_info, n_args).run();
  static constexpr Plan<max_pieces> plan = make_plan(parsed, arg_info);
  // Per record, whether its argument implements its trait; one entry more, so
  // that the array is never empty.
  static constexpr auto implemented = []<usize... I>(IndexSeq<I...>) {
    return Array<bool, sizeof...(I) + 1>{{record_implemented<plan.records[I], A...>()..., true}};
  }
  (typename MakeIndexSeq<plan.n_records>::type{});
  static constexpr Diagnostic diagnostic = parsed.diagnostic.problem != Problem::None ? parsed.diagnostic
                                           : plan.diagnostic.problem != Problem::None
                                               ? plan.diagnostic
                                               : first_missing_trait(parsed, plan, implemented.data);
  static_assert(Report<diagnostic.problem != Problem::None, S, diagnostic, A...>::done);
  static constexpr bool valid = diagnostic.problem == Problem::None;

  // A string in error takes the static form, so that no further diagnostics follow.
  static constexpr bool is_static = !valid || !parsed.has_placeholder;
  static constexpr usize template_size = valid ? emit(parsed, plan, nullptr) : 1;

  static constexpr Array<u8, template_size> make_template() {
    Array<u8, template_size> a;
    if constexpr (valid) emit(parsed, plan, a.data);
    return a;
  }
  static constexpr Array<char, parsed.text_len + 1> make_text() {
    Array<char, parsed.text_len + 1> a;
    for (usize i = 0; i < parsed.text_len; ++i) a.data[i] = parsed.text[i];
    return a;
  }
  static constexpr Array<u8, template_size> bytes = make_template();
  static constexpr Array<char, parsed.text_len + 1> text = make_text();
};

template <RecordDesc D, class... A>
core::fmt::rt::Argument make_record(const void* const* values) {
  using Arg = typename TypeAt<D.arg, A...>::type;
  using V = typename ArgTraits<Arg>::Value;
  const V& v = ArgTraits<Arg>::value(*static_cast<const Arg*>(values[D.arg]));
  // Compiled has checked that V implements the trait.
  if constexpr (D.count) {
    return core::fmt::rt::Argument::from_count(to_count(v));
  } else {
    return core::fmt::rt::Argument::new_value(static_cast<const void*>(&v),
                                              formatting_function<D.trait, V>());
  }
}

template <usize M>
struct ArgsHolder {
  const u8* tmpl;
  core::fmt::rt::Argument records[M];
  operator core::fmt::Arguments() const& { return core::fmt::Arguments::new_template(tmpl, records); }
  core::fmt::Arguments get() const& { return *this; }
};

}  // namespace vesk::fmt::detail
