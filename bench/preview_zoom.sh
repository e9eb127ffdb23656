#!/usr/bin/env bash
# The preview's zoom steps from fit-width to 640 dpi on one letter page, timed as whole runs:
# pages in tiles, whole pages (the earlier way), and `mutool draw` rendering the same page at
# the same resolutions, whole, for reference. Then one page newly shown by the preview beside
# the PDF library's own rendering of it, at the same resolutions, in the same run; the preview
# as the window shows it and, for comparison, always composed into a view buffer (c.ratio).
#
#   bench/preview_zoom.sh [BENCH_PROGRAM]   (default: build/bin/bench_preview_zoom)
#
# BENCH_PDF and BENCH_PAGE pick the page (default: the build's sample picture.pdf, page 1).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/bin/bench_preview_zoom}
pdf=${BENCH_PDF:-$(dirname "$bench")/../samples/picture.pdf}
page=${BENCH_PAGE:-1}
export BENCH_PDF=$pdf BENCH_PAGE=$page

for tool in "$bench" /usr/bin/time mutool; do
  command -v "$tool" >/dev/null || { echo "preview_zoom.sh: '$tool' not found" >&2; exit 2; }
done
[ -r "$pdf" ] || { echo "preview_zoom.sh: cannot read '$pdf' (build the samples or set BENCH_PDF)" >&2; exit 2; }

zooms=$("$bench" --list-zooms)
echo "$(echo "$zooms" | wc -l) zoom steps: $(echo $zooms)"
/usr/bin/time -f "tiles:        %e s wall, %M KB peak" "$bench" --benchmark_filter='Zoom/1' >/dev/null
/usr/bin/time -f "whole pages:  %e s wall, %M KB peak" "$bench" --benchmark_filter='Zoom/0' >/dev/null
/usr/bin/time -f "mutool draw:  %e s wall, %M KB peak" sh -c '
  for r in $1; do mutool draw -q -r "$r" "$2" "$3"; done' sh "$zooms" "$pdf" "$page"

# One page, preview and library runs interleaved at random so that both see the same load.
"$bench" --benchmark_filter='Page/' --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '
    /_median"?,/ {
      name = $1; gsub(/"/, "", name)
      split(name, part, "/"); dpi = part[2]; sub(/dpi:/, "", dpi); sub(/_median/, "", dpi)
      if (name ~ /PreviewPage/) preview[dpi] = $3
      else if (name ~ /ComposedPage/) composed[dpi] = $3
      else library[dpi] = $3
      if (!(dpi in seen)) { seen[dpi] = 1; order[++n] = dpi }
    }
    END {
      printf "one page, median ms:  %6s %10s %10s %10s %7s %7s\n", "dpi", "preview", "composed",
             "library", "ratio", "c.ratio"
      for (i = 1; i <= n; i++) {
        d = order[i]
        ratio = library[d] > 0 ? preview[d] / library[d] : 0
        cratio = library[d] > 0 ? composed[d] / library[d] : 0
        printf "                      %6s %10.2f %10.2f %10.2f %7.2f %7.2f\n", d, preview[d],
               composed[d], library[d], ratio, cratio
      }
    }'
