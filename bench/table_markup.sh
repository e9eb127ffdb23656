#!/usr/bin/env bash
# Time of the formats that write tables as markup (PowerPoint slides, e-book pages, Word, RTF)
# beside the PDF library's own text extraction (`mutool draw -F txt`) of the same files: a deck
# of table slides and a book of paragraphs and ruled tables (bench/make_pdfs.py, no pictures, so
# that the tables' markup is most of what the converter writes).
#
#   bench/table_markup.sh [PDFPROBE]      (default: build/bin/pdfprobe; use a Release build)
#
# Each command runs BENCH_RUNS (7) times after one warm-up, the commands of a file taking turns,
# so that a machine whose speed drifts slows them alike; the median CPU seconds (user + system)
# of each is printed with its ratio to the extraction's median. BENCH_SLIDE_PAGES (200) and
# BENCH_BOOK_PAGES (200) set the page counts; BENCH_BASELINE=PDFPROBE adds an earlier build's
# slides and book in the same run, for before-and-after figures; BENCH_FORMATS ("pptx epub docx
# rtf") picks the formats. Exit status 1 when a run fails; the 2x goal is reported, not failed.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/bin/pdfprobe}
baseline=${BENCH_BASELINE:-}
runs=${BENCH_RUNS:-7}
slide_pages=${BENCH_SLIDE_PAGES:-200}
book_pages=${BENCH_BOOK_PAGES:-200}
formats=${BENCH_FORMATS:-pptx epub docx rtf}
# The goal: each table format within this many times the extraction's CPU time.
goal_ratio=2

for tool in "$probe" /usr/bin/time mutool python3; do
  command -v "$tool" >/dev/null || { echo "table_markup.sh: '$tool' not found" >&2; exit 2; }
done

T=$(mktemp -d "${TMPDIR:-/tmp}/brevik-table-bench.XXXXXX")
trap 'rm -rf "$T"' EXIT
python3 "$here/make_pdfs.py" "$T/in" 0 0 0 0 0 "$slide_pages" "$book_pages" ||
  { echo "table_markup.sh: generator failed" >&2; exit 1; }

failed=0
# run LABEL COMMAND...: one timed run; its CPU seconds go to $T/LABEL.cpu, one line per run.
run() {
  local label=$1
  shift
  if ! /usr/bin/time -f '%U %S' -o "$T/time" "$@" >"$T/stdout" 2>"$T/stderr"; then
    echo "--- $label failed" >&2
    head -5 "$T/stderr" >&2
    failed=1
  fi
  awk '{ printf "%.3f\n", $1 + $2 }' "$T/time" >>"$T/$label.cpu"
}

median() { sort -n "$T/$1.cpu" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# bench FILE FORMAT...: the extraction and each format (and the baseline's) in turn.
bench() {
  local file=$1 name=${1%.pdf}
  shift
  local labels=("$name-extraction")
  local commands=("mutool draw -q -F txt -o $T/out/$name.txt $T/in/$file")
  for format in "$@"; do
    mkdir -p "$T/out/$name-$format" "$T/out/$name-$format-baseline"
    labels+=("$name-$format")
    commands+=("$probe convert --format $format --out $T/out/$name-$format $T/in/$file")
    if [ -n "$baseline" ]; then
      labels+=("$name-$format-baseline")
      local before=$T/out/$name-$format-baseline
      commands+=("$baseline convert --format $format --out $before $T/in/$file")
    fi
  done
  mkdir -p "$T/out"
  for ((i = 0; i <= runs; ++i)); do
    for k in "${!labels[@]}"; do
      # shellcheck disable=SC2086 # the command is split into its words on purpose
      run "${labels[$k]}" ${commands[$k]}
    done
    if [ "$i" = 0 ]; then for label in "${labels[@]}"; do rm -f "$T/$label.cpu"; done; fi
  done
  local reference
  reference=$(median "$name-extraction")
  for label in "${labels[@]}"; do
    local cpu
    cpu=$(median "$label")
    awk -v l="$label" -v c="$cpu" -v r="$reference" -v g="$goal_ratio" 'BEGIN {
      note = (l ~ /extraction|baseline/) ? "" : (c / r <= g ? "within goal" : "MISSED goal")
      printf "%-28s %9.3f %8.2f  %s\n", l, c, c / r, note }'
  done
}

printf '%-28s %9s %8s\n' run 'cpu s' 'x extr.'
[ "$slide_pages" -gt 0 ] && bench slides.pdf $formats
[ "$book_pages" -gt 0 ] && bench book.pdf $formats
echo "median CPU seconds (user + system) of $runs runs each after a warm-up, taking turns;" \
  "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
exit $failed
