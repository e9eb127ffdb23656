#!/usr/bin/env bash
# Books, plain text and sheet cells read as the page does. A two-column justified page whose
# sentences repeat words within a line becomes a book that reads column by column and keeps every
# word: its words, as a multiset and in order, are those of the PDF's own text extraction. Words
# drawn in pieces (small capitals, letter-spaced parts) come out whole in the book, in text and in
# sheet cells by both methods; text output has one line per paragraph with an empty line after
# each. A page whose only text is a table kept as a picture gives the picture the table's text,
# row by row, and no "no text" line. Skipped without pdftotext, python3 or the samples.
set -uo pipefail
probe=$1
here=$(dirname "$0")
. "$here/support/checks.sh"
need_tools pdftotext python3 unzip
need_samples
[ -f "$S/book_columns.pdf" ] || skip "no book_columns.pdf among the samples"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in book_columns book_pieces book_table; do
  mkdir -p "$T/$f"
  out=$("$probe" convert --format epub --out "$T/$f" "$S/$f.pdf") || fail "epub of $f: $out"
  [[ $out != *"no text"* ]] || fail "$f: the book reports no text: $out"
  "$probe" convert --format txt --out "$T/$f" "$S/$f.pdf" >/dev/null || fail "txt of $f"
done
for method in borders data; do
  mkdir -p "$T/$method"
  "$probe" convert --format xlsx --method "$method" --out "$T/$method" "$S/book_pieces.pdf" \
    >/dev/null || fail "xlsx of book_pieces by $method"
  "$probe" convert --format csv --method "$method" --out "$T/$method" "$S/book_pieces.pdf" \
    >/dev/null || fail "csv of book_pieces by $method"
done
pdftotext "$S/book_columns.pdf" "$T/columns.txt" || fail "pdftotext"

python3 - "$T" <<'PY' || exit 1
import collections, glob, html, re, sys, zipfile
T = sys.argv[1]

def fail(message):
    sys.exit("FAIL: " + message)

def book_text(path):
    """The book's chapters as plain words, with the pictures' descriptions apart."""
    text, alts = "", []
    with zipfile.ZipFile(path) as book:
        for name in sorted(n for n in book.namelist() if n.endswith(".html")):
            page = book.read(name).decode("utf-8")
            page = re.sub(r"<head>.*?</head>", " ", page, flags=re.S)
            alts += [html.unescape(a) for a in re.findall(r'<img [^>]*alt="([^"]*)"', page)]
            page = re.sub(r"<br/>", " ", page)
            text += html.unescape(re.sub(r"<[^>]+>", "", page)) + " "
    return text, alts

def read_text(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return f.read()

# Every word of the two-column page, in reading order.
book, _ = book_text(T + "/book_columns/book_columns.epub")
book_words = book.split()
pdf_words = read_text(T + "/columns.txt").split()
lost = collections.Counter(pdf_words) - collections.Counter(book_words)
extra = collections.Counter(book_words) - collections.Counter(pdf_words)
if lost or extra:
    fail("book words differ from the PDF's: lost %s, extra %s" % (dict(lost), dict(extra)))
if book_words != pdf_words:
    fail("the book does not read column by column")

# Text output of the same page: the heading and the paragraphs each on one line, each followed
# by an empty line, single blanks; the same words.
text = read_text(T + "/book_columns/book_columns.txt")
lines = text.split("\r\n")
if lines[0] != "Granite Island Granite Pillar":
    fail("the heading is not on its own line: %r" % lines[0][:80])
if any(lines[i] and lines[i + 1] for i in range(len(lines) - 1)):
    fail("two text lines follow each other without an empty line")
paragraphs = [l for l in lines if l]
if len(paragraphs) < 9 or len(paragraphs) > 11:
    fail("%d text lines for 8 paragraphs and a heading" % len(paragraphs))
if "  " in text or text.split() != pdf_words:
    fail("text output blanks or words differ from the page")

# Pieces of words, whole everywhere.
pieces = ["T HRESHOLD", "S PECIES", "Fi le", "betw een", "G RANITE", "D ATE", "P OINT"]
whole = ["THRESHOLD", "SPECIES", "File", "between", "GRANITE PILLAR", "DATE", "RAVEN POINT"]
book, alts = book_text(T + "/book_pieces/book_pieces.epub")
outputs = {"book": book + " ".join(alts),  # the table is a picture there
           "text": read_text(T + "/book_pieces/book_pieces.txt")}
for method in ("borders", "data"):
    with zipfile.ZipFile(T + "/%s/book_pieces.xlsx" % method) as sheet:
        strings = sheet.read("xl/sharedStrings.xml").decode("utf-8")
    cells = re.sub(r"<(?!/si>)[^>]+>", "", strings)
    outputs["xlsx by " + method] = html.unescape(cells.replace("</si>", "\n"))
    csv = glob.glob(T + "/%s/book_pieces/*.csv" % method)
    outputs["csv by " + method] = "".join(read_text(p) for p in csv)
for name, content in outputs.items():
    for piece in pieces:
        if piece in content:
            fail("%s holds %r" % (name, piece))
    for word in whole:
        if word not in content:
            fail("%s lacks %r" % (name, word))
text = outputs["text"].split("\r\n")
for expected in ("Open the File between between and Ledger before the harbour closes.",
                 "The survey of GRANITE PILLAR ended on 2000-01-05 at RAVEN POINT."):
    if expected not in text:
        fail("text output lacks the paragraph line %r" % expected)

# The table kept as a picture carries its text row by row.
_, alts = book_text(T + "/book_table/book_table.epub")
if alts != ["Station | Depth | Count\nHarbour | 12 | 40\nLagoon | 3 | 7"]:
    fail("table picture descriptions: %r" % alts)
PY
echo "ok"
