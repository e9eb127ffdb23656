#!/usr/bin/env bash
# pdfprobe words against pdftotext on the sample documents, and pdfprobe links on a small PDF
# with a web, a mail and a page link.
set -u
probe="$1"
fail=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/support/checks.sh"
need_tools python3

# Words: per document, the multiset of words on every page equals pdftotext's for >= 99 %.
samples="${BREVIK_SAMPLES:-}"
if [[ -n "$samples" && -d "$samples" ]] && command -v pdftotext >/dev/null; then
  for name in prose columns long tables; do
    pdf="$samples/$name.pdf"
    [[ -f "$pdf" ]] || continue
    if ! python3 - "$probe" "$pdf" <<'PY'
import collections, json, subprocess, sys
probe, pdf = sys.argv[1], sys.argv[2]
info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True).stdout
pages = int(next(l for l in info.splitlines() if l.startswith('Pages:')).split()[1])
matched = total = 0
for page in range(1, pages + 1):
    ref = subprocess.run(['pdftotext', '-f', str(page), '-l', str(page), pdf, '-'],
                         capture_output=True, text=True).stdout.split()
    out = subprocess.run([probe, 'words', pdf, str(page)], capture_output=True, text=True)
    if out.returncode != 0:
        print('FAIL: pdfprobe words', pdf, page, out.stderr)
        sys.exit(1)
    data = json.loads(out.stdout)
    ours = [t for w in data['words'] for t in w['text'].split()]
    ours += [t for f in data['floating'] for w in f['words'] for t in w['text'].split()]
    a, b = collections.Counter(ref), collections.Counter(ours)
    matched += sum((a & b).values())
    total += max(len(ref), len(ours))
share = matched / max(total, 1)
if share < 0.99:
    print('FAIL: %s: %d of %d words agree with pdftotext (%.4f)' % (pdf, matched, total, share))
    sys.exit(1)
PY
    then
      fail=1
    fi
  done
else
  skipped="no sample PDFs or no pdftotext for the word agreement"
fi

# Links: a two-page PDF written here, with its cross-reference table computed.
python3 - "$work/links.pdf" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf

content = b"BT /F1 12 Tf 72 720 Td (web) Tj 0 -20 Td (mail) Tj 0 -20 Td (jump) Tj ET"
objs = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R "
    b"/Resources << /Font << /F1 6 0 R >> >> /Annots [7 0 R 8 0 R 9 0 R] >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    b"<< /Type /Annot /Subtype /Link /Rect [60 710 150 740] /A << /S /URI /URI (www.a.com) >> >>",
    b"<< /Type /Annot /Subtype /Link /Rect [60 690 150 716] /A << /S /URI /URI (mailto:a@b) >> >>",
    b"<< /Type /Annot /Subtype /Link /Rect [60 670 150 695] /Dest [4 0 R /XYZ 0 700 0] >>",
]
write_pdf(sys.argv[1], objs)
PY
if ! "$probe" links "$work/links.pdf" 1 > "$work/links.json"; then
  echo "FAIL: pdfprobe links exited with an error"
  fail=1
elif ! python3 - "$work/links.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
links = [(l['kind'], l['text'], l['targetPage']) for l in data['links']]
want = [(1, 'http://www.a.com', 0), (2, 'a@b', 0), (3, '2', 2)]
words = [(w['text'], w['kind'], w['linkText']) for w in data['linkedWords']]
want_words = [('web', 1, 'http://www.a.com'), ('mail', 2, 'a@b'), ('jump', 3, '2')]
ok = links == want and words == want_words
if not ok:
    print('FAIL: pdfprobe links\n  want: %s %s\n  got:  %s %s' % (want, want_words, links, words))
sys.exit(0 if ok else 1)
PY
then
  fail=1
fi

"$probe" words "$work/links.pdf" 3 >/dev/null 2>&1 && { echo "FAIL: words of a page beyond the document"; fail=1; }
"$probe" words "$work/missing.pdf" 1 >/dev/null 2>&1 && { echo "FAIL: words of a missing file"; fail=1; }
"$probe" words "$work/links.pdf" x >/dev/null 2>&1
[[ $? -eq 2 ]] || { echo "FAIL: bad page number is not a usage error"; fail=1; }

[ $fail = 0 ] && [ -n "${skipped:-}" ] && skip "$skipped"
exit $fail
