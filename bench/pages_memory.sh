#!/usr/bin/env bash
# Whether a job's peak memory stays flat as its pages grow: `pdfprobe convert` in every format,
# and the sheet formats with one sheet for the whole document, on a small and a large scanned
# book (ten distinct page pictures drawn over and over) and on a small and a large text file,
# each peak (maximum resident set, /usr/bin/time) beside the small file's, with poppler's
# renderer (`pdftoppm -jpeg`) on the same scanned pages at the JPEG output's resolution, in the
# same run.
#
#   bench/pages_memory.sh [PDFPROBE]        (default: build/bin/pdfprobe; use a Release build)
#
# BENCH_SCAN_SMALL (100) and BENCH_SCAN_LARGE (1000) are the scanned books' pages,
# BENCH_TEXT_SMALL (10) and BENCH_TEXT_LARGE (4000) the text files'. BENCH_KEEP=1 keeps the
# working folder. Targets: a large file's peak within 1.2 times the small one's; the JPEG pages
# within twice the reference renderer's peak. Missed targets are reported, not failed; exit
# status 1 when a run fails.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/bin/pdfprobe}
scan_small=${BENCH_SCAN_SMALL:-100}
scan_large=${BENCH_SCAN_LARGE:-1000}
text_small=${BENCH_TEXT_SMALL:-10}
text_large=${BENCH_TEXT_LARGE:-4000}
jpeg_dpi=96          # the JPEG output's resolution when none is asked for
target_growth=1.2    # a large file's peak over the small one's
target_reference=2   # the JPEG pages' peak over the reference renderer's

for tool in "$probe" /usr/bin/time pdftoppm python3; do
  command -v "$tool" >/dev/null || { echo "pages_memory.sh: '$tool' not found" >&2; exit 2; }
done

T=$(mktemp -d "${TMPDIR:-/tmp}/brevik-pages.XXXXXX")
if [ "${BENCH_KEEP:-0}" = 1 ]; then echo "working folder: $T"; else trap 'rm -rf "$T"' EXIT; fi

echo "generating scanned books of $scan_small and $scan_large pages, text files of $text_small and $text_large pages..."
python3 "$here/make_pdfs.py" "$T/small" "$text_small" 0 0 "$scan_small" 0 >/dev/null &&
  python3 "$here/make_pdfs.py" "$T/large" "$text_large" 0 0 "$scan_large" 0 >/dev/null ||
  { echo "pages_memory.sh: generator failed" >&2; exit 1; }

failed=0
notes=()

# peak_kb COMMAND...: runs COMMAND once under /usr/bin/time and prints its peak in KB (or FAILED).
peak_kb() {
  rm -rf "$T/out"
  mkdir -p "$T/out"
  if ! /usr/bin/time -v -o "$T/time" "$@" >"$T/stdout" 2>"$T/stderr"; then
    echo FAILED
    return
  fi
  awk -F': ' '/Maximum resident set size/ {print $2}' "$T/time"
}

# row LABEL SMALL_KB LARGE_KB: prints the pair and their ratio, and notes a missed target.
row() {
  local label=$1 small=$2 large=$3
  if [ "$small" = FAILED ] || [ "$large" = FAILED ]; then
    failed=1
    printf '%-26s %10s %10s\n' "$label" "$small" "$large"
    return
  fi
  local ratio
  ratio=$(awk -v a="$small" -v b="$large" 'BEGIN { printf "%.2f", b / a }')
  printf '%-26s %10.1f %10.1f %7s\n' "$label" "$(awk -v k="$small" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$large" 'BEGIN { print k / 1024 }')" "$ratio"
  if awk -v r="$ratio" -v t="$target_growth" 'BEGIN { exit !(r > t) }'; then
    notes+=("MISSED: $label grows $ratio times from the small file to the large one")
  fi
}

printf '\n%-26s %10s %10s %7s\n' "file and tool" "small MB" "large MB" ratio
for kind in scanned text; do
  for format in docx doc rtf pptx xlsx csv epub txt jpeg; do
    small=$(peak_kb "$probe" convert --format "$format" --out "$T/out" "$T/small/$kind.pdf")
    large=$(peak_kb "$probe" convert --format "$format" --out "$T/out" "$T/large/$kind.pdf")
    row "$kind pdfprobe $format" "$small" "$large"
    if [ "$kind" = scanned ] && [ "$format" = jpeg ]; then
      jpeg_small=$small
      jpeg_large=$large
    fi
  done
  # One sheet for the whole document: the pages' rows are stacked into one sheet or CSV file.
  for format in xlsx csv; do
    small=$(peak_kb "$probe" convert --format "$format" --one-sheet --out "$T/out" "$T/small/$kind.pdf")
    large=$(peak_kb "$probe" convert --format "$format" --one-sheet --out "$T/out" "$T/large/$kind.pdf")
    row "$kind pdfprobe $format 1-sheet" "$small" "$large"
  done
done
ref_small=$(peak_kb pdftoppm -jpeg -r "$jpeg_dpi" "$T/small/scanned.pdf" "$T/out/page")
ref_large=$(peak_kb pdftoppm -jpeg -r "$jpeg_dpi" "$T/large/scanned.pdf" "$T/out/page")
row "scanned pdftoppm -jpeg" "$ref_small" "$ref_large"

for pair in "$jpeg_small $ref_small" "$jpeg_large $ref_large"; do
  read -r ours reference <<<"$pair"
  [ "$ours" = FAILED ] || [ "$reference" = FAILED ] && continue
  ratio=$(awk -v a="$ours" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')
  echo "JPEG pages over the reference renderer: $ratio"
  if awk -v r="$ratio" -v t="$target_reference" 'BEGIN { exit !(r > t) }'; then
    notes+=("MISSED: the JPEG pages take $ratio times the reference renderer's memory")
  fi
done

echo "targets: large within $target_growth times the small file; JPEG pages within $target_reference times the reference renderer"
for note in "${notes[@]}"; do echo "$note"; done
exit "$failed"
