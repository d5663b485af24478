#!/usr/bin/env bash
# The one test command: installs what is needed, then
#   1. a normal build running every test (unit, screen, server and end-to-end; the server's tests
#      a second time on a throw-away PostgreSQL cluster),
#   2. a short smoke run of every benchmark, of the server load run (SQLite and PostgreSQL) and of
#      every fuzz target,
#   3. an AddressSanitizer + UndefinedBehaviorSanitizer build running the unit tests.
# Any failing test or sanitizer report makes it exit non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLAMOR_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --timeout 600

echo "== benchmark smoke"
# Each program once, briefly; a benchmark that reports an error (or a program that fails) fails the
# run, and each prints one figure so a reader sees it ran.
for b in build/bench/*_bench; do
  [ -x "$b" ] || continue
  report=$(mktemp)
  "$b" --benchmark_min_time=0.001 --benchmark_format=json --benchmark_out="$report" \
    --benchmark_out_format=json >/dev/null 2>&1 || { echo "$(basename "$b"): the program failed"; exit 1; }
  python3 scripts/bench-smoke.py "$(basename "$b")" "$report" || exit 1
  rm -f "$report"
done

if [ -x bench/server/run-load.sh ] || [ -f bench/server/run-load.sh ]; then
  echo "== server load smoke"
  load_log=$(mktemp)
  # A short paced run (10 s, 8 connections, 200 requests/s): the script fails on any unserved
  # connection, unanswered, refused or failed request, or requests running out. Ten seconds make
  # 2,000 requests a run, so one stall of the disk is not its p99 (the disk's own line shows it).
  BUILD=build bash bench/server/run-load.sh 10 8 200 >"$load_log" 2>&1 || { cat "$load_log"; echo "server load smoke: failed"; exit 1; }
  for label in 'sqlite, 1 process' 'static picture' 'postgresql, 1 process(es)' 'postgresql, 3 process(es)' \
    'postgresql, 3 processes behind HAProxy'; do
    if ! grep -qF "== $label: " "$load_log"; then
      cat "$load_log"; echo "server load smoke: no figure for $label"; exit 1
    fi
  done
  grep -E '^== |^disk sync' "$load_log"
  rm -f "$load_log"
  echo "== slow clients smoke"
  slow_log=$(mktemp)
  BUILD=build timeout 120 bash bench/server/run-slow-clients.sh 2 40 20 >"$slow_log" 2>&1 || { cat "$slow_log"; exit 1; }
  grep -E '^probe' "$slow_log"
  rm -f "$slow_log"
  echo "== rolling restart smoke"
  # Three processes behind HAProxy restarted one by one under a light load: nothing may be lost.
  rolling_log=$(mktemp)
  BUILD=build timeout 180 bash bench/server/rolling-restart.sh 20 8 100 >"$rolling_log" 2>&1 || { cat "$rolling_log"; echo "rolling restart smoke: failed"; exit 1; }
  grep -E '^== ' "$rolling_log"
  rm -f "$rolling_log"
  echo "== backup and restore smoke"
  BUILD=build timeout 120 bash bench/server/backup-restore.sh || { echo "backup and restore smoke: failed"; exit 1; }
fi

if command -v clang++ >/dev/null && [ -d fuzz ]; then
  echo "== fuzz smoke"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELLAMOR_BUILD_FUZZ=ON -DPELLAMOR_BUILD_TESTS=OFF -DPELLAMOR_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target pellamor_fuzzers
  for f in build-fuzz/fuzz/*_fuzz; do
    [ -x "$f" ] || continue
    corpus="$root/fuzz/corpus/$(basename "$f" _fuzz)"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    "$f" -runs=50000 -max_total_time=60 -rss_limit_mb=2048 "$work" >/dev/null 2>"$work.log" || { cat "$work.log"; exit 1; }
    echo "ok $(basename "$f")"
    rm -rf "$work" "$work.log"
  done
fi

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLAMOR_SANITIZE=ON \
  -DPELLAMOR_BUILD_BENCH=OFF -DPELLAMOR_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -j "$jobs" -L unit --timeout 900
