// The debug builders: the compact and pretty forms of structs, tuples, lists,
// sets and maps, their non-exhaustive ends, the one-call helpers, nesting and
// the indentation of multi-line values, the sticky result when a write fails,
// the map protocol's panics, and the indentation adapter on its own.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/num.h"
#include "support/text.h"
#include "unit/fmt/recording_sink.h"
#include "vesk/fmt/format.h"
#include "vesk/fmt/format_args.h"

namespace vesk_test {
namespace {

using vesk::Str;
using vesk::core::fmt::as_dyn_debug;
using vesk::core::fmt::as_dyn_write;
using vesk::core::fmt::DynDebug;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::FormattingOptions;
using vesk::core::fmt::Result;
using vesk::core::fmt::builders::PadAdapter;

// A value whose Debug runs the given body: lets a table hold builder calls.
struct Via {
  // Called with the formatter that the enclosing builder hands to its value, so in the pretty form
  // whatever the body writes is indented like any other value.
  std::function<Result(Formatter&)> body;
};

// Writes its text in double quotes, as a string's Debug would.
struct Quoted {
  const char* text;
};

// Writes its text as it is, in one write_str: a multi-line value.
struct Lines {
  const char* text;
};

// Writes its ASCII text one write_char per byte.
struct CharByChar {
  // Must end in a zero byte, which is where the loop in its Debug stops.
  const char* text;
};

// Writes nothing and fails, as a value whose own sink call failed would.
struct Failing {};

// A vector of pairs and not a real map: entries print in the order given, so the expected text is
// fixed.
struct IntMap {
  std::vector<std::pair<int, int>> entries;
};

// Gives three builders inside one another when printed: a struct whose field is a list whose
// entries are maps.
struct Holder {
  std::vector<IntMap> items;
  int n;
};

}  // namespace
}  // namespace vesk_test

namespace vesk::core::fmt {

// These specialisations stand between the value types and the tests because a template has to be
// specialised before its first use would instantiate it.
template <>
struct Debug<vesk_test::Via> {
  static Result fmt(const vesk_test::Via& v, Formatter& f) { return v.body(f); }
};

template <>
struct Debug<vesk_test::Quoted> {
  // Makes three write_str calls and escapes nothing, so a text that holds a quote would be printed
  // unchanged.
  static Result fmt(const vesk_test::Quoted& v, Formatter& f) {
    VESK_TRY_FMT(f.write_str("\""));
    VESK_TRY_FMT(f.write_str(Str(v.text, __builtin_strlen(v.text))));
    return f.write_str("\"");
  }
};

template <>
struct Debug<vesk_test::Lines> {
  // The line breaks arrive in the middle of one string, so the indentation code has to find them
  // itself and cannot rely on a call ending at each break.
  static Result fmt(const vesk_test::Lines& v, Formatter& f) {
    return f.write_str(Str(v.text, __builtin_strlen(v.text)));
  }
};

template <>
struct Debug<vesk_test::CharByChar> {
  static Result fmt(const vesk_test::CharByChar& v, Formatter& f) {
    // The cast takes each byte for a whole character, which holds for ASCII alone.
    for (const char* p = v.text; *p != 0; ++p) VESK_TRY_FMT(f.write_char(static_cast<char32_t>(*p)));
    return Result::Ok;
  }
};

template <>
struct Debug<vesk_test::Failing> {
  // Returns the error without touching the sink, so a builder that stops here does so because of
  // the value's result and not because of a refused write.
  static Result fmt(const vesk_test::Failing&, Formatter&) { return Result::Err; }
};

template <>
struct Debug<vesk_test::IntMap> {
  static Result fmt(const vesk_test::IntMap& v, Formatter& f) {
    auto m = f.debug_map();
    // The outcome of each entry is not looked at here. The builder remembers the first failure,
    // later entries then write nothing, and finish returns the error.
    for (const auto& [k, x] : v.entries) m.entry(k, x);
    return m.finish();
  }
};

template <>
struct Debug<vesk_test::Holder> {
  static Result fmt(const vesk_test::Holder& v, Formatter& f) {
    // A field needs a value that has a Debug, so the list builder is wrapped in a Via. The lambda
    // refers to `v`, which outlives the statement that runs it.
    auto list = vesk_test::Via{[&](Formatter& g) {
      auto l = g.debug_list();
      for (const auto& m : v.items) l.entry(m);
      return l.finish();
    }};
    return f.debug_struct("Holder").field("items", list).field("n", v.n).finish();
  }
};

}  // namespace vesk::core::fmt

namespace vesk_test {
namespace {

using Body = std::function<Result(Formatter&)>;

// These two differ in the alternate flag alone, which is what makes the builders choose between
// the one-line and the multi-line form.
std::string compact(const Body& body) { return with_formatter(opts(), body); }
std::string pretty(const Body& body) { return with_formatter(opts().alternate(), body); }

// One builder call with its two expected texts. The body runs once for each form, so it must give
// the same calls every time; `what` names the case in a failure message.
struct FormCase {
  const char* what;
  Body body;
  const char* compact;
  const char* pretty;
};

// Takes a half-open range, `end` being one past the last case. EXPECT is used so that a wrong case
// does not hide the ones after it.
void check_forms(const FormCase* begin, const FormCase* end) {
  for (const FormCase* c = begin; c != end; ++c) {
    EXPECT_EQ(compact(c->body), c->compact) << c->what;
    EXPECT_EQ(pretty(c->body), c->pretty) << c->what;
  }
}

TEST(DebugBuilders, StructForms) {
  // The opening brace comes with the first field, so a struct without fields is its bare name. In
  // the compact form commas separate fields, while in the pretty form one follows every field, the
  // last included. An empty name still leaves the space before the brace: " { a: 1 }".
  const FormCase cases[] = {
      {"no fields", [](Formatter& f) { return f.debug_struct("Foo").finish(); }, "Foo", "Foo"},
      {"one field", [](Formatter& f) { return f.debug_struct("Foo").field("a", 1).finish(); }, "Foo { a: 1 }",
       "Foo {\n    a: 1,\n}"},
      {"two fields", [](Formatter& f) { return f.debug_struct("Foo").field("a", 1).field("b", 2).finish(); },
       "Foo { a: 1, b: 2 }", "Foo {\n    a: 1,\n    b: 2,\n}"},
      {"quoted value", [](Formatter& f) { return f.debug_struct("S").field("s", Quoted{"x"}).finish(); },
       "S { s: \"x\" }", "S {\n    s: \"x\",\n}"},
      {"empty name", [](Formatter& f) { return f.debug_struct("").field("a", 1).finish(); }, " { a: 1 }",
       " {\n    a: 1,\n}"},
      {"dyn value", [](Formatter& f) { return f.debug_struct("Foo").field("a", as_dyn_debug(-7)).finish(); },
       "Foo { a: -7 }", "Foo {\n    a: -7,\n}"},
  };
  check_forms(std::begin(cases), std::end(cases));
}

TEST(DebugBuilders, TupleForms) {
  // A nameless tuple with one field gets an extra comma in the compact form, "(1,)", which tells
  // it from a value in parentheses. With a name, "Foo(1)", or with a second field, "(1, 2)", there
  // is none. The pretty form already ends each field with a comma and needs no special case.
  const FormCase cases[] = {
      {"no fields", [](Formatter& f) { return f.debug_tuple("Foo").finish(); }, "Foo", "Foo"},
      {"empty name, no fields", [](Formatter& f) { return f.debug_tuple("").finish(); }, "", ""},
      {"one field", [](Formatter& f) { return f.debug_tuple("Foo").field(1).finish(); }, "Foo(1)",
       "Foo(\n    1,\n)"},
      {"two fields", [](Formatter& f) { return f.debug_tuple("Foo").field(1).field(2).finish(); },
       "Foo(1, 2)", "Foo(\n    1,\n    2,\n)"},
      {"empty name, one field", [](Formatter& f) { return f.debug_tuple("").field(1).finish(); }, "(1,)",
       "(\n    1,\n)"},
      {"empty name, two fields", [](Formatter& f) { return f.debug_tuple("").field(1).field(2).finish(); },
       "(1, 2)", "(\n    1,\n    2,\n)"},
  };
  check_forms(std::begin(cases), std::end(cases));
}

TEST(DebugBuilders, ListSetAndMapForms) {
  // Unlike structs and tuples, these print their brackets even when empty, and on one line in both
  // forms. Sets and maps share the curly braces, so an empty set and an empty map look alike.
  // Calling key and then value must give the same text as one entry call.
  const FormCase cases[] = {
      {"empty list", [](Formatter& f) { return f.debug_list().finish(); }, "[]", "[]"},
      {"list", [](Formatter& f) { return f.debug_list().entry(1).entry(2).finish(); }, "[1, 2]",
       "[\n    1,\n    2,\n]"},
      {"empty set", [](Formatter& f) { return f.debug_set().finish(); }, "{}", "{}"},
      {"set", [](Formatter& f) { return f.debug_set().entry(1).entry(2).finish(); }, "{1, 2}",
       "{\n    1,\n    2,\n}"},
      {"empty map", [](Formatter& f) { return f.debug_map().finish(); }, "{}", "{}"},
      {"map", [](Formatter& f) { return f.debug_map().entry(Quoted{"a"}, 1).finish(); }, "{\"a\": 1}",
       "{\n    \"a\": 1,\n}"},
      {"map, two entries", [](Formatter& f) { return f.debug_map().entry(1, 2).entry(3, 4).finish(); },
       "{1: 2, 3: 4}", "{\n    1: 2,\n    3: 4,\n}"},
      {"map, key and value apart",
       [](Formatter& f) { return f.debug_map().key(1).value(2).key(3).value(4).finish(); }, "{1: 2, 3: 4}",
       "{\n    1: 2,\n    3: 4,\n}"},
      {"map, dyn key and value",
       [](Formatter& f) { return f.debug_map().entry(as_dyn_debug(1), as_dyn_debug(2)).finish(); }, "{1: 2}",
       "{\n    1: 2,\n}"},
  };
  check_forms(std::begin(cases), std::end(cases));
}

TEST(DebugBuilders, NonExhaustiveForms) {
  // The two dots take the place of a last field: after a comma in the compact form, on their own
  // line and without a trailing comma in the pretty form. With nothing before them they stay on
  // one line in both forms. They also make the extra comma of a nameless one-field tuple
  // unnecessary: "(1, ..)".
  const FormCase cases[] = {
      {"struct, no fields", [](Formatter& f) { return f.debug_struct("Foo").finish_non_exhaustive(); },
       "Foo { .. }", "Foo { .. }"},
      {"struct", [](Formatter& f) { return f.debug_struct("Foo").field("a", 1).finish_non_exhaustive(); },
       "Foo { a: 1, .. }", "Foo {\n    a: 1,\n    ..\n}"},
      {"tuple, no fields", [](Formatter& f) { return f.debug_tuple("Foo").finish_non_exhaustive(); },
       "Foo(..)", "Foo(..)"},
      {"tuple", [](Formatter& f) { return f.debug_tuple("Foo").field(1).finish_non_exhaustive(); },
       "Foo(1, ..)", "Foo(\n    1,\n    ..\n)"},
      {"tuple, empty name", [](Formatter& f) { return f.debug_tuple("").field(1).finish_non_exhaustive(); },
       "(1, ..)", "(\n    1,\n    ..\n)"},
      {"list, no entries", [](Formatter& f) { return f.debug_list().finish_non_exhaustive(); }, "[..]",
       "[..]"},
      {"list", [](Formatter& f) { return f.debug_list().entry(1).finish_non_exhaustive(); }, "[1, ..]",
       "[\n    1,\n    ..\n]"},
      {"set, no entries", [](Formatter& f) { return f.debug_set().finish_non_exhaustive(); }, "{..}", "{..}"},
      {"set", [](Formatter& f) { return f.debug_set().entry(1).finish_non_exhaustive(); }, "{1, ..}",
       "{\n    1,\n    ..\n}"},
      {"map, no entries", [](Formatter& f) { return f.debug_map().finish_non_exhaustive(); }, "{..}", "{..}"},
      {"map", [](Formatter& f) { return f.debug_map().entry(1, 2).finish_non_exhaustive(); }, "{1: 2, ..}",
       "{\n    1: 2,\n    ..\n}"},
  };
  check_forms(std::begin(cases), std::end(cases));
}

TEST(DebugBuilders, OneCallHelpersMatchTheBuilders) {
  const int ints[] = {1, 2, 3, 4, 5};
  // One set of handles serves every helper: the numbered helpers take them one at a time, the
  // slice helpers as an array with a count. The arrays hold five elements but the slice cases pass
  // 0 to 3, so the count alone must decide how many are printed.
  const DynDebug v[] = {as_dyn_debug(ints[0]), as_dyn_debug(ints[1]), as_dyn_debug(ints[2]),
                        as_dyn_debug(ints[3]), as_dyn_debug(ints[4])};
  const Str names[] = {"a", "b", "c", "d", "e"};
  const FormCase cases[] = {
      {"struct 1", [&](Formatter& f) { return f.debug_struct_field1_finish("S", "a", v[0]); }, "S { a: 1 }",
       "S {\n    a: 1,\n}"},
      {"struct 2", [&](Formatter& f) { return f.debug_struct_field2_finish("S", "a", v[0], "b", v[1]); },
       "S { a: 1, b: 2 }", "S {\n    a: 1,\n    b: 2,\n}"},
      {"struct 3",
       [&](Formatter& f) { return f.debug_struct_field3_finish("S", "a", v[0], "b", v[1], "c", v[2]); },
       "S { a: 1, b: 2, c: 3 }", "S {\n    a: 1,\n    b: 2,\n    c: 3,\n}"},
      {"struct 4",
       [&](Formatter& f) {
         return f.debug_struct_field4_finish("S", "a", v[0], "b", v[1], "c", v[2], "d", v[3]);
       },
       "S { a: 1, b: 2, c: 3, d: 4 }", "S {\n    a: 1,\n    b: 2,\n    c: 3,\n    d: 4,\n}"},
      {"struct 5",
       [&](Formatter& f) {
         return f.debug_struct_field5_finish("S", "a", v[0], "b", v[1], "c", v[2], "d", v[3], "e", v[4]);
       },
       "S { a: 1, b: 2, c: 3, d: 4, e: 5 }", "S {\n    a: 1,\n    b: 2,\n    c: 3,\n    d: 4,\n    e: 5,\n}"},
      {"struct, slices", [&](Formatter& f) { return f.debug_struct_fields_finish("S", names, v, 2); },
       "S { a: 1, b: 2 }", "S {\n    a: 1,\n    b: 2,\n}"},
      {"struct, empty slices", [&](Formatter& f) { return f.debug_struct_fields_finish("S", names, v, 0); },
       "S", "S"},
      {"tuple 1", [&](Formatter& f) { return f.debug_tuple_field1_finish("T", v[0]); }, "T(1)",
       "T(\n    1,\n)"},
      {"tuple 1, empty name", [&](Formatter& f) { return f.debug_tuple_field1_finish("", v[0]); }, "(1,)",
       "(\n    1,\n)"},
      {"tuple 2", [&](Formatter& f) { return f.debug_tuple_field2_finish("T", v[0], v[1]); }, "T(1, 2)",
       "T(\n    1,\n    2,\n)"},
      {"tuple 3", [&](Formatter& f) { return f.debug_tuple_field3_finish("T", v[0], v[1], v[2]); },
       "T(1, 2, 3)", "T(\n    1,\n    2,\n    3,\n)"},
      {"tuple 4", [&](Formatter& f) { return f.debug_tuple_field4_finish("T", v[0], v[1], v[2], v[3]); },
       "T(1, 2, 3, 4)", "T(\n    1,\n    2,\n    3,\n    4,\n)"},
      {"tuple 5",
       [&](Formatter& f) { return f.debug_tuple_field5_finish("T", v[0], v[1], v[2], v[3], v[4]); },
       "T(1, 2, 3, 4, 5)", "T(\n    1,\n    2,\n    3,\n    4,\n    5,\n)"},
      {"tuple, slice", [&](Formatter& f) { return f.debug_tuple_fields_finish("T", v, 3); }, "T(1, 2, 3)",
       "T(\n    1,\n    2,\n    3,\n)"},
      {"tuple, one-element slice, empty name",
       [&](Formatter& f) { return f.debug_tuple_fields_finish("", v, 1); }, "(1,)", "(\n    1,\n)"},
      {"tuple, empty slice", [&](Formatter& f) { return f.debug_tuple_fields_finish("T", v, 0); }, "T", "T"},
  };
  check_forms(std::begin(cases), std::end(cases));
}

TEST(DebugBuilders, NestedValuesIndentOncePerLevel) {
  // The first map sits inside the struct and the list, so its brace has 8 spaces and its entries,
  // one builder deeper, have 12. The second map is empty and stays "{}" on one line in the pretty
  // form too.
  const Holder h{{IntMap{{{1, 2}, {3, 4}}}, IntMap{}}, 5};
  EXPECT_EQ(formatted<"{:?}">(h), "Holder { items: [{1: 2, 3: 4}, {}], n: 5 }");
  EXPECT_EQ(formatted<"{:#?}">(h),
            "Holder {\n"
            "    items: [\n"
            "        {\n"
            "            1: 2,\n"
            "            3: 4,\n"
            "        },\n"
            "        {},\n"
            "    ],\n"
            "    n: 5,\n"
            "}");
}

TEST(DebugBuilders, ContinuationLinesOfMultiLineValues) {
  // The compact form passes line breaks through untouched; the pretty form puts four spaces at the
  // start of each line inside the value. For "a\n" the value ends at a line start, so the comma
  // that follows is itself indented and stands on a line of its own: "    t: a\n    ,\n".
  const FormCase cases[] = {
      {"struct field", [](Formatter& f) { return f.debug_struct("S").field("t", Lines{"a\nb\nc"}).finish(); },
       "S { t: a\nb\nc }", "S {\n    t: a\n    b\n    c,\n}"},
      {"value ending in a line break",
       [](Formatter& f) { return f.debug_struct("S").field("t", Lines{"a\n"}).finish(); }, "S { t: a\n }",
       "S {\n    t: a\n    ,\n}"},
      {"written by character",
       [](Formatter& f) { return f.debug_tuple("T").field(CharByChar{"x\ny"}).field(1).finish(); },
       "T(x\ny, 1)", "T(\n    x\n    y,\n    1,\n)"},
      {"list entry", [](Formatter& f) { return f.debug_list().entry(Lines{"a\nb"}).finish(); }, "[a\nb]",
       "[\n    a\n    b,\n]"},
      {"map value", [](Formatter& f) { return f.debug_map().entry(1, Lines{"v\nw"}).finish(); }, "{1: v\nw}",
       "{\n    1: v\n    w,\n}"},
      // The key's line state carries over to its value: the value continues
      // the key's last line.
      {"map key", [](Formatter& f) { return f.debug_map().entry(Lines{"k\nl"}, 1).finish(); }, "{k\nl: 1}",
       "{\n    k\n    l: 1,\n}"},
      {"map key ending in a line break",
       [](Formatter& f) { return f.debug_map().entry(Lines{"k\n"}, Lines{"v"}).finish(); }, "{k\n: v}",
       "{\n    k\n    : v,\n}"},
  };
  check_forms(std::begin(cases), std::end(cases));
}

TEST(DebugBuilders, FieldsSeeTheOuterOptions) {
  // 255 has three digits, so width 5 pads it with two spaces, which after the one following the
  // colon makes three: "a:   255". The name and the punctuation are not padded. With hex the
  // alternate flag acts twice, choosing the pretty form and adding the 0x prefix.
  const Body body = [](Formatter& f) { return f.debug_struct("Foo").field("a", 255).finish(); };
  const struct {
    const char* format;
    Opts options;
    const char* expected;
  } cases[] = {
      {"{:5?}", opts().width(5), "Foo { a:   255 }"},
      {"{:#5?}", opts().alternate().width(5), "Foo {\n    a:   255,\n}"},
      {"{:x?}", opts().with(vesk::core::fmt::flags::DEBUG_LOWER_HEX), "Foo { a: ff }"},
      {"{:#x?}", opts().alternate().with(vesk::core::fmt::flags::DEBUG_LOWER_HEX), "Foo {\n    a: 0xff,\n}"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_formatter(c.options, body), c.expected) << c.format;
}

// The sink refuses its k-th call (and every later one): the builder stops
// there, writes nothing more, and reports the error, also when the failed
// write left a map entry half done.
TEST(DebugBuilders, StopAtTheFirstFailedWrite) {
  // Holds no expected text: each case is compared with its own complete run.
  struct NamedBody {
    const char* what;
    Body body;
  };
  const Holder holder{{IntMap{{{1, 2}, {3, 4}}}, IntMap{}}, 5};
  const NamedBody cases[] = {
      {"empty struct", [](Formatter& f) { return f.debug_struct("Foo").finish(); }},
      {"empty tuple", [](Formatter& f) { return f.debug_tuple("Foo").finish(); }},
      {"nested", [&](Formatter& f) { return vesk::core::fmt::Debug<Holder>::fmt(holder, f); }},
      {"struct, non-exhaustive",
       [](Formatter& f) {
         return f.debug_struct("Foo").field("a", 1).field("b", 2).finish_non_exhaustive();
       }},
      {"struct, none non-exhaustive",
       [](Formatter& f) { return f.debug_struct("Foo").finish_non_exhaustive(); }},
      {"one-field tuple", [](Formatter& f) { return f.debug_tuple("").field(1).finish(); }},
      {"tuple, non-exhaustive",
       [](Formatter& f) { return f.debug_tuple("T").field(1).field(2).finish_non_exhaustive(); }},
      {"set", [](Formatter& f) { return f.debug_set().entry(1).entry(Lines{"a\nb"}).finish(); }},
      {"set, non-exhaustive", [](Formatter& f) { return f.debug_set().entry(1).finish_non_exhaustive(); }},
      {"list, non-exhaustive", [](Formatter& f) { return f.debug_list().entry(1).finish_non_exhaustive(); }},
      {"map, key and value apart",
       [](Formatter& f) { return f.debug_map().key(Lines{"k\nl"}).value(2).key(3).value(4).finish(); }},
      {"map, non-exhaustive", [](Formatter& f) { return f.debug_map().entry(1, 2).finish_non_exhaustive(); }},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (const Opts& o : {opts(), opts().alternate()}) {
      // The complete run comes first. Its calls give the number of points at which a write can
      // fail, and its text is what every broken-off run must be the beginning of.
      RecordingSink full;
      {
        Formatter f(as_dyn_write(full), o);
        // ASSERT and not EXPECT, since the loop below takes its bounds and its expected text from
        // this run.
        ASSERT_EQ(cases[i].body(f), Result::Ok) << cases[i].what;
      }
      // Without any recorded call the loop below would run zero times and the case would pass
      // without testing anything.
      ASSERT_GT(full.calls.size(), 0u);
      // Each `k` starts afresh with a new sink and formatter. For a body that makes 6 sink calls
      // this gives 6 runs, refusing call 0, then call 1, up to call 5.
      for (size_t k = 0; k < full.calls.size(); ++k) {
        RecordingSink sink(static_cast<int>(k));
        Formatter f(as_dyn_write(sink), o);
        EXPECT_EQ(cases[i].body(f), Result::Err) << cases[i].what << ", write " << k;
        // The refused call is counted too: `k` accepted calls plus the one that failed. A larger
        // number would mean that the builder tried to write again after the error.
        EXPECT_EQ(sink.calls.size(), k + 1) << cases[i].what << ", write " << k;
        // The accepted text must be an exact beginning of the full text, so nothing was skipped or
        // reordered before the failure, and no closing bracket was added after it.
        EXPECT_EQ(sink.out, full.out.substr(0, sink.out.size())) << cases[i].what << ", write " << k;
      }
    }
  }
}

TEST(DebugBuilders, AFailingValueStopsTheBuilder) {
  // The sink accepts everything here; the error comes from the value alone. What was written
  // before the value stays, such as the name and the colon in "S { a: ", and neither later fields
  // nor a closing bracket follow.
  const struct {
    const char* what;
    Body body;
    const char* written;
  } cases[] = {
      {"struct",
       [](Formatter& f) { return f.debug_struct("S").field("a", Failing{}).field("b", 2).finish(); },
       "S { a: "},
      {"struct, non-exhaustive",
       [](Formatter& f) { return f.debug_struct("S").field("a", Failing{}).finish_non_exhaustive(); },
       "S { a: "},
      {"tuple", [](Formatter& f) { return f.debug_tuple("").field(Failing{}).finish(); }, "("},
      {"list", [](Formatter& f) { return f.debug_list().entry(1).entry(Failing{}).entry(3).finish(); },
       "[1, "},
      {"set", [](Formatter& f) { return f.debug_set().entry(Failing{}).finish_non_exhaustive(); }, "{"},
      // With the result failed, the map's protocol is no longer checked: a
      // pending key at finish, a second key, a value without key.
      {"map value", [](Formatter& f) { return f.debug_map().key(1).value(Failing{}).finish(); }, "{1: "},
      {"map value, then a key",
       [](Formatter& f) { return f.debug_map().key(1).value(Failing{}).key(2).finish_non_exhaustive(); },
       "{1: "},
      {"map key, then a value",
       [](Formatter& f) { return f.debug_map().key(Failing{}).value(1).value(2).finish(); }, "{"},
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    Formatter f(as_dyn_write(sink), opts());
    EXPECT_EQ(c.body(f), Result::Err) << c.what;
    EXPECT_EQ(sink.out, c.written) << c.what;
  }
}

TEST(DebugBuildersDeathTest, MapProtocolPanics) {
  // The cases cover both sides of the rule that keys and values alternate: a value needs a pending
  // key, while a new key or the end of the map needs that there is none. entry completes its pair,
  // so a value straight after entry(1, 2) has no key, and a key after it is left pending at the
  // end.
  const struct {
    Body body;
    const char* message;
  } cases[] = {
      {[](Formatter& f) { return f.debug_map().value(1).finish(); },
       "attempted to format a map value before its key"},
      {[](Formatter& f) { return f.debug_map().entry(1, 2).value(3).finish(); },
       "attempted to format a map value before its key"},
      {[](Formatter& f) { return f.debug_map().key(1).key(2).finish(); },
       "attempted to begin a new map entry without completing the previous one"},
      {[](Formatter& f) { return f.debug_map().key(1).finish(); },
       "attempted to finish a map with a partial entry"},
      {[](Formatter& f) { return f.debug_map().entry(1, 2).key(3).finish_non_exhaustive(); },
       "attempted to finish a map with a partial entry"},
  };
  for (const auto& c : cases) {
    // The protocol must be checked in both forms, so every case runs in each.
    for (const Opts& o : {opts(), opts().alternate()}) {
      // The block runs in a child process, so a panic ends that process and the loop goes on to
      // the next case. The message is matched as a pattern anywhere in the child's error output.
      // The body's result is dropped because the panic has to come before it is returned.
      EXPECT_DEATH(
          {
            RecordingSink sink;
            Formatter f(as_dyn_write(sink), o);
            (void)c.body(f);
          },
          c.message);
    }
  }
}

// Holds the helper for the tests that only look at the final text and line state. The tests that
// inspect single sink calls or need the inner formatter build the adapter themselves.
class PadAdapterTest : public ::testing::Test {
 protected:
  // Writes each text through a fresh adapter over `sink` with the shared line
  // state, as the builders do.
  std::string write(bool& on_newline, const std::vector<std::string>& texts) {
    RecordingSink sink;
    Formatter outer(as_dyn_write(sink), opts());
    for (const std::string& t : texts) {
      // A new slot and a new wrap for each text mean that nothing but `on_newline` is carried by
      // the test from one text to the next. The slot is declared before the inner formatter, so it
      // is destroyed after it.
      PadAdapter slot;
      Formatter inner = PadAdapter::wrap(outer, slot, on_newline);
      EXPECT_EQ(inner.write_str(Str(t.data(), t.size())), Result::Ok);
    }
    return sink.out;
  }
};

TEST_F(PadAdapterTest, IndentsEveryLineStart) {
  // Indentation is written when a line gets its first text, not when the previous line ends. So
  // "a\n" adds no spaces after the break and leaves the flag true for the next write. An empty
  // text writes nothing and leaves the flag alone, while an empty line, as in "\n\n", does get its
  // four spaces. For "a", "b\n", "c" the flag goes false, true, false, and only "a" and "c" are
  // indented.
  const struct {
    bool on_newline;
    std::vector<std::string> texts;
    const char* expected;
    bool on_newline_after;
  } cases[] = {
      {true, {"abc"}, "    abc", false},
      {false, {"abc"}, "abc", false},
      {true, {""}, "", true},
      {false, {""}, "", false},
      {true, {"a\nb"}, "    a\n    b", false},
      {true, {"a\n"}, "    a\n", true},
      {true, {"\n\n"}, "    \n    \n", true},
      {false, {"\nx"}, "\n    x", false},
      {true, {"a", "b\n", "c"}, "    ab\n    c", false},
      {true, {"a\n", "", "b"}, "    a\n    b", false},
  };
  for (const auto& c : cases) {
    // A copy, because write changes the flag through its reference and the cases are const.
    bool on_newline = c.on_newline;
    EXPECT_EQ(write(on_newline, c.texts), c.expected) << c.texts[0];
    EXPECT_EQ(on_newline, c.on_newline_after) << c.texts[0];
  }
}

// Line breaks at every position of texts long enough for the word-wise
// search, at every alignment, with line breaks just outside the text that the
// search must not see; against indenting character by character.
TEST_F(PadAdapterTest, LongTextsAtEveryBreakPosition) {
  // The storage below is aligned to 4, so the offsets 0 to 3 give every position of the text's
  // start within a four-byte word. The longest case ends at 3 + 40 = 43, well within the 64 bytes.
  for (size_t offset = 0; offset < 4; ++offset) {
    for (size_t len = 1; len <= 40; ++len) {
      // `at` equal to `len` stands for a text without a first break, since the assignment below is
      // then skipped.
      for (size_t at = 0; at <= len; ++at) {
        // `len` means no second break, and the other values place it right after the first or
        // further on. For len 10 and at 3 they are 10 (none), 4, 8 and 16, the last lying outside
        // the text and so ignored.
        for (size_t second : {len, at + 1, at + 5, at + 13}) {
          std::string text(len, 'x');
          if (at < len) text[at] = '\n';
          if (second < len) text[second] = '\n';
          // The text has at least one character and starts at a line start, so the expected result
          // always opens with an indentation.
          std::string want = "    ";
          for (size_t i = 0; i < text.size(); ++i) {
            want += text[i];
            // A break at the very end gets no spaces after it, as the next line has no text yet:
            // "x\nx" becomes "    x\n    x", but "xx\n" becomes "    xx\n".
            if (text[i] == '\n' && i + 1 < text.size()) want += "    ";
          }
          alignas(4) char storage[64];
          // Filling the storage with line breaks surrounds the text with them on both sides. A
          // search that reads whole words and counts a byte from outside the text would then split
          // or indent at the wrong place.
          std::memset(storage, '\n', sizeof storage);
          std::memcpy(storage + offset, text.data(), len);
          RecordingSink sink;
          Formatter outer(as_dyn_write(sink), opts());
          bool on_newline = true;
          PadAdapter slot;
          Formatter inner = PadAdapter::wrap(outer, slot, on_newline);
          EXPECT_EQ(inner.write_str(Str(storage + offset, len)), Result::Ok);
          EXPECT_EQ(sink.out, want) << "offset " << offset << ", len " << len << ", breaks at " << at << ", "
                                    << second;
          // `len` starts at 1, so back() has a character to return. The flag must depend on the
          // last character alone, wherever the other breaks are.
          EXPECT_EQ(on_newline, text.back() == '\n');
        }
      }
    }
  }
}

TEST_F(PadAdapterTest, OneWritePerLine) {
  RecordingSink sink;
  Formatter outer(as_dyn_write(sink), opts());
  bool on_newline = true;
  PadAdapter slot;
  Formatter inner = PadAdapter::wrap(outer, slot, on_newline);
  // The text is cut after each break and every line gets its own indentation call: "a\nbc\n"
  // reaches the sink as four calls.
  EXPECT_EQ(inner.write_str("a\nbc\n"), Result::Ok);
  // The character starts a new line, so the indentation goes ahead as a string, while the
  // character itself arrives as a write_char call and is not turned into a string.
  EXPECT_EQ(inner.write_char(U'd'), Result::Ok);
  EXPECT_EQ(sink.calls, (std::vector<SinkCall>{str_call("    "), str_call("a\n"), str_call("    "),
                                               str_call("bc\n"), str_call("    "), char_call(U'd')}));
}

TEST_F(PadAdapterTest, WriteCharAndWriteFmt) {
  RecordingSink sink;
  Formatter outer(as_dyn_write(sink), opts());
  bool on_newline = true;
  PadAdapter slot;
  Formatter inner = PadAdapter::wrap(outer, slot, on_newline);
  for (char32_t c : {U'a', U'\n', U'\u00E9', U'\n'}) EXPECT_EQ(inner.write_char(c), Result::Ok);
  // The last character written was a break, so the formatted text that follows has to begin with
  // an indentation.
  EXPECT_TRUE(on_newline);
  // The default write_fmt of the adapter's table: the template's pieces go
  // through write_str and are indented like any other text.
  EXPECT_EQ(inner.sink().write_fmt(vesk::fmt::format_args<"x{}\ny{}">(1, 2)), Result::Ok);
  EXPECT_FALSE(on_newline);
  // In the template the break sits at the front of the piece between the two values, so "x1" ends
  // one line and "y2" starts the next with its own four spaces. The accented letter shows that a
  // character outside ASCII passes through whole.
  EXPECT_EQ(sink.out, "    a\n    \u00E9\n    x1\n    y2");
}

TEST_F(PadAdapterTest, StopsAtAFailedWrite) {
  // Writing "a\nb" takes four sink calls: spaces, "a\n", spaces, "b". Refusing call `fail_at`
  // leaves exactly the calls before it in the output, so 1 leaves the first indentation without
  // its line and 3 leaves the second one.
  const struct {
    int fail_at;
    const char* written;
  } cases[] = {{0, ""}, {1, "    "}, {2, "    a\n"}, {3, "    a\n    "}};
  for (const auto& c : cases) {
    RecordingSink sink(c.fail_at);
    Formatter outer(as_dyn_write(sink), opts());
    bool on_newline = true;
    PadAdapter slot;
    Formatter inner = PadAdapter::wrap(outer, slot, on_newline);
    EXPECT_EQ(inner.write_str("a\nb"), Result::Err) << c.fail_at;
    EXPECT_EQ(sink.out, c.written) << c.fail_at;
    // The refused call is recorded as well, hence the one extra; any call beyond it would show
    // that the adapter went on after the error.
    EXPECT_EQ(sink.calls.size(), static_cast<size_t>(c.fail_at + 1)) << c.fail_at;
  }
}

}  // namespace
}  // namespace vesk_test
