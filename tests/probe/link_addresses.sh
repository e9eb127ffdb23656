#!/usr/bin/env bash
# Web addresses with percent-encoded bytes, a query string and a raw blank: each link reaches
# the Word document with its address (encoded bytes as they stand, the blank encoded), written
# escaped in the relationship part, and the document follows the format's schemas.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_tools python3
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 - "$T/links.pdf" "$(dirname "$0")" <<'PY' || fail "fixture not written"
import sys
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf

addresses = [
    b"http://example.org/two%20words.html",
    b"https://example.org/caf%C3%A9/menu",
    b"https://example.org/find?q=a+b&lang=fr&n=1",
    b"http://example.org/raw blank.html",
]
content = b"BT /F1 12 Tf 72 720 Td"
annots = []
for i, _ in enumerate(addresses):
    content += b" (link%d) Tj 0 -30 Td" % i
content += b" ET"
objs = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
    b"/Resources << /Font << /F1 5 0 R >> >> /Annots [%s] >>"
    % b" ".join(b"%d 0 R" % (6 + i) for i in range(len(addresses))),
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
]
for i, address in enumerate(addresses):
    top = 735 - 30 * i
    objs.append(b"<< /Type /Annot /Subtype /Link /Rect [60 %d 200 %d] /A << /S /URI /URI (%s) >> >>"
                % (top - 25, top, address))
write_pdf(sys.argv[1], objs)
PY

"$probe" convert --format docx --out "$T" "$T/links.pdf" >/dev/null 2>&1 || fail "conversion failed"
[ -f "$T/links.docx" ] || fail "no document"

python3 - "$T/links.docx" <<'PY' || exit 1
import re, sys, zipfile
docx = zipfile.ZipFile(sys.argv[1])
rels = docx.read("word/_rels/document.xml.rels").decode("utf-8")
body = docx.read("word/document.xml").decode("utf-8")
want = {
    "link0": "http://example.org/two%20words.html",
    "link1": "https://example.org/caf%C3%A9/menu",
    "link2": "https://example.org/find?q=a+b&amp;lang=fr&amp;n=1",
    "link3": "http://example.org/raw%20blank.html",
}
targets = dict(re.findall(r'Id="(rId\d+)"[^>]*Target="([^"]*)"', rels))
# A word may be written as several runs, each its own hyperlink: join the text per target.
text_of = {}
for rid, text in re.findall(r'<w:hyperlink r:id="(rId\d+)"(.*?)</w:hyperlink>', body, re.S):
    target = targets.get(rid)
    text_of[target] = text_of.get(target, "") + "".join(re.findall(r"<w:t[^>]*>([^<]*)</w:t>", text))
got = {text.strip(): target for target, text in text_of.items()}
if got != want:
    print("FAIL: linked words and their targets\n  want: %s\n  got:  %s" % (want, got))
    sys.exit(1)
PY

# The links are right; the schema check last, so that a missing validator skips only it.
need_validator
"$validator" "$T/links.docx" >"$T/report" 2>&1 || fail "schemas: $(head -30 "$T/report")"
exit 0
