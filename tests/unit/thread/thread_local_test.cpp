// Thread-local destructors: registration through the C library and through
// the fallback list, destructors that register more destructors, the order
// they run in, the eager state byte, and what the current-thread functions do
// once the exit clean-up has run.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "std/src/sys/thread_local/destructors/linux_like.h"
#include "std/src/sys/thread_local/native/eager.h"
#include "std/src/thread/current/current.h"
#include "std/src/thread/local.h"
#include "support/text.h"
#include "unit/alloc/malloc_spy.h"
#include "unit/thread/allocation_calls.h"

namespace vesk_test {
namespace {

namespace linux_like = vesk::std::sys::thread_local_::destructors::linux_like;
namespace eager = vesk::std::sys::thread_local_::native::eager;
namespace current = vesk::std::thread::current;

// What the destructors saw, in order; read after the thread is joined.
std::vector<std::string> events;

void second_dtor(void*) {
  events.push_back(std::string("second, handle ") +
                   (current::current_if_set().is_some() ? "installed" : "gone"));
}
void first_dtor(void* arg) {
  events.push_back(std::string("first ") + static_cast<const char*>(arg));
  // Registered while destructors run: still runs before the thread ends.
  linux_like::register_(nullptr, &second_dtor);
}
void earlier_dtor(void*) { events.push_back("earlier"); }

// Runs `body` on a new thread with the fallback list on or off.
template <class F>
void on_thread(bool use_c_library, F body) {
  linux_like::USE_CXA_THREAD_ATEXIT = use_c_library;
  std::thread(body).join();
  linux_like::USE_CXA_THREAD_ATEXIT = true;
}

class ThreadLocalDtors : public ::testing::TestWithParam<bool> {};

TEST_P(ThreadLocalDtors, RunNewestFirstIncludingLateRegistrations) {
  events.clear();
  static char tag[] = "ran";
  on_thread(GetParam(), [] {
    (void)current::current();
    linux_like::register_(nullptr, &earlier_dtor);
    linux_like::register_(tag, &first_dtor);
  });
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "first ran");
  // The late one runs before the older ones finish the list on the fallback
  // path (newest first); the C library runs it after the current batch.
  std::vector<std::string> rest(events.begin() + 1, events.end());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest[0], "earlier");
  EXPECT_EQ(rest[1], "second, handle installed");
}

INSTANTIATE_TEST_SUITE_P(Registration, ThreadLocalDtors, ::testing::Values(true, false),
                         [](const auto& param_info) {
                           return param_info.param ? "CLibrary" : "FallbackList";
                         });

TEST(ThreadLocalDtors, FallbackListOrderIsReverseRegistration) {
  events.clear();
  on_thread(false, [] {
    for (int i = 0; i < 20; ++i)
      linux_like::register_(reinterpret_cast<void*>(static_cast<intptr_t>(i)),
                            [](void* p) { events.push_back(std::to_string(reinterpret_cast<intptr_t>(p))); });
  });
  ASSERT_EQ(events.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(events[i], std::to_string(19 - i));
}

void no_op(void*) {}

// The list's array grows by the rule of every growable buffer (8-byte
// entries: 4, then doubling), straight from the C library's allocator: an
// allocator behind the entry points may itself use thread-locals with
// destructors. The exit clean-up frees the array.
TEST(ThreadLocalDtors, FallbackListGrowsThroughTheCLibraryAllocator) {
  std::vector<AllocationCall> calls;
  MallocSpy* frees = nullptr;
  on_thread(false, [&] {
    {
      AllocationCalls seen;
      for (int i = 0; i < 9; ++i) linux_like::register_(nullptr, &no_op);
      for (size_t i = 0; i < seen.count(); ++i) calls.push_back(seen.call(i));
    }
    frees = new MallocSpy;  // records this thread's frees until the join
  });
  std::unique_ptr<MallocSpy> owned_frees(frees);
  ASSERT_EQ(calls.size(), 3u);
  const struct {
    AllocationCall::Kind kind;
    size_t size;
  } expected[] = {
      {AllocationCall::Malloc, 32}, {AllocationCall::Realloc, 64}, {AllocationCall::Realloc, 128}};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(calls[i].size, expected[i].size) << i;
  }
  EXPECT_EQ(frees->times_freed(calls.back().result), 1u);
}

// Registering while the list is being changed (here by the C library's
// allocator while the array grows) is a runtime abort.
TEST(ThreadLocalDtorsDeathTest, RegisteringFromTheSystemAllocatorAborts) {
  EXPECT_DEATH(on_thread(false,
                         [] {
                           AllocationCalls seen;
                           seen.on_next_system_call([] { linux_like::register_(nullptr, &no_op); });
                           linux_like::register_(nullptr, &no_op);
                         }),
               "^fatal runtime error: the System allocator may not use TLS with destructors, aborting\n$");
}

// A value with a destructor in the eager storage.
struct Recorder {
  std::string name = "recorder";
  ~Recorder() { events.push_back("dropped " + name); }
};
constinit thread_local eager::Storage<Recorder> RECORDER;
static_assert(std::is_trivially_destructible_v<eager::Storage<Recorder>>);

// A pthread key whose destructor asks for a second round, so that it runs
// after the library's own exit clean-up.
pthread_key_t late_key;
void (*late_body)() = nullptr;
void late_destructor(void* value) {
  if (value == reinterpret_cast<void*>(1)) {
    pthread_setspecific(late_key, reinterpret_cast<void*>(2));
    return;
  }
  late_body();
}

template <class F>
void after_exit_cleanup(F body) {
  static F stored = body;
  late_body = [] { stored(); };
  pthread_key_create(&late_key, &late_destructor);
  std::thread([] {
    (void)current::current();
    pthread_setspecific(late_key, reinterpret_cast<void*>(1));
  }).join();
  pthread_key_delete(late_key);
}

TEST(EagerThreadLocal, StatesAndDestruction) {
  events.clear();
  std::string states;
  std::thread([&] {
    states += std::to_string(static_cast<int>(RECORDER.state()));
    RECORDER.get()->name = "mine";
    states += std::to_string(static_cast<int>(RECORDER.state()));
  }).join();
  EXPECT_EQ(states, "01");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "dropped mine");
}

TEST(EagerThreadLocal, UseAfterDestructionIsAnAccessError) {
  events.clear();
  std::thread([] {
    (void)RECORDER.get();
    late_body = [] {
      events.push_back(RECORDER.get() == nullptr ? "no value" : "value");
      events.push_back(std::to_string(static_cast<int>(RECORDER.state())));
    };
    pthread_key_create(&late_key, &late_destructor);
    pthread_setspecific(late_key, reinterpret_cast<void*>(1));
  }).join();
  pthread_key_delete(late_key);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "dropped recorder");
  EXPECT_EQ(events[1], "no value");
  EXPECT_EQ(events[2], "2");
}

TEST(CurrentAfterExitCleanup, UnnamedHandleWithTheSameId) {
  static uint64_t id_before = 0, id_after = 0;
  static bool was_destroyed = false, installed_after = true;
  after_exit_cleanup([] {
    was_destroyed = current::CURRENT == current::DESTROYED;
    installed_after = current::current_if_set().is_some();
    id_after = current::current_or_unnamed().id().value;
    id_before = current::id::ID;
  });
  EXPECT_TRUE(was_destroyed);
  EXPECT_FALSE(installed_after);
  EXPECT_NE(id_after, 0u);
  EXPECT_EQ(id_after, id_before);
}

TEST(CurrentAfterExitCleanupDeathTest, CurrentPanics) {
  EXPECT_DEATH(
      after_exit_cleanup([] { (void)current::current(); }),
      "use of std::thread::current\\(\\) is not possible after the thread's local data has been destroyed");
}

TEST(AccessError, Texts) {
  vesk::std::thread::local::AccessError e;
  EXPECT_EQ(formatted<"{}">(e), "already destroyed");
  EXPECT_EQ(formatted<"{:?}">(e), "AccessError");
  EXPECT_DEATH(vesk::std::thread::local::panic_access_error(),
               "cannot access a Thread Local Storage value during or after destruction: AccessError");
}

}  // namespace
}  // namespace vesk_test
