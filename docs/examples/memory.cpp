// Owners of heap values: Box (one owner), Rc (shared within a thread), Arc
// (shared across threads), and the growable Vec. Each releases its value when
// the last owner goes away.
#include <vesk/vesk.h>

#include <thread>
#include <utility>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

// Says when it is destroyed.
struct Tracked {
  Tracked(Str n, int v) : name(n), value(v) {}
  ~Tracked() { put(format<"  {} released\n">(name)); }
  Str name;
  int value;
};

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        {
          auto box = Box<Tracked>::new_("box", 1);
          box->value += 1;
          Box<Tracked> moved = std::move(box);  // move-only: the value stays where it is
          put(format<"box holds {}\n">(moved->value));
        }
        {
          auto first = Rc<Tracked>::new_("rc", 5);
          auto second = first.clone();
          auto weak = first.downgrade();
          put(format<"rc: {} owners, same value: {}\n">(first.strong_count(),
                                                        Rc<Tracked>::ptr_eq(first, second)));
          { auto drop_first = std::move(first); }
          usize owners = second.strong_count();  // before upgrade() adds one for a moment
          put(format<"rc: {} owner left, upgrade works: {}\n">(owners, weak.upgrade().is_some()));
          { auto drop_second = std::move(second); }
          put(format<"rc: upgrade after the last owner: {}\n">(weak.upgrade().is_some()));
        }
        {
          auto shared = Arc<Tracked>::new_("arc", 40);
          int seen[3] = {};
          std::thread readers[3];
          for (int i = 0; i < 3; ++i) {
            // Each thread owns a clone; the value goes with the last one.
            readers[i] = std::thread([copy = shared.clone(), &seen, i] { seen[i] = copy->value + i; });
          }
          for (auto& t : readers) t.join();
          put(format<"arc: threads saw {:?}, {} owner left\n">(seen, shared.strong_count()));
        }
        Vec<int> squares;
        for (int i = 1; i <= 5; ++i) squares.push(i * i);
        put(format<"vec: {} items, last {}\n">(squares.len(), squares[squares.len() - 1]));
        return 0;
      },
      argc, argv);
}
