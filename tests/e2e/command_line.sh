#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line without a display: help, version, a bad option, and the headless report,
# picture, lab sheet and table of layout files, good and bad, into files, standard output and a
# FIFO.
# Usage: command_line.sh <fieldlab binary> <build dir> <version>
set -euo pipefail

FIELDLAB=$(realpath "$1")
REPORT_FOR="$(realpath "$2")/tests/report_for"
TABLE_FOR="$(realpath "$2")/tests/table_for"
VERSION=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
unset DISPLAY WAYLAND_DISPLAY

failures=0
check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAIL: $name" >&2; failures=$((failures + 1)); fi
}
run() {  # run EXPECTED_STATUS ARGS...: the status, standard output and error kept in files
  local expected=$1 status=0
  shift
  "$FIELDLAB" "$@" >out.txt 2>err.txt || status=$?
  [[ $status == "$expected" ]] || { echo "status $status, wanted $expected: $*" >&2; cat err.txt >&2; return 1; }
}

check "--version" run 0 --version
check "the version is the project's" grep -qx "fieldlab $VERSION" out.txt
check "--help" run 0 --help
check "the help names --report and --export" grep -q -- '--export' out.txt
check "a bad option" run 2 --no-such-option
check "a bad option prints the usage" grep -q -- '--report' err.txt
check "-o alone" run 2 -o x.txt
check "--export needs -o" run 2 --export a.fieldlab
check "--print needs -o" run 2 --print a.fieldlab
check "two modes at once" run 2 --print a.fieldlab --table a.fieldlab
check "they are named" grep -q -- '--print и --table нельзя задать вместе' err.txt
check "two stray arguments" run 2 stray other
# The window, asked for where no display is, says so in one line with what works without it.
for args in "" "lab.fieldlab"; do
  check "no display for the window: '$args'" run 1 $args
  check "one line that names --report, --export and --help" bash -c \
    '[[ $(wc -l <err.txt) == 1 ]] && grep -q -- --report err.txt && grep -q -- --export err.txt &&
     grep -q -- --help err.txt'
done

printf 'fieldlab-layout 1\n# two nodes at 7 V\nnode 5 3 7\nnode 5 4 7\nend\n' >plates.fieldlab
"$REPORT_FOR" 7 5 3 5 4 >expected.txt
check "--report into potenc.txt" run 0 --report plates.fieldlab
check "the report is the core's" cmp -s potenc.txt expected.txt
check "--report -o" run 0 --report plates.fieldlab -o other.txt
check "the named file" cmp -s other.txt expected.txt

# Where -o points: standard output, a descriptor's name, a FIFO; nothing is made in their place.
check "-o -" run 0 --report plates.fieldlab -o -
check "the report on standard output" cmp -s out.txt expected.txt
check "no file named -" test ! -e ./-
check "-o /dev/stdout into a file" run 0 --report plates.fieldlab -o /dev/stdout
check "the report in that file" cmp -s out.txt expected.txt
check "/dev/stdout into a pipe" bash -c 'set -o pipefail; "$0" --report plates.fieldlab -o /dev/stdout 2>/dev/null | cat >piped.txt' "$FIELDLAB"
check "the report through the pipe" cmp -s piped.txt expected.txt
printf 'old\n' >log.txt
check "/dev/stdout appended to" bash -c '"$0" --report plates.fieldlab -o /dev/stdout >>log.txt 2>/dev/null' "$FIELDLAB"
check "the report after the old lines" bash -c 'cmp -s log.txt <(printf "old\n"; cat expected.txt)'
check "/dev/stdout is still the system's link" test -L /dev/stdout
mkfifo pipe
cat pipe >from_pipe.txt &
check "-o into a FIFO, waiting for its reader" run 0 --report plates.fieldlab -o pipe
wait
check "the report through the FIFO" cmp -s from_pipe.txt expected.txt
check "the FIFO stays" test -p pipe
check "a missing folder" run 1 --report plates.fieldlab -o missing/report.txt
check "its message names the folder" grep -qxF "fieldlab: Файл «missing/report.txt» не записан: нет папки «$PWD/missing»." err.txt

check "--export SVG" run 0 --export plates.fieldlab -o board.svg
check "an SVG document" grep -q '<svg' board.svg
check "--export PNG" run 0 --export plates.fieldlab -o board.png
check "a PNG image" bash -c '[[ $(head -c 8 board.png | od -An -tx1 | tr -d " \n") == 89504e470d0a1a0a ]]'
check "another ending" run 1 --export plates.fieldlab -o board.gif
check "no file for it" test ! -e board.gif

# The lab sheet and the table of a layout with names and measured values. Each case: its name,
# the status wanted, the arguments, then a check of what came of it.
printf 'fieldlab-layout 1\nstudent = "Петрова Анна"\ngroup = "ЭЭ-21"\nvariant = 12\nnode 5 3 7\nnode 5 4 7\nmeasured 1 6.5\nmeasured 17 12.25\nend\n' >measured.fieldlab
"$TABLE_FOR" measured.fieldlab >table_expected.csv
printf 'old\n' >old.pdf
sheet_cases=(
  "--table to standard output|0|--table measured.fieldlab|cmp -s out.txt table_expected.csv"
  "--table -o a file|0|--table measured.fieldlab -o table.csv|cmp -s table.csv table_expected.csv"
  "--table of a bad layout|1|--table outside.fieldlab -o bad.csv|test ! -e bad.csv"
  "--print -o a PDF|0|--print measured.fieldlab -o sheet.pdf|pdfinfo sheet.pdf | grep -q 'Page size: *842 x 595 pts'"
  "the sheet names the student|0|--print measured.fieldlab -o sheet.pdf|pdftotext sheet.pdf - | grep -q 'Студент: Петрова Анна'"
  "--print of a bad layout|1|--print outside.fieldlab -o old.pdf|grep -qx old old.pdf"
  "--print into a missing folder|1|--print measured.fieldlab -o missing/sheet.pdf|grep -q 'нет папки' err.txt"
  "--print to another ending|1|--print measured.fieldlab -o sheet.txt|test ! -e sheet.txt"
)
printf 'fieldlab-layout 1\nnode 5 30 7\nend\n' >outside.fieldlab
for case in "${sheet_cases[@]}"; do
  IFS='|' read -r name status args then <<<"$case"
  # shellcheck disable=SC2086  # the arguments are split at blanks
  check "$name" run "$status" $args
  check "$name: what came of it" bash -c "$then"
done

cp potenc.txt before.txt
check "a node outside the grid" run 1 --report outside.fieldlab
check "its message names the line" grep -q 'строка 2' err.txt
check "the old report stays" cmp -s potenc.txt before.txt
check "a missing file" run 1 --report missing.fieldlab
check "its message" grep -q 'не открыта' err.txt

# A message holding a NUL, from a text of the layout, is printed whole, the NUL as U+FFFD.
printf 'fieldlab-layout 1\ne1 = "1\\x00"\nend\n' >nul.fieldlab
check "an accuracy that is no number" run 1 --report nul.fieldlab
check "its message whole" grep -qxF "fieldlab: '1"$'\xef\xbf\xbd'"' is not a valid floating point value." err.txt

echo "command_line: $failures failed"
[[ $failures == 0 ]]
