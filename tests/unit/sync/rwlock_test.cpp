// The futex reader-writer lock: shared and exclusive holding, the waiting
// bits, writer preference, readers joining after a sleep, the reader limit,
// and readers and writers interleaving under contention.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "std/src/sync/nonpoison/rwlock.h"
#include "std/src/sync/poison/rwlock.h"
#include "std/src/sys/sync/rwlock/futex.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

using RawRwLock = vesk::std::sys::sync::RwLock;
constexpr uint32_t kWriteLocked = RawRwLock::WRITE_LOCKED;
constexpr uint32_t kReadersWaiting = RawRwLock::READERS_WAITING;
constexpr uint32_t kWritersWaiting = RawRwLock::WRITERS_WAITING;

uint32_t state_of(const RawRwLock& l) { return l.state_word().load(); }

TEST(FutexRwLock, UncontendedStates) {
  constinit static RawRwLock l;
  l.read();
  l.read();
  EXPECT_EQ(state_of(l), 2u);
  EXPECT_FALSE(l.try_write());
  EXPECT_TRUE(l.try_read());
  l.read_unlock();
  l.read_unlock();
  l.read_unlock();
  EXPECT_EQ(state_of(l), 0u);
  l.write();
  EXPECT_EQ(state_of(l), kWriteLocked);
  EXPECT_FALSE(l.try_read());
  EXPECT_FALSE(l.try_write());
  l.write_unlock();
  EXPECT_EQ(state_of(l), 0u);
}

// Two readers hold the lock; a writer arrives and waits; a third reader must
// wait behind it; when the readers leave, the writer (not the reader) is woken
// through the writer counter, and the reader gets in after the writer.
TEST(FutexRwLock, WaitingWriterIsPreferredOverNewReaders) {
  RawRwLock l;
  l.read();
  l.read();
  std::atomic<int> order{0};
  int writer_at = 0, reader_at = 0;
  std::thread writer([&] {
    l.write();
    writer_at = ++order;
    l.write_unlock();
  });
  ASSERT_TRUE(eventually([&] { return state_of(l) == (kWritersWaiting | 2); }));
  EXPECT_FALSE(l.try_read());
  std::thread reader([&] {
    l.read();
    reader_at = ++order;
    l.read_unlock();
  });
  ASSERT_TRUE(eventually([&] { return state_of(l) == (kReadersWaiting | kWritersWaiting | 2); }));
  uint32_t notified_before = l.writer_notify_word().load();
  l.read_unlock();
  l.read_unlock();
  writer.join();
  reader.join();
  EXPECT_EQ(writer_at, 1);
  EXPECT_EQ(reader_at, 2);
  EXPECT_GT(l.writer_notify_word().load(), notified_before);
  EXPECT_EQ(state_of(l), 0u);
}

// A reader that has slept may join readers that hold the lock although a
// writer waits; a reader that never slept may not. The sleeping reader is
// woken into that state by setting the word as an unlock, a new reader and a
// queued writer would have left it.
TEST(FutexRwLock, WokenReaderJoinsExistingReadersDespiteWaitingWriter) {
  RawRwLock l;
  auto& word = const_cast<vesk::std::sys::pal::unix::futex::Futex&>(l.state_word());
  l.write();
  std::atomic<bool> joined{false};
  std::thread sleeper([&] {
    l.read();
    joined = true;
  });
  ASSERT_TRUE(eventually([&] { return state_of(l) == (kWriteLocked | kReadersWaiting); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // asleep in the kernel by now
  word.store(kWritersWaiting | 1);
  EXPECT_FALSE(l.try_read());  // a reader that never slept must queue
  vesk::std::sys::pal::unix::futex::futex_wake_all(&word);
  sleeper.join();
  EXPECT_TRUE(joined.load());
  EXPECT_EQ(state_of(l), kWritersWaiting | 2);
  word.store(0);
}

TEST(FutexRwLockDeathTest, TooManyReaders) {
  RawRwLock l;
  const_cast<vesk::std::sys::pal::unix::futex::Futex&>(l.state_word()).store(RawRwLock::MAX_READERS);
  EXPECT_DEATH(
      l.read(),
      "panicked at library/std/src/sys/sync/rwlock/futex.vk:143:13:\ntoo many active read locks on RwLock");
}

// The wake step runs only on an unlocked state. A write unlock of a lock
// that two readers hold, with a writer queued, leaves a count behind and
// trips its assertion instead of waking anyone.
TEST(FutexRwLockDeathTest, WakeOnALockedStateIsAnAssertion) {
  RawRwLock l;
  const_cast<vesk::std::sys::pal::unix::futex::Futex&>(l.state_word()).store(kWritersWaiting | 2);
  EXPECT_DEATH(l.write_unlock(),
               "panicked at library/std/src/sys/sync/rwlock/futex.vk:270:9:\nassertion failed: "
               "is_unlocked\\(state\\)");
}

// Readers overlap each other but never a writer; writers never overlap.
TEST(FutexRwLock, ReadersAndWritersInterleave) {
  RawRwLock l;
  std::atomic<int> readers{0}, writers{0};
  std::atomic<bool> violated{false};
  long value = 0;
  std::atomic<long> reads_done{0};
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        l.write();
        if (++writers != 1 || readers.load() != 0) violated = true;
        ++value;
        --writers;
        l.write_unlock();
      }
    });
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        l.read();
        ++readers;
        if (writers.load() != 0) violated = true;
        (void)value;
        --readers;
        l.read_unlock();
        ++reads_done;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_FALSE(violated.load());
  EXPECT_EQ(value, 2L * kRounds);
  EXPECT_EQ(reads_done.load(), 3L * kRounds);
  EXPECT_EQ(state_of(l), 0u);
}

TEST(PoisonRwLock, OnlyWriteGuardsPoison) {
  vesk::std::sync::RwLock<int> l(5);
  {
    auto read = l.read();
    SimulatedPanic unwinding;
  }
  EXPECT_FALSE(l.is_poisoned());
  {
    auto write = l.write();
    ASSERT_TRUE(write.is_ok());
    SimulatedPanic unwinding;
    auto guard = static_cast<decltype(write)&&>(write).value();
  }
  EXPECT_TRUE(l.is_poisoned());
  EXPECT_TRUE(l.read().is_err());
  auto busy_write = l.write();
  ASSERT_TRUE(busy_write.is_err());
  auto busy = l.try_read();
  ASSERT_TRUE(busy.is_err());
  EXPECT_TRUE(busy.error().is_would_block());
}

TEST(NonpoisonRwLock, SharedAndExclusive) {
  vesk::std::sync::nonpoison::RwLock<int> l(1);
  {
    auto a = l.read();
    auto b = l.try_read();
    ASSERT_TRUE(b.is_ok());
    EXPECT_EQ(*a + *b.value(), 2);
    EXPECT_TRUE(l.try_write().is_err());
  }
  {
    auto w = l.write();
    *w = 9;
    EXPECT_TRUE(l.try_read().is_err());
  }
  EXPECT_EQ(*l.read(), 9);
}

}  // namespace
}  // namespace vesk_test
