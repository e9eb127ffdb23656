#!/usr/bin/env bash
# Recognition of real layouts: a page with a heading, a small ruled table and two columns, printed
# by LibreOffice, drawn at 300 dpi and turned a little (scan_page.py), in English, German and
# Polish. The text output reads it column by column with a character error under 2 % against the
# page's text, within half a point of the `tesseract` command on the same 300-dpi picture. The
# English page comes out as a book that epubcheck passes without an error or a warning. Then a
# table of the ways a recognition job can go wrong: missing language data and an empty language
# fail and write nothing, a page in another language is reported and the job still finishes.
# Skipped when LibreOffice, poppler-utils or tesseract are missing; the book check without
# epubcheck.
set -uo pipefail
probe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/support/checks.sh"
need_tools soffice pdftoppm tesseract python3
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$T/out" "$T/scan"

# Largest character error of the program's text output, and its largest distance above the
# command's on the same picture.
MAX_ERROR=0.02
MAX_ABOVE_COMMAND=0.005

# One language's page: made, converted, and read beside the command. The three languages run side
# by side, each recognising with one thread, so the check takes about as long as its slowest page.
check_language() {
  local lang=$1 out ours command
  python3 "$here/scan_page.py" "$lang" "$T/scan" || fail "$lang: no page made"
  out=$("$probe" convert --format txt --ocr "$lang" --out "$T/out" "$T/scan/$lang.pdf" 2>&1) ||
    fail "$lang: $out"
  echo "$out" | grep -qx "done $T/out/$lang.txt" || fail "$lang not done: $out"
  "$probe" render "$T/scan/$lang.pdf" 1 300 "$T/scan/$lang-picture.jpg" >/dev/null 2>&1 ||
    fail "$lang: no picture"
  OMP_THREAD_LIMIT=1 tesseract "$T/scan/$lang-picture.jpg" "$T/scan/$lang-command" -l "$lang" --dpi 300 \
    >/dev/null 2>&1 || fail "$lang: the tesseract command failed"
  ours=$(python3 "$here/scan_page.py" --error "$T/scan/$lang.txt" "$T/out/$lang.txt")
  command=$(python3 "$here/scan_page.py" --error "$T/scan/$lang.txt" "$T/scan/$lang-command.txt")
  echo "$lang: character error $ours, tesseract command $command"
  awk -v e="$ours" -v m="$MAX_ERROR" 'BEGIN { exit !(e < m) }' ||
    fail "$lang: character error $ours: $(cat "$T/out/$lang.txt")"
  awk -v e="$ours" -v c="$command" -v m="$MAX_ABOVE_COMMAND" 'BEGIN { exit !(e <= c + m) }' ||
    fail "$lang: character error $ours against the command's $command"
}

languages=(eng deu pol)
pids=()
for lang in "${languages[@]}"; do
  check_language "$lang" >"$T/$lang.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!languages[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$T/${languages[$i]}.log"
done
[ "$failed" = 0 ] || exit 1

# A recognised page as a book: its words are in the book, which epubcheck passes cleanly.
out=$("$probe" convert --format epub --ocr eng --out "$T/out" "$T/scan/eng.pdf" 2>&1) ||
  fail "book: $out"
echo "$out" | grep -qx "done $T/out/eng.epub" || fail "book not done: $out"
python3 - "$T/out/eng.epub" "$T/scan/eng.txt" <<'PY' || exit 1
import html, re, sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
text = " ".join(html.unescape(re.sub(r"<[^>]+>", " ", book.read(n).decode()))
                for n in book.namelist() if n.endswith(".html") or n.endswith(".xhtml"))
words = set(text.split())
want = open(sys.argv[2], encoding="utf-8").read().split()
missing = [w for w in want if w not in words]
print("book: %d of %d words of the page" % (len(want) - len(missing), len(want)))
if len(missing) > len(want) // 50:
    sys.exit("FAIL: book misses %s" % missing[:20])
PY
if [ -f /usr/share/java/epubcheck.jar ] && command -v java >/dev/null; then
  java -jar /usr/share/java/epubcheck.jar "$T/out/eng.epub" >"$T/epubcheck.log" 2>&1 ||
    fail "epubcheck: $(cat "$T/epubcheck.log")"
  grep -qE "^(WARNING|ERROR|FATAL)" "$T/epubcheck.log" && fail "epubcheck: $(cat "$T/epubcheck.log")"
  echo "book: epubcheck passes without errors or warnings"
else
  echo "book: no epubcheck here, not validated"
fi

# The failures. A copy of the program with an empty tessdata folder beside it stands in for a
# system without the language's data.
mkdir -p "$T/bin/tessdata"
cp "$probe" "$T/bin/pdfprobe"
cp -r "$(dirname "$probe")/Resource" "$T/bin/" 2>/dev/null
python3 "$here/scan_page.py" rus "$T/scan" || fail "rus: no page made"
# case | program | language | page | exit status | line expected in the output | output file
cases=(
  "missing data|$T/bin/pdfprobe|swe|deu|1|cannot recognise text in Swedish: its language data (.*swe.traineddata) is not installed|"
  "empty language|$probe||deu|2|unknown OCR language \"\"|"
  "wrong language|$probe|eng|rus|0|page 1: the text may not be in the chosen language (English)|rus.txt"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name program lang page status message output <<<"$row"
  rm -rf "$T/failures" && mkdir -p "$T/failures"
  "$program" convert --format txt --ocr "$lang" --out "$T/failures" "$T/scan/$page.pdf" \
    >"$T/stdout" 2>"$T/stderr"
  got=$?
  [ "$got" = "$status" ] || fail "$name: exit status $got, not $status: $(cat "$T/stdout" "$T/stderr")"
  # A failure's sentence is the job's reason, on the "failed" line; warnings go to standard error.
  cat "$T/stdout" "$T/stderr" | grep -qi -- "$message" ||
    fail "$name: no \"$message\" in: $(cat "$T/stdout" "$T/stderr")"
  written=$(cd "$T/failures" && ls -A)
  [ "$written" = "$output" ] || fail "$name: wrote '$written', expected '$output'"
  if [ "$status" != 0 ]; then
    grep -q "^done" "$T/stdout" && fail "$name: reported done: $(cat "$T/stdout")"
  fi
  echo "$name: as expected"
done
exit 0
