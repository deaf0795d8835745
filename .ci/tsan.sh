#!/usr/bin/env bash
# The host jobs on the window's worker thread (hostjob_tests: a stop, a removal, a close and
# other commands in the middle of a transfer; the simulated host shared by a job and its panel)
# in a build where every layer has ThreadSanitizer (ZARVO_TSAN=ON, clang). Any report fails the
# run. Debian's Qt is not instrumented: only findings inside Qt and GLib are suppressed, in
# .ci/tsan/qt.supp, each with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZARVO_TSAN_BUILD:-build-tsan}
here=$(pwd)/.ci/tsan

# halt_on_error: the first report fails the test that caused it. second_deadlock_stack: a
# lock-order report shows both stacks.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=${here}/qt.supp:print_suppressions=0"

start=${SECONDS}
# ccache keys on paths relative to the checkout, so a clone elsewhere reuses its entries.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
CXX=clang++ CXXFLAGS="-O1 -g" cmake -S . -B "${build}" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DZARVO_TSAN=ON -DZARVO_BUILD_TESTS=ON -DZARVO_BUILD_BENCH=OFF >/dev/null
# Two jobs: the CI machine has two cores (ninja would start four). Only the worker's tests.
cmake --build "${build}" --parallel 2 --target hostjob_tests
echo "tsan.sh: built in $((SECONDS - start)) s"
QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "${build}/tests/app/hostjob_tests"
echo "tsan.sh: took $((SECONDS - start)) s"
