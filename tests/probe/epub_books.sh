#!/usr/bin/env bash
# Every sample PDF (the damaged one aside, the encrypted one with its password) and two PDFs
# made here convert to EPUB books that the EPUB checker accepts without errors or warnings; the
# checker runs once over all books (its library through EpubBooks.java: one Java start instead
# of one per book). Then the books' content: chapters of fifty pages, pictures, the cover, the
# four tables as pictures, internal links that reach their anchors across chapters, and a
# contents page whose dotted lines stay apart while wrapped lines join. Skipped when Java,
# the checker or the samples are missing.
set -uo pipefail
probe=$1
here=$(dirname "$0")
. "$here/support/checks.sh"
jar=/usr/share/java/epubcheck.jar
need_tools java
[ -f "$jar" ] || skip "no EPUB checker at $jar"
need_samples
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 - "$T" "$here" <<'PY' || fail "fixtures not written"
import sys
sys.path.insert(0, sys.argv[2])
from pdf_objects import write_pdf

def text_page(parent, contents, resources, annots=b""):
    return (b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
            b"/Resources << /Font << /F1 %d 0 R >> >> %s>>" % (parent, contents, resources, annots))

def stream(data):
    return b"<< /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"

# 72 pages (chapters of 50 and 22): page 1 jumps to page 60, page 65 back to page 2, page 3
# to a web address. Objects: 1 catalog, 2 pages, 3 font, then per page its page and contents,
# then the link annotations.
pages = 72
first = 4
page_obj = lambda n: first + 2 * (n - 1)
links = {1: b"/Dest [%d 0 R /XYZ 0 500 0]" % page_obj(60),
         65: b"/Dest [%d 0 R /XYZ 0 792 0]" % page_obj(2),
         3: b"/A << /S /URI /URI (https://example.org/x) >>"}
annot_first = first + 2 * pages
annot_of = {n: annot_first + i for i, n in enumerate(sorted(links))}
objs = [b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [%s] /Count %d >>"
        % (b" ".join(b"%d 0 R" % page_obj(n) for n in range(1, pages + 1)), pages),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
for n in range(1, pages + 1):
    annots = b"/Annots [%d 0 R] " % annot_of[n] if n in links else b""
    objs.append(text_page(2, page_obj(n) + 1, 3, annots))
    body = b"BT /F1 12 Tf 72 700 Td (Jump target page %d) Tj 0 -200 Td (Lower text %d) Tj ET" % (n, n)
    objs.append(stream(body))
for n in sorted(links):
    objs.append(b"<< /Type /Annot /Subtype /Link /Rect [70 690 250 715] /Border [0 0 0] %s >>"
                % links[n])
write_pdf(sys.argv[1] + "/links.pdf", objs)

# A contents page with dot leaders above a paragraph of three wrapped lines, in a fixed-pitch
# font so that the wrapped lines end at the same place.
lines = [(16, b"Contents")]
lines += [(12, b"Chapter %d %s %3d" % (i, b"." * 40, 10 * i)) for i in (1, 2, 3)]
lines += [(12, b""), (12, b"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk"),
          (12, b"llll mmmm nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv"),
          (12, b"the end of it.")]
body = b"BT /F1 12 Tf 72 720 Td 16 TL "
for size, text in lines:
    body += b"/F1 %d Tf (%s) Tj T* " % (size, text)
body += b"ET"
write_pdf(sys.argv[1] + "/contents.pdf",
          [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           text_page(2, 4, 5), stream(body),
           b"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"])
PY

samples=()
for pdf in "$S"/*.pdf; do
  case $(basename "$pdf") in damaged.pdf | encrypted.pdf) ;; *) samples+=("$pdf") ;; esac
done
"$probe" convert --format epub --out "$T" "${samples[@]}" "$T/links.pdf" "$T/contents.pdf" \
  >"$T/log" 2>&1 || fail "conversion: $(cat "$T/log")"
"$probe" convert --format epub --password user-pw --out "$T" "$S/encrypted.pdf" >>"$T/log" 2>&1 ||
  fail "encrypted: $(cat "$T/log")"
books=("$T"/*.epub)
[ "${#books[@]}" -eq $((${#samples[@]} + 3)) ] || fail "only ${#books[@]} books: $(cat "$T/log")"
java -cp "$jar" "$here/EpubBooks.java" "${books[@]}" >"$T/check" 2>&1 ||
  fail "EPUB checker: $(grep -v '^Validating' "$T/check" | head -40)"

python3 - "$T" <<'PY' || exit 1
import re, sys, zipfile
T = sys.argv[1]
problems = []
def book(name):
    return zipfile.ZipFile("%s/%s.epub" % (T, name))
def chapters(z):
    return sorted((n for n in z.namelist() if re.match(r"OEBPS/Text/\d+\.html$", n)),
                  key=lambda n: int(re.findall(r"\d+", n)[0]))
def text(z, name):
    return z.read(name).decode("utf-8")

for name in ["prose", "columns", "tables", "picture", "cjk", "sheet", "long", "scanned",
             "encrypted", "links", "contents"]:
    z = book(name)
    if z.namelist()[0] != "mimetype" or z.getinfo("mimetype").compress_type != zipfile.ZIP_STORED:
        problems.append(name + ": mimetype is not the first entry, stored")
    if "OEBPS/Images/cover.jpg" not in z.namelist():
        problems.append(name + ": no cover")
    opf = text(z, "OEBPS/content.opf")
    for img in re.findall(r'src="\.\./(Images/[^"]+)"', "".join(text(z, c) for c in chapters(z))):
        if "OEBPS/" + img not in z.namelist() or 'href="%s"' % img not in opf:
            problems.append("%s: picture %s missing or not listed" % (name, img))

# Chapters of fifty pages: every page's anchor sits in the chapter that should hold it.
for name, first, count in [("long", 50, 2), ("links", 50, 2)]:
    z = book(name)
    found = [len(re.findall(r'id="P(\d+)"', text(z, c))) for c in chapters(z)]
    if len(found) != count or found[0] != first or found[-1] <= 20:
        problems.append("%s: chapters hold %s pages" % (name, found))

# Internal links reach an anchor of the chapter file they name; outside ones stay outside.
z = book("links")
ids = {c.rsplit("/", 1)[1]: set(re.findall(r'id="([^"]+)"', text(z, c))) for c in chapters(z)}
hrefs = re.findall(r'href="([^"]+)"', "".join(text(z, c) for c in chapters(z)))
internal = [h for h in hrefs if "#" in h and not h.startswith("http")]
if len(internal) != 2 or "https://example.org/x" not in hrefs:
    problems.append("links: hrefs %s" % hrefs)
for h in internal:
    f, frag = h.split("#")
    if frag not in ids.get(f, ()):
        problems.append("links: %s reaches nothing" % h)
if not any(h.startswith("2.html#") for h in internal):
    problems.append("links: page 1's jump does not reach the second chapter: %s" % internal)

# Tables as pictures: four pictures, one per table.
z = book("tables")
pictures = [n for n in z.namelist() if re.match(r"OEBPS/Images/\d+\.jpg$", n)]
if len(pictures) != 4:
    problems.append("tables: %d table pictures" % len(pictures))
z = book("picture")
if not any(re.match(r"OEBPS/Images/\d+\.jpg$", n) for n in z.namelist()):
    problems.append("picture: no picture")

# The contents page: each dotted line its own paragraph, the wrapped lines one paragraph.
z = book("contents")
body = re.sub(r"\s+", " ", text(z, "OEBPS/Text/1.html"))
paragraphs = [p.strip() for p in body.split("<br/>") if p.strip()]
for i in (1, 2, 3):
    if sum(1 for p in paragraphs if ("Chapter %d " % i) in p) != 1 or \
       any(("Chapter %d " % i) in p and ("Chapter %d " % (i + 1)) in p for p in paragraphs):
        problems.append("contents: line %d not on its own: %s" % (i, paragraphs))
if not any("kkkk" in p and "llll" in p and "the end of it." in p for p in paragraphs):
    problems.append("contents: the wrapped lines did not join: %s" % paragraphs)

if problems:
    print("FAIL: " + "\n".join(problems))
    sys.exit(1)
PY
exit 0
