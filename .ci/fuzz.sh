#!/usr/bin/env bash
# Fuzz smoke runs: builds every libFuzzer target of fuzz/ with clang and runs each for a fixed
# number of inputs, starting from its seed corpus fuzz/corpus/<target>/, so that a crash, a
# sanitizer finding or a failed check in a parser fails CI. The seeds stay as they are; what the
# run finds goes to build-fuzz/corpus/<target>/, a crash to build-fuzz/crashes/.
# Longer runs: scripts/fuzz.sh SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZARVO_FUZZ_BUILD:-build-fuzz}
runs=${ZARVO_FUZZ_RUNS:-20000}

start=${SECONDS}
# ccache keys on paths relative to the checkout, so a clone elsewhere reuses its entries.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
CXX=clang++ CXXFLAGS="-O1 -gline-tables-only" cmake -S . -B "${build}" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DZARVO_BUILD_FUZZ=ON -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF >/dev/null
cmake --build "${build}" --target fuzz_targets --parallel 2
echo "fuzz.sh: built in $((SECONDS - start)) s"

failed=()
for part in fuzz/*.cmake; do
  target=$(basename "${part}" .cmake)
  corpus="${build}/corpus/${target}"
  mkdir -p "${corpus}" "${build}/crashes"
  options=(-runs="${runs}" -max_len=4096 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1
    -artifact_prefix="${build}/crashes/${target}-")
  if [ -f "fuzz/${target}.dict" ]; then options+=(-dict="fuzz/${target}.dict"); fi
  log="${build}/${target}.log"
  if "${build}/fuzz/${target}" "${options[@]}" "${corpus}" "fuzz/corpus/${target}" >"${log}" 2>&1; then
    runs_done=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "${log}" | grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]*' "${log}" | tail -n1 || true)
    echo "fuzz.sh: ${target}: ${runs_done} runs, ${cov}"
  else
    echo "fuzz.sh: ${target} FAILED:" >&2
    grep -v -e '^#' -e '^INFO:' "${log}" | head -n 60 >&2
    failed+=("${target}")
  fi
done
echo "fuzz.sh: took $((SECONDS - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]}; inputs in ${build}/crashes/" >&2
  exit 1
fi
