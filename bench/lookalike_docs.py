#!/usr/bin/env python3
"""Writes office-style look-alike documents as flat ODF text files and prints them to PDF with
LibreOffice: body text and headings in one family, in one or two columns, about four pages each.

  lookalike_docs.py OUT_DIR [FAMILY...]

Writes OUT_DIR/<family>-1col.pdf and OUT_DIR/<family>-2col.pdf (default families: Caladea,
Carlito, DejaVu Serif). The text is the same on every run (fixed random seed). They are sources
for likeness.py and line_starts.py: how closely the conversion of a document set in a given face
prints back. Needs soffice.
"""
import os
import random
import subprocess
import sys
import tempfile

# Numbered sections, each a heading and three to five paragraphs: about four pages in one column.
SECTIONS = 12
# Body size in points; headings are 3 points larger and bold.
BODY_SIZE = 11
# Longest wait for one print.
TOOL_TIMEOUT_SECONDS = 300

WORDS = ("the of and to in a is that for it as was with be by on not he this are or his from at "
         "which but have an they you were her she there been one all we their has would when if "
         "more no out so said what up its about into than them can only other new some could time "
         "these two may then do first any my now such like our over man me even most made after "
         "also did many before must through back years where much your way well down should "
         "because each just those people how too little state good very make world still own see "
         "men work long get here between both life being under never day same another know while "
         "last might us great old year off come since against go came right used take three").split()


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 16))]
    return " ".join(words).capitalize() + "."


def paragraph(rng):
    return " ".join(sentence(rng) for _ in range(rng.randint(2, 6)))


def fodt(family, columns, size, rng):
    heading_size = size + 3
    cols = (f'<style:columns fo:column-count="{columns}" fo:column-gap="0.5cm"/>'
            if columns > 1 else "")
    body = []
    for section in range(1, SECTIONS + 1):
        body.append(f'<text:h text:style-name="H" text:outline-level="1">{section}. '
                    f'{sentence(rng)[:40].rstrip(".")}</text:h>')
        for _ in range(rng.randint(3, 5)):
            body.append(f'<text:p text:style-name="B">{paragraph(rng)}</text:p>')
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="{family}" svg:font-family="'{family}'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <style:style style:name="B" style:family="paragraph">
  <style:paragraph-properties fo:text-align="justify" fo:margin-top="0cm" fo:margin-bottom="0.21cm"/>
  <style:text-properties style:font-name="{family}" fo:font-size="{size}pt"/>
 </style:style>
 <style:style style:name="H" style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0.42cm" fo:margin-bottom="0.21cm" fo:keep-with-next="always"/>
  <style:text-properties style:font-name="{family}" fo:font-size="{heading_size}pt" fo:font-weight="bold"/>
 </style:style>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="PL">
  <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="2cm"
   fo:margin-bottom="2cm" fo:margin-left="2.2cm" fo:margin-right="2.2cm">{cols}</style:page-layout-properties>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="PL"/></office:master-styles>
<office:body><office:text>
{chr(10).join(body)}
</office:text></office:body></office:document>
'''


def main():
    out = os.path.abspath(sys.argv[1])
    families = sys.argv[2:] or ["Caladea", "Carlito", "DejaVu Serif"]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for family in families:
            for columns in (1, 2):
                rng = random.Random(f"{family}{columns}")
                name = f"{family.replace(' ', '')}-{columns}col"
                src = os.path.join(work, name + ".fodt")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(fodt(family, columns, BODY_SIZE, rng))
                subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile",
                                "--headless", "--convert-to", "pdf", "--outdir", out, src],
                               check=True, capture_output=True, timeout=TOOL_TIMEOUT_SECONDS)


if __name__ == "__main__":
    main()
