#!/usr/bin/env bash
# pdfprobe convert on a page of 200 x 200 inches, the largest a PDF page can be: the Word and the
# page-picture conversions finish with a peak memory under a gigabyte (twice that under the
# sanitizers, whose bookkeeping grows every allocation), keep the page's text and picture, and
# make a page picture of a sane size.
set -uo pipefail
probe=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$T/out"
limit_mb=1024
[ "${BREVIK_SANITIZED:-OFF}" = ON ] && limit_mb=2048

# Text, rules, a filled shape and a small picture stretched across the page.
python3 - "$T/poster.pdf" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf

content = b"BT /F1 400 Tf 1000 13000 Td (A poster sized page) Tj ET\n"
for i in range(8):
    y = 4000 + i * 800
    content += b"8 w 1000 %d m 13000 %d l S\n" % (y, y)
for i in range(7):
    x = 1000 + i * 2000
    content += b"8 w %d 4000 m %d 9600 l S\n" % (x, x)
content += b"0.2 0.5 0.8 rg 2000 10500 4000 1500 re f\n"
content += b"q 12000 0 0 2500 1000 500 cm /Im1 Do Q\n"
image = bytes((x * 7 + y * 3 + c * 50) % 256 for y in range(64) for x in range(64) for c in range(3))
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 14400] /Contents 4 0 R"
    b" /Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >> >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    b"<< /Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB"
    b" /BitsPerComponent 8 /Length %d >>\nstream\n" % len(image) + image + b"\nendstream",
]
write_pdf(sys.argv[1], objects)
PY
[ -s "$T/poster.pdf" ] || fail "the poster PDF was not made"

# Runs the probe with the given arguments; prints its output, then its peak memory in MiB.
peak_run() {
  python3 - "$probe" "$@" <<'PY'
import resource, subprocess, sys
done = subprocess.run(sys.argv[1:], capture_output=True, text=True)
sys.stderr.write(done.stderr)
print(done.stdout.strip())
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
}

for format in docx jpeg; do
  result=$(peak_run convert --format "$format" --dpi 300 --out "$T/out" "$T/poster.pdf" 2>"$T/err")
  if grep -q -e 'Sanitizer' -e 'runtime error' "$T/err"; then fail "$format: sanitizer report: $(head -20 "$T/err")"; fi
  printed=$(echo "$result" | head -1)
  peak=$(echo "$result" | tail -1)
  [ "$printed" = "done $T/out/poster$([ "$format" = docx ] && echo .docx)" ] \
    || fail "$format printed '$printed': $(cat "$T/err")"
  [ "$peak" -lt "$limit_mb" ] || fail "$format peaked at $peak MiB (limit $limit_mb MiB)"
done

python3 - "$T/out" <<'PY' || fail "the outputs lack what the page holds"
import re, struct, sys, zipfile
folder = sys.argv[1]
package = zipfile.ZipFile(folder + "/poster.docx")
document = package.read("word/document.xml").decode()
text = "".join(re.findall(r"<w:t(?: [^>]*)?>([^<]*)</w:t>", document))
assert "A poster sized page" in text, "the text is missing"
assert any(n.startswith("word/media/") for n in package.namelist()), "no picture"
# The page picture: a JPEG whose size stays within the picture budget (48 Mpx, and a pixel of
# rounding on each side).
data = open(folder + "/poster/1.jpeg", "rb").read()
at = 2
while data[at] == 0xFF and data[at + 1] not in (0xC0, 0xC1, 0xC2):
    at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
height, width = struct.unpack(">HH", data[at + 5:at + 9])
assert width == height and 1000 < width * height <= 48e6 + 2 * width, (width, height)
PY
exit 0
