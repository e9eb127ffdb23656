#!/usr/bin/env bash
# pdfprobe draw: the drawing groups and pictures of hand-written pages. A thin filled bar is one
# stroked line through its middle, dash patterns fall into their classes, a white rectangle is
# invisible on empty paper and visible over black, and a placed picture reports its box.
#   bash tests/probe/draw.sh PATH-TO-PDFPROBE
set -euo pipefail
probe=${1:?usage: draw.sh PATH-TO-PDFPROBE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "draw.sh: $*" >&2; exit 1; }

# A one-page PDF of the given content stream; qpdf rebuilds the cross-reference table.
make_pdf() {
  local out="$1" content="$2"
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R
  /Resources << /XObject << /Im1 5 0 R >> >> >> endobj
4 0 obj << /Length %d >> stream\n%s\nendstream endobj
5 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray
  /BitsPerComponent 8 /Length 4 >> stream\n\x00\x80\x40\xff\nendstream endobj
xref\n0 0\ntrailer << /Size 6 /Root 1 0 R >>\nstartxref\n0\n%%%%EOF\n' ${#content} "$content" > "$work/raw.pdf"
  qpdf "$work/raw.pdf" "$out" 2>/dev/null || [ $? -eq 3 ] || fail "qpdf could not write $out"
}

# Runs a Python check over the JSON of page 1 of a file; the check reads `d`.
check() {
  local pdf="$1" what="$2" expr="$3"
  "$probe" draw "$pdf" 1 > "$work/out.json" || fail "$what: pdfprobe draw failed"
  python3 - "$work/out.json" "$expr" <<'PY' || fail "$what: $(cat "$work/out.json")"
import json, sys
d = json.load(open(sys.argv[1]))
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
}

make_pdf "$work/thin.pdf" '0 0 2 100 re f'
check "$work/thin.pdf" "thin bar" \
  'len(d["groups"]) == 1 and len(d["groups"][0]["items"]) == 1 and (lambda i: i["isStroked"] == 1
   and abs(i["lineWidth"] - 2) < 1e-3 and abs(i["x0"] - 1) < 1e-3 and abs(i["x1"] - 1) < 1e-3)(d["groups"][0]["items"][0])'

dashes=''
for p in '[3 3]' '[4 2]' '[1]' '[5]' '[10]' '[6 2 1 2]' '[1 2 1 2]'; do
  dashes+="$p 0 d 50 700 m 300 700 l S 1 0 0 1 0 -50 cm "
done
make_pdf "$work/dash.pdf" "$dashes"
check "$work/dash.pdf" "dash classes" '[g["items"][0]["dash"] for g in d["groups"]] == [2, 1, 2, 3, 4, 3, 2]'

make_pdf "$work/white.pdf" '1 1 1 rg 100 100 200 200 re f'
check "$work/white.pdf" "white on paper" '[g["visible"] for g in d["groups"]] == [0]'
make_pdf "$work/over.pdf" '0 0 0 rg 100 100 200 200 re f 1 1 1 rg 150 150 50 50 re f'
check "$work/over.pdf" "white over black" '[g["visible"] for g in d["groups"]] == [1, 1]'

make_pdf "$work/picture.pdf" 'q 144 0 0 72 72 600 cm /Im1 Do Q'
check "$work/picture.pdf" "picture" \
  'd["groups"] == [] and [(p["x"], p["y"], p["pixelW"], p["pixelH"]) for p in d["pictures"]] == [(72, 120, 240, 120)]'

# Bad usage and bad files.
set +e
"$probe" draw "$work/thin.pdf" >/dev/null 2>&1; [ $? -eq 2 ] || fail "missing page number accepted"
"$probe" draw "$work/thin.pdf" 0 >/dev/null 2>&1; [ $? -eq 2 ] || fail "page 0 accepted"
"$probe" draw "$work/thin.pdf" 2 >/dev/null 2>&1; [ $? -eq 1 ] || fail "page out of range accepted"
"$probe" draw "$work/missing.pdf" 1 >/dev/null 2>&1; [ $? -eq 1 ] || fail "missing file accepted"
exit 0
