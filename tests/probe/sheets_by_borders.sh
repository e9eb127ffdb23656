#!/usr/bin/env bash
# Excel and CSV by table borders from outside: the table and sheet samples and a landscape table
# made here become workbooks that a spreadsheet reader opens with every cell at its row and
# column, the merged ranges and the number cells; every package validates against the schemas
# and gives each entry a content type; LibreOffice reads the same cell texts; CSV files keep
# letters from outside code page 936 and every later row; a failed last page keeps the sheet.
# Skipped when the samples, the validator, xmllint or openpyxl are missing.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
need_validator
PY=python3
$PY -c 'import openpyxl' 2>/dev/null || PY=/usr/bin/python3
$PY -c 'import openpyxl' 2>/dev/null || skip "no openpyxl"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$T/out" "$T/csv" "$T/one" "$T/short"

# A landscape page with a title line and a ruled table of four columns and five rows; the last
# row's two right cells are one merged cell. The same page in a document that claims a second
# page it does not have (the library cannot load that page).
$PY - "$T" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf

rows = [["Name", "City", "Amount", "Code"],
        ["Müller Straße Łódź", "Kraków", "1234.5", "12345678901234567890"],
        ["row three", "Bremen", "-7", "A-1"],
        ["row four", "Essen", "0.25", "B-2"],
        ["row five", "Ulm", "merged across"]]
xs = [60, 260, 460, 620, 780]
ys = [480, 450, 420, 390, 360, 330]

def encode(text):
    # WinAnsi, with two codes given to the letters it lacks (see the font's Differences).
    return text.replace("Ł", "\x80").replace("ź", "\x81").encode("latin-1")

ops = [b"BT /F1 14 Tf 60 520 Td (Landscape list) Tj ET", b"0.8 w"]
for y in ys:
    ops.append(b"%d %d m %d %d l S" % (xs[0], y, xs[-1], y))
for r in range(len(rows)):
    top, bottom = ys[r], ys[r + 1]
    for i, x in enumerate(xs):
        if r == 4 and i == 3:
            continue  # the merged cell of the last row
        ops.append(b"%d %d m %d %d l S" % (x, top, x, bottom))
    for c, text in enumerate(rows[r]):
        ops.append(b"BT /F1 10 Tf %d %d Td (%s) Tj ET" % (xs[c] + 5, top - 19, encode(text)))
content = b"\n".join(ops)
font = (b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
        b"/BaseEncoding /WinAnsiEncoding /Differences [128 /Lslash /zacute] >> >>")
def document(count):
    return [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count %d >>" % count,
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        font,
    ]
write_pdf(sys.argv[1] + "/landscape.pdf", document(1))
write_pdf(sys.argv[1] + "/short/landscape.pdf", document(2))
PY
[ -s "$T/landscape.pdf" ] || fail "the landscape PDF was not made"

for pdf in "$S/tables.pdf" "$S/sheet.pdf" "$T/landscape.pdf"; do
  "$probe" convert --format xlsx --method borders --out "$T/out" "$pdf" >"$T/log" 2>&1 ||
    fail "$(basename "$pdf"): $(cat "$T/log")"
done
for name in tables sheet landscape; do
  "$validator" "$T/out/$name.xlsx" >"$T/report" 2>&1 || fail "$name: $(head -30 "$T/report")"
done
"$probe" convert --format csv --method borders --out "$T/csv" "$T/landscape.pdf" >"$T/log" 2>&1 ||
  fail "csv: $(cat "$T/log")"
"$probe" convert --format csv --method borders --one-sheet --out "$T/one" "$T/landscape.pdf" \
  >"$T/log" 2>&1 || fail "csv one sheet: $(cat "$T/log")"
# The second page fails; one-sheet mode still writes the sheet with the first page's table, and
# the run says a page was lost (exit status 3) instead of calling the file done.
rc=0
"$probe" convert --format xlsx --method borders --one-sheet --out "$T/short" \
  "$T/short/landscape.pdf" >"$T/log" 2>&1 || rc=$?
[ $rc = 3 ] && [ -s "$T/short/landscape.xlsx" ] || fail "short: rc $rc: $(cat "$T/log")"
# Sheets by data structures are converted too (sheets_by_data.sh looks inside them).
mkdir -p "$T/data"
"$probe" convert --format xlsx --method data --out "$T/data" "$T/landscape.pdf" >/dev/null 2>&1 &&
  [ -s "$T/data/landscape.xlsx" ] || fail "sheets by data structures were not converted"

$PY - "$T" <<'PY' || exit 1
import re, sys, zipfile
import xml.etree.ElementTree as ET
import openpyxl

T = sys.argv[1]
errors = []
def check(condition, message):
    if not condition:
        errors.append(message)

def content_types_cover_every_entry(path):
    with zipfile.ZipFile(path) as z:
        types = ET.fromstring(z.read("[Content_Types].xml"))
        ns = "{http://schemas.openxmlformats.org/package/2006/content-types}"
        defaults = {d.get("Extension").lower() for d in types.iter(ns + "Default")}
        overrides = {o.get("PartName").lower() for o in types.iter(ns + "Override")}
        names = [n for n in z.namelist() if not n.endswith("/")]
        for name in names:
            ext = name.rsplit(".", 1)[-1].lower()
            check(("/" + name).lower() in overrides or ext in defaults,
                  "%s: %s has no content type" % (path, name))
        for part in overrides:
            check(part.lstrip("/") in {n.lower() for n in names},
                  "%s: content type for a missing part %s" % (path, part))

def find(ws, text):
    for row in ws.iter_rows():
        for cell in row:
            if cell.value == text:
                return cell.row, cell.column
    errors.append("%s: no cell %r" % (ws.title, text))
    return None

def spans(ws):
    return {(r.max_col - r.min_col + 1, r.max_row - r.min_row + 1) for r in ws.merged_cells.ranges}

for name in ("tables", "sheet", "landscape"):
    content_types_cover_every_entry("%s/out/%s.xlsx" % (T, name))

# The sheet sample: one table of 26 rows and 5 columns from A1, its figures as numbers.
ws = openpyxl.load_workbook(T + "/out/sheet.xlsx").worksheets[0]
check([c.value for c in ws[1]][:5] == ["Item", "Region", "Units", "Price", "Total"],
      "sheet: header %r" % [c.value for c in ws[1]])
check(ws.max_row >= 26, "sheet: %d rows" % ws.max_row)
check(ws["A2"].value == "pebble-0" and ws["C2"].value == 170 and ws["D2"].value == 25.71,
      "sheet: row 2 %r" % [c.value for c in ws[2]])
for r in range(2, 27):
    for col in "CDE":
        check(isinstance(ws["%s%d" % (col, r)].value, (int, float)),
              "sheet: %s%d is %r" % (col, r, ws["%s%d" % (col, r)].value))

# The tables sample: a cell merged across three columns and one down three rows, and the 12 x 6
# grid with its header and first row at their columns.
ws = openpyxl.load_workbook(T + "/out/tables.xlsx").worksheets[0]
check((3, 1) in spans(ws) and (1, 3) in spans(ws), "tables: merged ranges %r" % spans(ws))
at = find(ws, "Marble 1")
if at:
    r, c = at
    header = [ws.cell(r, c + k).value for k in range(6)]
    check(header == ["Marble 1", "Ledger 2", "Pillar 3", "Ripple 4", "Ember 5", "Lagoon 6"],
          "tables: header %r" % header)
    # Figures with thousands separators are numbers shown with the separators.
    check([ws.cell(r + 1, c + k).value for k in range(2)] == ["willow", 2437.74],
          "tables: first row %r" % [ws.cell(r + 1, c + k).value for k in range(6)])
    check(ws.cell(r + 1, c + 1).number_format == "#,##0.00",
          "tables: format %r" % ws.cell(r + 1, c + 1).number_format)

# The landscape table: every cell at its place, numbers as numbers, a long digit string as text.
ws = openpyxl.load_workbook(T + "/out/landscape.xlsx").worksheets[0]
check(ws["A1"].value == "Landscape list", "landscape: A1 %r" % ws["A1"].value)
at = find(ws, "Name")
if at:
    r, c = at
    expected = [["Name", "City", "Amount", "Code"],
                ["Müller Straße Łódź", "Kraków", 1234.5, "12345678901234567890"],
                ["row three", "Bremen", -7, "A-1"],
                ["row four", "Essen", 0.25, "B-2"],
                ["row five", "Ulm", "merged across", None]]
    got = [[ws.cell(r + i, c + k).value for k in range(4)] for i in range(5)]
    check(got == expected, "landscape: cells %r" % got)
    merged = {str(m) for m in ws.merged_cells.ranges}
    last = "%s%d:%s%d" % (chr(64 + c + 2), r + 4, chr(64 + c + 3), r + 4)
    check(merged == {last}, "landscape: merged %r, not %s" % (merged, last))

# One-sheet mode with a failed last page: the sheet holds the first page's table.
wb = openpyxl.load_workbook(T + "/short/landscape.xlsx")
check(wb.sheetnames == ["Sheet1"], "short: sheets %r" % wb.sheetnames)
find(wb.worksheets[0], "Müller Straße Łódź")

# CSV: UTF-8 with a byte-order mark, the letters intact and every later row present.
for path in (T + "/csv/landscape/Page1.csv", T + "/one/landscape/sheet.csv"):
    try:
        data = open(path, "rb").read()
    except OSError as e:
        errors.append(str(e))
        continue
    check(data.startswith(b"\xef\xbb\xbf"), "%s: no byte-order mark" % path)
    text = data.decode("utf-8-sig")
    for needed in ('"Müller Straße Łódź","Kraków","1234.5","12345678901234567890",',
                   '"row four","Essen","0.25","B-2",', '"row five","Ulm","merged across",,'):
        check(needed in text, "%s: no row %s in %r" % (path, needed, text))

if errors:
    print("FAIL: " + "\n".join(errors), file=sys.stderr)
    sys.exit(1)
PY

# LibreOffice reads the same cell texts from every sheet.
if command -v soffice >/dev/null; then
  $PY "$(dirname "$0")/lo_same_cells.py" "$T" "$T/out/tables.xlsx" "$T/out/sheet.xlsx" \
    "$T/out/landscape.xlsx" || exit 1
fi
exit 0
