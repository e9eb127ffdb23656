#!/usr/bin/env bash
# Fonts the name table does not know get a stand-in of their kind: documents LibreOffice prints in
# DejaVu Sans and in DejaVu Sans Mono come back as Word documents whose runs are set in Arial and
# Courier New, with their letters not spaced out (no w:spacing: the source had no spacing).
# Sentence-case text is narrower in both stand-ins than in DejaVu; a line that came out wider
# would be brought in with negative spacing so that it cannot wrap.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_tools python3 soffice
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 - "$T" <<'PY'
import sys
work = sys.argv[1]
text = ("Harbour lantern meadow quiver granite pebble falcon juniper willow timber ember lagoon "
        "orbit cedar kettle anchor ripple saddle spindle velvet thistle nectar island raven. ") * 3
for name, family in [("sans", "DejaVu Sans"), ("mono", "DejaVu Sans Mono")]:
    document = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="P" style:family="paragraph"><style:paragraph-properties
  fo:margin-bottom="0.1in"/><style:text-properties fo:font-family="%s" fo:font-size="11pt"/>
 </style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p text:style-name="P">%s</text:p>
<text:p text:style-name="P">%s</text:p>
</office:text></office:body></office:document>
''' % (family, text, text.lower())
    open("%s/%s.fodt" % (work, name), "w").write(document)
PY

soffice --headless "-env:UserInstallation=file://$T/lo-profile" --convert-to pdf --outdir "$T" \
  "$T/sans.fodt" "$T/mono.fodt" >"$T/lo.log" 2>&1 && [ -f "$T/sans.pdf" ] && [ -f "$T/mono.pdf" ] ||
  fail "LibreOffice could not print the test documents: $(cat "$T/lo.log")"

"$probe" convert --format docx --out "$T" "$T/sans.pdf" "$T/mono.pdf" >/dev/null 2>&1 ||
  fail "conversion failed"

python3 - "$T" <<'PY' || exit 1
import re, sys, zipfile
work = sys.argv[1]
failed = False
for name, face in [("sans", "Arial"), ("mono", "Courier New")]:
    docx = zipfile.ZipFile("%s/%s.docx" % (work, name))
    body = docx.read("word/document.xml").decode("utf-8")
    styles = docx.read("word/styles.xml").decode("utf-8")
    runs = re.findall(r"<w:r>.*?</w:r>", body, re.S)
    # A run names its face itself, or takes it from its paragraph's style.
    faces = set(re.findall(r'w:ascii="([^"]*)"', body))
    for style in set(re.findall(r'<w:pStyle w:val="([^"]*)"', body)):
        definition = re.search(r'<w:style [^>]*w:styleId="%s".*?</w:style>' % style, styles, re.S)
        faces |= set(re.findall(r'w:ascii="([^"]*)"', definition.group(0) if definition else ""))
    spaced = [r for r in runs if "<w:spacing " in r]
    if faces != {face}:
        print("FAIL: %s: faces %s, want %s" % (name, sorted(faces), face))
        failed = True
    if not runs or spaced:
        print("FAIL: %s: %d of %d runs letter-spaced, e.g. %s" % (name, len(spaced), len(runs),
                                                                  spaced[:1]))
        failed = True
sys.exit(1 if failed else 0)
PY
