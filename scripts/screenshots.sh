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
out=docs
# 大厅: two callers of three keys each (the set-up both screenshot scripts share).
source scripts/screenshot-setup.sh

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
