// Display and Debug of one's own types. The traits are specialised in the
// library's namespace, where Result and Formatter are found unqualified.
#include <vesk/vesk.h>

using namespace vx;

namespace shop {

struct Point {
  int x;
  int y;
};

enum class Shape : u8 { Circle, Square };

struct Marker {
  Str label;
  Point at;
  Shape shape;
  Option<u32> size;
};

// A container of one's own: a fixed array and its length.
struct Route {
  Point stops[4];
  usize len;
};

// A tuple-like wrapper.
struct Meters {
  u32 value;
};

}  // namespace shop

// Display writes the type's own text. format_to into the Formatter ignores
// the placeholder's width; pad honours width, fill and alignment.
template <>
struct vesk::core::fmt::Display<shop::Point> {
  static Result fmt(const shop::Point& p, Formatter& f) { return vx::format_to<"({}, {})">(f, p.x, p.y); }
};
template <>
struct vesk::core::fmt::Display<shop::Shape> {
  static Result fmt(const shop::Shape& s, Formatter& f) {
    return f.pad(s == shop::Shape::Circle ? "circle" : "square");
  }
};

// Debug through the builders: compact, or one field per line with {:#?}.
template <>
struct vesk::core::fmt::Debug<shop::Point> {
  static Result fmt(const shop::Point& p, Formatter& f) {
    return f.debug_struct("Point").field("x", p.x).field("y", p.y).finish();
  }
};
template <>
struct vesk::core::fmt::Debug<shop::Shape> {
  static Result fmt(const shop::Shape& s, Formatter& f) {
    return f.write_str(s == shop::Shape::Circle ? "Circle" : "Square");
  }
};
template <>
struct vesk::core::fmt::Debug<shop::Marker> {
  static Result fmt(const shop::Marker& m, Formatter& f) {
    return f.debug_struct("Marker")
        .field("label", m.label)
        .field("at", m.at)
        .field("shape", m.shape)
        .field("size", m.size)
        .finish();
  }
};
template <>
struct vesk::core::fmt::Debug<shop::Route> {
  static Result fmt(const shop::Route& r, Formatter& f) {
    auto list = f.debug_list();
    for (usize i = 0; i < r.len; ++i) list.entry(r.stops[i]);
    return list.finish();
  }
};
template <>
struct vesk::core::fmt::Debug<shop::Meters> {
  static Result fmt(const shop::Meters& m, Formatter& f) {
    return f.debug_tuple("Meters").field(m.value).finish();
  }
};

namespace {

void put(const String& text) { (void)write_fd(1, text); }

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        shop::Point p{3, -4};
        put(format<"{} [{:>8}] [{:<8}]\n">(p, shop::Shape::Circle, shop::Shape::Square));
        put(format<"{:?} {:?}\n">(p, shop::Meters{12}));
        shop::Route route{{{0, 0}, {1, 2}, {5, 5}}, 3};
        put(format<"{:?}\n">(route));
        shop::Marker marker{"depot", {7, 8}, shop::Shape::Square, Some(40u)};
        put(format<"{:?}\n">(marker));
        put(format<"{:#?}\n">(marker));
        // Options, arrays and the library's own types have Debug forms.
        Option<shop::Point> none = None;
        shop::Point pair[2] = {{10, 255}, {16, 32}};
        put(format<"{:?} {:?} {:x?}\n">(none, pair, pair));
        return 0;
      },
      argc, argv);
}
