#!/usr/bin/env bash
# OCR time per page of `pdfprobe` side by side with the `tesseract` command on the same 300-dpi
# page picture, in the same run. Every page is rendered once with `pdfprobe render FILE PAGE 300`
# (the renderer of the OCR branch); then, per page and as the median of BENCH_RUNS runs:
#   pdfprobe ocr       one process: open the PDF, render the page, recognise it, build the page
#   pdfprobe render    the rendering alone, so that the recognition's share can be told apart
#   tesseract 1 thread `tesseract PICTURE OUT -l eng --dpi 300` with OMP_THREAD_LIMIT=1 (the program
#                      recognises on one thread per conversion)
#   tesseract          the same with the command's own thread setting
# and once for the whole file, `pdfprobe convert --format txt --ocr eng` (one language load for
# all pages), divided by the page count. Each process loads the language data, as the command
# does for every picture.
#
#   bench/ocr.sh [PDFPROBE] [FILE.pdf]   (defaults: build/bin/pdfprobe, the scanned sample)
#
# BENCH_RUNS (3) sets the runs per page. Exit status 1 when a run fails; a missed target
# (recognition within 1.2 times the one-thread command) is reported, not failed.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/bin/pdfprobe}
pdf=${2:-$here/../../shared/samples/scanned.pdf}
runs=${BENCH_RUNS:-3}
target_ratio=1.2

for tool in "$probe" tesseract pdfinfo python3; do
  command -v "$tool" >/dev/null || { echo "ocr.sh: '$tool' not found" >&2; exit 2; }
done
[ -f "$pdf" ] || { echo "ocr.sh: no file $pdf" >&2; exit 2; }

T=$(mktemp -d "${TMPDIR:-/tmp}/brevik-bench-ocr.XXXXXX")
trap 'rm -rf "$T"' EXIT
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')

# seconds COMMAND...: wall-clock seconds of one run. Runs happen in command substitutions, so a
# failure is noted in a file rather than a variable.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >"$T/stdout" 2>"$T/stderr" || { touch "$T/failed"; echo "--- failed: $*" >&2; head -5 "$T/stderr" >&2; }
  end=$(date +%s%N)
  awk -v ns="$((end - start))" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# median COMMAND...: the median of BENCH_RUNS runs.
median() {
  local times=()
  for _ in $(seq "$runs"); do times+=("$(seconds "$@")"); done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

printf '%-5s %12s %12s %12s %14s %12s\n' page 'ocr s' 'render s' 'recognise s' 'tess 1-thr s' 'tess s'
sum_ocr=0 sum_render=0 sum_one=0 sum_default=0
for page in $(seq "$pages"); do
  picture=$T/page$page.jpg
  "$probe" render "$pdf" "$page" 300 "$picture" >/dev/null 2>&1 || { echo "ocr.sh: page $page not rendered" >&2; exit 1; }
  ocr=$(median "$probe" ocr "$pdf" "$page" eng)
  render=$(median "$probe" render "$pdf" "$page" 300 "$T/again.jpg")
  one=$(median env OMP_THREAD_LIMIT=1 tesseract "$picture" "$T/out$page" -l eng --dpi 300)
  default=$(median tesseract "$picture" "$T/out$page" -l eng --dpi 300)
  recognise=$(awk -v a="$ocr" -v b="$render" 'BEGIN { printf "%.3f", a - b }')
  printf '%-5s %12s %12s %12s %14s %12s\n' "$page" "$ocr" "$render" "$recognise" "$one" "$default"
  sum_ocr=$(awk -v s="$sum_ocr" -v t="$ocr" 'BEGIN { print s + t }')
  sum_render=$(awk -v s="$sum_render" -v t="$render" 'BEGIN { print s + t }')
  sum_one=$(awk -v s="$sum_one" -v t="$one" 'BEGIN { print s + t }')
  sum_default=$(awk -v s="$sum_default" -v t="$default" 'BEGIN { print s + t }')
done
mkdir -p "$T/convert"
whole=$(seconds "$probe" convert --format txt --ocr eng --out "$T/convert" "$pdf")

awk -v n="$pages" -v o="$sum_ocr" -v r="$sum_render" -v one="$sum_one" -v d="$sum_default" \
  -v w="$whole" -v goal="$target_ratio" 'BEGIN {
  printf "\nper page (mean of the pages'"'"' medians over %d pages):\n", n
  printf "  pdfprobe ocr %.3f s, of which rendering %.3f s, recognition %.3f s\n", o / n, r / n, (o - r) / n
  printf "  tesseract command %.3f s on one thread, %.3f s with its own threads\n", one / n, d / n
  printf "  pdfprobe convert --format txt --ocr eng: %.3f s per page (one language load)\n", w / n
  ratio = (o - r) / one
  printf "  recognition / one-thread command %.2fx, whole ocr / one-thread command %.2fx, whole ocr / command %.2fx\n", ratio, o / one, o / d
  if (ratio <= goal) printf "target met: recognition within %.1fx of the command\n", goal
  else printf "MISSED: recognition is %.2fx the command, over %.1fx\n", ratio, goal
}'
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
[ ! -e "$T/failed" ]
