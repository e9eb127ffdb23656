#!/usr/bin/env bash
# pdfprobe open and render: page counts with the user and the owner password of an AES-256 file,
# -4 without a password, -2 for a missing path, -5 (or a repaired page count) for a file cut in
# half (never an empty document), and a rendered page whose pixel size matches pdftoppm's at the same resolution.
#   bash tests/probe/open_render.sh PATH-TO-PDFPROBE
set -euo pipefail
probe=${1:?usage: open_render.sh PATH-TO-PDFPROBE}
probe=$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "open_render.sh: $*" >&2; exit 1; }

# A two-page PDF written by hand; qpdf rebuilds its cross-reference table (exit 3: warnings).
content='1 0 0 rg 100 100 200 150 re f'
printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300.5 400] /Rotate 90 /Contents 5 0 R >> endobj
5 0 obj << /Length %d >> stream\n%s\nendstream endobj
xref\n0 0\ntrailer << /Size 6 /Root 1 0 R >>\nstartxref\n0\n%%%%EOF\n' ${#content} "$content" > "$work/raw.pdf"
qpdf "$work/raw.pdf" "$work/plain.pdf" 2>/dev/null || [ $? -eq 3 ] || fail "qpdf could not write the test file"
qpdf --encrypt u o 256 -- "$work/plain.pdf" "$work/aes.pdf" || fail "qpdf could not encrypt"

first_line() { "$probe" open "$@" 2>/dev/null | head -n 1 || true; }

[ "$(first_line "$work/plain.pdf")" = 2 ] || fail "plain file: $(first_line "$work/plain.pdf")"
sizes=$("$probe" open "$work/plain.pdf" 2>/dev/null | tail -n 2)
[ "$sizes" = $'page 1: 612 x 792\npage 2: 400 x 300.5' ] || fail "page sizes: $sizes"

[ "$(first_line "$work/aes.pdf" "" o)" = 2 ] || fail "owner password: $(first_line "$work/aes.pdf" "" o)"
[ "$(first_line "$work/aes.pdf" u)" = 2 ] || fail "user password: $(first_line "$work/aes.pdf" u)"
[ "$(first_line "$work/aes.pdf")" = -4 ] || fail "no password: $(first_line "$work/aes.pdf")"
[ "$(first_line "$work/aes.pdf" x y)" = -4 ] || fail "wrong passwords: $(first_line "$work/aes.pdf" x y)"
if "$probe" open "$work/aes.pdf" >/dev/null 2>&1; then fail "a refused password exits 0"; fi

[ "$(first_line "$work/no such file.pdf")" = -2 ] || fail "missing path: $(first_line "$work/no such file.pdf")"

size=$(stat -c %s "$work/plain.pdf")
head -c $((size / 2)) "$work/plain.pdf" > "$work/cut.pdf"
cut=$(first_line "$work/cut.pdf")
case "$cut" in
  -5|1|2) ;;
  *) fail "file cut in half: $cut" ;;
esac

# The page picture has pdftoppm's pixel size (within one pixel) and is a baseline JFIF file.
"$probe" render "$work/plain.pdf" 1 144 "$work/out.jpg" >/dev/null 2>&1 || fail "render failed"
info=$(file -b "$work/out.jpg")
case "$info" in
  *JFIF*baseline*) ;;
  *) fail "not a baseline JFIF picture: $info" ;;
esac
read -r ours_w ours_h < <(echo "$info" | grep -o '[0-9]\+x[0-9]\+' | tail -n 1 | tr x ' ')
pdftoppm -r 144 -f 1 -l 1 "$work/plain.pdf" "$work/ref" 2>/dev/null
read -r ref_w ref_h < <(sed -n 2p "$work"/ref*.ppm)
dw=$((ours_w - ref_w)); dh=$((ours_h - ref_h))
[ ${dw#-} -le 1 ] && [ ${dh#-} -le 1 ] || fail "picture ${ours_w}x${ours_h}, pdftoppm ${ref_w}x${ref_h}"

# A page past the end and a bad resolution fail.
if "$probe" render "$work/plain.pdf" 3 72 "$work/none.jpg" >/dev/null 2>&1; then fail "page 3 rendered"; fi
if "$probe" render "$work/plain.pdf" 1 0 "$work/none.jpg" >/dev/null 2>&1; then fail "0 dpi accepted"; fi
exit 0
