#!/usr/bin/env bash
# A ruled table of 70 columns, drawn here on a wide page, reaches Word and RTF as tables of at
# most 63 columns (Word refuses a document holding a wider one), every cell's text once; the
# Word document validates where the validator is there. The same table as a workbook keeps its
# 70 columns in one table.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_tools python3 unzip
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 - "$T" "$(dirname "$0")" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf

T = sys.argv[1]
COLUMNS, ROWS = 70, 6
LEFT, TOP, WIDTH, HEIGHT = 20, 560, 16, 14
ops = [b"0.5 w"]
for r in range(ROWS + 1):
    y = TOP - r * HEIGHT
    ops.append(b"%d %d m %d %d l S" % (LEFT, y, LEFT + COLUMNS * WIDTH, y))
for c in range(COLUMNS + 1):
    x = LEFT + c * WIDTH
    ops.append(b"%d %d m %d %d l S" % (x, TOP, x, TOP - ROWS * HEIGHT))
# Each cell holds a number of its own: its row times 100 and its column.
for r in range(ROWS):
    for c in range(1, COLUMNS + 1):
        ops.append(b"BT /F1 6 Tf %d %d Td (%d) Tj ET" % (LEFT + (c - 1) * WIDTH + 2,
                                                        TOP - (r + 1) * HEIGHT + 4, r * 100 + c))
content = b"\n".join(ops)
write_pdf(T + "/wide.pdf", [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1160 600] /Contents 5 0 R "
    b"/Resources << /Font << /F1 3 0 R >> >> >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"])
PY
[ -s "$T/wide.pdf" ] || fail "the PDF was not made"

for format in docx rtf xlsx; do
  "$probe" convert --format $format --out "$T" "$T/wide.pdf" >"$T/log" 2>&1 ||
    fail "$format: $(cat "$T/log")"
done

python3 - "$T" <<'PY' || exit 1
import re, sys, zipfile
T = sys.argv[1]
MAX_COLUMNS = 63
expected = sorted(str(r * 100 + c) for r in range(6) for c in range(1, 71))

def fail(message):
    sys.exit("FAIL: " + message)

document = zipfile.ZipFile(T + "/wide.docx").read("word/document.xml").decode("utf-8")
grids = re.findall(r"<w:tblGrid>(.*?)</w:tblGrid>", document)
if len(grids) < 2:
    fail("Word: %d table(s) for 70 columns" % len(grids))
for grid in grids:
    if grid.count("<w:gridCol ") > MAX_COLUMNS:
        fail("Word: a table of %d columns" % grid.count("<w:gridCol "))
numbers = sorted(t for t in re.findall(r"<w:t(?: [^>]*)?>([^<]*)</w:t>", document) if t.isdigit())
if numbers != expected:
    fail("Word: cell texts differ: %d of %d" % (len(numbers), len(expected)))

rtf = open(T + "/wide.rtf", encoding="ascii").read()
rows = re.findall(r"\\trowd(.*?)\\row(?![a-z])", rtf, re.S)
if not rows:
    fail("RTF: no table rows")
for row in rows:
    if row.count("\\cellx") > MAX_COLUMNS:
        fail("RTF: a row of %d cells" % row.count("\\cellx"))
numbers = sorted(re.findall(r"(?<![\\\w-])(\d+)\\cell(?![x\w])", rtf))
if numbers != expected:
    fail("RTF: cell texts differ: %d of %d" % (len(numbers), len(expected)))

# A sheet takes many more columns: the workbook keeps one table of 70.
sheet = zipfile.ZipFile(T + "/wide.xlsx").read("xl/worksheets/sheet1.xml").decode("utf-8")
if 'r="BR' not in sheet:
    fail("workbook: no 70th column")
PY

validate_ooxml "$T/wide.docx" "$T/wide.xlsx" || passed_without " the OOXML validator"
exit 0
