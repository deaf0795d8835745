#!/usr/bin/env bash
# The bash completion of zarvo-cli, run in bash as the shell runs it: it is registered for
# zarvo-cli, offers the commands, a command's options, the configuration names of the program
# folder (names with spaces whole) and the fault kinds, and writes nothing into the folder.
# usage: completion_test.sh ZARVO_CLI COMPLETION_SCRIPT
set -uo pipefail
cli=$1
script=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/home"
ln -s "$cli" "$tmp/bin/zarvo-cli"
export PATH=$tmp/bin:$PATH

failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        echo "ok: $1"
    else
        echo "FAILED: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

home=$tmp/home
zarvo-cli --home "$home" --simulated-host sim press A1B2C1 >/dev/null &&
    zarvo-cli --home "$home" --simulated-host learn "二 楼" >/dev/null &&
    zarvo-cli --home "$home" --simulated-host sim press A1B2C2 >/dev/null &&
    zarvo-cli --home "$home" --simulated-host learn 一楼 >/dev/null ||
    { echo "FAILED: making the configuration files"; exit 1; }

# shellcheck source=/dev/null
source "$script"
expect "registered for zarvo-cli" "complete -o filenames -F _zarvo_cli zarvo-cli" \
    "$(complete -p zarvo-cli)"

complete_line() {  # complete_line WORD... : the offers for the last word, one per line
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _zarvo_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
before=$(find "$home" | sort)
expect "a command" "download" "$(complete_line zarvo-cli downl)"
expect "the global options" "--progress" "$(complete_line zarvo-cli --pro)"
expect "a command's own options" "$(printf '%s\n' --cancel1 --cancel2 --cancel3 --cancel4 --cancel5)" \
    "$(complete_line zarvo-cli --home "$home" set 一楼 1 --can)"
expect "the configuration names" "$(printf '%s\n' 一楼 '二 楼')" \
    "$(complete_line zarvo-cli --home "$home" show "")"
expect "a name with a space, whole" "二 楼" "$(complete_line zarvo-cli --home "$home" download 二)"
expect "no name for the new name of upload" "" "$(complete_line zarvo-cli --home "$home" upload 二)"
expect "the fault kinds" "$(printf '%s\n' unplug unplug-after)" \
    "$(complete_line zarvo-cli --home "$home" sim fault unp)"
expect "the hosts a command's --device names" "$(printf '%s\n' SIM00001 SIM00002)" \
    "$(complete_line zarvo-cli --home "$home" --simulated-host="$tmp/a.json" \
        --simulated-host="$tmp/b.json" version --device SIM)"
expect "a name after the host named" "二 楼" \
    "$(complete_line zarvo-cli --home "$home" download --device SIM00001 二)"
expect "the folder is left as it was" "$before" "$(find "$home" | sort)"

test "$failures" -eq 0
