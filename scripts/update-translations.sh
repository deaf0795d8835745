#!/usr/bin/env bash
# Refreshes translations/zarvo_en.ts from the texts of src/: new texts come in unfinished,
# texts gone from the sources leave. Without locations, so that a moved line changes nothing.
# --check: changes nothing, and fails when the .ts is not what a refresh would make.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# Qt 6's lupdate (qt6-l10n-tools): a lupdate on the PATH may be Qt 5's.
lupdate="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
[ -x "$lupdate" ] || lupdate="$(command -v lupdate6 || command -v lupdate)"
ts="$root/translations/zarvo_en.ts"

refresh() {
    "$lupdate" -silent -locations none -no-obsolete -no-ui-lines -extensions cpp,h \
        -source-language zh_CN -target-language en "$root/src" -ts "$1"
}

if [ "${1:-}" = "--check" ]; then
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    cp "$ts" "$scratch/zarvo_en.ts"
    refresh "$scratch/zarvo_en.ts"
    if ! diff -u "$ts" "$scratch/zarvo_en.ts"; then
        echo "translations/zarvo_en.ts is not up to date: run scripts/update-translations.sh" >&2
        exit 1
    fi
    exit 0
fi
refresh "$ts"
