#!/usr/bin/env bash
# Paragraphs of word-processor output keep their alignment and stay whole: justified paragraphs
# come out justified with single blanks, centred and right-aligned lines carry their alignment,
# wrapped list items stay one paragraph with a hanging indent, and a line of code followed by an
# Arabic and a Hebrew line makes three paragraphs. Checked in Word, slide, RTF and e-book output
# of the flow-* samples; the OOXML and EPUB validators run when they are installed (without them
# the check passes and names what did not look at the files).
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
need_tools python3 unzip
for name in flow-report flow-columns flow-scripts; do
  [ -f "$S/$name.pdf" ] || skip "no $name.pdf among the samples"
done
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skipped=""

for format in docx pptx rtf epub; do
  mkdir -p "$T/$format"
  "$probe" convert --format $format --out "$T/$format" "$S"/flow-report.pdf "$S"/flow-columns.pdf \
    "$S"/flow-scripts.pdf >/dev/null || fail "conversion to $format"
done

cat >"$T/check.py" <<'PY'
import re, sys, zipfile

folder = sys.argv[1]
problems = []

def check(ok, message):
    if not ok:
        problems.append(message)

def word_paragraphs(name):
    """(alignment, hanging indent, text) of every Word paragraph that holds text."""
    xml = zipfile.ZipFile('%s/docx/%s.docx' % (folder, name)).read('word/document.xml').decode()
    result = []
    for p in re.findall(r'<w:p[ >].*?</w:p>', xml, re.S):
        text = ''.join(re.findall(r'<w:t(?: [^>]*)?>([^<]*)</w:t>', p))
        if not text.strip():
            continue
        jc = re.search(r'<w:jc w:val="(\w+)"', p)
        result.append((jc.group(1) if jc else 'left', 'w:hanging=' in p, text))
    return result

# The report: a heading, three justified paragraphs, three bulleted and three numbered items of
# two lines each, a centred and a right-aligned line.
report = word_paragraphs('flow-report')
check(len(report) == 12, 'report: %d paragraphs, the source has 12' % len(report))
justified = [t for a, h, t in report if a == 'both']
check(len(justified) == 3, 'report: %d justified paragraphs, the source has 3' % len(justified))
check(sum(1 for a, h, t in report if a == 'center') == 1, 'report: no centred paragraph')
check(sum(1 for a, h, t in report if a == 'right') == 1, 'report: no right-aligned paragraph')
check(sum(1 for a, h, t in report if h) == 6, 'report: not six items with a hanging indent')

# The two-column page: eight justified paragraphs; the one that goes on into the second column
# may be cut there.
columns = word_paragraphs('flow-columns')
check(9 <= len(columns) <= 10, 'columns: %d paragraphs, the source has 9' % len(columns))
justified += [t for a, h, t in columns if a == 'both']
check(sum(1 for a, h, t in columns if a == 'both') >= 7, 'columns: justified paragraphs lost')
for text in justified:
    check('  ' not in text.strip(), 'a justified paragraph holds a run of blanks: %r' % text[:60])

scripts = word_paragraphs('flow-scripts')
check(len(scripts) == 5, 'scripts: %d paragraphs, the source has 5' % len(scripts))
check(any(t.strip() == 'grove = harbour.open(42);' for a, h, t in scripts),
      'scripts: the line of code is not a paragraph of its own')

slide = zipfile.ZipFile('%s/pptx/flow-report.pptx' % folder).read('ppt/slides/slide1.xml').decode()
for value, count in (('just', 3), ('ctr', 1), ('r', 1)):
    found = len(re.findall(r'<a:pPr [^>]*algn="%s"' % value, slide))
    check(found == count, 'slides: %d paragraphs with algn="%s", not %d' % (found, value, count))

rtf = open('%s/rtf/flow-report.rtf' % folder, encoding='latin-1').read()
for word, count in (('qj', 3), ('qc', 1), ('qr', 1)):
    found = len(re.findall(r'\\%s(?![a-z])' % word, rtf))
    check(found == count, 'RTF: %d paragraphs with \\%s, not %d' % (found, word, count))

book = zipfile.ZipFile('%s/epub/flow-report.epub' % folder)
pages = ''.join(book.read(n).decode() for n in book.namelist() if n.endswith('.html'))
for value in ('justify', 'center', 'right'):
    check('text-align: %s' % value in pages, 'e-book: no paragraph with text-align: %s' % value)

for p in problems:
    print('FAIL: ' + p)
sys.exit(1 if problems else 0)
PY
python3 "$T/check.py" "$T" || fail "paragraphs"

validator=${BREVIK_OOXML_VALIDATOR:-}
if [ -n "$validator" ] && [ -x "$validator" ] && command -v xmllint >/dev/null; then
  for file in "$T"/docx/*.docx "$T"/pptx/*.pptx; do
    "$validator" "$file" >"$T/report" 2>&1 || fail "$(basename "$file"): $(head -20 "$T/report")"
  done
else
  skipped="$skipped OOXML validation"
fi
epubcheck=/usr/share/java/epubcheck.jar
if [ -f "$epubcheck" ] && command -v java >/dev/null; then
  for file in "$T"/epub/*.epub; do
    java -jar "$epubcheck" "$file" >"$T/report" 2>&1 ||
      fail "$(basename "$file"): $(grep -E 'ERROR|FATAL' "$T/report" | head -10)"
  done
else
  skipped="$skipped EPUB validation"
fi
[ -z "$skipped" ] || passed_without "$skipped"
exit 0
