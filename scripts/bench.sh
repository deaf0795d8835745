#!/usr/bin/env bash
# Builds the benchmarks optimised and runs every one of them, without a display; the full
# output goes to build-bench/bench.log, and each ratio is printed with its goal at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_BUILD_BENCH=ON \
  -DZARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j2
log=build-bench/bench.log
# The machine's load beside the figures: the ratios are taken side by side, the times are not.
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >"$log"
for b in build-bench/bench/*_bench; do
  echo "== $(basename "$b")" | tee -a "$log"
  QT_QPA_PLATFORM=offscreen "$b" >>"$log" 2>&1 || echo "$(basename "$b") failed" | tee -a "$log"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$log"
echo
echo "Ratios (median of repetitions):"
grep -E '\((no )?goal|: not measured|/ plain SELECT| failed$|^load ' "$log" || true
