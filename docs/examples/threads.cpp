// Thread identity and parking. The library cannot start threads yet; a
// thread started by std::thread gets its handle and id on first use.
#include <vesk/vesk.h>

#include <atomic>
#include <thread>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        Thread me = thread::current();
        put(format<"{:?}\n">(me));
        std::atomic<bool> done{false};
        std::thread helper([&] {
          Thread self = thread::current();
          put(format<"helper: {:?}, name {:?}, same as main: {}\n">(self.id(), self.name(),
                                                                    self.id() == me.id()));
          done = true;
          me.unpark();  // wakes the main thread, or lets its next park return at once
        });
        // park may return early: check the condition each time.
        while (!done) thread::park();
        helper.join();
        put(format<"back in main, {:?}\n">(thread::current_id()));
        thread::park_timeout(Duration::from_millis(1));  // returns after 1 ms at the latest
        return 0;
      },
      argc, argv);
}
