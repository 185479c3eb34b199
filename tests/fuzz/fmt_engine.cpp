// Fuzz target: the formatting engine. The input is decoded into a format
// specification (literal runs and placeholders with options, width, precision,
// explicit indices and count arguments), a set of argument values (integers of
// every width, texts, characters, booleans) and the number of the sink call
// that fails. The template bytes are built at run time by the compiler's
// encoding rules, run through core::fmt::write with records that point at the
// library's trait implementations, and every sink call is compared with the
// calls a small reference formatter predicts from the specification.
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/num.h"
#include "core/src/fmt/options.h"
#include "core/src/fmt/traits.h"
#include "core/src/fmt/write.h"
#include "vesk/fmt/records.h"

namespace {

namespace vfmt = vesk::core::fmt;
using vesk::u16;
using vesk::u32;
using vesk::u64;
using vesk::u8;
using vesk::core::fmt::Result;

// Uses abort() instead of assert, so a mismatch ends the run even when NDEBUG is defined.
void check(bool ok) {
  if (!ok) abort();
}

// Bytes of the input, read front to back; zeros once it is used up.
struct Input {
  const u8* p;
  size_t n;
  bool empty() const { return n == 0; }
  // Running dry is not an error. Every decoder below can go on reading zeros, so an input of any
  // length gives a complete specification.
  u8 byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  u16 u16le() { return static_cast<u16>(byte() | byte() << 8); }
  // Reads little-endian: the bytes 0x34 0x12 give 0x1234. Eight bytes are the most a u64 can hold.
  u64 bits(int bytes) {
    u64 v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<u64>(byte()) << (8 * i);
    return v;
  }
};

// Does no checking, so the caller must pass a Unicode scalar value; scalar() delivers only those.
// The same routine builds the argument texts and the bytes expected from write_char.
void append_utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Characters of one to four bytes, and the braces and backslash that mean
// nothing to a template.
constexpr char32_t SAMPLE_CHARS[16] = {U'a', U'Z', U'0', U' ',  U'{',          U'}',    U'\\',         U'\n',
                                       U'é', U'ß', U'→', U'中', U'\U0001F600', U'\x7F', U'\U0010FFFF', U'q'};

char32_t scalar(Input& in) {
  u8 b = in.byte();
  // 240 of the 256 byte values pick from the table by their low four bits; the other 16 build a
  // character from three more bytes.
  if (b < 0xF0) return SAMPLE_CHARS[b & 15];
  char32_t c = static_cast<char32_t>(in.bits(3) % 0x110000);
  // Surrogates have no UTF-8 form, so they are moved down: 0xD800 becomes 0xD000 and 0xDFFF
  // becomes 0xD7FF.
  return c >= 0xD800 && c <= 0xDFFF ? c - 0x800 : c;
}

// ---- Arguments -------------------------------------------------------------

enum class Type : u8 { I8, U8, I16, U16, I32, U32, I64, U64, I128, U128, Str, Char, Bool, Count };
// Indexed by Type, so it must keep the order of the enum's integer entries.
constexpr int BITS[] = {8, 8, 16, 16, 32, 32, 64, 64, 128, 128};

bool is_integer(Type t) { return t <= Type::U128; }
// Relies on the enum order: the integers come first, in pairs with the signed one at the even
// position. A new type must not break that pattern.
bool is_signed(Type t) { return t <= Type::I128 && (static_cast<int>(t) & 1) == 0; }

struct Value {
  Type type;
  // The integer's bit pattern, sign-extended to 128 bits.
  u64 hi = 0, lo = 0;
  std::string text;   // Str
  char32_t ch = 0;    // Char
  bool flag = false;  // Bool
  // The records point at this union. read_value fills the member that matches `type`, and
  // function_of picks the formatting function for that same type.
  union {
    signed char i8;
    unsigned char u8v;
    short i16;
    unsigned short u16v;
    int i32;
    unsigned int u32v;
    long long i64;
    unsigned long long u64v;
    vesk::core::num::i128 i128v;
    vesk::core::num::u128 u128v;
    char32_t c;
    bool b;
  } storage{};
  // Set only once the value has reached its final place in Spec::values. Short strings may keep
  // their bytes inside the std::string object, so a view taken earlier could dangle after a move.
  vesk::Str str_view;
};

Value read_value(Input& in) {
  Value v;
  v.type = static_cast<Type>(in.byte() % static_cast<u8>(Type::Count));
  if (is_integer(v.type)) {
    int bits = BITS[static_cast<int>(v.type)];
    v.lo = in.bits(bits > 64 ? 8 : bits / 8);
    v.hi = bits > 64 ? in.bits(8) : 0;
    // Sign-extends narrow integers within lo. For I8 and the byte 0xFE, top is 0x80 and the mask
    // is 0xFF; the top bit is set, so lo becomes 0xFFFFFFFFFFFFFFFE, which is -2.
    if (bits < 64) {
      u64 top = u64{1} << (bits - 1);
      v.lo &= (top << 1) - 1;
      if (is_signed(v.type) && (v.lo & top)) v.lo |= ~((top << 1) - 1);
    }
    // Carries the sign into the upper half, so that the reference can read it from bit 63 of hi
    // whatever the integer's width.
    if (bits <= 64 && is_signed(v.type) && (v.lo >> 63)) v.hi = ~u64{0};
    switch (v.type) {
      case Type::I8:
        v.storage.i8 = static_cast<signed char>(v.lo);
        break;
      case Type::U8:
        v.storage.u8v = static_cast<unsigned char>(v.lo);
        break;
      case Type::I16:
        v.storage.i16 = static_cast<short>(v.lo);
        break;
      case Type::U16:
        v.storage.u16v = static_cast<unsigned short>(v.lo);
        break;
      case Type::I32:
        v.storage.i32 = static_cast<int>(v.lo);
        break;
      case Type::U32:
        v.storage.u32v = static_cast<unsigned int>(v.lo);
        break;
      case Type::I64:
        v.storage.i64 = static_cast<long long>(v.lo);
        break;
      case Type::U64:
        v.storage.u64v = v.lo;
        break;
      case Type::I128:
        v.storage.i128v = vesk::core::num::i128::from_bits(vesk::core::num::u128::from_parts(v.hi, v.lo));
        break;
      default:
        v.storage.u128v = vesk::core::num::u128::from_parts(v.hi, v.lo);
        break;
    }
  } else if (v.type == Type::Str) {
    // Up to 40 characters, so that the long-text character count runs too.
    int n = in.byte() % 41;
    for (int i = 0; i < n; ++i) append_utf8(v.text, scalar(in));
  } else if (v.type == Type::Char) {
    v.ch = scalar(in);
    v.storage.c = v.ch;
  } else {
    v.flag = in.byte() & 1;
    v.storage.b = v.flag;
  }
  return v;
}

// The traits the reference knows: Display to Binary.
using vesk::fmt::detail::TraitId;
constexpr u8 N_TRAITS = 6;

// The record's function as the format encoder picks it for a C++ argument.
template <class T>
vfmt::FmtFn pick(TraitId trait) {
  using vesk::fmt::detail::formatting_function;
  // The trait is a template argument of formatting_function, so the switch turns the run-time
  // choice into one of six instantiations for T.
  switch (trait) {
    case TraitId::Display:
      return formatting_function<TraitId::Display, T>();
    case TraitId::Debug:
      return formatting_function<TraitId::Debug, T>();
    case TraitId::LowerHex:
      return formatting_function<TraitId::LowerHex, T>();
    case TraitId::UpperHex:
      return formatting_function<TraitId::UpperHex, T>();
    case TraitId::Octal:
      return formatting_function<TraitId::Octal, T>();
    default:
      return formatting_function<TraitId::Binary, T>();
  }
}

vfmt::FmtFn function_of(Type type, TraitId trait) {
  using vesk::fmt::detail::formatting_function;
  switch (type) {
    case Type::I8:
      return pick<signed char>(trait);
    case Type::U8:
      return pick<unsigned char>(trait);
    case Type::I16:
      return pick<short>(trait);
    case Type::U16:
      return pick<unsigned short>(trait);
    case Type::I32:
      return pick<int>(trait);
    case Type::U32:
      return pick<unsigned int>(trait);
    case Type::I64:
      return pick<long long>(trait);
    case Type::U64:
      return pick<unsigned long long>(trait);
    case Type::I128:
      return pick<vesk::core::num::i128>(trait);
    case Type::U128:
      return pick<vesk::core::num::u128>(trait);
    // Texts and characters ignore `trait`; value_record has already reduced their records to
    // Display.
    case Type::Str:
      return formatting_function<TraitId::Display, vesk::Str>();
    case Type::Char:
      return formatting_function<TraitId::Display, char32_t>();
    default:
      return trait == TraitId::Debug ? formatting_function<TraitId::Debug, bool>()
                                     : formatting_function<TraitId::Display, bool>();
  }
}

// ---- The specification -----------------------------------------------------

struct Record {
  bool is_count;
  u16 count;
  size_t value;  // index into the values
  TraitId trait;
};

struct Count {
  enum Kind : u8 { None, Immediate, FromArg } kind = None;
  u16 n = 0;  // the value, or the count record's index
};

struct Placeholder {
  size_t record;
  u32 flags = vfmt::flags::DEFAULT;
  Count width, precision;
  bool emit_default_options = false;  // the word even when it is the default
  bool redundant_index = false;       // the index field even when implicit
  bool clear_bit6 = false;            // a tag 0x81..0xBF, read like tag | 0x40
};

// `text` counts only when `literal` is set, `ph` only when it is not.
struct Piece {
  bool literal;
  std::string text;
  Placeholder ph;
};

struct Spec {
  std::vector<Value> values;
  std::vector<Record> records;
  std::vector<Piece> pieces;
  bool static_form = true;  // without placeholders: the static-string form
  int fail_at = -1;         // 0-based number of the sink call that fails
  // The total of all widths above 255 that one input may ask for. A single width of 65535 fits and
  // leaves 4465 for the others.
  u32 fill_budget = 70000;
};

constexpr u32 REPEATS[16] = {1, 1, 1, 2, 3, 5, 8, 9, 16, 33, 64, 200, 1000, 4096, 8192, 16384};
// More than the 65535 bytes one template piece can hold, so that the split into several pieces is
// reached too.
constexpr size_t MAX_LITERAL_BYTES = 70000;
constexpr char32_t FILLS[8] = {U' ', U'0', U'*', U'-', U'é', U'→', U'\U0001F600', U'x'};

// Returns an index into s.records, either of an earlier value record, so that two placeholders
// share an argument, or of a new one appended here.
size_t value_record(Spec& s, Input& in) {
  std::vector<size_t> existing;
  for (size_t i = 0; i < s.records.size(); ++i)
    if (!s.records[i].is_count) existing.push_back(i);
  u8 how = in.byte();
  if (!existing.empty() && (how & 3) == 0) return existing[in.byte() % existing.size()];
  // Reads inside braces run from left to right, so the value byte comes before the trait byte. The
  // modulus is never zero, because read_spec creates at least one value.
  Record r{false, 0, in.byte() % s.values.size(), static_cast<TraitId>(in.byte() % N_TRAITS)};
  Type t = s.values[r.value].type;
  // Keeps to the combinations that function_of and the reference both handle: any of the six
  // traits for integers, Debug or Display for booleans, Display for the rest.
  if (!is_integer(t) && !(t == Type::Bool && r.trait == TraitId::Debug)) r.trait = TraitId::Display;
  s.records.push_back(r);
  return s.records.size() - 1;
}

Count read_count(Spec& s, Input& in) {
  u8 how = in.byte();
  // Both top bits of `how` ask for a 16-bit count; otherwise it is 0 to 255.
  u16 n = (how & 0xC0) == 0xC0 ? in.u16le() : in.byte();
  if ((how & 3) != 0) return {Count::Immediate, n};
  std::vector<size_t> existing;
  for (size_t i = 0; i < s.records.size(); ++i)
    if (s.records[i].is_count) existing.push_back(i);
  // Here n only selects which existing count record to share; the count itself comes from that
  // record.
  if (!existing.empty() && (how & 4))
    return {Count::FromArg, static_cast<u16>(existing[n % existing.size()])};
  s.records.push_back(Record{true, n, 0, TraitId::Display});
  // The index fits in 16 bits: 64 pieces with at most three new records each make 192.
  return {Count::FromArg, static_cast<u16>(s.records.size() - 1)};
}

Placeholder read_placeholder(Spec& s, Input& in) {
  Placeholder p;
  u8 shape = in.byte();
  // Must run before the counts are read. The value record gets its index first, and any new width
  // and precision records follow it in the list.
  p.record = value_record(s, in);
  p.redundant_index = (shape & 0x01) != 0;
  p.emit_default_options = (shape & 0x02) != 0;
  p.clear_bit6 = (shape & 0x04) != 0;
  if (shape & 0x08) {
    u8 o = in.byte();
    char32_t fill = o & 0x80 ? scalar(in) : FILLS[o & 7];
    // Two bits, 0 to 3. The value 3 means no alignment was given, and padded() then uses the
    // default of the argument's type.
    u32 align = (o >> 3) & 3;
    u8 f = in.byte();
    p.flags = static_cast<u32>(fill) | align << vfmt::flags::ALIGN_SHIFT;
    if (f & 0x01) p.flags |= vfmt::flags::SIGN_PLUS;
    if (f & 0x02) p.flags |= vfmt::flags::SIGN_MINUS;
    if (f & 0x04) p.flags |= vfmt::flags::ALTERNATE;
    if (f & 0x08) p.flags |= vfmt::flags::SIGN_AWARE_ZERO_PAD;
    if (f & 0x10) p.flags |= vfmt::flags::DEBUG_LOWER_HEX;
    if (f & 0x20) p.flags |= vfmt::flags::DEBUG_UPPER_HEX;
  }
  if (shape & 0x10) {
    p.width = read_count(s, in);
    // The flag has to go with the count, since pad() looks at the flags and not at Count::kind to
    // decide whether it can skip padding.
    p.flags |= vfmt::flags::WIDTH;
    // Wide padding is a call per fill character: a few of them per input.
    u16 w = p.width.kind == Count::FromArg ? s.records[p.width.n].count : p.width.n;
    // Over budget, the width is cut to its low byte and written as an immediate: with 4465 left,
    // 5000 becomes 136. A count record already added stays in the list and keeps its number.
    if (w > 255 && w > s.fill_budget)
      p.width = {Count::Immediate, static_cast<u16>(w & 255)};
    else if (w > 255)
      s.fill_budget -= w;
  }
  if (shape & 0x20) {
    p.precision = read_count(s, in);
    p.flags |= vfmt::flags::PRECISION;
  }
  return p;
}

Spec read_spec(Input& in) {
  Spec s;
  u8 head = in.byte();
  // 0 means no failure and 1 fails the very first call. The next line can move the point further
  // out: a head of 5 and an extension byte of 2 give 4 + 768 = 772.
  s.fail_at = head == 0 ? -1 : head - 1;
  if (in.byte() & 0x80) s.fail_at += 256 * (in.byte() + 1);
  s.static_form = (in.byte() & 1) == 0;
  // Values are read before the pieces because each new value record picks its value modulo their
  // number.
  int n_values = 1 + in.byte() % 6;
  for (int i = 0; i < n_values; ++i) s.values.push_back(read_value(in));
  size_t literal_bytes = 0;
  // Each round uses up at least the `kind` byte, so the loop ends even when no piece is added.
  while (!in.empty() && s.pieces.size() < 64) {
    u8 kind = in.byte();
    if (kind & 1) {
      s.pieces.push_back(Piece{false, {}, read_placeholder(s, in)});
      continue;
    }
    std::string pattern;
    int n = 1 + ((kind >> 1) & 7);
    for (int i = 0; i < n; ++i) append_utf8(pattern, scalar(in));
    std::string text;
    // Repeats whole patterns only, so no character is cut. A pattern of 32 bytes with r = 16384
    // stops after 2187 copies, at 69984 bytes.
    for (u32 r = REPEATS[kind >> 4];
         r > 0 && literal_bytes + text.size() + pattern.size() <= MAX_LITERAL_BYTES; --r)
      text += pattern;
    literal_bytes += text.size();
    // The text is empty when the byte limit left no room for a single copy. An empty literal must
    // not get through: its length byte would be the 0x00 that ends the template.
    if (!text.empty()) s.pieces.push_back(Piece{true, text, {}});
  }
  return s;
}

// ---- Encoding ----------------------------------------------------------------

// The pieces of one literal run: at most 65535 bytes each, cut at character
// boundaries.
std::vector<std::string> literal_pieces(const std::string& run) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < run.size()) {
    size_t n = run.size() - at;
    if (n > 65535) {
      // run[at + n] is the first byte after the cut; while it is a continuation byte, the cut
      // moves back. In a run of two-byte characters 65535 falls inside one, so the piece ends at
      // 65534.
      n = 65535;
      while ((static_cast<u8>(run[at + n]) & 0xC0) == 0x80) --n;
    }
    out.push_back(run.substr(at, n));
    at += n;
  }
  return out;
}

// Neighbouring literals form one run, as in a format string.
std::vector<Piece> merged(const std::vector<Piece>& pieces) {
  std::vector<Piece> out;
  for (const Piece& p : pieces) {
    if (p.literal && !out.empty() && out.back().literal)
      out.back().text += p.text;
    else
      out.push_back(p);
  }
  return out;
}

// Low byte first, as for all multi-byte fields of the template.
void put_u16(std::vector<u8>& t, u16 v) {
  t.push_back(static_cast<u8>(v));
  t.push_back(static_cast<u8>(v >> 8));
}

std::vector<u8> encode(const Spec& s) {
  std::vector<u8> t;
  // The record index a placeholder gets when its tag carries no explicit one.
  size_t counter = 0;
  for (const Piece& p : merged(s.pieces)) {
    if (p.literal) {
      for (const std::string& piece : literal_pieces(p.text)) {
        // Lengths up to 127 are the byte itself. Longer ones need the marker 0x80 and two length
        // bytes: 200 gives 80 C8 00.
        if (piece.size() < 128) {
          t.push_back(static_cast<u8>(piece.size()));
        } else {
          t.push_back(0x80);
          put_u16(t, static_cast<u16>(piece.size()));
        }
        t.insert(t.end(), piece.begin(), piece.end());
      }
      continue;
    }
    const Placeholder& ph = p.ph;
    // The low four bits announce the fields that follow; 0x10 and 0x20 say that width or precision
    // is a record index. Options, a width from an argument and an explicit index give 0xC0 | 0x01
    // | 0x12 | 0x08 = 0xDB.
    u8 tag = 0xC0;
    if (ph.flags != vfmt::flags::DEFAULT || ph.emit_default_options) tag |= 0x01;
    if (ph.width.kind != Count::None) tag |= ph.width.kind == Count::FromArg ? 0x12 : 0x02;
    if (ph.precision.kind != Count::None) tag |= ph.precision.kind == Count::FromArg ? 0x24 : 0x04;
    if (ph.record != counter || ph.redundant_index) tag |= 0x08;
    // A bare 0xC0 is left alone, since without bit 6 it would be 0x80, the marker of a long
    // literal. 0xDB becomes 0x9B.
    if (ph.clear_bit6 && tag != 0xC0) tag &= 0xBF;
    t.push_back(tag);
    // The field order is fixed: options, width, precision, index.
    if (tag & 0x01) {
      for (int i = 0; i < 4; ++i) t.push_back(static_cast<u8>(ph.flags >> (8 * i)));
    }
    if (tag & 0x02) put_u16(t, ph.width.n);
    if (tag & 0x04) put_u16(t, ph.precision.n);
    if (tag & 0x08) put_u16(t, static_cast<u16>(ph.record));
    // Explicit indices move the counter as well. If record 0 was shown with its width in record 1,
    // the counter is 1, so a following value in record 2 needs its index written out.
    counter = ph.record + 1;
  }
  t.push_back(0x00);
  return t;
}

// ---- The reference -----------------------------------------------------------

// A sequence of sink calls: per call its kind and length, and the texts one
// after the other (padding can make a million calls).
struct Calls {
  std::vector<u32> shape;  // length << 1 | (1 for write_char)
  std::string text;

  void str(const char* p, size_t n) {
    shape.push_back(static_cast<u32>(n) << 1);
    text.append(p, n);
  }
  void chr(char32_t c) {
    size_t before = text.size();
    append_utf8(text, c);
    // The low bit tells write_char from write_str with the same bytes: a two-byte character gives
    // 5, the same text as a string gives 4.
    shape.push_back(static_cast<u32>(text.size() - before) << 1 | 1);
  }
};

// Predicts the calls placeholder by placeholder. placeholder() loads flags, width and precision,
// and the padding methods read them from there, so it has to run first.
struct Reference {
  Calls calls;
  u32 flags = 0;
  u16 width = 0, precision = 0;

  void str(const std::string& t) { calls.str(t.data(), t.size()); }
  void chr(char32_t c) { calls.chr(c); }

  template <class F>
  void padded(u32 n, u32 default_align, F content) {
    // 0 is left, 1 right, 2 centre. When centred, an odd fill character goes behind: 5 are split
    // into 2 before and 3 after. Each one is a write_char call of its own.
    u32 align = (flags >> vfmt::flags::ALIGN_SHIFT) & 3;
    if (align == 3) align = default_align;
    u32 pre = align == 0 ? 0 : align == 1 ? n : n / 2;
    char32_t fill = static_cast<char32_t>(flags & vfmt::flags::FILL_MASK);
    for (u32 i = 0; i < pre; ++i) chr(fill);
    content();
    for (u32 i = pre; i < n; ++i) chr(fill);
  }

  void pad(std::string text) {
    if ((flags & (vfmt::flags::WIDTH | vfmt::flags::PRECISION)) == 0) return str(text);
    size_t chars = 0;
    // Precision cuts the text by characters, stepping by the length each lead byte announces, and
    // counts them for the width on the way. "aé→" with precision 2 keeps 3 bytes and chars is 2.
    if (flags & vfmt::flags::PRECISION) {
      size_t i = 0;
      while (chars < precision && i < text.size()) {
        u8 b = static_cast<u8>(text[i]);
        i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        ++chars;
      }
      text.resize(i < text.size() ? i : text.size());
    } else {
      for (char c : text) chars += (static_cast<u8>(c) & 0xC0) != 0x80;
    }
    // A missing width is 0, so this also covers placeholders with a precision only.
    if (chars >= width) return str(text);
    padded(static_cast<u32>(width - chars), 0, [&] { str(text); });
  }

  void pad_integral(bool nonneg, std::string prefix, const std::string& digits) {
    char32_t sign = !nonneg ? U'-' : (flags & vfmt::flags::SIGN_PLUS) ? U'+' : 0;
    size_t len = digits.size() + (sign != 0);
    if (flags & vfmt::flags::ALTERNATE)
      len += prefix.size();  // the prefixes are ASCII
    else
      prefix.clear();
    // Sign and prefix are separate calls, a write_char and a write_str, and the digits make
    // another. Joining them would give the same text but the wrong call shapes.
    auto body = [&] {
      if (sign != 0) chr(sign);
      if (!prefix.empty()) str(prefix);
    };
    if (len >= width) {
      body();
      // Zeros go between prefix and digits, and the fill and alignment are ignored. 0x1f with its
      // prefix has length 4, so width 8 adds four zeros: 0x00001f.
      str(digits);
    } else if (flags & vfmt::flags::SIGN_AWARE_ZERO_PAD) {
      body();
      for (size_t i = len; i < width; ++i) chr(U'0');
      str(digits);
    } else {
      padded(static_cast<u32>(width - len), 1, [&] {
        body();
        str(digits);
      });
    }
  }

  void integer(const Value& v, TraitId trait) {
    int bits = BITS[static_cast<int>(v.type)];
    // Debug becomes hexadecimal if a debug flag asks for it, with lower case winning when both are
    // set, and decimal otherwise.
    if (trait == TraitId::Debug)
      trait = flags & vfmt::flags::DEBUG_LOWER_HEX   ? TraitId::LowerHex
              : flags & vfmt::flags::DEBUG_UPPER_HEX ? TraitId::UpperHex
                                                     : TraitId::Display;
    if (trait == TraitId::Display) {
      bool negative = is_signed(v.type) && (v.hi >> 63);
      // The magnitude as four 32-bit limbs, most significant first.
      u64 hi = v.hi, lo = v.lo;
      if (negative) {
        // Two's complement negation over 128 bits. hi comes first because its carry depends on the
        // old lo: only lo == 0 carries over. The smallest I128 gives 2^127, which still fits
        // unsigned.
        hi = ~hi + (lo == 0);
        lo = ~lo + 1;
      }
      u32 limbs[4] = {static_cast<u32>(hi >> 32), static_cast<u32>(hi), static_cast<u32>(lo >> 32),
                      static_cast<u32>(lo)};
      std::string digits;
      // Long division by 10, one decimal digit per round, lowest first. The remainder stays below
      // 10, so each quotient fits its 32-bit limb. Testing at the end makes zero yield "0".
      do {
        u64 rem = 0;
        for (u32& limb : limbs) {
          u64 cur = rem << 32 | limb;
          limb = static_cast<u32>(cur / 10);
          rem = cur % 10;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + rem));
      } while (limbs[0] | limbs[1] | limbs[2] | limbs[3]);
      return pad_integral(!negative, "", digits);
    }
    int shift = trait == TraitId::Octal ? 3 : trait == TraitId::Binary ? 1 : 4;
    const char* alphabet = trait == TraitId::UpperHex ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // Stops at the type's own width, so the sign extension never shows: I8 -2 prints as fe. Bits
    // are taken singly because an octal digit can straddle the halves (bits 63 to 65) or be cut
    // short at the top.
    for (int at = 0; at < bits; at += shift) {
      u32 d = 0;
      for (int k = 0; k < shift && at + k < bits; ++k) {
        int bit = at + k;
        u64 word = bit < 64 ? v.lo : v.hi;
        d |= static_cast<u32>((word >> (bit % 64)) & 1) << k;
      }
      digits.insert(digits.begin(), alphabet[d]);
    }
    size_t first = digits.find_first_not_of('0');
    // Drops leading zeros but keeps one digit for the value zero.
    digits = first == std::string::npos ? "0" : digits.substr(first);
    const char* prefix = trait == TraitId::Octal ? "0o" : trait == TraitId::Binary ? "0b" : "0x";
    // These bases show the bit pattern, so there is never a minus; SIGN_PLUS still adds a plus.
    pad_integral(true, prefix, digits);
  }

  void placeholder(const Spec& s, const Placeholder& ph) {
    flags = ph.flags;
    auto resolve = [&](const Count& c) -> u16 {
      return c.kind == Count::FromArg ? s.records[c.n].count : c.n;
    };
    // A count that was not given resolves to 0, its default n.
    width = resolve(ph.width);
    precision = resolve(ph.precision);
    const Record& r = s.records[ph.record];
    const Value& v = s.values[r.value];
    switch (v.type) {
      case Type::Str:
        return pad(v.text);
      case Type::Char:
        // A plain character is one write_char. With a width or precision it goes through pad() and
        // arrives as write_str.
        if ((flags & (vfmt::flags::WIDTH | vfmt::flags::PRECISION)) == 0) return chr(v.ch);
        {
          std::string t;
          append_utf8(t, v.ch);
          return pad(t);
        }
      case Type::Bool:
        return pad(v.flag ? "true" : "false");
      default:
        return integer(v, r.trait);
    }
  }
};

bool has_placeholder(const Spec& s) {
  for (const Piece& p : s.pieces)
    if (!p.literal) return true;
  return false;
}

Calls expected_calls(const Spec& s) {
  Reference ref;
  // Must be the same condition as the one that picks the argument form in LLVMFuzzerTestOneInput.
  // The static form is one call whatever the length, even for an empty text, whereas a template
  // without pieces makes none.
  if (!has_placeholder(s) && s.static_form) {
    std::string all;
    for (const Piece& p : s.pieces) all += p.text;
    ref.str(all);
    return ref.calls;
  }
  for (const Piece& p : merged(s.pieces)) {
    if (p.literal) {
      for (std::string& piece : literal_pieces(p.text)) ref.str(piece);
    } else {
      ref.placeholder(s, p.ph);
    }
  }
  return ref.calls;
}

// Records every call; the call numbered fail_at and all later ones fail.
struct FailingSink {
  int fail_at;
  Calls calls;
  size_t accepted = 0;  // bytes of the calls that succeeded

  Result result() {
    // The current call is already recorded here, so fail_at = 0 refuses the first one, when the
    // size is 1. A refused call's bytes stay in `calls` but are not added to `accepted`.
    if (fail_at >= 0 && calls.shape.size() > static_cast<size_t>(fail_at)) return Result::Err;
    accepted = calls.text.size();
    return Result::Ok;
  }
  Result write_str(vesk::Str s) {
    calls.str(s.data(), s.len());
    return result();
  }
  Result write_char(char32_t c) {
    calls.chr(c);
    return result();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  Spec spec = read_spec(in);
  // From here on spec.values must not grow or move, as the views and the record pointers below
  // refer into it.
  for (Value& v : spec.values) v.str_view = vesk::Str(v.text.data(), v.text.size());

  std::vector<vfmt::rt::Argument> records;
  // One argument per record, in the same order, so the indices written by encode() hold for this
  // array.
  for (const Record& r : spec.records) {
    if (r.is_count) {
      records.push_back(vfmt::rt::Argument::from_count(r.count));
      continue;
    }
    const Value& v = spec.values[r.value];
    // A text is passed as its Str object, any other value as the union, whose members all start at
    // the same address.
    const void* value = v.type == Type::Str ? static_cast<const void*>(&v.str_view) : &v.storage;
    records.push_back(vfmt::rt::Argument::new_value(value, function_of(v.type, r.trait)));
  }

  // Both buffers are declared out here because they must outlive the branch that fills them;
  // `args` refers to them during write().
  std::vector<u8> bytes;
  std::string static_text;
  vfmt::Arguments args = vfmt::Arguments::new_const(vesk::Str());
  if (!has_placeholder(spec) && spec.static_form) {
    for (const Piece& p : spec.pieces) static_text += p.text;
    args = vfmt::Arguments::new_const(vesk::Str(static_text.data(), static_text.size()));
  } else {
    bytes = encode(spec);
    args = vfmt::Arguments::new_template(bytes.data(), records.data());
  }

  FailingSink sink{spec.fail_at, {}};
  Result result = vfmt::write(vfmt::as_dyn_write(sink), args);

  // The engine stops at the first refused call; everything before it stays.
  Calls expected = expected_calls(spec);
  size_t n = expected.shape.size();
  // A failure number at or past the last predicted call is never reached, so the result must be
  // Ok. With 5 calls, fail_at = 2 gives made = 3 and fail_at = 5 gives made = 5.
  bool fails = spec.fail_at >= 0 && static_cast<size_t>(spec.fail_at) < n;
  size_t made = fails ? static_cast<size_t>(spec.fail_at) + 1 : n;
  check(result == (fails ? Result::Err : Result::Ok));
  check(sink.calls.shape.size() == made);
  // `written` includes the refused call, `before_failure` does not. For lengths 3, 1 and 4 with
  // fail_at = 1 they end as 4 and 3.
  size_t written = 0, before_failure = 0;
  for (size_t i = 0; i < made; ++i) {
    check(sink.calls.shape[i] == expected.shape[i]);
    written += expected.shape[i] >> 1;
    if (i + 1 < made || !fails) before_failure = written;
  }
  // The size is compared first, so memcmp does not run past the recorded text.
  check(sink.calls.text.size() == written &&
        memcmp(sink.calls.text.data(), expected.text.data(), written) == 0);
  check(sink.accepted == before_failure);
  return 0;
}
