#!/usr/bin/env bash
# One entry point for building, testing and checking the library.
#
#   tools/dev.sh demo            build the library and run the demonstration program
#   tools/dev.sh test            build everything and run every test
#   tools/dev.sh test-sanitize   the same under AddressSanitizer + UndefinedBehaviorSanitizer
#   tools/dev.sh format          reformat the sources with clang-format
#   tools/dev.sh format-check    fail when a source is not formatted
#   tools/dev.sh layer-check     fail when core, alloc or std includes what its layer may not
#   tools/dev.sh bench [flags]   build and run the benchmarks (flags go to each program,
#                                e.g. --benchmark_repetitions=5 --benchmark_filter=u64)
#   tools/dev.sh fuzz [name] [s] fuzz every target (or one) for s seconds each (default 60)
#   tools/dev.sh thread-check    run the lock tests under valgrind's helgrind
#   tools/dev.sh exports-update  rewrite the committed list of exported symbols
#
# Each command first installs what a fresh Debian machine lacks (as root, or
# through sudo), then configures and builds with the matching CMake preset.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# JOBS=n limits the parallel build and test jobs (default: every core).
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

build_packages=(g++-multilib cmake make)
# The install test builds consumers through pkg-config and reads the installed
# headers' declarations with libclang.
test_packages=(libgtest-dev:i386 libc6-dbg:i386 pkg-config python3 libclang1-14 libclang-common-14-dev)
sanitize_packages=(lib32asan8 lib32ubsan1)
format_packages=(clang-format)
fuzz_packages=(clang-14 libclang-rt-14-dev)
bench_packages=(libbenchmark-dev:i386 libfmt-dev:i386 libdouble-conversion-dev:i386 libdragonbox-dev:i386
                libfast-float-dev)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "need root to run: $*" >&2
    exit 1
  fi
}

ensure() {
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "$@"
}

sources() { git ls-files --cached --others --exclude-standard '*.h' '*.cpp'; }

case "${1:-}" in
  demo)
    ensure "${build_packages[@]}"
    # The build's output (both streams, so that a warning cannot land later)
    # ends before one separating line; the program's output follows it.
    build default --target vesk_demo 2>&1
    echo "---- build/default/examples/vesk_demo"
    exec ./build/default/examples/vesk_demo
    ;;
  test)
    ensure "${build_packages[@]}" "${test_packages[@]}"
    build default
    ctest --preset default -j "$jobs"
    ;;
  test-sanitize)
    ensure "${build_packages[@]}" "${test_packages[@]}" "${sanitize_packages[@]}"
    build sanitize
    ctest --preset sanitize -j "$jobs"
    ;;
  format)
    ensure "${format_packages[@]}"
    sources | xargs clang-format -i
    ;;
  format-check)
    ensure "${format_packages[@]}"
    sources | xargs clang-format --dry-run -Werror
    ;;
  layer-check)
    ensure python3
    python3 tools/check_layers.py
    ;;
  bench)
    ensure "${build_packages[@]}" "${bench_packages[@]}"
    build bench
    for b in build/bench/bench/bench_*; do [ -x "$b" ] && "$b" "${@:2}"; done
    ;;
  fuzz)
    ensure "${build_packages[@]}" "${fuzz_packages[@]}"
    seconds=${3:-60}
    cmake --preset fuzz >/dev/null
    for src in tests/fuzz/*.cpp; do
      name=$(basename "$src" .cpp)
      [ "$name" = replay_main ] && continue
      [ -n "${2:-}" ] && [ "$2" != "$name" ] && continue
      cmake --build --preset fuzz -j "$jobs" --target "fuzz_$name"
      # New inputs go to a scratch corpus; the committed one is only read.
      mkdir -p "build/fuzz/corpus/$name"
      "build/fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name"
    done
    ;;
  thread-check)
    ensure "${build_packages[@]}" "${test_packages[@]}" valgrind
    build helgrind --target vesk_unit_tests
    # Death tests fork, and valgrind follows poorly; the skipped ones are pending.
    filter='Futex*:FutexMutex.*:PoisonMutex.*:NonpoisonMutex.*:FutexRwLock.*:PoisonRwLock.*:NonpoisonRwLock.*'
    filter+=':Condvar.*:PoisonCondvar.*:Once.*:OnceLock.*:LazyLock.*:LazyCell.*:ReentrantLock.*:Barrier.*'
    filter+=':Park.*:MpmcContext.*:GuardMoves/*'
    valgrind --tool=helgrind --suppressions=tools/thread-check.supp --read-inline-info=yes --error-exitcode=9 -q \
      ./build/helgrind/tests/vesk_unit_tests --gtest_filter="$filter" --gtest_brief=1
    ;;
  exports-update)
    ensure "${build_packages[@]}"
    build default --target vesk_std
    cmake -DLIB=build/default/library/libvesk_std.so -DDIR=tests/exports -DUPDATE=ON -P tests/exports/check.cmake
    ;;
  *)
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
