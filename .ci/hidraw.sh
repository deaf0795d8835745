#!/usr/bin/env bash
# The real link end to end: hidraw_tests drives the hidapi backend against hidraw nodes of a
# umockdev testbed. On a developer's machine without umockdev the suite skips itself; here it
# must really run, so a skipped test fails this check and its reason is shown.
# Expects the build of scripts/test.sh in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=build/tests/hidraw/hidraw_tests
if [ ! -x "${binary}" ]; then
  echo "hidraw.sh: ${binary} was not built; is libumockdev-dev installed (scripts/install-deps.sh)?" >&2
  exit 1
fi
if ! command -v umockdev-wrapper >/dev/null; then
  echo "hidraw.sh: umockdev-wrapper is missing; install umockdev (scripts/install-deps.sh)" >&2
  exit 1
fi

output=$(mktemp)
trap 'rm -f "${output}"' EXIT
QT_QPA_PLATFORM=offscreen umockdev-wrapper "${binary}" --gtest_brief=1 2>&1 | tee "${output}"

if grep -q '^\[  SKIPPED \]' "${output}"; then
  echo "hidraw.sh: the hidraw tests did not run here:" >&2
  grep -A1 ': Skipped$' "${output}" | grep -v -e ': Skipped$' -e '^--$' | sort -u >&2
  exit 1
fi
echo "hidraw.sh: every hidraw test ran"
