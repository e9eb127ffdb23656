#!/usr/bin/env bash
# Recognition of scanned pages: the scanned sample read in English comes out as Word with the
# text of the document it was scanned from (character error rate under 2 %, blanks ignored) and
# valid parts, and as valid slides that LibreOffice renders with that document's words; German,
# French and Spanish pages, printed here by LibreOffice and turned into picture-only PDFs, come
# back as text with their accented letters; a job whose language data is missing fails, names
# the language and writes nothing. The Word output, printed by
# LibreOffice, puts every word's baseline within 0.3 times its size of where the original has it,
# and the median word within a point.
# Skipped when the samples, LibreOffice, poppler-utils, mutool, xmllint or the validator are
# missing.
set -uo pipefail
probe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/support/checks.sh"
need_tools soffice pdftoppm pdftotext pdfinfo mutool
need_samples
need_validator
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$T/out" "$T/scan"

# English: the scanned sample against the text of the document it was printed from.
"$probe" convert --format docx --ocr eng --out "$T/out" "$S/scanned.pdf" >"$T/log" 2>&1 ||
  fail "scanned.pdf: $(cat "$T/log")"
grep -qx "done $T/out/scanned.docx" "$T/log" || fail "scanned.pdf not done: $(cat "$T/log")"
"$validator" "$T/out/scanned.docx" >"$T/report" 2>&1 || fail "invalid: $(head -30 "$T/report")"
pdftotext "$S/prose.pdf" "$T/prose.txt"
python3 - "$T/out/scanned.docx" "$T/prose.txt" <<'PY' || exit 1
import difflib, html, re, sys, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read("word/document.xml").decode()
got = re.sub(r"\s", "", html.unescape("".join(re.findall(r"<w:t[^>]*>([^<]*)</w:t>", xml))))
ref = re.sub(r"\s", "", open(sys.argv[2], encoding="utf-8").read())
# Edits from the matching blocks of the two texts: never fewer than the edit distance, so the
# rate is an upper bound.
opcodes = difflib.SequenceMatcher(None, ref, got, autojunk=False).get_opcodes()
edits = sum(max(i2 - i1, j2 - j1) for tag, i1, i2, j1, j2 in opcodes if tag != "equal")
rate = edits / len(ref)
print("character error rate %.4f" % rate)
if rate >= 0.02:
    sys.exit("FAIL: character error rate %.4f" % rate)
PY

# Baselines: the Word output printed by LibreOffice against the original, word by word. The
# words of each page are matched in reading order by their texts; each character's origin lies
# on its baseline.
(cd "$T/out" && soffice -env:UserInstallation=file://"$T/profile" --headless --convert-to pdf \
  scanned.docx >"$T/soffice.log" 2>&1) || fail "LibreOffice: $(cat "$T/soffice.log")"
mutool draw -F stext -o "$T/prose.stext" "$S/prose.pdf" 2>/dev/null &&
  mutool draw -F stext -o "$T/scanned.stext" "$T/out/scanned.pdf" 2>/dev/null ||
  fail "no text of the printed pages"
python3 - "$T/prose.stext" "$T/scanned.stext" <<'PY' || exit 1
import difflib, sys
import xml.etree.ElementTree as ET
def page_words(path):  # per page: (text, baseline, size) of every word
    pages = []
    for page in ET.parse(path).getroot().iter("page"):
        words = []
        for line in page.iter("line"):
            text, ys, size = "", [], 0.0
            for font in line.iter("font"):
                for ch in font.iter("char"):
                    if ch.get("c").isspace():
                        if text: words.append((text, sorted(ys)[len(ys) // 2], size))
                        text, ys, size = "", [], 0.0
                        continue
                    text += ch.get("c")
                    ys.append(float(ch.get("y")))
                    size = max(size, float(font.get("size")))
            if text: words.append((text, sorted(ys)[len(ys) // 2], size))
        pages.append(words)
    return pages
ref, got = page_words(sys.argv[1]), page_words(sys.argv[2])
if len(ref) != len(got):
    sys.exit("FAIL: %d printed pages, %d original" % (len(got), len(ref)))
# Lines stand on the recogniser's baselines: the median word is this close (points) to its place.
MEDIAN_POINTS = 1.0
matched, off, worst, points = 0, [], 0.0, []
for number, (r, g) in enumerate(zip(ref, got), 1):
    blocks = difflib.SequenceMatcher(None, [w[0] for w in r], [w[0] for w in g], autojunk=False)
    for a, b, n in blocks.get_matching_blocks():
        for (text, y, size), (_, printed, _) in zip(r[a:a + n], g[b:b + n]):
            matched += 1
            points.append(abs(printed - y))
            distance = abs(printed - y) / size
            worst = max(worst, distance)
            if distance > 0.3: off.append("page %d %s %.1f -> %.1f" % (number, text, y, printed))
total = sum(len(words) for words in ref)
median = sorted(points)[len(points) // 2] if points else 0.0
print("baselines: %d of %d words matched, median %.2f pt off, %d beyond 0.3 x size, worst %.2f"
      % (matched, total, median, len(off), worst))
if matched < 0.95 * total:
    sys.exit("FAIL: only %d of %d words found in the printed Word output" % (matched, total))
if off:
    sys.exit("FAIL: baselines beyond 0.3 x size: " + "; ".join(off[:10]))
if median > MEDIAN_POINTS:
    sys.exit("FAIL: baselines a median %.2f pt from their places" % median)
PY

# The same sample as slides: a valid package; its rendering (below, with the pages of the other
# languages) has one page per slide and the words of the document it was scanned from.
"$probe" convert --format pptx --ocr eng --out "$T/out" "$S/scanned.pdf" >"$T/log" 2>&1 ||
  fail "scanned.pdf as slides: $(cat "$T/log")"
grep -qx "done $T/out/scanned.pptx" "$T/log" || fail "slides not done: $(cat "$T/log")"
"$validator" "$T/out/scanned.pptx" >"$T/report" 2>&1 || fail "invalid: $(head -30 "$T/report")"

# Other languages: one page each, printed by LibreOffice, then made a picture-only PDF.
write_page() {  # name text
  cat >"$T/scan/$1.fodt" <<FODT
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:fo="urn:oasis:names:xsl-formatting-objects-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles><style:default-style style:family="paragraph">
<style:text-properties fo:font-family="Liberation Serif" fo:font-size="16pt"/>
</style:default-style></office:styles>
<office:body><office:text><text:p>$2</text:p></office:text></office:body></office:document>
FODT
}
write_page deu "Grüße aus München: Die Bäcker öffnen früh, und die Straßen füllen sich."
write_page fra "Le garçon très âgé mangeait une crème brûlée près de la fenêtre."
write_page spa "El niño comió piña el año pasado; también bebió café con azúcar."
(cd "$T/scan" && soffice -env:UserInstallation=file://"$T/profile" --headless --convert-to pdf \
  deu.fodt fra.fodt spa.fodt "$T/out/scanned.pptx" >"$T/soffice.log" 2>&1) ||
  fail "LibreOffice: $(cat "$T/soffice.log")"
[ "$(pdfinfo "$T/scan/scanned.pdf" | sed -n 's/^Pages: *//p')" = 3 ] || fail "not three slides"
python3 - "$S/prose.pdf" "$T/scan/scanned.pdf" "$here" <<'PY' || exit 1
import difflib, statistics, sys
sys.path.insert(0, sys.argv[3])
from rendered_words import page_lines, page_words
# Recognition misses a few words (bullets, list numbers): this share of the source's words must
# come back on each slide.
WORD_SHARE = 0.95
# A line of the slide stands where the page had it: the median distance of the baselines of the
# lines both show, in points (0.3 times the sample's body size).
BASELINE_TOLERANCE = 3.3
source, slides = sys.argv[1], sys.argv[2]
for page, (want, got) in enumerate(zip(page_words(source), page_words(slides, join=True)), 1):
    share = sum((want & got).values()) / sum(want.values())
    print("slide %d: words matching %.4f" % (page, share))
    if share < WORD_SHARE:
        sys.exit("FAIL: slide %d: words matching %.4f; missing %s"
                 % (page, share, list((want - got).elements())[:20]))
for page, (want, got) in enumerate(zip(page_lines(source), page_lines(slides)), 1):
    # Lines are matched by their letters: the rendering may split a word where letters stand apart.
    letters = lambda lines: ["".join(line[2].split()) for line in lines]
    texts = difflib.SequenceMatcher(None, letters(want), letters(got), autojunk=False)
    gaps = [abs(want[i + k][0] - got[j + k][0])
            for i, j, n in texts.get_matching_blocks() for k in range(n)]
    if not gaps:
        sys.exit("FAIL: slide %d shares no line with its page" % page)
    print("slide %d: %d lines shared, median baseline distance %.1f pt"
          % (page, len(gaps), statistics.median(gaps)))
    if statistics.median(gaps) > BASELINE_TOLERANCE:
        sys.exit("FAIL: slide %d: lines %.1f pt from their places" % (page, statistics.median(gaps)))
PY
for lang in deu fra spa; do
  pdftoppm -r 200 -jpeg -f 1 -l 1 -singlefile "$T/scan/$lang.pdf" "$T/scan/$lang" ||
    fail "$lang: no picture"
  python3 - "$T/scan/$lang.jpg" "$T/scan/$lang-picture.pdf" "$here" <<'PY' || exit 1
import struct, sys
sys.path.insert(0, sys.argv[3])
from pdf_objects import write_pdf
data = open(sys.argv[1], "rb").read()
i = 2
while True:  # the frame header gives the picture's size
    marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        height, width = struct.unpack(">HH", data[i + 5:i + 9])
        break
    i += 2 + length
w, h = width * 72 / 200, height * 72 / 200
content = b"q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q" % (w, h)
write_pdf(sys.argv[2], [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>" % (w, h),
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\nstream\n" % (width, height, len(data)) + data + b"\nendstream",
])
PY
  out=$("$probe" convert --format txt --ocr $lang --out "$T/out" "$T/scan/$lang-picture.pdf" 2>&1)
  echo "$out" | grep -qx "done $T/out/$lang-picture.txt" || fail "$lang not done: $out"
done
grep -q "Grüße" "$T/out/deu-picture.txt" && grep -q "München" "$T/out/deu-picture.txt" &&
  grep -q "Bäcker" "$T/out/deu-picture.txt" || fail "German: $(cat "$T/out/deu-picture.txt")"
grep -q "garçon" "$T/out/fra-picture.txt" && grep -q "crème" "$T/out/fra-picture.txt" &&
  grep -q "fenêtre" "$T/out/fra-picture.txt" || fail "French: $(cat "$T/out/fra-picture.txt")"
grep -q "niño" "$T/out/spa-picture.txt" && grep -q "piña" "$T/out/spa-picture.txt" &&
  grep -q "azúcar" "$T/out/spa-picture.txt" || fail "Spanish: $(cat "$T/out/spa-picture.txt")"

# Missing language data: the program's own empty tessdata folder stands in for the system's. The
# job fails with a sentence naming the language and writes nothing.
mkdir -p "$T/bin/tessdata" "$T/missing"
cp "$probe" "$T/bin/pdfprobe"
"$T/bin/pdfprobe" convert --format txt --ocr swe --out "$T/missing" "$T/scan/deu-picture.pdf" \
  >"$T/stdout" 2>"$T/stderr" && fail "missing data reported success: $(cat "$T/stdout")"
grep -qi "^failed $T/scan/deu-picture.pdf: cannot recognise text in Swedish" "$T/stdout" ||
  fail "not failed with the language named: $(cat "$T/stdout" "$T/stderr")"
[ -z "$(ls -A "$T/missing")" ] || fail "missing data wrote $(ls -A "$T/missing")"
exit 0
