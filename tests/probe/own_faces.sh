#!/usr/bin/env bash
# Documents printed in faces a reader can show keep them: the DejaVu report comes back as Word,
# RTF, slides and an e-book that name DejaVu Serif and DejaVu Sans, each described by its class
# (a similar face, PANOSE numbers, family class and pitch) where the format has room for it; its
# bullets are "•" in the text's face rather than a private-use character in Symbol; its lines are
# not spaced out, since the face measures as the source did. The samples printed in the
# Liberation faces keep naming Times New Roman and Arial, their metric twins. Page pictures say
# the resolution they were made at. The Noto report is checked like the DejaVu one where Noto is
# installed.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
need_tools python3
[ -f "$S/report_dejavu.pdf" ] || skip "no report_dejavu.pdf in $S"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

reports="report_dejavu"
if [ -f "$S/report_noto.pdf" ]; then
  reports="$reports report_noto"
else
  echo "report_noto: not checked (Noto Serif and Noto Sans are not installed to print it)"
fi

for report in $reports; do
  for format in docx rtf pptx epub; do
    "$probe" convert --format $format --out "$T" "$S/$report.pdf" >/dev/null 2>&1 ||
      fail "$report: $format conversion failed"
  done
  if [ -n "${BREVIK_OOXML_VALIDATOR:-}" ] && [ -x "$BREVIK_OOXML_VALIDATOR" ]; then
    for package in "$T/$report.docx" "$T/$report.pptx"; do
      "$BREVIK_OOXML_VALIDATOR" "$package" >"$T/report.log" 2>&1 ||
        fail "$package does not validate: $(head -20 "$T/report.log")"
    done
  fi
done
"$probe" convert --format docx --out "$T" "$S/prose.pdf" >/dev/null 2>&1 || fail "prose: conversion failed"

python3 - "$T" "$reports" <<'PY' || exit 1
import re, sys, zipfile
work, reports = sys.argv[1], sys.argv[2].split()
failed = False

def check(ok, message):
    global failed
    if not ok:
        print("FAIL: " + message)
        failed = True

def word_faces(name):
    """The faces the Word document's runs name, themselves or through their paragraph styles."""
    docx = zipfile.ZipFile("%s/%s.docx" % (work, name))
    body = docx.read("word/document.xml").decode("utf-8")
    styles = docx.read("word/styles.xml").decode("utf-8")
    faces = set(re.findall(r'w:ascii="([^"]*)"', body))
    for style in set(re.findall(r'<w:pStyle w:val="([^"]*)"', body)):
        definition = re.search(r'<w:style [^>]*w:styleId="%s".*?</w:style>' % style, styles, re.S)
        faces |= set(re.findall(r'w:ascii="([^"]*)"', definition.group(0) if definition else ""))
    return docx, body, faces

families = {"report_dejavu": ("DejaVu Serif", "DejaVu Sans"),
            "report_noto": ("Noto Serif", "Noto Sans")}
for report in reports:
    serif, sans = families[report]
    docx, body, faces = word_faces(report)
    # The list numbers are printed in the suite's default face, Liberation Serif: Times New Roman.
    check({serif, sans} <= faces <= {serif, sans, "Times New Roman"},
          "%s: Word faces %s, want %s and %s" % (report, sorted(faces), serif, sans))
    table = docx.read("word/fontTable.xml").decode("utf-8")
    for face, family, alt in [(serif, "roman", "Times New Roman"), (sans, "swiss", "Arial")]:
        entry = re.search(r'<w:font w:name="%s">(.*?)</w:font>' % face, table, re.S)
        check(entry is not None, "%s: no font table entry for %s" % (report, face))
        if entry:
            for field in ['<w:altName w:val="%s"/>' % alt, "<w:panose1 ", '<w:family w:val="%s"/>' % family,
                          '<w:pitch w:val="variable"/>']:
                check(field in entry.group(1), "%s: %s's entry lacks %s" % (report, face, field))
    check("\uf0b7" not in body and '"Symbol"' not in body, "%s: a bullet in Symbol remains" % report)
    check(body.count("\u2022") == 9, "%s: %d bullets, want 9" % (report, body.count("\u2022")))
    # Lines in the document's own face are at most brought in (a line measured a little wider
    # than painted, for the kerning the measure leaves out), never spaced out.
    spaced = [int(v) for v in re.findall(r'<w:spacing w:val="(-?\d+)"', body)]
    check(all(v < 0 for v in spaced), "%s: runs spaced out in the document's own face: %s"
          % (report, sorted(v for v in spaced if v >= 0)[:5]))

    rtf = open("%s/%s.rtf" % (work, report), encoding="ascii").read()
    check(re.search(r"\\froman\\fcharset0\\fprq2\{\\\*\\panose [0-9A-F]{20}\}%s\{\\\*\\falt " % serif, rtf),
          "%s: RTF font table lacks %s with its class" % (report, serif))
    check("\\u8226?" in rtf and "\\u-3913?" not in rtf, "%s: RTF bullets are not U+2022" % report)

    slides = zipfile.ZipFile("%s/%s.pptx" % (work, report))
    slide = slides.read("ppt/slides/slide1.xml").decode("utf-8")
    check(re.search(r'<a:latin typeface="%s" panose="[0-9A-F]{20}" pitchFamily="18"/>' % serif, slide),
          "%s: slide runs do not name %s with its class" % (report, serif))

    book = zipfile.ZipFile("%s/%s.epub" % (work, report))
    pages = "".join(book.read(n).decode("utf-8") for n in book.namelist() if n.endswith(".html"))
    check("font-family: '%s', 'Times New Roman', serif" % serif in pages,
          "%s: the book does not name %s with a generic family last" % (report, serif))

_, _, faces = word_faces("prose")
check(faces == {"Times New Roman", "Arial"}, "prose: Word faces %s, want Times New Roman and Arial" % sorted(faces))
sys.exit(1 if failed else 0)
PY

# Page pictures carry the resolution they were rendered at in their JFIF header.
mkdir -p "$T/pictures"
"$probe" convert --format jpeg --dpi 150 --out "$T/pictures" "$S/report_dejavu.pdf" >/dev/null 2>&1 ||
  fail "jpeg conversion failed"
picture=$(find "$T/pictures" -name '*.jpeg' | head -1)
[ -n "$picture" ] || fail "no page picture"
density=$(od -An -tu1 -j13 -N5 "$picture" | tr -s ' ')
[ "$density" = " 1 0 150 0 150" ] || fail "page picture density '$density', want dots per inch 150 x 150"
exit 0
