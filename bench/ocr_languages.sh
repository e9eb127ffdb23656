#!/usr/bin/env bash
# Recognition of a two-column page with a small ruled table in each of the program's ten
# languages, in one run: per language the page is made by tests/probe/scan_page.py (printed by
# LibreOffice, drawn at 300 dpi, turned 0.6 degrees), then
#   error before   character error of `BEFORE convert --format txt --ocr LANG` (when given)
#   error after    the same with PDFPROBE
#   tess error     the `tesseract` command on the 300-dpi picture PDFPROBE renders of the page,
#                  told its resolution (--dpi 300), one thread (OMP_THREAD_LIMIT=1)
#   s/page         wall-clock seconds of the PDFPROBE conversion and of that command
# Character error: edit distance to the page's text, blanks ignored, over its length.
#
#   bench/ocr_languages.sh [PDFPROBE] [BEFORE]   (default build/bin/pdfprobe, no before column)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/bin/pdfprobe}
before=${2:-}
page_maker=$here/../tests/probe/scan_page.py
for tool in "$probe" tesseract soffice pdftoppm python3; do
  command -v "$tool" >/dev/null || { echo "ocr_languages.sh: '$tool' not found" >&2; exit 2; }
done

T=$(mktemp -d "${TMPDIR:-/tmp}/brevik-bench-langs.XXXXXX")
trap 'rm -rf "$T"' EXIT

# seconds COMMAND...: wall-clock seconds of one run.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || echo "--- failed: $*" >&2
  end=$(date +%s%N)
  awk -v ns="$((end - start))" 'BEGIN { printf "%.2f", ns / 1e9 }'
}

error_of() { python3 "$page_maker" --error "$1" "$2" 2>/dev/null || echo "-"; }

printf '%-5s %13s %12s %11s %11s %11s\n' lang 'error before' 'error after' 'tess error' 's/page' 'tess s/page'
for lang in nld eng fra deu ita pol por rus spa swe; do
  mkdir -p "$T/$lang/before" "$T/$lang/after"
  python3 "$page_maker" "$lang" "$T/$lang" >/dev/null || { echo "$lang: no page" >&2; continue; }
  pdf=$T/$lang/$lang.pdf
  old=-
  if [ -n "$before" ]; then
    "$before" convert --format txt --ocr "$lang" --out "$T/$lang/before" "$pdf" >/dev/null 2>&1
    old=$(error_of "$T/$lang/$lang.txt" "$T/$lang/before/$lang.txt")
  fi
  took=$(seconds "$probe" convert --format txt --ocr "$lang" --out "$T/$lang/after" "$pdf")
  new=$(error_of "$T/$lang/$lang.txt" "$T/$lang/after/$lang.txt")
  "$probe" render "$pdf" 1 300 "$T/$lang/picture.jpg" >/dev/null 2>&1
  tess_took=$(seconds env OMP_THREAD_LIMIT=1 tesseract "$T/$lang/picture.jpg" "$T/$lang/command" \
    -l "$lang" --dpi 300)
  tess=$(error_of "$T/$lang/$lang.txt" "$T/$lang/command.txt")
  printf '%-5s %13s %12s %11s %11s %11s\n' "$lang" "$old" "$new" "$tess" "$took" "$tess_took"
done
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
