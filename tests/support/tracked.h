// A move-only value that reports its destruction to a log, for tests of
// owners: a value dropped twice, or never, shows in the log's count. A
// moved-from Tracked reports nothing.
#pragma once

namespace vesk_test {

struct DropLog {
  int drops = 0;
  int last_value = 0;
};

struct Tracked {
  DropLog* log;
  int value;

  Tracked(DropLog& l, int v) : log(&l), value(v) {}
  Tracked(Tracked&& other) : log(other.log), value(other.value) { other.log = nullptr; }
  Tracked& operator=(Tracked&& other) {
    if (this != &other) {
      drop();
      log = other.log;
      value = other.value;
      other.log = nullptr;
    }
    return *this;
  }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  ~Tracked() { drop(); }

 private:
  void drop() {
    if (log == nullptr) return;
    ++log->drops;
    log->last_value = value;
    log = nullptr;
  }
};

}  // namespace vesk_test
