# Sourced by the screenshot scripts (from the checkout's root, with `build` set): checks the
# built programs and xvfb-run, makes a throw-away program folder ($home) with the simulated
# host's state ($state), defines `cli` (zarvo-cli on both) and fills the configuration 大厅:
# two callers of three keys each.
zarvo=$build/src/app/zarvo
cli=$build/src/cli/zarvo-cli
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
