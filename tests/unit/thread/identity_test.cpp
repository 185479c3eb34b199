// Thread ids and handles: unique increasing ids under concurrent first use,
// the cached id, handle names and the "main" rule, Debug forms, reference
// counting, and the operating-system name.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "std/src/thread/current/current.h"
#include "std/src/thread/id_counter.h"
#include "std/src/thread/main_thread.h"
#include "std/src/thread/thread.h"
#include "support/text.h"
#include "unit/alloc/malloc_spy.h"

namespace vesk_test {
namespace {

using vesk::std::thread::Thread;
using vesk::std::thread::ThreadId;
namespace current = vesk::std::thread::current;
namespace main_thread = vesk::std::thread::main_thread;

vesk::alloc::string::String owned(const char* text) {
  return vesk::alloc::string::String::from(vesk::Str(text, std::strlen(text)));
}

// Ids from many threads at once: none repeats, each thread sees its own ids
// increase, and together they are one run of consecutive numbers.
TEST(ThreadId, UniqueAndIncreasingUnderContention) {
  constexpr int kThreads = 6, kPerThread = 2000;
  std::vector<std::vector<uint64_t>> seen(kThreads);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) seen[t].push_back(ThreadId::new_().value);
    });
  go = true;
  for (auto& th : threads) th.join();
  std::vector<uint64_t> all;
  for (auto& ids : seen) {
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    all.insert(all.end(), ids.begin(), ids.end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.back() - all.front() + 1, all.size());
}

// The handle made on first use carries the id the thread already had, and
// asking for the id made no handle.
TEST(ThreadId, HandleCarriesTheCachedId) {
  std::thread([] {
    uint64_t id = current::thread_id_of_current().value;
    EXPECT_EQ(current::CURRENT, current::NONE);
    EXPECT_EQ(current::current().id().value, id);
  }).join();
}

// The last id is the all-ones value; asking once more panics. The counter is
// moved only in the dying child, so the test process keeps handing out ids.
TEST(ThreadIdDeathTest, Exhaustion) {
  EXPECT_DEATH(
      {
        vesk::std::thread::id::COUNTER.store(~uint64_t{0} - 1);
        if (ThreadId::new_().value != ~uint64_t{0}) {
          std::fputs("the last id is not the all-ones value\n", stderr);
          std::_Exit(1);
        }
        (void)ThreadId::new_();
      },
      "failed to generate unique thread ID: bitspace exhausted");
}

TEST(ThreadId, Debug) {
  EXPECT_EQ(formatted<"{:?}">(ThreadId{7}), "ThreadId(7)");
  EXPECT_EQ(formatted<"{:#?}">(ThreadId{7}), "ThreadId(\n    7,\n)");
}

TEST(ThreadHandle, NamesAndTheMainRule) {
  ThreadId main_id = current::thread_id_of_current();
  main_thread::set(main_id);
  Thread main_handle = Thread::new_unnamed(main_id);
  ASSERT_TRUE(main_handle.name().is_some());
  EXPECT_EQ(to_std(main_handle.name().value()), "main");
  EXPECT_EQ(formatted<"{:?}">(main_handle),
            "Thread { id: ThreadId(" + std::to_string(main_id.value) + "), name: Some(\"main\"), .. }");

  Thread unnamed = Thread::new_unnamed(ThreadId::new_());
  EXPECT_TRUE(unnamed.name().is_none());
  EXPECT_EQ(formatted<"{:?}">(unnamed).find("name: None, .. }") != std::string::npos, true);

  // A stored name wins, also on the main thread's id.
  Thread named = Thread::new_(main_id, vesk::core::option::Some(owned("worker-1")));
  EXPECT_EQ(to_std(named.name().value()), "worker-1");
}

TEST(ThreadHandleDeathTest, InteriorNulInName) {
  vesk::alloc::string::String name = owned("bad");
  name.push(U'\0');
  name.push_str("name");
  EXPECT_DEATH((void)Thread::new_(ThreadId::new_(), vesk::core::option::Some(std::move(name))),
               "thread name may not contain interior null bytes");
  // Long names go through the word-at-a-time search.
  vesk::alloc::string::String long_name = owned("a-long-thread-name");
  long_name.push(U'\0');
  EXPECT_DEATH((void)Thread::new_(ThreadId::new_(), vesk::core::option::Some(std::move(long_name))),
               "thread name may not contain interior null bytes");
}

TEST(ThreadHandle, ReferencesShareOneRecord) {
  Thread a = Thread::new_(ThreadId::new_(), vesk::core::option::Some(owned("shared")));
  Thread b = a;
  auto* raw = a.as_raw();
  EXPECT_EQ(raw, b.as_raw());
  // The raw form is the record, 8 bytes into the allocation after the counts.
  auto* counts = reinterpret_cast<const std::atomic<size_t>*>(reinterpret_cast<const char*>(raw) - 8);
  EXPECT_EQ(counts[0].load(), 2u);
  {
    Thread c = Thread::from_raw(std::move(b).into_raw());
    EXPECT_EQ(counts[0].load(), 2u);
  }
  EXPECT_EQ(counts[0].load(), 1u);
  Thread d = Thread::clone_from_raw(raw);
  EXPECT_EQ(counts[0].load(), 2u);
  EXPECT_EQ(to_std(d.name().value()), "shared");
}

// The last reference frees the name's buffer and the counted block, which sits
// 8 bytes before the raw form.
TEST(ThreadHandle, LastReferenceFreesTheNameAndTheBlock) {
  MallocSpy spy;
  Thread a = Thread::new_(ThreadId::new_(), vesk::core::option::Some(owned("short-lived")));
  const void* block = reinterpret_cast<const char*>(a.as_raw()) - 8;
  const void* name = a.as_raw()->name_ptr;
  {
    Thread b = a;
    Thread c = std::move(b);
  }
  EXPECT_EQ(spy.times_freed(block), 0u);
  { Thread last = std::move(a); }
  EXPECT_EQ(spy.times_freed(name), 1u);
  EXPECT_EQ(spy.times_freed(block), 1u);
}

std::string os_name_of_this_thread() {
  char buf[32] = {};
  pthread_getname_np(pthread_self(), buf, sizeof buf);
  return buf;
}

TEST(ThreadHandle, OperatingSystemNameIsCutTo15Bytes) {
  std::string got, kept;
  std::thread([&] {
    Thread t = Thread::new_(ThreadId::new_(), vesk::core::option::Some(owned("twenty-byte-name-xyz")));
    vesk::std::thread::thread::set_os_thread_name(t);
    got = os_name_of_this_thread();
    kept = to_std(t.name().value());
  }).join();
  EXPECT_EQ(got, "twenty-byte-nam");
  EXPECT_EQ(kept, "twenty-byte-name-xyz");
}

TEST(ThreadHandle, UnnamedHandlesLeaveTheOsNameAlone) {
  std::string before, after, main_name;
  ThreadId main_id = current::thread_id_of_current();
  main_thread::set(main_id);
  std::thread([&] {
    pthread_setname_np(pthread_self(), "set-by-host");
    before = os_name_of_this_thread();
    vesk::std::thread::thread::set_os_thread_name(Thread::new_unnamed(ThreadId::new_()));
    after = os_name_of_this_thread();
    // An unnamed handle with the main thread's id is named "main".
    vesk::std::thread::thread::set_os_thread_name(Thread::new_unnamed(main_id));
    main_name = os_name_of_this_thread();
  }).join();
  EXPECT_EQ(before, "set-by-host");
  EXPECT_EQ(after, "set-by-host");
  EXPECT_EQ(main_name, "main");
}

TEST(CurrentThread, NameWithoutAHandle) {
  std::string main_seen, other_seen;
  ThreadId main_id = current::thread_id_of_current();
  main_thread::set(main_id);
  auto name_text = [] {
    auto n = current::current_name();
    return n.is_some() ? to_std(n.value()) : std::string("<none>");
  };
  main_seen = name_text();
  std::thread([&] {
    (void)current::thread_id_of_current();
    other_seen = name_text();
    // Neither asking made a handle.
    EXPECT_EQ(current::CURRENT, current::NONE);
    EXPECT_TRUE(current::current_if_set().is_none());
    // With a handle, its name is used.
    Thread t = current::current();
    EXPECT_TRUE(current::current_if_set().is_some());
    EXPECT_EQ(name_text(), "<none>");
  }).join();
  EXPECT_EQ(main_seen, "main");
  EXPECT_EQ(other_seen, "<none>");
}

TEST(CurrentThread, SameHandleEachTime) {
  std::thread([] {
    Thread a = current::current();
    Thread b = current::current();
    EXPECT_EQ(a.as_raw(), b.as_raw());
    EXPECT_EQ(reinterpret_cast<size_t>(a.as_raw()), current::CURRENT);
  }).join();
}

}  // namespace
}  // namespace vesk_test
