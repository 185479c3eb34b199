// Locks and one-time initialisation. The library cannot start threads yet,
// so C++'s std::thread starts them; the locks work in any thread.
#include <vesk/vesk.h>

#include <atomic>
#include <thread>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

// Usable as statics without set-up: no constructor runs at start-up.
constinit Mutex<long> counter(0);
constinit OnceLock<int> settings;
std::atomic<int> initialisations{0};

struct Queue {
  int items[8];
  int len;
  bool closed;
};

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        // A guard gives access to the data and unlocks when it is destroyed.
        // lock() gives an Err only for a poisoned lock (see the guide).
        std::thread workers[4];
        for (auto& w : workers)
          w = std::thread([] {
            (void)settings.get_or_init([] {
              initialisations += 1;
              return 42;
            });
            for (int i = 0; i < 10000; ++i) {
              auto guard = counter.lock().unwrap();
              *guard += 1;
            }
          });
        for (auto& w : workers) w.join();
        put(format<"counter: {}; settings {} after {} initialisation\n">(
            *counter.lock().unwrap(), *settings.get(), initialisations.load()));

        // try_lock does not wait.
        {
          auto held = counter.lock().unwrap();
          auto second = counter.try_lock();
          put(format<"while held, try_lock: {}\n">(second.error()));
        }

        // A condition variable: the consumer sleeps until items arrive.
        Mutex<Queue> queue(Queue{{}, 0, false});
        Condvar ready;
        std::thread producer([&] {
          for (int i = 1; i <= 5; ++i) {
            auto q = queue.lock().unwrap();
            q->items[q->len++] = i * 10;
            ready.notify_one();
          }
          queue.lock().unwrap()->closed = true;
          ready.notify_one();
        });
        int sum = 0;
        int taken = 0;
        for (;;) {
          auto q = ready.wait_while(queue.lock().unwrap(), [](Queue& d) { return d.len == 0 && !d.closed; })
                       .unwrap();
          if (q->len == 0) break;
          sum += q->items[--q->len];
          taken += 1;
        }
        producer.join();
        put(format<"consumer took {} items, sum {}\n">(taken, sum));

        // Readers share a RwLock; a writer has it alone.
        RwLock<int> config(1);
        {
          auto r1 = config.read().unwrap();
          auto r2 = config.read().unwrap();
          put(format<"two readers see {} and {}; try_write fails: {}\n">(*r1, *r2,
                                                                         config.try_write().is_err()));
        }
        *config.write().unwrap() = 2;
        put(format<"after the write: {}\n">(*config.read().unwrap()));
        return 0;
      },
      argc, argv);
}
