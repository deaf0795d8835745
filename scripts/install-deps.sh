#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running the tool needs.
# Packages already present are left alone, so a second run costs only the check.
# Without arguments only what building and running the window needs (scripts/run.sh); with
# --all also what the tests, benchmarks, fuzzers and package checks need (scripts/test.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev
  gstreamer1.0-plugins-good gstreamer1.0-plugins-base
  libmpg123-dev libhidapi-dev libudev-dev libfontconfig-dev
  libsqlcipher-dev sqlcipher rapidjson-dev libzip-dev
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev time
  xvfb xauth xdg-utils
  umockdev libumockdev-dev
  clang libclang-rt-14-dev
  librsvg2-bin qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  file desktop-file-utils appstream lintian
  poppler-utils python3-jsonschema
)

not_for_running=(
  git libgtest-dev libgmock-dev libbenchmark-dev time xvfb xauth xdg-utils clang libclang-rt-14-dev
  umockdev libumockdev-dev file desktop-file-utils appstream lintian poppler-utils
  python3-jsonschema
)
if [ "${1:-}" != "--all" ]; then
  wanted=()
  for p in "${packages[@]}"; do
    if [[ " ${not_for_running[*]} " != *" $p "* ]]; then wanted+=("$p"); fi
  done
  packages=("${wanted[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
