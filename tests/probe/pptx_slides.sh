#!/usr/bin/env bash
# Every sample PDF converts to a PowerPoint package that follows the format's schemas and that
# LibreOffice Impress renders to one page per slide; each slide shows its source page's words and
# pictures, and ruled tables stay DrawingML tables with their merged cells. The scanned sample
# has no text layer: only its slide count and pictures are checked. Skipped when the samples,
# LibreOffice, poppler-utils or the validator are missing.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_tools soffice pdftotext pdfimages pdfinfo unzip
need_samples
need_validator
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$T/in" "$T/out" "$T/pdf"
for pdf in "$S"/*.pdf; do
  name=$(basename "$pdf" .pdf)
  case $name in
    damaged) continue ;;
    encrypted) options=(--password user-pw) ;;
    # Its pages are all alike: the first ones show what the rest would, in a third of the time.
    long) options=(--pages 1-12) ;;
    *) options=() ;;
  esac
  cp "$pdf" "$T/in/"
  "$probe" convert --format pptx "${options[@]}" --out "$T/out" "$T/in/$name.pdf" >"$T/log" 2>&1 ||
    fail "$name: $(cat "$T/log")"
  [ -f "$T/out/$name.pptx" ] || fail "$name: no package"
done

# The schemas are checked while LibreOffice renders, and one LibreOffice start serves all
# packages: that keeps the check quick.
ls "$T"/out/*.pptx | xargs -P 2 -I{} sh -c '"$1" "$2" >"$2.report" 2>&1 || touch "$2.invalid"' \
  _ "$validator" {} &
validating=$!
soffice --headless "-env:UserInstallation=file://$T/profile" --convert-to pdf --outdir "$T/pdf" \
  "$T"/out/*.pptx >"$T/soffice.log" 2>&1 || fail "LibreOffice: $(cat "$T/soffice.log")"
wait $validating
for invalid in "$T"/out/*.invalid; do
  [ -e "$invalid" ] && fail "$(head -30 "${invalid%.invalid}.report")"
done

python3 - "$T" "$(dirname "$0")" <<'PY' || exit 1
import collections, re, subprocess, sys, zipfile
from pathlib import Path

T = Path(sys.argv[1])
sys.path.insert(0, sys.argv[2])
from rendered_words import page_words

WORD_SHARE = 0.99


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


def page_count(pdf, extra=()):
    return int(re.search(r"^Pages:\s+(\d+)", run("pdfinfo", *extra, str(pdf)), re.M).group(1))


def split_matches(whole, parts):
    """Words of `whole` that `parts` holds as two pieces: a boundary one side sees and the other
    does not (the texts of two table cells that touch on the page). Both sides are used up."""
    found = 0
    for word in list(whole.elements()):
        for i in range(1, len(word)):
            left, right = word[:i], word[i:]
            if parts[left] > (left == right) and parts[right] > 0:
                parts[left] -= 1
                parts[right] -= 1
                whole[word] -= 1
                found += 1
                break
    return found


def pictures_per_page(pdf, extra=()):
    counts = collections.Counter()
    for line in run("pdfimages", *extra, "-list", str(pdf)).splitlines()[2:]:
        fields = line.split()
        if fields[2] == "image":
            counts[int(fields[0])] += 1
    return counts


for source in sorted((T / "in").glob("*.pdf")):
    name = source.stem
    extra = ("-upw", "user-pw") if name == "encrypted" else ()
    rendered = T / "pdf" / (name + ".pdf")
    if not rendered.exists():
        sys.exit(f"FAIL: {name}: not rendered")
    pages = 12 if name == "long" else page_count(source, extra)
    if page_count(rendered) != pages:
        sys.exit(f"FAIL: {name}: {page_count(rendered)} slides rendered for {pages} pages")
    want, got = pictures_per_page(source, extra), pictures_per_page(rendered)
    for page in want:
        if got[page] < want[page]:
            sys.exit(f"FAIL: {name}: slide {page} shows {got[page]} pictures, the page has {want[page]}")
    if name == "scanned":
        continue
    for page, (a, b) in enumerate(zip(page_words(source, extra), page_words(rendered, join=True)), 1):
        missing, extra = a - b, b - a
        joined_here = split_matches(missing, extra)
        joined_there = split_matches(extra, missing)
        common = sum((a & b).values()) + joined_here + joined_there
        total = max(sum(a.values()) - joined_there, sum(b.values()) - joined_here)
        if total and common < WORD_SHARE * total:
            sys.exit(f"FAIL: {name} slide {page}: {common} of {total} words match; "
                     f"missing {list(missing.elements())[:12]}, extra {list(extra.elements())[:12]}")

# The ruled tables stay tables, with the merged cells of the sample.
with zipfile.ZipFile(T / "out" / "tables.pptx") as package:
    slides = "".join(package.read(n).decode() for n in package.namelist()
                     if re.fullmatch(r"ppt/slides/slide\d+\.xml", n))
tables = slides.count("<a:tbl>")
if tables < 4:
    sys.exit(f"FAIL: tables: {tables} DrawingML tables, the sample has 4")
for mark in ('gridSpan="3"', 'hMerge="1"', 'rowSpan="3"', 'vMerge="1"'):
    if mark not in slides:
        sys.exit(f"FAIL: tables: no cell with {mark}")
PY
exit 0
