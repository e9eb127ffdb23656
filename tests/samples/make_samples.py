#!/usr/bin/env python3
"""Makes the sample PDFs that the tests read, the way an office user makes them: documents are
written here as flat OpenDocument files and printed to PDF by LibreOffice; the encrypted copy is
made by qpdf and the scanned one from page pictures drawn by pdftoppm.

  make_samples.py OUT_DIR

OUT_DIR/prose.pdf     3 Letter pages, one chapter each: a heading, left-aligned and justified
                      paragraphs (six on the first page) with bold, italic, underlined and
                      coloured runs, a bulleted and a numbered list
OUT_DIR/columns.pdf   a heading, then a two-column section of justified paragraphs that fills
                      both columns of page 1 and ends in the left column of page 2
OUT_DIR/tables.pdf    four ruled tables with a paragraph between each two: 6 x 4 with a shaded
                      header row and numbers; 5 x 5 with row 2's cells 2-4 merged; 7 x 3 with
                      column 1's rows 3-5 merged; a 12 x 6 grid whose last row goes over to page 2
OUT_DIR/picture.pdf   paragraphs around a bar-chart picture
OUT_DIR/cjk.pdf       a Chinese and a Japanese paragraph, then a Latin one
OUT_DIR/sheet.pdf     a spreadsheet printed: one bordered table of 26 rows x 5 columns
OUT_DIR/long.pdf      75 pages of headings and paragraphs
OUT_DIR/flow-report.pdf  a report page in DejaVu Serif with a sans heading: justified
                      paragraphs, a bulleted and a numbered list whose items wrap under a hanging
                      indent, a centred and a right-aligned line
OUT_DIR/flow-columns.pdf  a two-column page of justified DejaVu Serif paragraphs
OUT_DIR/flow-scripts.pdf  a short line of code in a monospaced face, then an Arabic and a Hebrew
                      paragraph, with no space between them
OUT_DIR/encrypted.pdf prose.pdf under AES-256: user password user-pw, owner password owner-pw
OUT_DIR/scanned.pdf   prose.pdf as page pictures at 200 dpi, with no text layer
OUT_DIR/damaged.pdf   the first half of prose.pdf's bytes
OUT_DIR/book_columns.pdf  one page in DejaVu Serif: a sans heading, then justified paragraphs in
                      two columns whose sentences repeat words within a line
OUT_DIR/book_pieces.pdf   words drawn in pieces: small capitals, letter-spaced parts of words, and
                      a ruled table with small-caps headers and dates
OUT_DIR/book_table.pdf    a page whose only text is a small ruled table
OUT_DIR/report_dejavu.pdf  3 Letter pages in DejaVu Serif with DejaVu Sans headings: justified
                      paragraphs, a bulleted and a numbered list whose items wrap
OUT_DIR/nested_table.pdf  a paragraph, a 3 x 2 ruled table whose second row's right cell holds
                      a line, a 3 x 2 ruled table and another line, then a paragraph
OUT_DIR/foot_tables.pdf   four ruled tables (3, 4, 3 and 3 rows of 3 cells) with a paragraph
                      between each two, the last one ending at the foot of the page's text area
OUT_DIR/cell_alignment.pdf  a paragraph, then a 4 x 3 ruled table whose first column is
                      left-aligned, second centred and third right-aligned
OUT_DIR/report_noto.pdf    the same report in Noto Serif and Noto Sans, made only where both
                      families are installed (else LibreOffice would print another face)

The words come from a fixed random seed, so every run prints the same documents. Needs soffice,
qpdf and pdftoppm.
"""
import base64
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

VOCAB = ("anchor beacon cedar cinder canyon drift ember estuary fjord glacier granite grove "
         "harbour hollow island juniper kettle lagoon lantern lattice marble meadow mirror "
         "orbit oyster pebble pillar quarry raven ripple saddle signal spindle thistle timber "
         "velvet vessel willow yonder").split()

# Cell texts of the 12 x 6 grid's header row.
GRID_HEADER = ["Marble 1", "Ledger 2", "Pillar 3", "Ripple 4", "Ember 5", "Lagoon 6"]

NAMESPACES = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
    'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
    'xmlns:xlink="http://www.w3.org/1999/xlink" '
    'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"')

LETTER_PAGE = ('<style:page-layout style:name="Letter"><style:page-layout-properties '
               'fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="0.8in" '
               'fo:margin-bottom="0.8in" fo:margin-left="1in" fo:margin-right="1in"/>'
               '</style:page-layout>')

TEXT_STYLES = '''
 <style:style style:name="Body" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0.1in"/><style:text-properties
  fo:font-family="Liberation Serif" fo:font-size="12pt" fo:language="en" fo:country="US"/></style:style>
 <style:style style:name="Left" style:family="paragraph" style:parent-style-name="Body"/>
 <style:style style:name="Justified" style:family="paragraph" style:parent-style-name="Body">
  <style:paragraph-properties fo:text-align="justify"/></style:style>
 <style:style style:name="Center" style:family="paragraph" style:parent-style-name="Body">
  <style:paragraph-properties fo:text-align="center"/></style:style>
 <style:style style:name="Heading" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0.15in"/><style:text-properties
  fo:font-family="Liberation Sans" fo:font-size="18pt" fo:font-weight="bold"/></style:style>
 <style:style style:name="NewPage" style:family="paragraph" style:parent-style-name="Heading">
  <style:paragraph-properties fo:break-before="page"/></style:style>
 <style:style style:name="Bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="Italic" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
 <style:style style:name="Underlined" style:family="text"><style:text-properties
  style:text-underline-style="solid" style:text-underline-width="auto"
  style:text-underline-color="font-color"/></style:style>
 <style:style style:name="Blue" style:family="text"><style:text-properties fo:color="#1f4e9c"/></style:style>
 <text:list-style style:name="Bullets"><text:list-level-style-bullet text:level="1"
  text:bullet-char="\u2022"><style:list-level-properties
  text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment
  text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" fo:text-indent="-0.25in"
  fo:margin-left="0.5in"/></style:list-level-properties></text:list-level-style-bullet></text:list-style>
 <text:list-style style:name="Numbers"><text:list-level-style-number text:level="1"
  style:num-suffix="." style:num-format="1"><style:list-level-properties
  text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment
  text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" fo:text-indent="-0.25in"
  fo:margin-left="0.5in"/></style:list-level-properties></text:list-level-style-number></text:list-style>
'''


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text_document(styles, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text">\n'
            '<office:automatic-styles>%s%s</office:automatic-styles>\n'
            '<office:master-styles><style:master-page style:name="Standard" '
            'style:page-layout-name="Letter"/></office:master-styles>\n'
            '<office:body><office:text>\n%s\n</office:text></office:body></office:document>\n'
            % (NAMESPACES, LETTER_PAGE, TEXT_STYLES + styles, body))


def para(style, content):
    return '<text:p text:style-name="%s">%s</text:p>\n' % (style, content)


class Words:
    """Sentences and paragraphs of the vocabulary, from one seed."""

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def phrase(self, count):
        return " ".join(self.rng.choice(VOCAB) for _ in range(count))

    def sentence(self, shortest=6, longest=14):
        words = self.phrase(self.rng.randint(shortest, longest)).split()
        words[0] = words[0].capitalize()
        return " ".join(words) + self.rng.choice(".!?.")

    def paragraph(self, sentences):
        return " ".join(self.sentence() for _ in range(sentences))

    def styled(self, sentences):
        """A paragraph's markup with one bold, italic, underlined or coloured run in it."""
        text = self.paragraph(sentences).split()
        at = self.rng.randint(2, max(2, len(text) - 4))
        style = self.rng.choice(["Bold", "Italic", "Underlined", "Blue"])
        run = '<text:span text:style-name="%s">%s</text:span>' % (style, esc(" ".join(text[at:at + 3])))
        return esc(" ".join(text[:at])) + " " + run + " " + esc(" ".join(text[at + 3:]))


def make_prose(words):
    body = []
    for chapter in range(1, 4):
        style = "Heading" if chapter == 1 else "NewPage"
        body.append(para(style, "Chapter %d: %s" % (chapter, words.phrase(3).title())))
        for i in range(6 if chapter == 1 else 4):
            body.append(para("Justified" if i % 2 else "Left", words.styled(3)))
            if i == 1:
                body.append(list_of("Bullets", words))
            if i == 3:
                body.append(list_of("Numbers", words))
    return text_document("", "".join(body))


def list_of(style, words):
    # Items of one line each.
    items = "".join('<text:list-item>%s</text:list-item>' % para("Left", esc(words.sentence(3, 7)))
                    for _ in range(3))
    return '<text:list text:style-name="%s">%s</text:list>\n' % (style, items)


def make_report(words, serif, sans):
    """Three pages of a report in the given faces: a sans-serif heading per page, justified
    paragraphs, and a bulleted list (its bullets in OpenSymbol, as the office suite's own lists
    have them) and a numbered list whose items wrap onto a second line."""
    styles = ('''
 <style:style style:name="RBody" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0.1in" fo:text-align="justify"/><style:text-properties
  fo:font-family="%s" fo:font-size="11pt" fo:language="en" fo:country="US"/></style:style>
 <style:style style:name="RHead" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0.15in"/><style:text-properties
  fo:font-family="%s" fo:font-size="16pt" fo:font-weight="bold"/></style:style>
 <style:style style:name="RHeadPage" style:family="paragraph" style:parent-style-name="RHead">
  <style:paragraph-properties fo:break-before="page"/></style:style>
 <style:style style:name="RItem" style:family="paragraph" style:parent-style-name="RBody">
  <style:paragraph-properties fo:text-align="start" fo:margin-bottom="0.04in"/></style:style>
 <text:list-style style:name="RBullets"><text:list-level-style-bullet text:level="1"
  text:bullet-char="\u2022"><style:list-level-properties
  text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment
  text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" fo:text-indent="-0.25in"
  fo:margin-left="0.5in"/></style:list-level-properties><style:text-properties
  fo:font-family="OpenSymbol"/></text:list-level-style-bullet></text:list-style>
 <text:list-style style:name="RNumbers"><text:list-level-style-number text:level="1"
  style:num-suffix="." style:num-format="1"><style:list-level-properties
  text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment
  text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" fo:text-indent="-0.25in"
  fo:margin-left="0.5in"/></style:list-level-properties><style:text-properties
  fo:font-family="%s"/></text:list-level-style-number></text:list-style>
''' % (serif, sans, serif))
    body = []
    for page in range(1, 4):
        body.append(para("RHead" if page == 1 else "RHeadPage",
                         "Part %d: %s" % (page, esc(words.phrase(3).title()))))
        for i in range(4):
            body.append(para("RBody", esc(words.paragraph(4))))
            if i == 1:
                body.append(wrapping_list("RBullets", words))
            if i == 2:
                body.append(wrapping_list("RNumbers", words))
    return text_document(styles, "".join(body))


def wrapping_list(style, words):
    # Items long enough to wrap once at the list's indent.
    items = "".join('<text:list-item>%s</text:list-item>' % para("RItem", esc(words.sentence(18, 22)))
                    for _ in range(3))
    return '<text:list text:style-name="%s">%s</text:list>\n' % (style, items)


def family_installed(family):
    """Whether fontconfig knows the family by exactly that name."""
    try:
        result = subprocess.run(["fc-list", ":family=%s" % family, "family"], capture_output=True,
                                text=True, timeout=TOOL_TIMEOUT_SECONDS)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return bool(result.stdout.strip())


def make_columns(words):
    styles = ('<style:style style:name="Cols" style:family="section"><style:section-properties '
              'text:dont-balance-text-columns="true">'
              '<style:columns fo:column-count="2" fo:column-gap="0.4in"/>'
              '</style:section-properties></style:style>')
    body = [para("Heading", "%s Columns" % words.phrase(1).title()),
            '<text:section text:style-name="Cols" text:name="Columns">']
    body += [para("Justified", esc(words.paragraph(5))) for _ in range(13)]
    body.append("</text:section>")
    return text_document(styles, "".join(body))


def cell(text, style="Cell", extra=""):
    return ('<table:table-cell table:style-name="%s" office:value-type="string"%s>%s'
            '</table:table-cell>' % (style, extra, para("CellText", esc(text))))


COVERED = "<table:covered-table-cell/>"


def table(name, columns, rows):
    out = ['<table:table table:name="%s" table:style-name="Tab">' % name,
           '<table:table-column table:number-columns-repeated="%d"/>' % columns]
    out += ['<table:table-row table:style-name="Row">%s</table:table-row>' % "".join(r) for r in rows]
    out.append("</table:table>")
    return "".join(out)


def amount(rng):
    return "{:,.2f}".format(rng.randint(100, 999999) / 100)


def make_tables(words):
    rng = words.rng
    styles = '''
 <style:style style:name="Tab" style:family="table"><style:table-properties style:width="6.5in"
  table:align="margins" fo:margin-top="0in" fo:margin-bottom="0.12in"/></style:style>
 <style:style style:name="Row" style:family="table-row"><style:table-row-properties
  style:row-height="0.26in"/></style:style>
 <style:style style:name="Cell" style:family="table-cell"><style:table-cell-properties
  fo:border="0.5pt solid #000000" fo:padding="0.03in"/></style:style>
 <style:style style:name="Shaded" style:family="table-cell"><style:table-cell-properties
  fo:border="0.5pt solid #000000" fo:padding="0.03in" fo:background-color="#d9d9d9"/></style:style>
 <style:style style:name="CellText" style:family="paragraph"><style:text-properties
  fo:font-family="Liberation Serif" fo:font-size="10pt"/></style:style>'''

    def between():
        return para("Justified", esc(words.paragraph(2)))

    first = [[cell(t, "Shaded") for t in ("Season", "North", "South", "Total")]]
    first += [[cell(words.phrase(1).title())] + [cell(amount(rng)) for _ in range(3)]
              for _ in range(5)]
    second = [[cell(words.phrase(1).title()) for _ in range(5)]]
    second.append([cell(words.phrase(1)), cell(words.phrase(3), extra=' table:number-columns-spanned="3"'),
                   COVERED, COVERED, cell(amount(rng))])
    second += [[cell(words.phrase(1)) for _ in range(4)] + [cell(amount(rng))] for _ in range(3)]
    third = []
    for r in range(7):
        if r == 2:
            row = [cell(words.phrase(2), extra=' table:number-rows-spanned="3"')]
        elif r in (3, 4):
            row = [COVERED]
        else:
            row = [cell(words.phrase(1))]
        third.append(row + [cell(words.phrase(1)), cell(amount(rng))])
    grid = [[cell(t) for t in GRID_HEADER]]
    grid += [[cell(words.phrase(1))] + [cell(amount(rng)) for _ in range(5)] for _ in range(11)]
    body = [between(), table("Seasons", 4, first), between(), table("Merged", 5, second),
            between(), table("Spanned", 3, third), between(), table("Grid", 6, grid)]
    return text_document(styles, "".join(body))


def bar_chart_png(rng, width=480, height=300):
    """A PNG of a bar chart: white ground, an axis and coloured bars."""
    bars = [(rng.randint(40, height - 30), bytes(rng.randint(30, 200) for _ in range(3)))
            for _ in range(6)]
    slot = (width - 40) // len(bars)
    rows = []
    for y in range(height):
        level = height - 1 - y
        row = bytearray(b"\xff" * (3 * width))
        for i, (top, color) in enumerate(bars):
            if 10 < level < top:
                x0 = 40 + i * slot + slot // 6
                row[3 * x0:3 * (x0 + slot * 2 // 3)] = color * (slot * 2 // 3)
        if level == 10:
            row[3 * 30:] = b"\x00" * (3 * (width - 30))
        elif level > 10:
            row[3 * 30:3 * 32] = b"\x00" * 6
        rows.append(b"\x00" + bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def make_picture(words):
    picture = base64.b64encode(bar_chart_png(words.rng)).decode("ascii")
    frame = ('<draw:frame draw:name="Chart" text:anchor-type="as-char" svg:width="4in" '
             'svg:height="2.5in"><draw:image><office:binary-data>%s</office:binary-data>'
             '</draw:image></draw:frame>' % picture)
    body = [para("Heading", "A Chart Of %s" % words.phrase(2).title()),
            para("Justified", esc(words.paragraph(4))), para("Justified", esc(words.paragraph(3))),
            para("Center", frame), para("Justified", esc(words.paragraph(4)))]
    return text_document("", "".join(body))


def make_cjk(words):
    styles = '''
 <style:style style:name="Asian" style:family="paragraph" style:parent-style-name="Body">
  <style:text-properties style:font-family-asian="'Noto Serif CJK SC'" style:font-size-asian="12pt"
  style:language-asian="zh" style:country-asian="CN"/></style:style>
 <style:style style:name="Japanese" style:family="paragraph" style:parent-style-name="Body">
  <style:text-properties style:font-family-asian="'Noto Serif CJK JP'" style:font-size-asian="12pt"
  style:language-asian="ja" style:country-asian="JP"/></style:style>'''
    chinese = ("港口的灯塔在夜里照亮了海湾，渔船一艘接一艘地回到码头。"
               "清晨的雾气慢慢散去，山坡上的草地和松树都显得格外清新。"
               "村里的孩子们沿着河边跑向学校，老人们在树下喝茶聊天。")
    japanese = ("港の灯台は夜の海を照らし、漁船は一隻ずつ桟橋に戻ってきます。"
                "朝の霧がゆっくりと晴れると、丘の上の草原と松の木がはっきりと見えてきます。"
                "子どもたちは川沿いの道を学校へ走り、お年寄りは木陰でお茶を飲みます。")
    body = [para("Heading", "Harbour Notes"), para("Asian", chinese), para("Japanese", japanese),
            para("Justified", esc(words.paragraph(4)))]
    return text_document(styles, "".join(body))


def make_long(words):
    body = []
    for chapter in range(1, 26):
        style = "Heading" if chapter == 1 else "NewPage"
        body.append(para(style, "Chapter %d: %s" % (chapter, words.phrase(3).title())))
        for _ in range(28):
            body.append(para("Justified", esc(words.paragraph(5))))
    return text_document("", "".join(body))


def make_sheet(words):
    rng = words.rng
    rows = []

    def text_cell(text):
        return ('<table:table-cell table:style-name="Boxed" office:value-type="string">'
                '<text:p>%s</text:p></table:table-cell>' % esc(text))

    def number_cell(value, style):
        shown = ("%d" % value) if style == "Boxed" else ("%.2f" % value)
        return ('<table:table-cell table:style-name="%s" office:value-type="float" '
                'office:value="%s"><text:p>%s</text:p></table:table-cell>' % (style, shown, shown))

    rows.append("".join(text_cell(t) for t in ("Item", "Region", "Units", "Price", "Total")))
    for i in range(25):
        units, price = rng.randint(5, 400), rng.randint(100, 9999) / 100
        rows.append(text_cell("%s-%d" % (rng.choice(VOCAB), i)) + text_cell(rng.choice(VOCAB).title())
                    + number_cell(units, "Boxed") + number_cell(price, "Money")
                    + number_cell(round(units * price, 2), "Money"))
    body = "".join("<table:table-row>%s</table:table-row>" % r for r in rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
            '<office:automatic-styles>%s'
            '<number:number-style style:name="TwoPlaces"><number:number number:decimal-places="2" '
            'number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>'
            '<style:style style:name="Sheet" style:family="table" style:master-page-name="Plain">'
            '<style:table-properties table:display="true"/></style:style>'
            '<style:style style:name="Wide" style:family="table-column"><style:table-column-properties '
            'style:column-width="1.2in"/></style:style>'
            '<style:style style:name="Boxed" style:family="table-cell"><style:table-cell-properties '
            'fo:border="0.5pt solid #000000"/><style:text-properties fo:font-family="Liberation Sans" '
            'fo:font-size="10pt"/></style:style>'
            '<style:style style:name="Money" style:family="table-cell" style:data-style-name="TwoPlaces">'
            '<style:table-cell-properties fo:border="0.5pt solid #000000"/><style:text-properties '
            'fo:font-family="Liberation Sans" fo:font-size="10pt"/></style:style>'
            '</office:automatic-styles>\n'
            '<office:master-styles><style:master-page style:name="Plain" style:page-layout-name="Letter">'
            '<style:header style:display="false"/><style:footer style:display="false"/>'
            '</style:master-page></office:master-styles>\n'
            '<office:body><office:spreadsheet><table:table table:name="Sheet1" table:style-name="Sheet">'
            '<table:table-column table:style-name="Wide" table:number-columns-repeated="5"/>%s'
            '</table:table></office:spreadsheet></office:body></office:document>\n'
            % (NAMESPACES, LETTER_PAGE, body))


def make_book_columns(words):
    """Two justified columns in DejaVu faces; every sentence says one of its words twice."""
    styles = (' <style:style style:name="Cols" style:family="section"><style:section-properties '
              'text:dont-balance-text-columns="false">'
              '<style:columns fo:column-count="2" fo:column-gap="0.4in"/>'
              '</style:section-properties></style:style>\n'
              ' <style:style style:name="DejaVuHead" style:family="paragraph"><style:paragraph-properties'
              ' fo:margin-bottom="0.15in"/><style:text-properties fo:font-family="DejaVu Sans"'
              ' fo:font-size="16pt" fo:font-weight="bold"/></style:style>\n'
              ' <style:style style:name="DejaVuJustified" style:family="paragraph">'
              '<style:paragraph-properties fo:text-align="justify" fo:margin-bottom="0.1in"/>'
              '<style:text-properties fo:font-family="DejaVu Serif" fo:font-size="10pt"'
              ' fo:language="en" fo:country="US" fo:hyphenate="false"/></style:style>')

    def sentence():
        text = words.sentence(5, 10).split()
        again = text[words.rng.randrange(len(text) - 1)].strip(".!?").lower()
        text.insert(words.rng.randint(1, len(text) - 1), again)
        return " ".join(text)

    body = [para("DejaVuHead", "Granite Island Granite Pillar"),
            '<text:section text:style-name="Cols" text:name="Columns">']
    body += [para("DejaVuJustified", esc(" ".join(sentence() for _ in range(4)))) for _ in range(8)]
    body.append("</text:section>")
    return text_document(styles, "".join(body))


def make_book_pieces(words):
    """Words set in small capitals and words with letter-spaced parts, in prose and in a table."""
    styles = '''
 <style:style style:name="Caps" style:family="text"><style:text-properties fo:font-variant="small-caps"/></style:style>
 <style:style style:name="Spaced" style:family="text"><style:text-properties fo:letter-spacing="0.012in"/></style:style>
 <style:style style:name="Tight" style:family="text"><style:text-properties fo:letter-spacing="-0.008in"/></style:style>
 <style:style style:name="Tab" style:family="table"><style:table-properties style:width="5in"
  table:align="margins" fo:margin-top="0.1in" fo:margin-bottom="0.1in"/></style:style>
 <style:style style:name="Cell" style:family="table-cell"><style:table-cell-properties
  fo:border="0.5pt solid #000000" fo:padding="0.04in"/></style:style>
 <style:style style:name="CellText" style:family="paragraph"><style:text-properties
  fo:font-family="Liberation Serif" fo:font-size="11pt"/></style:style>'''

    def caps(text):
        return '<text:span text:style-name="Caps">%s</text:span>' % esc(text)

    def part(style, text):
        return '<text:span text:style-name="%s">%s</text:span>' % (style, esc(text))

    prose = [
        "The %s rose above the %s of the lagoon." % (caps("Threshold"), caps("Species")),
        "Open the %s between %s and %s before the harbour closes." % (
            "Fi" + part("Spaced", "le"), "betw" + part("Tight", "een"), part("Spaced", "Ledger")),
        "The survey of %s ended on 2000-01-05 at %s." % (caps("Granite Pillar"), caps("Raven Point")),
    ]
    body = [para("Left", p) for p in prose]
    rows = ['<table:table-row>%s</table:table-row>' % "".join(
        '<table:table-cell table:style-name="Cell" office:value-type="string">%s</table:table-cell>'
        % para("CellText", c) for c in cells) for cells in (
        [caps("Threshold"), caps("Species"), caps("Date")],
        ["kelp", "Laminaria", "2000-01-05"],
        ["heron", "Ardea", "2001-11-24"])]
    body.append('<table:table table:name="Pieces" table:style-name="Tab">'
                '<table:table-column table:number-columns-repeated="3"/>%s</table:table>' % "".join(rows))
    body.append(para("Left", esc(words.paragraph(2))))
    return text_document(styles, "".join(body))


def make_book_table(words):
    """A page with a small ruled table and no other text."""
    styles = '''
 <style:style style:name="Tab" style:family="table"><style:table-properties style:width="4in"
  table:align="margins"/></style:style>
 <style:style style:name="Cell" style:family="table-cell"><style:table-cell-properties
  fo:border="0.5pt solid #000000" fo:padding="0.04in"/></style:style>
 <style:style style:name="CellText" style:family="paragraph"><style:text-properties
  fo:font-family="Liberation Serif" fo:font-size="11pt"/></style:style>'''
    cells = [["Station", "Depth", "Count"], ["Harbour", "12", "40"], ["Lagoon", "3", "7"]]
    rows = "".join('<table:table-row>%s</table:table-row>' % "".join(
        '<table:table-cell table:style-name="Cell" office:value-type="string">%s</table:table-cell>'
        % para("CellText", esc(c)) for c in row) for row in cells)
    return text_document(styles, '<table:table table:name="Only" table:style-name="Tab">'
                         '<table:table-column table:number-columns-repeated="3"/>%s</table:table>'
                         % rows)


def table_style(name, width, align="margins", above="0in", below="0.12in"):
    return ('\n <style:style style:name="%s" style:family="table"><style:table-properties '
            'style:width="%s" table:align="%s" fo:margin-top="%s" fo:margin-bottom="%s"/>'
            '</style:style>' % (name, width, align, above, below))


LAYOUT_TABLE_STYLES = (table_style("Tab", "6.5in") + table_style("FootTab", "6.5in", below="0in") +
                       table_style("Inner", "2.6in", "center", "0.04in", "0.04in") + '''
 <style:style style:name="Row" style:family="table-row"><style:table-row-properties
  style:row-height="0.3in"/></style:style>
 <style:style style:name="Cell" style:family="table-cell"><style:table-cell-properties
  fo:border="0.5pt solid #000000" fo:padding="0.04in"/></style:style>
 <style:style style:name="CellText" style:family="paragraph"><style:text-properties
  fo:font-family="Liberation Serif" fo:font-size="11pt"/></style:style>
 <style:style style:name="CellCenter" style:family="paragraph" style:parent-style-name="CellText">
  <style:paragraph-properties fo:text-align="center"/></style:style>
 <style:style style:name="CellRight" style:family="paragraph" style:parent-style-name="CellText">
  <style:paragraph-properties fo:text-align="end"/></style:style>
 <style:style style:name="FootGap" style:family="paragraph" style:parent-style-name="Body">
  <style:paragraph-properties fo:margin-bottom="4in"/></style:style>
 <style:style style:name="Tail" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0in" fo:line-height="0.02in"/><style:text-properties
  fo:font-size="1pt"/></style:style>''')


def layout_table(name, style, columns, rows, row_style=None):
    """A table of cells given as their contents' markup."""
    row_open = '<table:table-row%s>' % (' table:style-name="%s"' % row_style if row_style else "")
    body = "".join(row_open + "".join('<table:table-cell table:style-name="Cell" '
                                      'office:value-type="string">%s</table:table-cell>' % c
                                      for c in row) + "</table:table-row>" for row in rows)
    return ('<table:table table:name="%s" table:style-name="%s"><table:table-column '
            'table:number-columns-repeated="%d"/>%s</table:table>' % (name, style, columns, body))


def cell_para(text, style="CellText"):
    return para(style, esc(text)).strip()


def make_nested_table(words):
    """A ruled table with a ruled table in one of its cells, text above and below it there."""
    inner = layout_table("Inner", "Inner", 2, [[cell_para("Depth"), cell_para("Count")],
                                               [cell_para("12"), cell_para("40")],
                                               [cell_para("3"), cell_para("7")]])
    rows = [[cell_para("Station"), cell_para("Readings")],
            [cell_para("Harbour"),
             cell_para("Before the inner table") + inner + cell_para("After the inner table")],
            [cell_para("Lagoon"), cell_para("quiet water")]]
    body = (para("Body", esc(words.paragraph(1))) + layout_table("Outer", "Tab", 2, rows) +
            para("Body", esc(words.paragraph(1))))
    return text_document(LAYOUT_TABLE_STYLES, body)


def make_foot_tables(words):
    """Four ruled tables on one page, the last one's three rows ending at the text area's foot:
    a paragraph held open below the third table pushes it there, and a tiny closing paragraph
    keeps LibreOffice from starting a second page for the document's end."""
    def small(name, count, style="Tab"):
        return layout_table(name, style, 3, [[cell_para(words.phrase(1).title()) for _ in range(3)]
                                             for _ in range(count)], "Row")
    body = [para("Body", esc(words.paragraph(1))), small("First", 3),
            para("Body", esc(words.paragraph(1))), small("Second", 4),
            para("Body", esc(words.paragraph(1))), small("Third", 3),
            para("FootGap", esc(words.sentence())), small("Fourth", 3, "FootTab"), para("Tail", "")]
    return text_document(LAYOUT_TABLE_STYLES, "".join(body))


def make_cell_alignment(words):
    """A ruled table with a left-aligned, a centred and a right-aligned column."""
    rows = [[cell_para("Left head"), cell_para("Centred head", "CellCenter"),
             cell_para("Right head", "CellRight")]]
    rows += [[cell_para(words.phrase(2)), cell_para(words.phrase(1), "CellCenter"),
              cell_para(amount(words.rng), "CellRight")] for _ in range(3)]
    body = para("Body", esc(words.paragraph(1))) + layout_table("Aligned", "Tab", 3, rows)
    return text_document(LAYOUT_TABLE_STYLES, body)


# Longest wait for one tool (LibreOffice prints all documents in one run, in well under a minute).
TOOL_TIMEOUT_SECONDS = 600


FLOW_STYLES = '''
 <style:style style:name="FlowBody" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0.08in" fo:text-align="justify"/><style:text-properties
  fo:font-family="DejaVu Serif" fo:font-size="11pt" fo:language="en" fo:country="US"/></style:style>
 <style:style style:name="FlowHeading" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0.12in"/><style:text-properties
  fo:font-family="DejaVu Sans" fo:font-size="16pt" fo:font-weight="bold"/></style:style>
 <style:style style:name="FlowItem" style:family="paragraph" style:parent-style-name="FlowBody">
  <style:paragraph-properties fo:text-align="start" fo:margin-bottom="0.03in"/></style:style>
 <style:style style:name="FlowCenter" style:family="paragraph" style:parent-style-name="FlowBody">
  <style:paragraph-properties fo:text-align="center"/></style:style>
 <style:style style:name="FlowRight" style:family="paragraph" style:parent-style-name="FlowBody">
  <style:paragraph-properties fo:text-align="end"/></style:style>
 <style:style style:name="FlowCode" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0in"/><style:text-properties
  fo:font-family="DejaVu Sans Mono" fo:font-size="10pt"/></style:style>
 <style:style style:name="FlowRtl" style:family="paragraph"><style:paragraph-properties
  fo:margin-top="0in" fo:margin-bottom="0in" fo:text-align="start" style:writing-mode="rl-tb"/>
  <style:text-properties fo:font-family="DejaVu Sans" fo:font-size="11pt"
  style:font-family-complex="DejaVu Sans" style:font-size-complex="11pt"/></style:style>
 <style:style style:name="FlowCols" style:family="section"><style:section-properties
  text:dont-balance-text-columns="false"><style:columns fo:column-count="2" fo:column-gap="0.35in"/>
  </style:section-properties></style:style>
'''


def flow_list(style, words, count):
    # Items of two or three lines each, so that every item wraps under its hanging indent.
    items = "".join('<text:list-item>%s</text:list-item>' % para("FlowItem", esc(words.paragraph(2)))
                    for _ in range(count))
    return '<text:list text:style-name="%s">%s</text:list>\n' % (style, items)


def make_flow_report(words):
    body = [para("FlowHeading", "Quarterly %s Report" % words.phrase(2).title()),
            para("FlowBody", esc(words.paragraph(4))), flow_list("Bullets", words, 3),
            para("FlowBody", esc(words.paragraph(3))), flow_list("Numbers", words, 3),
            para("FlowBody", esc(words.paragraph(3))),
            para("FlowCenter", esc(words.sentence(4, 6))),
            para("FlowRight", esc(words.sentence(3, 5)))]
    return text_document(FLOW_STYLES, "".join(body))


def make_flow_columns(words):
    body = [para("FlowHeading", "%s Columns" % words.phrase(2).title()),
            '<text:section text:style-name="FlowCols" text:name="Columns">']
    body += [para("FlowBody", esc(words.paragraph(3))) for _ in range(8)]
    body.append("</text:section>")
    return text_document(FLOW_STYLES, "".join(body))


def make_flow_scripts(words):
    arabic = "\u0630\u0647\u0628 \u0627\u0644\u0648\u0644\u062f \u0625\u0644\u0649 \u0627\u0644\u0645\u062f\u0631\u0633\u0629 \u0641\u064a \u0627\u0644\u0635\u0628\u0627\u062d"
    hebrew = "\u05d4\u05d9\u05dc\u05d3 \u05d4\u05dc\u05da \u05dc\u05d1\u05d9\u05ea \u05d4\u05e1\u05e4\u05e8 \u05d1\u05d1\u05d5\u05e7\u05e8"
    body = [para("FlowBody", esc(words.paragraph(2))),
            para("FlowCode", esc("grove = harbour.open(42);")),
            para("FlowRtl", arabic), para("FlowRtl", hebrew),
            para("FlowBody", esc(words.paragraph(2)))]
    return text_document(FLOW_STYLES, "".join(body))


def flow_documents():
    return {"flow-report.fodt": make_flow_report(Words(34)),
            "flow-columns.fodt": make_flow_columns(Words(35)),
            "flow-scripts.fodt": make_flow_scripts(Words(36))}


def run(*command, cwd=None):
    try:
        result = subprocess.run(command, cwd=cwd, capture_output=True, text=True,
                                timeout=TOOL_TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        sys.exit("make_samples: %s did not finish in %d s" % (command[0], TOOL_TIMEOUT_SECONDS))
    if result.returncode != 0:
        sys.exit("make_samples: %s failed: %s%s" % (command[0], result.stdout, result.stderr))


def make_scanned(prose, out, work):
    """prose's pages as JPEG pictures at 200 dpi in a PDF of their own, with no text."""
    run("pdftoppm", "-r", "200", "-jpeg", prose, os.path.join(work, "scan"))
    pictures = sorted(f for f in os.listdir(work) if f.startswith("scan") and f.endswith(".jpg"))
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for name in pictures:
        data = open(os.path.join(work, name), "rb").read()
        i = 2
        while True:  # the frame header gives the picture's size
            marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                height, width = struct.unpack(">HH", data[i + 5:i + 9])
                break
            i += 2 + length
        w, h = width * 72 / 200, height * 72 / 200
        content = b"q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q" % (w, h)
        first = len(objects) + 1
        kids.append(b"%d 0 R" % first)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Resources "
                       b"<< /XObject << /Im0 %d 0 R >> >> /Contents %d 0 R >>" % (w, h, first + 2, first + 1))
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        objects.append(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                       b"/BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\nstream\n"
                       % (width, height, len(data)) + data + b"\nendstream")
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), len(kids))
    write_pdf(out, objects)


def write_pdf(path, objects):
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    documents = {
        "prose.fodt": make_prose(Words(1)), "columns.fodt": make_columns(Words(2)),
        "tables.fodt": make_tables(Words(3)), "picture.fodt": make_picture(Words(4)),
        "cjk.fodt": make_cjk(Words(5)), "long.fodt": make_long(Words(6)),
        "sheet.fods": make_sheet(Words(7)),
        "report_dejavu.fodt": make_report(Words(8), "DejaVu Serif", "DejaVu Sans"),
    }
    documents.update(flow_documents())
    documents["book_columns.fodt"] = make_book_columns(Words(34))
    documents["book_pieces.fodt"] = make_book_pieces(Words(35))
    documents["book_table.fodt"] = make_book_table(Words(36))
    documents["nested_table.fodt"] = make_nested_table(Words(40))
    documents["foot_tables.fodt"] = make_foot_tables(Words(41))
    documents["cell_alignment.fodt"] = make_cell_alignment(Words(42))
    if family_installed("Noto Serif") and family_installed("Noto Sans"):
        documents["report_noto.fodt"] = make_report(Words(8), "Noto Serif", "Noto Sans")
    with tempfile.TemporaryDirectory() as work:
        for name, text in documents.items():
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text)
        # A profile of its own: another LibreOffice running on this machine does not interfere.
        run("soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless",
            "--convert-to", "pdf", "--outdir", work, *sorted(documents), cwd=work)
        for name in documents:
            pdf = os.path.splitext(name)[0] + ".pdf"
            if not os.path.exists(os.path.join(work, pdf)):
                sys.exit("make_samples: LibreOffice did not print %s" % name)
            shutil.copyfile(os.path.join(work, pdf), os.path.join(out, pdf))
        prose = os.path.join(out, "prose.pdf")
        run("qpdf", "--encrypt", "user-pw", "owner-pw", "256", "--", prose,
            os.path.join(out, "encrypted.pdf"))
        make_scanned(prose, os.path.join(out, "scanned.pdf"), work)
        data = open(prose, "rb").read()
        with open(os.path.join(out, "damaged.pdf"), "wb") as f:
            f.write(data[:len(data) // 2])


if __name__ == "__main__":
    main()
