#!/usr/bin/env bash
# CI: a table survives a real spreadsheet. zarvo-cli exports a table holding every case a
# spreadsheet changes (codes with an E or leading zeros; texts that begin with =, +, -, @, a
# space or a digit; Chinese texts; empty cells) as CSV, LibreOffice Calc opens it and saves it
# again as CSV, once in UTF-8 and once in GB18030 as a spreadsheet on a Chinese system saves it,
# and zarvo-cli imports each back: the table must come back exactly.
# Installs LibreOffice Calc when it is missing. Expects the build of scripts/test.sh in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Calc's CSV filter options, token by token: field separator (44 = ','), text delimiter
# (34 = '"'), character set (76 = UTF-8, 85 = GB18030), first line to read (1). Everything else
# keeps Calc's defaults, as a user opening the file gets them: cells are read as numbers where
# they look like numbers, and formulas are evaluated.
read_utf8='CSV:44,34,76,1'
save_utf8='csv:Text - txt - csv (StarCalc):44,34,76,1'
save_gb18030='csv:Text - txt - csv (StarCalc):44,34,85,1'

if ! command -v soffice >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends libreoffice-calc
fi

cli=$(pwd)/build/src/cli/zarvo-cli
if [ ! -x "${cli}" ]; then
  echo "spreadsheet.sh: ${cli} was not built; run scripts/test.sh first" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "${tmp}"' EXIT
zarvo() { "${cli}" --home "${tmp}/home" "$@"; }

# The table, written in JSON, which no spreadsheet touches.
cat >"${tmp}/table.json" <<'EOF'
{
  "format": "zarvo-table",
  "version": 1,
  "rows": [
    {"code": "12E01", "key": "1", "type": "呼叫", "name": "=1+1", "display": "闪烁", "folder": "VAVOR_00", "mp3Name": "001.mp3", "cancels": ["", "", "", "", ""], "notice": "=a.mp3", "voices": ["+1.mp3", "-1.mp3", "@a.mp3", " 1.mp3", "1.mp3", "/srv/语音/大厅.mp3", "", "'a.mp3"]},
    {"code": "1E003", "key": "1", "type": "呼叫", "name": "+123", "display": "静止", "folder": "VAVOR_01", "mp3Name": "010.mp3", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "12E03", "key": "1", "type": "呼叫", "name": "-5", "display": "静止", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "00E12", "key": "1", "type": "呼叫", "name": "@a", "display": "静止", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "7E000", "key": "1", "type": "呼叫", "name": " 001", "display": "闪烁", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "00123", "key": "1", "type": "呼叫", "name": "12", "display": "静止", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "00123", "key": "2", "type": "呼叫", "name": "  ab", "display": "静止", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "00123", "key": "3", "type": "呼叫", "name": "大厅", "display": "静止", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "00123", "key": "4", "type": "呼叫", "name": "TRUE", "display": "静止", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "00123", "key": "5", "type": "呼叫", "name": "'x", "display": "静止", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "0E0E0", "key": "1", "type": "取消其他", "name": "", "display": "", "folder": "", "mp3Name": "", "cancels": ["=1", "+12", "-1", "@1", " 01"], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "0E0E0", "key": "2", "type": "取消其他", "name": "", "display": "", "folder": "", "mp3Name": "", "cancels": ["1/2", "1-2", "包厢", "", "''"], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "0E0E0", "key": "3", "type": "取消自身", "name": "", "display": "", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]},
    {"code": "00000", "key": "1", "type": "", "name": "", "display": "", "folder": "", "mp3Name": "", "cancels": ["", "", "", "", ""], "notice": "", "voices": ["", "", "", "", "", "", "", ""]}
  ]
}
EOF

zarvo import "${tmp}/table.json" 原表 >/dev/null
zarvo export 原表 "${tmp}/before.json" >/dev/null
zarvo export 原表 "${tmp}/table.csv" >/dev/null

soffice() {  # soffice OUTPUT-OPTIONS OUTDIR: Calc reads table.csv and saves it to OUTDIR
  command soffice -env:UserInstallation="file://${tmp}/calc-profile" --headless \
    --infilter="${read_utf8}" --convert-to "$1" --outdir "$2" "${tmp}/table.csv" >/dev/null
}
soffice "${save_utf8}" "${tmp}/utf8"
soffice "${save_gb18030}" "${tmp}/gb18030"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# What Calc wrote is what a spreadsheet makes of the export, not the export itself.
for saved in "${tmp}/utf8/table.csv" "${tmp}/gb18030/table.csv"; do
  [ -s "${saved}" ] || fail "Calc wrote no ${saved}"
  if grep -q '="' "${saved}"; then fail "Calc kept the formulas of the export in ${saved}"; fi
done
if iconv -f UTF-8 -t UTF-8 "${tmp}/gb18030/table.csv" >/dev/null 2>&1; then
  fail "the GB18030 file is valid UTF-8: Calc did not save it in GB18030"
fi

for encoding in utf8 gb18030; do
  name="回表${encoding}"
  if ! out=$(zarvo import "${tmp}/${encoding}/table.csv" "${name}"); then
    fail "import of Calc's ${encoding} file: ${out}"
    continue
  fi
  zarvo export "${name}" "${tmp}/after-${encoding}.json" >/dev/null
  if cmp -s "${tmp}/before.json" "${tmp}/after-${encoding}.json"; then
    echo "ok: the table came back unchanged through Calc's ${encoding} CSV"
  else
    fail "the table changed through Calc's ${encoding} CSV:"
    diff -u "${tmp}/before.json" "${tmp}/after-${encoding}.json" || true
  fi
done

if [ "${failures}" -ne 0 ]; then
  echo "spreadsheet.sh: ${failures} check(s) failed" >&2
  exit 1
fi
echo "spreadsheet.sh: every check passed"
