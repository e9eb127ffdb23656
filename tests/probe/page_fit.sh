#!/usr/bin/env bash
# Pages that are full in the PDF stay one page each in the Word output: a ruled table reaching
# the page's foot, a page of vertical Japanese text, and a page filled to its foot with text,
# tables and a picture are converted, printed by LibreOffice, and must keep their page count.
# Skipped when LibreOffice or pdfinfo is missing.
set -u
probe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/support/checks.sh"
need_tools soffice pdfinfo python3

python3 - "$work" "$(dirname "$0")" <<'PY'
import sys
work, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, here)
from pdf_objects import write_pdf

W, H = 612, 792
WORDS = ('harbour lantern meadow quiver granite pebble falcon juniper willow timber ember lagoon '
         'orbit cedar kettle anchor ripple saddle spindle velvet thistle nectar island raven').split()


def page_pdf(path, content, fonts, xobjects=b'', width=W, height=H):
    resources = b'<< /Font << ' + b' '.join(b'/F%d %d 0 R' % (i + 1, 6 + i) for i in range(len(fonts)))
    resources += b' >> ' + (b'/XObject << /Im1 5 0 R >> ' if xobjects else b'') + b'>>'
    objects = [b'<< /Type /Catalog /Pages 2 0 R >>',
               b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
               b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources %s /Contents 4 0 R >>'
               % (width, height, resources),
               b'<< /Length %d >>\nstream\n' % len(content) + content + b'\nendstream',
               xobjects or b'<< >>']
    write_pdf(path, objects + fonts)


HELVETICA = [b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
             b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>']


class Page:
    def __init__(self):
        self.ops = []
        self.word = 0

    def text(self, x, baseline, s, size=10, font=1):
        self.ops.append(b'BT /F%d %d Tf %.2f %.2f Td (%s) Tj ET' % (font, size, x, H - baseline, s.encode()))

    def paragraph(self, baseline, lines, pitch=12.5):
        for i in range(lines):
            self.text(72, baseline + i * pitch, ' '.join(WORDS[(self.word + j) % len(WORDS)] for j in range(11)))
            self.word += 5
        return baseline + (lines - 1) * pitch

    def table(self, top, rows, row_height, columns=(72, 200, 330, 460, 540)):
        """A ruled table of numbers; returns its bottom."""
        self.ops.append(b'0.5 w')
        bottom = top + rows * row_height
        for i in range(rows + 1):
            y = H - (top + i * row_height)
            self.ops.append(b'%.2f %.2f m %.2f %.2f l S' % (columns[0], y, columns[-1], y))
        for x in columns:
            self.ops.append(b'%.2f %.2f m %.2f %.2f l S' % (x, H - top, x, H - bottom))
        for i in range(rows):
            for j in range(len(columns) - 1):
                cell = 'Row %d' % (i + 1) if j == 0 else '%d.%02d' % (i * 7 + j * 3, (i * 13 + j) % 100)
                self.text(columns[j] + 4, top + (i + 0.7) * row_height, cell)
        return bottom

    def content(self):
        return b'\n'.join(self.ops)


# A heading and a ruled table whose last rule lies half a point above the page's foot.
p = Page()
p.text(72, 86, 'Quarterly figures of the harbour survey', 14, 2)
p.table(112, 30, (H - 0.5 - 112) / 30)
page_pdf(work + '/table.pdf', p.content(), HELVETICA)

# Vertical Japanese: columns of 12-pt characters from right to left, top margin to bottom margin,
# in a CJK font's vertical writing mode.
text = ('吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で'
        'ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。') * 8
WJ, HJ = 595, 842
per_column = (HJ - 100) // 12
ops = []
x, i = WJ - 60, 0
while x > 40 and i < len(text):
    ops.append(b'BT /F1 12 Tf %.2f %.2f Td <%s> Tj ET'
               % (x, HJ - 50, text[i:i + per_column].encode('utf-16-be').hex().encode()))
    i += per_column
    x -= 18
font = b'NotoSerifCJKjp-Regular'
page_pdf(work + '/vertical.pdf', b'\n'.join(ops), [
    b'<< /Type /Font /Subtype /Type0 /BaseFont /%s /Encoding /UniJIS-UTF16-V /DescendantFonts [7 0 R] >>' % font,
    b'<< /Type /Font /Subtype /CIDFontType0 /BaseFont /%s /CIDSystemInfo << /Registry (Adobe) '
    b'/Ordering (Japan1) /Supplement 6 >> /FontDescriptor 8 0 R /DW 1000 >>' % font,
    b'<< /Type /FontDescriptor /FontName /%s /Flags 6 /FontBBox [0 -120 1000 880] /ItalicAngle 0 '
    b'/Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>' % font], width=WJ, height=HJ)

# A report page: a heading, paragraphs, six ruled tables and a picture, and text down to the
# page's foot.
p = Page()
p.text(72, 40, 'Annual report of the harbour survey', 16, 2)
y = p.paragraph(64, 3) + 14
y = p.table(y, 4, 16) + 18
y = p.paragraph(y, 2) + 10
p.ops.append(b'q 180 0 0 90 72 %.2f cm /Im1 Do Q' % (H - (y + 90)))
y += 100
for rows in (3, 4, 3, 4, 3):
    y = p.table(y, rows, 16) + 18
    y = p.paragraph(y, 2) + 14
lines = int(round((H - 3 - y) / 12.5)) + 1
p.paragraph(y, lines, (H - 3 - y) / (lines - 1))  # the last baseline 3 pt above the foot
pixels = bytes((x * 30 + c * 90) % 256 for y in range(8) for x in range(8) for c in range(3))
picture = (b'<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB '
           b'/BitsPerComponent 8 /Length %d >>\nstream\n' % len(pixels) + pixels + b'\nendstream')
page_pdf(work + '/report.pdf', p.content(), HELVETICA, xobjects=picture)
PY

fail=0
names="table vertical report"
mkdir -p "$work/out"
for name in $names; do
  "$probe" convert --format docx --out "$work/out" "$work/$name.pdf" >/dev/null 2>&1 ||
    { echo "FAIL: $name: not converted"; fail=1; }
done
(cd "$work/out" && soffice --headless "-env:UserInstallation=file://$work/lo-profile" --convert-to pdf \
   --outdir "$work/printed" ./*.docx >"$work/lo.log" 2>&1)
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
for name in $names; do
  source=$(pages "$work/$name.pdf")
  printed=$(pages "$work/printed/$name.pdf")
  if [[ -z "$printed" ]]; then
    echo "FAIL: $name: LibreOffice printed nothing"; cat "$work/lo.log"; fail=1
  elif [[ "$printed" != "$source" ]]; then
    echo "FAIL: $name: $source page(s) in the PDF, $printed printed from the Word output"; fail=1
  fi
done
exit $fail
