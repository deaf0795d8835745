#!/usr/bin/env bash
# Installs what building and running the window needs, builds the program and starts the window.
# Arguments are passed on, e.g. scripts/run.sh --simulated-host
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF
cmake --build build --parallel "$(nproc)" --target zarvo zarvo-cli
exec build/src/app/zarvo "$@"
