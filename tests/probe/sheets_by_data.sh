#!/usr/bin/env bash
# Excel and CSV by data structures from outside: unruled, column-aligned tables are drawn here
# from a ground-truth CSV (a heading line over one table, a wrapped cell in another, right-aligned
# amounts in a third, one table per page) and converted per page and into one sheet. Page1.csv ...
# and sheet.csv hold exactly the ground-truth rows, the workbooks the same cells at the same rows
# and columns with numbers as numbers, column widths and row heights in their ranges; every
# workbook validates and LibreOffice reads the same cells. A wrapped cell's second line stands in
# a row of its own, as every line of the page does on this path.
# Skipped when the validator, xmllint or openpyxl is missing.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_validator
PY=python3
$PY -c 'import openpyxl' 2>/dev/null || PY=/usr/bin/python3
$PY -c 'import openpyxl' 2>/dev/null || skip "no openpyxl"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$T/xlsx" "$T/xlsx1" "$T/csv" "$T/csv1"

# The ground truth: one CSV per page, a row per printed line. "<" marks a right-aligned column.
cat >"$T/truth1.csv" <<'CSV'
Fleet inventory by depot,,
Vehicle,Depot,Count
Van,Harbour,12
Truck,North yard,7
Trailer,East gate,30
CSV
cat >"$T/truth2.csv" <<'CSV'
Item,Note,Qty
Pallets,delivered to the,40
,north gate,
Crates,held back,5
CSV
cat >"$T/truth3.csv" <<'CSV'
Account,Amount<,Balance<
Rent,-1250.00,3480.75
Power,87.5,3393.25
Interest,0.45,3393.70
CSV

$PY - "$T" "$(dirname "$0")" <<'PY' || exit 1
import csv, sys
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf

T = sys.argv[1]
SIZE = 10
# Helvetica advance widths (thousandths of an em) of the characters right-aligned text uses.
WIDTHS = dict([(d, 556) for d in "0123456789"] + [(".", 278), ("-", 333), ("A", 667),
              ("B", 667), ("m", 833), ("o", 556), ("u", 556), ("n", 556), ("t", 278),
              ("a", 556), ("l", 222), ("c", 500), ("e", 556)])
def width(text):
    return sum(WIDTHS[ch] for ch in text) * SIZE / 1000.0
LEFTS = [60, 220, 380]      # left-aligned columns start here
RIGHTS = [None, 330, 480]   # right-aligned columns end here
pages = []
for n in (1, 2, 3):
    rows = list(csv.reader(open("%s/truth%d.csv" % (T, n), newline="")))
    right = [h.endswith("<") for h in rows[0]]
    ops = []
    for r, row in enumerate(rows):
        y = 740 - 22 * r
        for c, text in enumerate(row):
            text = text.rstrip("<")
            if not text:
                continue
            x = RIGHTS[c] - width(text) if right[c] else LEFTS[c]
            ops.append(b"BT /F1 %d Tf %.2f %d Td (%s) Tj ET" % (SIZE, x, y, text.encode("latin-1")))
    pages.append(b"\n".join(ops))

count = len(pages)
objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
           b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
               b" ".join(b"%d 0 R" % (4 + 2 * i) for i in range(count)), count),
           b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"]
for i, content in enumerate(pages):
    objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                   b"/Resources << /Font << /F1 3 0 R >> >> >>" % (5 + 2 * i))
    objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
write_pdf(T + "/ledger.pdf", objects)
PY
[ -s "$T/ledger.pdf" ] || fail "the PDF was not made"

"$probe" convert --format xlsx --method data --out "$T/xlsx" "$T/ledger.pdf" >"$T/log" 2>&1 ||
  fail "xlsx: $(cat "$T/log")"
"$probe" convert --format xlsx --method data --one-sheet --out "$T/xlsx1" "$T/ledger.pdf" \
  >"$T/log" 2>&1 || fail "xlsx one sheet: $(cat "$T/log")"
"$probe" convert --format csv --method data --out "$T/csv" "$T/ledger.pdf" >"$T/log" 2>&1 ||
  fail "csv: $(cat "$T/log")"
"$probe" convert --format csv --method data --one-sheet --out "$T/csv1" "$T/ledger.pdf" \
  >"$T/log" 2>&1 || fail "csv one sheet: $(cat "$T/log")"
for book in "$T/xlsx/ledger.xlsx" "$T/xlsx1/ledger.xlsx"; do
  "$validator" "$book" >"$T/report" 2>&1 || fail "$book: $(head -30 "$T/report")"
done

$PY - "$T" <<'PY' || exit 1
import csv, re, sys, zipfile
import xml.etree.ElementTree as ET
import openpyxl

T = sys.argv[1]
errors = []
def check(condition, message):
    if not condition:
        errors.append(message)

NUMBER = re.compile(r"^[-+]?(\d+(\.\d+)?|\.\d+)$")
def truth(n):
    rows = list(csv.reader(open("%s/truth%d.csv" % (T, n), newline="")))
    return [[c.rstrip("<") for c in row] for row in rows]
pages = [truth(n) for n in (1, 2, 3)]
# One sheet: the pages one under the other, an empty row between two pages.
stacked = pages[0] + [["", "", ""]] + pages[1] + [["", "", ""]] + pages[2]

def csv_text(rows):
    return "".join("".join('"%s",' % c.replace('"', '""') if c else "," for c in row) + "\n"
                   for row in rows)

def read_csv(path):
    try:
        data = open(path, "rb").read()
    except OSError as e:
        errors.append(str(e))
        return None
    check(data.startswith(b"\xef\xbb\xbf"), "%s: no byte-order mark" % path)
    return data.decode("utf-8-sig")

for n in (1, 2, 3):
    got = read_csv("%s/csv/ledger/Page%d.csv" % (T, n))
    check(got == csv_text(pages[n - 1]), "Page%d.csv: %r" % (n, got))
got = read_csv(T + "/csv1/ledger/sheet.csv")
check(got == csv_text(stacked), "sheet.csv: %r" % got)

def value(text):
    if not text:
        return None
    if NUMBER.match(text):
        number = float(text)
        return int(number) if "." not in text else number
    return text

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
def check_sheet(book, ws, rows, index):
    got = [[ws.cell(r + 1, c + 1).value for c in range(3)] for r in range(len(rows))]
    want = [[value(t) for t in row] for row in rows]
    check(got == want, "%s %s: cells %r, not %r" % (book, ws.title, got, want))
    check(ws.max_row == len(rows) and ws.max_column == 3,
          "%s %s: %d rows, %d columns" % (book, ws.title, ws.max_row, ws.max_column))
    for row in ws.iter_rows():
        for cell in row:
            if isinstance(cell.value, str):
                check(NUMBER.match(cell.value) is None,
                      "%s %s: %s holds the number %r as text" % (book, ws.title, cell.coordinate,
                                                                cell.value))
    # Column widths and row heights as the worksheet states them.
    with zipfile.ZipFile(book) as z:
        sheet = ET.fromstring(z.read("xl/worksheets/sheet%d.xml" % index))
    widths = [float(c.get("width")) for c in sheet.iter(NS + "col")]
    check(len(widths) == 3, "%s %s: widths %r" % (book, ws.title, widths))
    for k, w in enumerate(widths):
        low = 8.38 * (1.2 if k == len(widths) - 1 else 1.0) - 0.001
        high = 1e9 if k == len(widths) - 1 else 25.14
        check(low <= w <= high, "%s %s: column %d width %r" % (book, ws.title, k + 1, w))
    for row in sheet.iter(NS + "row"):
        check(13.5 <= float(row.get("ht")) <= 27.0,
              "%s %s: row %s height %s" % (book, ws.title, row.get("r"), row.get("ht")))

wb = openpyxl.load_workbook(T + "/xlsx/ledger.xlsx")
check(wb.sheetnames == ["Page1", "Page2", "Page3"], "per page: sheets %r" % wb.sheetnames)
for n, ws in enumerate(wb.worksheets, 1):
    check_sheet(T + "/xlsx/ledger.xlsx", ws, pages[n - 1], n)
wb = openpyxl.load_workbook(T + "/xlsx1/ledger.xlsx")
check(wb.sheetnames == ["Sheet1"], "one sheet: sheets %r" % wb.sheetnames)
check_sheet(T + "/xlsx1/ledger.xlsx", wb.worksheets[0], stacked, 1)

if errors:
    print("FAIL: " + "\n".join(errors), file=sys.stderr)
    sys.exit(1)
PY

# LibreOffice reads the same cells from both workbooks.
if command -v soffice >/dev/null; then
  cp "$T/xlsx1/ledger.xlsx" "$T/one.xlsx"
  $PY "$(dirname "$0")/lo_same_cells.py" "$T" "$T/xlsx/ledger.xlsx" "$T/one.xlsx" || exit 1
fi
exit 0
