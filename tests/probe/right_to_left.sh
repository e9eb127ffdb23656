#!/usr/bin/env bash
# Right-to-left text printed by LibreOffice: an Arabic and a Hebrew paragraph, each holding a
# number and a Latin word, come back from pdfprobe's Word and text conversions with the same
# characters in the same order as the document's text (blanks aside). The Word document marks
# the paragraphs and their right-to-left runs as such and follows the format's schemas.
set -u
probe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/support/checks.sh"
need_tools soffice python3

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
# "بسلام" draws lam and alef as one glyph.
paragraphs = ['هذا النص العربي فيه الرقم 2024 وكلمة Linux في وسطه بسلام',
              'זהו טקסט עברי עם המספר 365 והמילה Debian בתוכו']
head = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="R" style:family="paragraph">
  <style:paragraph-properties style:writing-mode="rl-tb" fo:text-align="end" fo:margin-bottom="0.2in"/>
  <style:text-properties fo:font-family="DejaVu Sans" style:font-family-complex="DejaVu Sans"
   fo:font-size="12pt" style:font-size-complex="12pt"/></style:style>
</office:automatic-styles>
<office:body><office:text>
'''
body = ''.join('<text:p text:style-name="R">%s</text:p>\n' % p for p in paragraphs)
open(work + '/rtl.fodt', 'w').write(head + body + '</office:text></office:body></office:document>\n')
json.dump(paragraphs, open(work + '/rtl.json', 'w'))
PY

if ! soffice --headless "-env:UserInstallation=file://$work/lo-profile" --convert-to pdf \
     --outdir "$work" "$work/rtl.fodt" >"$work/lo.log" 2>&1 || [[ ! -f "$work/rtl.pdf" ]]; then
  echo "FAIL: LibreOffice could not print the test document"
  cat "$work/lo.log"
  exit 1
fi
for format in docx txt; do
  if ! "$probe" convert --format $format --out "$work" "$work/rtl.pdf" >"$work/convert.log" 2>&1; then
    echo "FAIL: pdfprobe convert --format $format"
    cat "$work/convert.log"
    exit 1
  fi
done

fail=0
python3 - "$work" <<'PY' || fail=1
import json, re, sys, zipfile
work = sys.argv[1]
paragraphs = json.load(open(work + '/rtl.json'))
ok = True

def solid(text):
    return ''.join(text.split())

def compare(name, got):
    global ok
    want = solid(''.join(paragraphs))
    got = solid(got)
    if got != want:
        n = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        print('FAIL: %s text differs at character %d: got %r, want %r' % (name, n, got[n:n + 12], want[n:n + 12]))
        ok = False

compare('text output', open(work + '/rtl.txt', encoding='utf-8-sig').read())

xml = zipfile.ZipFile(work + '/rtl.docx').read('word/document.xml').decode('utf-8')
body = []
for p in re.findall(r'<w:p>.*?</w:p>', xml, re.S):
    text = ''.join(re.findall(r'<w:t(?: [^>]*)?>([^<]*)</w:t>', p))
    if text.strip():
        body.append((text, '<w:bidi/>' in p, p))
compare('Word document', ''.join(t for t, _, _ in body))
for text, bidi, p in body:
    if not bidi:
        print('FAIL: paragraph without w:bidi: %r' % text[:30])
        ok = False
    for run in re.findall(r'<w:r>.*?</w:r>', p, re.S):
        run_text = ''.join(re.findall(r'<w:t(?: [^>]*)?>([^<]*)</w:t>', run))
        marked = '<w:rtl' in run
        if re.search('[\u0590-\u06ff]', run_text) and not marked:
            print('FAIL: run %r without w:rtl' % run_text)
            ok = False
        if re.search('[A-Za-z0-9]', run_text) and marked:
            print('FAIL: run %r with w:rtl' % run_text)
            ok = False
sys.exit(0 if ok else 1)
PY

# The schema check last: a missing validator skips only it, once the rest has passed.
[ $fail = 0 ] || exit 1
need_validator
"$validator" "$work/rtl.docx" >"$work/report" 2>&1 || { echo "FAIL: $(head -30 "$work/report")"; exit 1; }
exit 0
