#!/usr/bin/env bash
# Remakes the pictures of the help documents (help/images/), and the README's pictures of the
# continuous-learning window and of the simulated host (docs/), from the built window: under Xvfb,
# against the simulated host, in a throw-away program folder filled by zarvo-cli. Run it again
# whenever the window changes.
# Usage: scripts/help-screenshots.sh [BUILD]   (BUILD defaults to build/, built with test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=help/images
# 大厅: two callers of three keys each (the set-up both screenshot scripts share).
source scripts/screenshot-setup.sh
# 病房: one caller whose voice file has since gone.
mkdir -p "$home/mp3"
head -c 4096 /dev/zero > "$home/mp3/床头呼叫.mp3"
cli sim press 2C3D4E
cli learn 病房 --keys 1
cli set 病房 1 --type 呼叫 --name 301 --display 闪烁 --voice "语音1=$home/mp3/床头呼叫.mp3" || true
rm "$home/mp3/床头呼叫.mp3"

shoot_to() {  # shoot_to FILE COMMAND: the screen after COMMAND, into FILE
    xvfb-run -a -s "-screen 0 1366x768x24" \
        "$zarvo" --home "$home" --simulated-host="$state" --no-host-panel \
        --screenshot "$1" --screenshot-command "$2" --screenshot-delay 3000
    echo "$1"
}
shoot() {  # shoot NAME COMMAND: the window after COMMAND, into $out/NAME.png
    shoot_to "$out/$1.png" "$2"
}
mkdir -p "$out"
shoot main-window open:大厅
shoot test-area testarea
shoot new-file 32778             # 文件 → 新建
shoot system-parameters 32839    # 主机操作 → 系统参数设置
shoot missing-voices open:病房
# The README's picture: 主机操作 → 连续登记呼叫器… over the open file 大厅.
shoot_to docs/continuous-learning.png open:大厅,32852
# The README's picture of the simulated host: 大厅 downloaded, then a caller pressed on the
# panel 模拟主机 beside the main window (the whole screen, the panel being a window of its own).
cli download 大厅
xvfb-run -a -s "-screen 0 1366x768x24" \
    "$zarvo" --home "$home" --simulated-host="$state" --screenshot docs/simulated-host.png \
    --screenshot-command open:大厅,press:0A3F72 --screenshot-delay 3120 --screenshot-screen
echo docs/simulated-host.png
cp "$build/src/app/icons/128.png" "$out/icon.png"
echo "$out/icon.png"
