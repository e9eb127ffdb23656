#!/usr/bin/env bash
# The preview's zoom steps from fit-width to 640 dpi on one letter page, timed as whole runs:
# pages in tiles, whole pages (the earlier way), and `mutool draw` rendering the same page at
# the same resolutions, whole, for reference.
#
#   bench/preview_zoom.sh [BENCH_PROGRAM]   (default: build/bin/bench_preview_zoom)
#
# BENCH_PDF and BENCH_PAGE pick the page (default: the shared samples' picture.pdf, page 1).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/bin/bench_preview_zoom}
pdf=${BENCH_PDF:-$here/../../shared/samples/picture.pdf}
page=${BENCH_PAGE:-1}
export BENCH_PDF=$pdf BENCH_PAGE=$page

for tool in "$bench" /usr/bin/time mutool; do
  command -v "$tool" >/dev/null || { echo "preview_zoom.sh: '$tool' not found" >&2; exit 2; }
done

zooms=$("$bench" --list-zooms)
echo "$(echo "$zooms" | wc -l) zoom steps: $(echo $zooms)"
/usr/bin/time -f "tiles:        %e s wall, %M KB peak" "$bench" --benchmark_filter='Zoom/1' >/dev/null
/usr/bin/time -f "whole pages:  %e s wall, %M KB peak" "$bench" --benchmark_filter='Zoom/0' >/dev/null
/usr/bin/time -f "mutool draw:  %e s wall, %M KB peak" sh -c '
  for r in $1; do mutool draw -q -r "$r" "$2" "$3"; done' sh "$zooms" "$pdf" "$page"
