#!/usr/bin/env bash
# Builds the Debian package (build-package/zarvo_VERSION_ARCH.deb): an optimised build with
# Debian's hardening flags, packed by CPack. Prints the package's path last.
# ZARVO_PACKAGE_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --all
# ccache (used when installed) keys on paths relative to the checkout, so a fresh clone in
# another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
build=${ZARVO_PACKAGE_BUILD:-build-package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF -DZARVO_BUILD_FUZZ=OFF
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/zarvo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/zarvo_*.deb
