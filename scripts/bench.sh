#!/usr/bin/env bash
# Builds the benchmarks optimised and runs every one of them, without a display; the full
# output goes to build-bench/bench.log, and each ratio is printed with its goal at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_BUILD_BENCH=ON \
  -DZARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j2
log=build-bench/bench.log
: >"$log"
for b in build-bench/bench/*_bench; do
  echo "== $(basename "$b")" | tee -a "$log"
  QT_QPA_PLATFORM=offscreen "$b" >>"$log" 2>&1 || echo "$(basename "$b") failed" | tee -a "$log"
done
echo
echo "Ratios (median of repetitions):"
grep -E 'ratio|goal|/ plain SELECT' "$log" | grep -v '^ratio' || true
