#!/usr/bin/env bash
# The reports' bulleted and numbered items wrap onto a second line and their bullets are drawn in
# a symbol face: in Word, slide, RTF and e-book output each item is one paragraph that holds both
# of its lines, and in the first three its label is followed by a tab to the hanging indent
# rather than by blanks. Paragraphs across two columns of the e-book stay whole too.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
need_tools python3
for name in report_dejavu flow-columns; do
  [ -f "$S/$name.pdf" ] || skip "no $name.pdf among the samples"
done
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

reports="report_dejavu"
[ -f "$S/report_noto.pdf" ] && reports="$reports report_noto"
for format in docx pptx rtf epub; do
  for report in $reports; do
    "$probe" convert --format $format --out "$T" "$S/$report.pdf" >/dev/null 2>&1 ||
      fail "$report: $format conversion failed"
  done
done
"$probe" convert --format epub --out "$T" "$S/flow-columns.pdf" >/dev/null 2>&1 ||
  fail "flow-columns: epub conversion failed"

python3 - "$T" $reports <<'PY' || exit 1
import html, re, sys, zipfile
work, reports = sys.argv[1], sys.argv[2:]
problems = []

def check(ok, message):
    if not ok:
        problems.append(message)

# Three pages, each with three bulleted and three numbered items; a label, then the item's text
# of 18 to 22 words that ends a sentence.
LABEL = r'(?:\u2022|[123]\.)'
ITEMS = 18

def check_items(where, texts):
    items = [t for t in texts if re.match(LABEL + r'\t', t)]
    check(len(items) == ITEMS, '%s: %d items with a tab after the label, want %d: %r'
          % (where, len(items), ITEMS, [t[:30] for t in texts if re.match(LABEL, t)][:4]))
    for item in items:
        words = item.split('\t', 1)[1].split()
        check(len(words) >= 18 and item.rstrip()[-1] in '.!?',
              '%s: an item is not whole: %r' % (where, item[:60]))
    # A wrapped line made a paragraph of its own starts with a lower-case word.
    strays = [t for t in texts if t[:1].islower()]
    check(not strays, '%s: item lines apart from their items: %r' % (where, strays[:2]))

for report in reports:
    body = zipfile.ZipFile('%s/%s.docx' % (work, report)).read('word/document.xml').decode()
    texts = []
    for p in re.findall(r'<w:p[ >].*?</w:p>', body, re.S):
        parts = re.findall(r'<w:t(?: [^>]*)?>([^<]*)</w:t>|(<w:tab/>)', p)
        text = ''.join(t if t else '\t' for t, tab in parts)
        if text.strip():
            texts.append(html.unescape(text))
        if re.match(LABEL + r'\t', text):
            check('w:hanging=' in p, '%s Word: an item without a hanging indent' % report)
    check_items(report + ' Word', texts)

    slides = zipfile.ZipFile('%s/%s.pptx' % (work, report))
    texts = []
    for name in slides.namelist():
        if not re.match(r'ppt/slides/slide\d+\.xml$', name):
            continue
        for p in re.findall(r'<a:p>.*?</a:p>', slides.read(name).decode(), re.S):
            parts = re.findall(r'<a:t>([^<]*)</a:t>|(<a:tab/>)', p)
            text = ''.join(t if t else '\t' for t, tab in parts)
            if text.strip():
                texts.append(html.unescape(text))
    check_items(report + ' slides', texts)

    rtf = open('%s/%s.rtf' % (work, report), encoding='ascii').read()
    texts = []
    # The body's paragraphs, after the font, colour and style tables.
    for p in re.split(r'\\par(?![a-z])', rtf[rtf.find('\\pard'):]):
        text = re.sub(r'\\u8226\?', '\u2022', p)
        text = re.sub(r'\\tab(?![a-z]) ?', '\t', text)
        text = re.sub(r'\\[a-z]+-?\d* ?|[{}]', '', text).strip('\r\n')
        if text.strip():
            texts.append(text)
    check_items(report + ' RTF', texts)

    book = zipfile.ZipFile('%s/%s.epub' % (work, report))
    page = ''.join(book.read(n).decode() for n in book.namelist() if n.endswith('.html'))
    texts = [html.unescape(re.sub(r'<[^>]+>', '', t)).strip() for t in page.split('<br/>')]
    items = [t for t in texts if re.match(LABEL + ' ', t)]
    check(len(items) == ITEMS, '%s e-book: %d items, want %d' % (report, len(items), ITEMS))
    check(all(t[-1] in '.!?' for t in items), '%s e-book: an item is not whole' % report)

# Two columns of justified paragraphs: every paragraph of the e-book is whole and justified.
book = zipfile.ZipFile('%s/flow-columns.epub' % work)
page = ''.join(book.read(n).decode() for n in book.namelist() if n.endswith('.html'))
justified = re.findall(r'<div style="text-align: justify">(.*?)</div>', page, re.S)
check(len(justified) == 8, 'flow-columns e-book: %d justified paragraphs, want 8' % len(justified))
for block in justified:
    text = html.unescape(re.sub(r'<[^>]+>', '', block)).strip()
    check(text[:1].isupper() and text[-1:] in '.!?',
          'flow-columns e-book: a paragraph is not whole: %r' % text[:60])

for p in problems:
    print('FAIL: ' + p)
sys.exit(1 if problems else 0)
PY
exit 0
