#!/usr/bin/env bash
# Conversion speed and peak memory of `pdfprobe convert` (Word and text, and RTF, PowerPoint,
# EPUB, CSV and Excel by both table methods), side by side with the PDF library's own rendering
# (`mutool draw -r 120`) and structured-text extraction (`mutool draw -F stext`), and
# `pdftotext`, on the same generated files in the same run.
#
#   bench/convert.sh [PDFPROBE]        (default: build/bin/pdfprobe; use a Release build)
#
# BENCH_TEXT_PAGES (500) and BENCH_TABLE_PAGES (200) change the page counts; BENCH_PICTURE_PAGES
# (50) pages with a large picture each (memory held for decoded pictures); BENCH_SCAN_PAGES (100)
# pages of a scanned book (ten page pictures drawn over and over); BENCH_GRID_GLYPHS (90000) a
# page of that many glyphs in a grid; BENCH_TAGGED_PAGES (500) the text pages as a tagged producer
# marks them (the second reading of marked content). A count of 0 leaves its file out. BENCH_KEEP=1
# keeps the working folder; BENCH_BASELINE=PDFPROBE also runs an earlier build's Word conversion
# in the same run, for before-and-after figures. The Word documents' markup per page is listed
# at the end. Exit status 1 when a run fails; missed targets are reported, not failed.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/bin/pdfprobe}
baseline=${BENCH_BASELINE:-}
text_pages=${BENCH_TEXT_PAGES:-500}
table_pages=${BENCH_TABLE_PAGES:-200}
picture_pages=${BENCH_PICTURE_PAGES:-50}
scan_pages=${BENCH_SCAN_PAGES:-100}
grid_glyphs=${BENCH_GRID_GLYPHS:-90000}
tagged_pages=${BENCH_TAGGED_PAGES:-500}
target_pages_per_second=50
target_peak_mb=300

for tool in "$probe" /usr/bin/time mutool pdftotext python3; do
  command -v "$tool" >/dev/null || { echo "convert.sh: '$tool' not found (scripts/install-deps test installs the tools)" >&2; exit 2; }
done

T=$(mktemp -d "${TMPDIR:-/tmp}/brevik-bench.XXXXXX")
if [ "${BENCH_KEEP:-0}" = 1 ]; then echo "working folder: $T"; else trap 'rm -rf "$T"' EXIT; fi

echo "generating $text_pages text pages, $table_pages table and picture pages, $picture_pages large-picture pages, $scan_pages scanned pages, a page of $grid_glyphs glyphs, $tagged_pages tagged text pages..."
python3 "$here/make_pdfs.py" "$T/in" "$text_pages" "$table_pages" "$picture_pages" "$scan_pages" \
  "$grid_glyphs" 0 0 "$tagged_pages" || { echo "convert.sh: generator failed" >&2; exit 1; }

failed=0
notes=()

# measure FILE PAGES TOOL OUTDIR COMMAND...: runs COMMAND once under /usr/bin/time and adds a row.
measure() {
  local file=$1 pages=$2 tool=$3 outdir=$4
  shift 4
  mkdir -p "$outdir"
  local start end rc
  start=$(date +%s%N)
  /usr/bin/time -v -o "$T/time" "$@" >"$T/stdout" 2>"$T/stderr"
  rc=$?
  end=$(date +%s%N)
  local peak_kb cpu
  peak_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$T/time")
  cpu=$(awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} END {printf "%.2f", u + s}' "$T/time")
  local status=ok
  if [ "$rc" != 0 ]; then status="FAILED (exit $rc)"; fi
  if [[ $tool == pdfprobe* ]] && [ "$status" = ok ] && ! grep -q '^done ' "$T/stdout"; then
    status="FAILED ($(head -1 "$T/stdout"))"
  fi
  if [ "$status" != ok ]; then
    failed=1
    echo "--- $tool on $file: $status" >&2
    head -20 "$T/stderr" >&2
  fi
  local row
  row=$(awk -v f="$file" -v t="$tool" -v p="$pages" -v ns="$((end - start))" -v kb="$peak_kb" \
            -v cpu="$cpu" -v st="$status" \
    'BEGIN { s = ns / 1e9; printf "%-12s %-17s %6d %9.2f %9.2f %10.1f %10.1f  %s", f, t, p, s, p / s, cpu, kb / 1024, st }')
  echo "$row"

  # Targets: every pdfprobe run stays under the memory ceiling; text to docx keeps the pace.
  if [[ $tool == pdfprobe* || $tool == baseline* ]] && [ "$status" = ok ] && [[ $tool != baseline* ]]; then
    if awk -v kb="$peak_kb" -v cap="$target_peak_mb" 'BEGIN { exit !(kb / 1024 >= cap) }'; then
      notes+=("MISSED: peak memory of $tool on $file is not under $target_peak_mb MB")
    fi
    if [ "$tool" = "pdfprobe docx" ] && [ "$file" = text.pdf ] &&
       awk -v p="$pages" -v ns="$((end - start))" -v goal="$target_pages_per_second" \
         'BEGIN { exit !(p / (ns / 1e9) < goal) }'; then
      notes+=("MISSED: $tool on $file is under $target_pages_per_second pages per second")
    fi
  fi
}

header=$(printf '%-12s %-17s %6s %9s %9s %10s %10s  %s' file tool pages seconds 'pages/s' 'cpu s' 'peak MB' status)
echo
echo "$header"
inputs=()
[ "$text_pages" -gt 0 ] && inputs+=("text.pdf $text_pages")
[ "$table_pages" -gt 0 ] && inputs+=("tables.pdf $table_pages")
[ "$picture_pages" -gt 0 ] && inputs+=("pictures.pdf $picture_pages")
[ "$scan_pages" -gt 0 ] && inputs+=("scanned.pdf $scan_pages")
[ "$grid_glyphs" -gt 0 ] && inputs+=("grid.pdf 1")
[ "$tagged_pages" -gt 0 ] && inputs+=("tagged.pdf $tagged_pages")
for entry in "${inputs[@]}"; do
  read -r file pages <<<"$entry"
  in=$T/in/$file
  name=${file%.pdf}
  if [ -n "$baseline" ]; then
    measure "$file" "$pages" "baseline docx" "$T/out/$name-baseline" "$baseline" convert --format docx --out "$T/out/$name-baseline" "$in"
  fi
  measure "$file" "$pages" "pdfprobe docx" "$T/out/$name-docx" "$probe" convert --format docx --out "$T/out/$name-docx" "$in"
  measure "$file" "$pages" "pdfprobe txt" "$T/out/$name-txt" "$probe" convert --format txt --out "$T/out/$name-txt" "$in"
  for format in rtf pptx epub csv; do
    measure "$file" "$pages" "pdfprobe $format" "$T/out/$name-$format" "$probe" convert --format "$format" --out "$T/out/$name-$format" "$in"
  done
  for method in borders data; do
    measure "$file" "$pages" "pdfprobe xlsx $method" "$T/out/$name-xlsx-$method" "$probe" convert --format xlsx --method "$method" --out "$T/out/$name-xlsx-$method" "$in"
  done
  measure "$file" "$pages" "mutool draw -r120" "$T/out/$name-mutool" mutool draw -q -r 120 -o "$T/out/$name-mutool/page%d.png" "$in"
  measure "$file" "$pages" "mutool stext" "$T/out/$name-stext" mutool draw -q -F stext -o "$T/out/$name-stext/$name.stext" "$in"
  measure "$file" "$pages" "pdftotext" "$T/out/$name-pdftotext" pdftotext "$in" "$T/out/$name-pdftotext/$name.txt"
done

# The size of each Word document's markup (word/document.xml), per page.
echo
for document in "$T"/out/*-docx/*.docx "$T"/out/*-baseline/*.docx; do
  [ -f "$document" ] || continue
  python3 - "$document" "$text_pages" "$table_pages" "$picture_pages" "$tagged_pages" <<'PY'
import os, sys, zipfile
path = sys.argv[1]
pages = {"text": int(sys.argv[2]), "tables": int(sys.argv[3]), "pictures": int(sys.argv[4]),
         "tagged": int(sys.argv[5])}
name = os.path.basename(path).rsplit(".", 1)[0]
size = zipfile.ZipFile(path).getinfo("word/document.xml").file_size
run = os.path.basename(os.path.dirname(path)).split("-", 1)[1]
print(f"{name + '.pdf':<12} {run:<9} word/document.xml {size / max(pages.get(name, 1), 1) / 1024:9.1f} KB per page")
PY
done
# The pictures each package stores, and their bytes: a picture drawn on many pages counts once.
echo
for package in "$T"/out/*-docx/*.docx "$T"/out/*-pptx/*.pptx "$T"/out/*-epub/*.epub; do
  [ -f "$package" ] || continue
  python3 - "$package" <<'PY'
import os, sys, zipfile
path = sys.argv[1]
pictures = [i for i in zipfile.ZipFile(path).infolist()
            if i.filename.lower().endswith((".jpeg", ".jpg", ".png")) and "thumbnail" not in i.filename]
run = os.path.basename(os.path.dirname(path))
print(f"{run:<16} {len(pictures):6d} pictures {sum(i.file_size for i in pictures) / 1048576:9.1f} MB, package {os.path.getsize(path) / 1048576:9.1f} MB")
PY
done

echo
echo "wall-clock seconds of one run each; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "targets: text.pdf to docx at least $target_pages_per_second pages/s; every pdfprobe run under $target_peak_mb MB peak"
if [ ${#notes[@]} = 0 ]; then echo "targets met"; else printf '%s\n' "${notes[@]}"; fi
exit $failed
