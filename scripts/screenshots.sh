#!/usr/bin/env bash
# Remakes the README's pictures (docs/) from the built window, under Xvfb on a 1366x768
# screen, against the simulated host, in a throw-away program folder filled by zarvo-cli:
#   docs/window.png      the main window alone, a configuration file open
#   docs/screen-100.png  the whole screen at 100 % scaling
#   docs/screen-150.png  the whole screen at 150 % scaling (QT_SCALE_FACTOR=1.5)
# Run it again whenever the window changes.
# Usage: scripts/screenshots.sh [BUILD]   (BUILD defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
zarvo=$build/src/app/zarvo
cli=$build/src/cli/zarvo-cli
out=docs
for program in "$zarvo" "$cli"; do
    [ -x "$program" ] || { echo "$program is missing: build it first" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: bash scripts/install-deps.sh --all" >&2; exit 1; }

home=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-shots.XXXXXX")
trap 'rm -rf "$home"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
state=$home/host.json
cli() { "$cli" --home "$home" --simulated-host="$state" --yes "$@" >/dev/null; }

# 大厅: two callers of three keys each, every voice file in place.
cli sim press 0A3F71
cli learn 大厅 --keys 3
cli set 大厅 1 --type 呼叫 --name A01 --display 静止
cli set 大厅 2 --type 呼叫 --name A02 --display 闪烁
cli set 大厅 3 --type 取消自身
cli sim press 1B2C3D
cli learn 大厅 --keys 3
cli set 大厅 4 --type 呼叫 --name B01 --display 静止
cli set 大厅 5 --type 呼叫 --name B02 --display 静止
cli set 大厅 6 --type 取消其他

shoot() {  # shoot SCALE NAME [OPTION]: 大厅 open, into $out/NAME.png
    QT_SCALE_FACTOR=$1 xvfb-run -a -s "-screen 0 1366x768x24" \
        "$zarvo" --home "$home" --simulated-host="$state" --no-host-panel \
        --screenshot "$out/$2.png" --screenshot-command open:大厅 --screenshot-delay 3000 ${3:-}
    echo "$out/$2.png"
}
mkdir -p "$out"
shoot 1 window
shoot 1 screen-100 --screenshot-screen
shoot 1.5 screen-150 --screenshot-screen
