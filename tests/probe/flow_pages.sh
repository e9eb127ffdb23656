#!/usr/bin/env bash
# pdfprobe page on real word-processor output: a two-column section comes out as one block of two
# columns whose paragraphs hold the lines in reading order, and wrapped justified paragraphs come
# out as one paragraph each, not one per line. Documents are printed here by LibreOffice when it
# is installed; the sample documents are checked when BREVIK_SAMPLES names them.
set -u
probe="$1"
fail=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/support/checks.sh"
need_tools python3
# What could not be checked here; the check is reported as skipped when the rest passed.
skipped=""

# The checks on one page tree. Usage: check.py MODE PROBE PDF PAGE [EXPECTED.json]
cat > "$work/check.py" <<'PY'
import json, subprocess, sys

mode, probe, pdf, page = sys.argv[1:5]
expected = json.load(open(sys.argv[5])) if len(sys.argv) > 5 else None

out = subprocess.run([probe, 'page', pdf, page, '--format', 'docx'], capture_output=True, text=True)
if out.returncode != 0:
    print('FAIL: pdfprobe page %s %s: %s' % (pdf, page, out.stderr))
    sys.exit(1)
tree = json.loads(out.stdout)

def line_text(line):
    # Words that touch (no blank after them) are pieces of one word.
    text = ''
    for w in line['words']:
        text += w['text'] + (' ' if w['spacesAfter'] != 0 else '')
    return text.strip()

def paragraphs(container):
    """The kind-2 paragraphs of a container that hold lines, as lists of line texts."""
    result = []
    for child in container.get('children', []):
        if child['kind'] != 2 or child.get('spacer'):
            continue
        lines = [c for c in child.get('children', []) if c['kind'] == 1]
        if len(lines) != len(child.get('children', [])):
            print('FAIL: %s p.%s: a paragraph holds something other than lines' % (pdf, page))
            sys.exit(1)
        result.append([line_text(l) for l in lines])
    return result

def words(paras):
    return ' '.join(' '.join(p) for p in paras).split()

def fail(message):
    print('FAIL: %s p.%s: %s' % (pdf, page, message))
    sys.exit(1)

def section_columns():
    sections = [b for b in tree['blocks'] if b['kind'] == 5 and len(b.get('children', [])) == 2
                and all(c['kind'] == 4 for c in b['children'])]
    if len(sections) != 1:
        fail('%d blocks of two kind-4 columns, want 1 (blocks: %s)'
             % (len(sections), [(b['kind'], [c['kind'] for c in b.get('children', [])]) for b in tree['blocks']]))
    left, right = sections[0]['children']
    if not left['x'] < right['x']:
        fail('columns not left to right')
    for column in (left, right):
        tops = [p['y'] for p in column['children'] if not p.get('spacer')]
        if tops != sorted(tops):
            fail('paragraphs of a column not top to bottom')
    return paragraphs(left), paragraphs(right)

if mode == 'columns':
    # expected: {"before": [words ahead of the section], "paragraphs": [texts of the section]}
    left, right = section_columns()
    got = words(left + right)
    before = expected['before']
    want = ' '.join(expected['paragraphs']).split()
    if got[:len(before)] == before:
        got = got[len(before):]  # a heading over the section may lead its first column
    if got != want:
        n = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        fail('section words out of reading order at word %d: got %s, want %s' % (n, got[n:n + 6], want[n:n + 6]))
    # One paragraph per source paragraph; the one running over the column break is split there.
    left_texts = [' '.join(p) for p in left]
    right_texts = [' '.join(p) for p in right]
    if left_texts and left_texts[0].split() == before:
        left_texts = left_texts[1:]
    want_texts = [' '.join(t.split()) for t in expected['paragraphs']]
    if left_texts and right_texts and len(left_texts) + len(right_texts) == len(want_texts) + 1:
        left_texts[-1] += ' ' + right_texts.pop(0)
    texts = left_texts + right_texts
    if texts != want_texts:
        fail('%d section paragraphs, want %d: %s' % (len(texts), len(want_texts), [t[:30] for t in texts]))
elif mode in ('reading-order', 'section-order'):
    # expected: the page's words in reading order; with section-order the section is one block.
    if mode == 'section-order':
        section_columns()
    got = []
    for block in tree['blocks']:
        for column in block.get('children', []):
            got += words(paragraphs(column))
    if got != expected:
        n = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
        fail('words out of reading order at word %d: got %s, want %s' % (n, got[n:n + 6], expected[n:n + 6]))
elif mode == 'paragraphs':
    # expected: [[first words, last words], ...]: each named source paragraph is one paragraph.
    texts = []
    for block in tree['blocks']:
        for column in block.get('children', []):
            texts += [' '.join(p) for p in paragraphs(column)]
    for first, last in expected:
        if not any(t.startswith(first) and t.endswith(last) for t in texts):
            fail('no single paragraph from "%s" to "%s": %s' % (first, last, [t[:25] + '..' + t[-15:] for t in texts]))
elif mode == 'all-paragraphs':
    # expected: the texts of all source paragraphs, in order.
    texts = []
    for block in tree['blocks']:
        for column in block.get('children', []):
            texts += [' '.join(p) for p in paragraphs(column)]
    want = [' '.join(t.split()) for t in expected]
    if texts != want:
        fail('%d paragraphs, want %d: %s' % (len(texts), len(want), [t[:30] for t in texts]))
PY

run_check() {
  python3 "$work/check.py" "$1" "$probe" "${@:2}" || fail=1
}

# Documents printed by LibreOffice: a two-column section under a heading, and a page of justified
# paragraphs with sparse lines (long words spread wide apart).
if command -v soffice >/dev/null; then
  python3 - "$work" <<'PY'
import json, random, sys
work = sys.argv[1]
rng = random.Random(7)
vocab = ('harbour lantern meadow quiver granite pebble falcon juniper willow timber ember lagoon '
         'orbit cedar kettle anchor ripple saddle spindle velvet thistle nectar island raven').split()
long_words = 'extraordinarily incomprehensibilities counterrevolutionaries'.split()

def paragraph(n, sparse=False):
    words = []
    for i in range(n):
        pool = long_words if sparse and i % 3 == 1 else vocab
        words.append(rng.choice(pool))
    words[0] = words[0].capitalize()
    return ' '.join(words) + '.'

def esc(s):
    return s.replace('&', '&amp;').replace('<', '&lt;')

head = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="Cols" style:family="section"><style:section-properties>
  <style:columns fo:column-count="2" fo:column-gap="0.4in"/></style:section-properties></style:style>
 <style:style style:name="J" style:family="paragraph"><style:paragraph-properties fo:text-align="justify"
  fo:margin-top="0in" fo:margin-bottom="0.1in"/><style:text-properties fo:font-family="Liberation Serif"
  fo:font-size="11pt"/></style:style>
 <style:style style:name="H" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.15in"/>
  <style:text-properties fo:font-family="Liberation Sans" fo:font-size="16pt" fo:font-weight="bold"/></style:style>
</office:automatic-styles>
<office:body><office:text>
'''
tail = '</office:text></office:body></office:document>\n'

heading = 'Report of the harbour survey'
cols = [paragraph(rng.randint(40, 90)) for _ in range(7)]
body = '<text:p text:style-name="H">%s</text:p>\n<text:section text:style-name="Cols" text:name="S">\n' % heading
body += ''.join('<text:p text:style-name="J">%s</text:p>\n' % esc(p) for p in cols) + '</text:section>\n'
open(work + '/twocol.fodt', 'w').write(head + body + tail)
json.dump({'before': heading.split(), 'paragraphs': cols}, open(work + '/twocol.json', 'w'))

just = [paragraph(rng.randint(30, 70), sparse=(i % 2 == 1)) for i in range(6)]
body = ''.join('<text:p text:style-name="J">%s</text:p>\n' % esc(p) for p in just)
open(work + '/justified.fodt', 'w').write(head + body + tail)
json.dump(just, open(work + '/justified.json', 'w'))
PY
  if soffice --headless "-env:UserInstallation=file://$work/lo-profile" --convert-to pdf --outdir "$work" \
       "$work/twocol.fodt" "$work/justified.fodt" >"$work/lo.log" 2>&1 &&
     [[ -f "$work/twocol.pdf" && -f "$work/justified.pdf" ]]; then
    run_check columns "$work/twocol.pdf" 1 "$work/twocol.json"
    run_check all-paragraphs "$work/justified.pdf" 1 "$work/justified.json"
  else
    echo "FAIL: LibreOffice could not print the test documents"; cat "$work/lo.log"
    fail=1
  fi
else
  skipped="no LibreOffice for the printed documents; $skipped"
fi

# The sample documents.
samples="${BREVIK_SAMPLES:-}"
if [[ -n "$samples" && -f "$samples/columns.pdf" && -f "$samples/prose.pdf" ]] && command -v pdftotext >/dev/null; then
  # Reading order: the left half of the page (heading and left column), then the right half. The
  # section runs over both columns of page 1 and ends in the left column of page 2.
  for page in 1 2; do
    { pdftotext -f $page -l $page -x 0 -y 0 -W 306 -H 792 "$samples/columns.pdf" -
      pdftotext -f $page -l $page -x 306 -y 0 -W 306 -H 792 "$samples/columns.pdf" -; } |
      python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split()))' > "$work/columns-$page.json"
    mode=reading-order
    [[ $page == 1 ]] && mode=section-order
    run_check $mode "$samples/columns.pdf" $page "$work/columns-$page.json"
  done
  # The body paragraphs of the first page of prose.pdf, left-aligned and justified.
  cat > "$work/prose-1.json" <<'JSON'
[["Estuary signal raven", "hollow quarry."], ["Signal velvet island", "raven spindle."],
 ["Velvet yonder anchor", "canyon drift."], ["Juniper lagoon estuary", "beacon island."],
 ["Lattice lattice granite", "marble pebble?"], ["Marble vessel fjord", "velvet ember?"]]
JSON
  run_check paragraphs "$samples/prose.pdf" 1 "$work/prose-1.json"
else
  skipped="no sample PDFs or no pdftotext for the sample pages; $skipped"
fi

[ $fail = 0 ] && [ -n "$skipped" ] && skip "$skipped"
exit $fail
