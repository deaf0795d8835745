#!/usr/bin/env bash
# Installs what is missing (everything, tests and package checks included), builds everything and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --all
# ccache (used when installed) keys on paths relative to the checkout, so a fresh clone in
# another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARVO_BUILD_TESTS=ON -DZARVO_BUILD_BENCH=ON
cmake --build build --parallel "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
