#!/usr/bin/env bash
# Tables that keep their cells in every output. A ruled table drawn inside a cell of another
# stays a table in that cell: a nested table in Word (w:tbl inside w:tc, the cell ending with a
# paragraph) and RTF (\itap2 cells ended by \nestcell, rows by \nestrow), read back as a table in
# the cell by LibreOffice. Slides have no nested tables: there it is a table of its own, laid over
# the room its cell keeps for it. Sheets, CSV and text hold its cells' text in order inside the
# outer cell's. Four ruled tables of one page, the last one ending at the foot of the page, all
# reach Word with every cell. Centred and right-aligned cell text carries its alignment (w:jc,
# \qc \qr, algn). In a book each table, kept as a picture, stands between the paragraphs above
# and below it, which stay apart. Word, slide and sheet packages validate when the validator is
# there; without it the check passes and says they were not validated.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
need_sample_files nested_table foot_tables cell_alignment
need_tools python3 unzip
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skipped=""

for format in docx rtf pptx xlsx csv txt epub; do
  mkdir -p "$T/$format"
  "$probe" convert --format $format --out "$T/$format" "$S"/nested_table.pdf "$S"/foot_tables.pdf \
    "$S"/cell_alignment.pdf >"$T/out" 2>&1 || fail "conversion to $format: $(cat "$T/out")"
done
if command -v soffice >/dev/null; then
  soffice --headless "-env:UserInstallation=file://$T/lo-profile" --convert-to docx --outdir "$T/lo" \
    "$T"/rtf/*.rtf >"$T/lo.log" 2>&1 || fail "LibreOffice failed: $(tail -5 "$T/lo.log")"
else
  skipped="$skipped LibreOffice reading of the RTF"
fi

cat >"$T/check.py" <<'PY'
import csv, glob, os, re, sys, zipfile
import xml.etree.ElementTree as ET

folder = sys.argv[1]
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
problems = []
INNER = "Depth Count 12 40 3 7"
NESTED_CELL = "Before the inner table " + INNER + " After the inner table"

def check(ok, message):
    if not ok:
        problems.append(message)

def words(text):
    return " ".join(text.split())

def squeezed(text):
    """The text without blanks: Word and slide runs may split a word into pieces."""
    return "".join(text.split())

def text_of(node):
    return words(" ".join(t.text or "" for t in node.iter(W + "t")))

def word_tables(path):
    """The top-level tables of a Word document (w:tbl elements of the body)."""
    root = ET.fromstring(zipfile.ZipFile(path).read("word/document.xml"))
    return root, root.find(W + "body").findall(W + "tbl")

def cells_of(table):
    return [tc for tr in table.findall(W + "tr") for tc in tr.findall(W + "tc")]

def check_nested_word(path, who):
    root, tables = word_tables(path)
    outer = [t for t in tables if squeezed(INNER) in squeezed(text_of(t))]
    check(len(outer) == 1, "%s: %d top-level tables hold the nested table's text" % (who, len(outer)))
    if not outer:
        return
    holder = [tc for tc in cells_of(outer[0]) if tc.find(W + "tbl") is not None]
    check(len(holder) == 1, "%s: %d cells hold a table, not 1" % (who, len(holder)))
    if not holder:
        return
    tc = holder[0]
    inner = tc.find(W + "tbl")
    texts = [squeezed(text_of(c)) for c in cells_of(inner)]
    check(texts == INNER.split(), "%s: the nested table's cells are %r" % (who, texts))
    check(squeezed(text_of(tc)) == squeezed(NESTED_CELL), "%s: the cell reads %r" % (who, text_of(tc)))
    # The nested table stands inside its cell: indented from the cell's side by less than the
    # cell is wide.
    indent = inner.find(W + "tblPr/" + W + "tblInd")
    width = tc.find(W + "tcPr/" + W + "tcW")
    if indent is not None and width is not None:
        check(0 <= int(indent.get(W + "w")) < int(width.get(W + "w")),
              "%s: the nested table is indented %s in a cell %s wide"
              % (who, indent.get(W + "w"), width.get(W + "w")))
    for cell in root.iter(W + "tc"):
        check(list(cell)[-1].tag == W + "p", "%s: a cell does not end with a paragraph" % who)

check_nested_word(folder + "/docx/nested_table.docx", "Word")
if os.path.exists(folder + "/lo/nested_table.docx"):
    check_nested_word(folder + "/lo/nested_table.docx", "LibreOffice's reading of the RTF")

# Four tables of 3, 4, 3 and 3 rows of three cells, each cell with a word.
_, foot = word_tables(folder + "/docx/foot_tables.docx")
shape = [(len(t.findall(W + "tr")), sum(1 for c in cells_of(t) if text_of(c))) for t in foot]
check(shape == [(3, 9), (4, 12), (3, 9), (3, 9)],
      "foot tables: (rows, cells with text) %r, the page has 3, 4, 3 and 3 rows" % shape)

rtf = open(folder + "/rtf/nested_table.rtf", encoding="latin-1").read()
for word, least in (("itap2", 1), ("nestcell", 6), ("nestrow", 3), ("nesttableprops", 3)):
    found = len(re.findall(r"\\%s(?![a-z])" % word, rtf))
    check(found >= least, "RTF: %d \\%s, at least %d wanted" % (found, word, least))

def paragraph_alignments(xml_text, pattern):
    return re.findall(pattern, xml_text)

# The aligned table: the centred column's four cells and the right-aligned column's four.
doc = zipfile.ZipFile(folder + "/docx/cell_alignment.docx").read("word/document.xml").decode()
table = re.search(r"<w:tbl>.*</w:tbl>", doc, re.S).group(0)
jc = re.findall(r'<w:jc w:val="(\w+)"', table)
check(jc.count("center") == 4 and jc.count("right") == 4,
      "Word: cell alignments %r, 4 centred and 4 right-aligned wanted" % jc)
rtf = open(folder + "/rtf/cell_alignment.rtf", encoding="latin-1").read()
for word in ("qc", "qr"):
    found = len(re.findall(r"\\intbl\\%s(?![a-z])" % word, rtf))
    check(found == 4, "RTF: %d cell paragraphs with \\%s, not 4" % (found, word))
slide = zipfile.ZipFile(folder + "/pptx/cell_alignment.pptx").read("ppt/slides/slide1.xml").decode()
cells = re.findall(r"<a:tc>.*?</a:tc>", slide, re.S)
for value in ("ctr", "r"):
    found = sum(1 for c in cells if 'algn="%s"' % value in c)
    check(found == 4, 'slides: %d cells with algn="%s", not 4' % (found, value))

# Slides: slide tables do not nest; the nested table is a table of its own laid over the room
# its cell keeps between the text above and below it.
slide = zipfile.ZipFile(folder + "/pptx/nested_table.pptx").read("ppt/slides/slide1.xml").decode()
tables = [[squeezed(" ".join(re.findall(r"<a:t>([^<]*)</a:t>", c)))
           for c in re.findall(r"<a:tc>.*?</a:tc>", t, re.S)]
          for t in re.findall(r"<a:tbl>.*?</a:tbl>", slide, re.S)]
check(len(tables) == 2 and tables[1] == INNER.split(),
      "slides: the nested table is not a table of its own: %r" % tables)
check(squeezed("Before the inner table After the inner table") in tables[0],
      "slides: the outer cell lost the text around the nested table: %r" % tables[:1])

# Sheets: one cell holds the outer cell's text with the nested table's in order.
with zipfile.ZipFile(folder + "/xlsx/nested_table.xlsx") as book:
    shared = book.read("xl/sharedStrings.xml").decode()
items = [words(" ".join(re.findall(r"<t(?: [^>]*)?>([^<]*)</t>", si)))
         for si in re.findall(r"<si>.*?</si>", shared, re.S)]
check(squeezed(NESTED_CELL) in [squeezed(i) for i in items],
      "sheet: no cell reads %r: %r" % (NESTED_CELL, items))
fields = []
for name in glob.glob(folder + "/csv/**/*.csv", recursive=True):
    with open(name, encoding="utf-8-sig", newline="") as f:
        fields += [words(field) for row in csv.reader(f) for field in row]
check(squeezed(NESTED_CELL) in [squeezed(f) for f in fields],
      "CSV: no field reads %r: %r" % (NESTED_CELL, fields))

text = words(open(folder + "/txt/nested_table.txt", encoding="utf-8-sig").read())
check(NESTED_CELL in text, "text: the nested table's text is not in order")

# Books: the page reads paragraph, table picture, paragraph, in the order of the PDF page; each
# paragraph is one face span, so the text above a table never runs on into the text below it.
for name, wanted in (("nested_table", ["text", "picture", "text"]),
                     ("foot_tables", ["text", "picture"] * 4)):
    with zipfile.ZipFile(folder + "/epub/%s.epub" % name) as book:
        page = book.read("OEBPS/Text/1.html").decode()
    kinds = ["picture" if m.startswith("<img") else "text"
             for m in re.findall(r"<img |<span[^>]*>", page)]
    check(kinds == wanted, "book %s: the page reads %r, not %r" % (name, kinds, wanted))

for p in problems:
    print("FAIL: " + p)
sys.exit(1 if problems else 0)
PY
python3 "$T/check.py" "$T" || fail "tables"

validate_ooxml "$T"/docx/*.docx "$T"/pptx/*.pptx "$T"/xlsx/*.xlsx ||
  skipped="$skipped OOXML validation"
[ -z "$skipped" ] || passed_without "$skipped"
exit 0
