#!/usr/bin/env bash
# The whole test suite a second time, in a build where every target has AddressSanitizer and
# UndefinedBehaviorSanitizer (ZARVO_SANITIZE=ON, clang). Any finding aborts the test that
# caused it. Only third-party findings are suppressed, in .ci/sanitize/*.supp, each with its
# reason. -O1 and line tables only keep the build short; the benchmarks and fuzz targets are
# left out.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZARVO_SANITIZE_BUILD:-build-sanitize}
here=$(pwd)/.ci/sanitize

# detect_leaks: LeakSanitizer, on by default with ASan on x86_64; said here so it is not lost.
# verify_asan_link_order=0: hidraw_tests run under umockdev-wrapper, whose LD_PRELOAD library
# comes before the ASan runtime; umockdev only wraps libc calls, which ASan still sees.
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:strict_string_checks=1:detect_stack_use_after_return=0:abort_on_error=0"
export LSAN_OPTIONS="suppressions=${here}/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=${here}/ubsan.supp"

start=${SECONDS}
# ccache keys on paths relative to the checkout, so a clone elsewhere reuses its entries.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
CXX=clang++ CXXFLAGS="-O1 -gline-tables-only" cmake -S . -B "${build}" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DZARVO_SANITIZE=ON -DZARVO_BUILD_BENCH=OFF >/dev/null
# Two jobs: the CI machine has two cores (ninja would start four).
cmake --build "${build}" --parallel 2
echo "sanitize.sh: built in $((SECONDS - start)) s"
QT_QPA_PLATFORM=offscreen ctest --test-dir "${build}" --output-on-failure -j2
echo "sanitize.sh: took $((SECONDS - start)) s"
