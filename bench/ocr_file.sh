#!/usr/bin/env bash
# A whole scanned file through OCR beside the `tesseract` command on the same pages one after
# another, in the same run: every page is rendered once with `pdfprobe render FILE PAGE 300` (the
# renderer of the OCR branch) and read by `tesseract PICTURE OUT -l LANG --dpi 300` on one thread
# (OMP_THREAD_LIMIT=1: on a busy machine the command's own thread teams spin against the other
# work and take many times longer), page after page; then `pdfprobe convert --format txt --ocr LANG`
# converts the whole file (its pages recognised side by side, one recogniser per core).
#
#   bench/ocr_file.sh [PDFPROBE] [FILE.pdf] [LANG]   (defaults: build/bin/pdfprobe, the scanned
#                                                    sample, eng)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/bin/pdfprobe}
pdf=${2:-$here/../../shared/samples/scanned.pdf}
lang=${3:-eng}

for tool in "$probe" tesseract pdfinfo; do
  command -v "$tool" >/dev/null || { echo "ocr_file.sh: '$tool' not found" >&2; exit 2; }
done
[ -f "$pdf" ] || { echo "ocr_file.sh: no file $pdf" >&2; exit 2; }

T=$(mktemp -d "${TMPDIR:-/tmp}/brevik-bench-ocr-file.XXXXXX")
trap 'rm -rf "$T"' EXIT
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
now() { date +%s%N; }

for page in $(seq "$pages"); do
  "$probe" render "$pdf" "$page" 300 "$T/page$page.jpg" >/dev/null 2>&1 ||
    { echo "ocr_file.sh: page $page not rendered" >&2; exit 1; }
done
start=$(now)
for page in $(seq "$pages"); do
  OMP_THREAD_LIMIT=1 tesseract "$T/page$page.jpg" "$T/cli$page" -l "$lang" --dpi 300 >/dev/null 2>&1 ||
    { echo "ocr_file.sh: the command failed on page $page" >&2; exit 1; }
done
command=$(( $(now) - start ))
mkdir -p "$T/convert"
start=$(now)
"$probe" convert --format txt --ocr "$lang" --out "$T/convert" "$pdf" >"$T/log" 2>&1 ||
  { echo "ocr_file.sh: the conversion failed" >&2; cat "$T/log" >&2; exit 1; }
program=$(( $(now) - start ))
awk -v n="$pages" -v c="$command" -v p="$program" 'BEGIN {
  printf "%d pages: tesseract command page after page %.1f s, pdfprobe convert %.1f s (%.2fx)\n",
         n, c / 1e9, p / 1e9, p / c
}'
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
