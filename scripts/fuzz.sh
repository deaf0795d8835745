#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ for SECONDS each (default 300), two at a time, and prints per
# target the inputs executed, the coverage reached (libFuzzer's cov: edges, ft: features) and
# whether it crashed. Builds the targets with clang in build-fuzz/ (ZARVO_FUZZ_BUILD to choose
# another folder) first. What a run finds is kept in build-fuzz/corpus/<target>/ for the next
# run; a crash goes to build-fuzz/crashes/. CI's short runs: .ci/fuzz.sh.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/.."

build=${ZARVO_FUZZ_BUILD:-build-fuzz}

if [ "${1:-}" = "--one" ]; then
  target=$2
  seconds=$3
  options=(-max_total_time="${seconds}" -max_len=4096 -timeout=10 -rss_limit_mb=1024
    -print_final_stats=1 -artifact_prefix="${build}/crashes/${target}-")
  if [ -f "fuzz/${target}.dict" ]; then options+=(-dict="fuzz/${target}.dict"); fi
  mkdir -p "${build}/corpus/${target}" "${build}/crashes"
  rc=0
  "${build}/fuzz/${target}" "${options[@]}" "${build}/corpus/${target}" "fuzz/corpus/${target}" \
    >"${build}/${target}.long.log" 2>&1 || rc=$?
  log="${build}/${target}.long.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "${log}" | grep -o '[0-9]*$' || echo "?")
  persec=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "${log}" | grep -o '[0-9]*$' || echo "?")
  last=$(grep -E '^#[0-9]+' "${log}" | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' <<<"${last}" | grep -o '[0-9]*' || echo "?")
  ft=$(grep -o 'ft: [0-9]*' <<<"${last}" | grep -o '[0-9]*' || echo "?")
  corpus=$(grep -o 'corp: [0-9]*' <<<"${last}" | grep -o '[0-9]*' || echo "?")
  outcome="no crash"
  if [ "${rc}" -ne 0 ]; then outcome="CRASH (exit ${rc}), see ${log}"; fi
  printf '%-18s %12s runs %8s/s  cov %6s  ft %7s  corpus %6s  %s\n' \
    "${target}" "${runs}" "${persec}" "${cov}" "${ft}" "${corpus}" "${outcome}"
  exit "${rc}"
fi

seconds=${1:-300}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for part in fuzz/*.cmake; do targets+=("$(basename "${part}" .cmake)"); done
fi

if [ ! -f "${build}/build.ninja" ]; then
  CXX=clang++ CXXFLAGS="-O1 -gline-tables-only" cmake -S . -B "${build}" -G Ninja \
    -DCMAKE_BUILD_TYPE=None -DZARVO_BUILD_FUZZ=ON -DZARVO_BUILD_TESTS=OFF \
    -DZARVO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "${build}" --target fuzz_targets -- -j2 >/dev/null

echo "fuzz.sh: ${#targets[@]} targets, ${seconds} s each, two at a time"
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash "${self}" --one {} "${seconds}"
