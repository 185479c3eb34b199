// Choosing the argument records of a parsed format string.
#pragma once

#include "vesk/fmt/args.h"
#include "vesk/fmt/diagnostic.h"
#include "vesk/fmt/parse.h"

namespace vesk::fmt::detail {

// One argument record: a value of an argument with a trait, or a count.
struct RecordDesc {
  u32 arg = 0;
  bool count = false;
  TraitId trait = TraitId::Display;
};

template <usize P>
struct Plan {
  RecordDesc records[3 * P] = {};
  usize n_records = 0;
  // Per placeholder piece: the record indices of its value, width and precision.
  u32 value_record[P] = {};
  u32 width_record[P] = {};
  u32 precision_record[P] = {};
  Diagnostic diagnostic;
};

template <usize P>
constexpr u32 find_or_add(Plan<P>& plan, RecordDesc d) {
  for (usize i = 0; i < plan.n_records; ++i) {
    const RecordDesc& r = plan.records[i];
    if (r.arg == d.arg && r.count == d.count && (d.count || r.trait == d.trait)) return static_cast<u32>(i);
  }
  plan.records[plan.n_records] = d;
  return static_cast<u32>(plan.n_records++);
}

// Records in order of first use: a placeholder's value, then its width count,
// then its precision count. A value used with two traits gets two records, an
// argument used as a value and as a count one of each.
template <usize N, usize P, usize NA>
constexpr Plan<P> make_plan(const Parsed<N, P>& parsed, const ArgInfo (&args)[NA]) {
  constexpr usize n_args = NA - 1;
  Plan<P> plan;
  if (parsed.diagnostic.problem != Problem::None) return plan;
  bool used[NA] = {};
  for (usize i = 0; i < parsed.n_pieces; ++i) {
    const Piece& p = parsed.pieces[i];
    if (p.literal) continue;
    plan.value_record[i] = find_or_add(plan, RecordDesc{p.ph.arg, false, p.ph.trait});
    used[p.ph.arg] = true;
    if (p.ph.width.kind == CountKind::Argument) {
      if (!args[p.ph.width.value].integral) {
        plan.diagnostic = Diagnostic{.problem = Problem::WidthNotInteger,
                                     .offset = p.ph.at,
                                     .placeholder = p.ph.at,
                                     .argument = p.ph.width.value};
        return plan;
      }
      plan.width_record[i] = find_or_add(plan, RecordDesc{p.ph.width.value, true, TraitId::Display});
      used[p.ph.width.value] = true;
    }
    if (p.ph.precision.kind == CountKind::Argument) {
      if (!args[p.ph.precision.value].integral) {
        plan.diagnostic = Diagnostic{.problem = Problem::PrecisionNotInteger,
                                     .offset = p.ph.at,
                                     .placeholder = p.ph.at,
                                     .argument = p.ph.precision.value};
        return plan;
      }
      plan.precision_record[i] = find_or_add(plan, RecordDesc{p.ph.precision.value, true, TraitId::Display});
      used[p.ph.precision.value] = true;
    }
  }
  for (usize a = 0; a < n_args; ++a) {
    if (!used[a]) {
      plan.diagnostic = Diagnostic{.problem = Problem::UnusedArgument, .argument = a};
      return plan;
    }
  }
  return plan;
}

}  // namespace vesk::fmt::detail
