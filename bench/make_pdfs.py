#!/usr/bin/env python3
"""Writes the benchmark's input PDFs with nothing but the standard library.

  make_pdfs.py OUT_DIR [TEXT_PAGES [TABLE_PAGES [PICTURE_PAGES [SCAN_PAGES [GRID_GLYPHS
                      [SLIDE_PAGES [BOOK_PAGES [TAGGED_PAGES]]]]]]]]

OUT_DIR/text.pdf   TEXT_PAGES (500) A4 pages of headings and justified paragraphs.
OUT_DIR/tables.pdf TABLE_PAGES (200) A4 pages, each with a paragraph, a ruled table with a
                   shaded header row (every other page also a table with a merged header
                   cell) and a bar-chart picture.
OUT_DIR/pictures.pdf only when PICTURE_PAGES (0) is given: the same pages with a picture of
                   1600 x 1000 pixels each, to show whether decoded pictures pile up.
OUT_DIR/scanned.pdf only when SCAN_PAGES (0) is given: pages that are each one page-sized
                   grey picture at 150 dpi, as a scanner writes them; ten distinct pictures
                   are drawn over and over, as in a scanned book.
OUT_DIR/grid.pdf   only when GRID_GLYPHS (0) is given: one large page with a square grid of
                   that many glyphs, each placed on its own.
OUT_DIR/slides.pdf only when SLIDE_PAGES (0) is given: wide slide-sized pages, each a title and
                   two ruled tables and nothing else, so that table markup is most of the work.
OUT_DIR/book.pdf   only when BOOK_PAGES (0) is given: the pages of tables.pdf without their
                   bar-chart pictures: paragraphs and ruled tables only.
OUT_DIR/tagged.pdf only when TAGGED_PAGES (0) is given: the pages of text.pdf as a tagged
                   producer writes them, every line in marked content and each chapter title
                   marked with the text its glyphs stand for, as complex scripts are.

Fonts are embedded TrueType faces with WinAnsi encoding and compressed content streams, as
office programs write them, so the converter does the work a real document asks for.
The output is the same on every run (fixed random seed).
"""
import os
import random
import struct
import subprocess
import sys
import zlib

PAGE_W, PAGE_H = 595.0, 842.0
MARGIN = 72.0

WORDS = (
    "the of and to in is that for it as was with be by on not he this are or his from at which "
    "but have an they you were her she there been one all we their has would when if so no will "
    "more can about out them what some could into then only other time these two may first like "
    "report measure value table figure system process result method section number order market "
    "analysis growth energy water station harbour river season weather council budget résumé "
    "café naïve über façade coöperation").split()


# --- fonts -------------------------------------------------------------------------------------

def find_font(pattern):
    try:
        path = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        path = ""
    if not path.lower().endswith(".ttf"):
        sys.exit(f"make_pdfs: no TrueType file for '{pattern}' (got '{path}')")
    return path


class TrueType:
    """The few tables of a TrueType file that the PDF font dictionary needs."""

    def __init__(self, path):
        self.data = open(path, "rb").read()
        d = self.data
        tables = {}
        for i in range(struct.unpack(">H", d[4:6])[0]):
            tag, _, off, length = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = (off, length)
        head = tables["head"][0]
        self.units = struct.unpack(">H", d[head + 18:head + 20])[0]
        self.bbox = [self.scale(v) for v in struct.unpack(">4h", d[head + 36:head + 44])]
        hhea = tables["hhea"][0]
        ascender, descender = struct.unpack(">hh", d[hhea + 4:hhea + 8])
        self.ascent, self.descent = self.scale(ascender), self.scale(descender)
        metrics = struct.unpack(">H", d[hhea + 34:hhea + 36])[0]
        hmtx = tables["hmtx"][0]
        self.advances = [struct.unpack(">H", d[hmtx + 4 * i:hmtx + 4 * i + 2])[0]
                         for i in range(metrics)]
        self.cmap = self.read_cmap(tables["cmap"][0])
        name = os.path.splitext(os.path.basename(path))[0]
        self.name = "".join(c for c in name if c.isalnum() or c == "-")
        # Widths of the WinAnsi codes 32..255, in text space units per 1000 em.
        self.widths = []
        for code in range(32, 256):
            try:
                ch = bytes([code]).decode("cp1252")
            except UnicodeDecodeError:
                ch = " "
            glyph = self.cmap.get(ord(ch), 0)
            advance = self.advances[min(glyph, len(self.advances) - 1)]
            self.widths.append(self.scale(advance))

    def scale(self, v):
        return int(round(v * 1000.0 / self.units))

    def read_cmap(self, cmap):
        d = self.data
        for i in range(struct.unpack(">H", d[cmap + 2:cmap + 4])[0]):
            platform, encoding, off = struct.unpack(">HHI", d[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            sub = cmap + off
            if platform == 3 and encoding == 1 and struct.unpack(">H", d[sub:sub + 2])[0] == 4:
                return self.read_format4(sub)
        sys.exit("make_pdfs: font has no Unicode cmap of format 4")

    def read_format4(self, sub):
        d = self.data
        segs = struct.unpack(">H", d[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack(f">{segs}H", d[sub + 14:sub + 14 + 2 * segs])
        base = sub + 16 + 2 * segs
        starts = struct.unpack(f">{segs}H", d[base:base + 2 * segs])
        deltas = struct.unpack(f">{segs}h", d[base + 2 * segs:base + 4 * segs])
        range_at = base + 4 * segs
        ranges = struct.unpack(f">{segs}H", d[range_at:range_at + 2 * segs])
        out = {}
        for s in range(segs):
            for c in range(starts[s], min(ends[s], 0x24F) + 1):
                if ranges[s] == 0:
                    glyph = (c + deltas[s]) & 0xFFFF
                else:
                    at = range_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    glyph = struct.unpack(">H", d[at:at + 2])[0]
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                out[c] = glyph
        return out

    def width(self, text, size):
        total = 0
        for b in text.encode("cp1252"):
            total += self.widths[b - 32] if b >= 32 else 0
        return total * size / 1000.0


# --- PDF file ----------------------------------------------------------------------------------

class PdfFile:
    def __init__(self):
        self.objects = []  # bytes of each object, numbered from 1

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def put(self, num, body):
        self.objects[num - 1] = body if isinstance(body, bytes) else body.encode("latin-1")

    def add(self, body):
        num = self.reserve()
        self.put(num, body)
        return num

    def add_stream(self, data, extra="", compress=True):
        if compress:
            data = zlib.compress(data, 6)
            extra += " /Filter /FlateDecode"
        head = f"<< /Length {len(data)}{extra} >>\nstream\n".encode("latin-1")
        return self.add(head + data + b"\nendstream")

    def write(self, path, root):
        out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for i, body in enumerate(self.objects, 1):
            offsets.append(len(out))
            out += f"{i} 0 obj\n".encode("latin-1") + body + b"\nendobj\n"
        xref = len(out)
        out += f"xref\n0 {len(self.objects) + 1}\n0000000000 65535 f \n".encode("latin-1")
        for off in offsets:
            out += f"{off:010d} 00000 n \n".encode("latin-1")
        out += (f"trailer\n<< /Size {len(self.objects) + 1} /Root {root} 0 R >>\n"
                f"startxref\n{xref}\n%%EOF\n").encode("latin-1")
        with open(path, "wb") as f:
            f.write(out)


def embed_font(pdf, font):
    program = pdf.add_stream(font.data, f" /Length1 {len(font.data)}")
    bbox = " ".join(str(v) for v in font.bbox)
    descriptor = pdf.add(
        f"<< /Type /FontDescriptor /FontName /{font.name} /Flags 32 /FontBBox [{bbox}] "
        f"/ItalicAngle 0 /Ascent {font.ascent} /Descent {font.descent} /CapHeight {font.ascent} "
        f"/StemV 80 /FontFile2 {program} 0 R >>")
    widths = " ".join(str(w) for w in font.widths)
    return pdf.add(
        f"<< /Type /Font /Subtype /TrueType /BaseFont /{font.name} /FirstChar 32 /LastChar 255 "
        f"/Widths [{widths}] /Encoding /WinAnsiEncoding /FontDescriptor {descriptor} 0 R >>")


def pdf_string(text):
    raw = text.encode("cp1252")
    return b"(" + raw.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)") + b")"


class Content:
    """A page's content stream being written. A tagged page marks each text object as a tagged
    producer does (a paragraph's marked content with its number)."""

    def __init__(self, tagged=False):
        self.parts = []
        self.tagged = tagged
        self.marks = 0

    def op(self, text):
        self.parts.append(text.encode("latin-1") + b"\n")

    def text(self, font, size, x, y, text, word_spacing=0.0, actual_text=None):
        """actual_text marks the glyphs with the text they stand for (/ActualText)."""
        shown = f"BT /{font} {size:g} Tf {word_spacing:.3f} Tw {x:.2f} {y:.2f} Td ".encode(
            "latin-1") + pdf_string(text) + b" Tj ET\n"
        if actual_text is not None:
            shown = b"/Span << /ActualText " + pdf_string(actual_text) + b" >> BDC\n" + shown + b"EMC\n"
        if self.tagged:
            shown = f"/P << /MCID {self.marks} >> BDC\n".encode("latin-1") + shown + b"EMC\n"
            self.marks += 1
        self.parts.append(shown)

    def data(self):
        return b"".join(self.parts)


def finish(pdf, path, pages_num, page_nums):
    kids = " ".join(f"{n} 0 R" for n in page_nums)
    pdf.put(pages_num, f"<< /Type /Pages /Count {len(page_nums)} /Kids [{kids}] >>")
    root = pdf.add(f"<< /Type /Catalog /Pages {pages_num} 0 R >>")
    pdf.write(path, root)


def add_page(pdf, pages_num, content, resources, size=(PAGE_W, PAGE_H)):
    stream = pdf.add_stream(content.data())
    return pdf.add(f"<< /Type /Page /Parent {pages_num} 0 R "
                   f"/MediaBox [0 0 {size[0]:g} {size[1]:g}] "
                   f"/Resources {resources} /Contents {stream} 0 R >>")


# --- text --------------------------------------------------------------------------------------

def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 16))]
    words[0] = words[0].capitalize()
    if rng.random() < 0.2:
        words.insert(rng.randint(1, len(words) - 1), f"{rng.randint(1, 9999)},")
    return " ".join(words) + "."


def wrap(font, size, text, width):
    lines, line = [], []
    for word in text.split():
        if line and font.width(" ".join(line + [word]), size) > width:
            lines.append(line)
            line = []
        line.append(word)
    if line:
        lines.append(line)
    return lines


def write_paragraph(content, font, key, size, leading, x, y, width, text, bottom):
    """Writes justified lines from y down; returns the new y, or None when the page is full."""
    lines = wrap(font, size, text, width)
    for i, words in enumerate(lines):
        if y < bottom:
            return None
        line = " ".join(words)
        spacing = 0.0
        if i + 1 < len(lines) and len(words) > 1:
            spacing = (width - font.width(line, size)) / (len(words) - 1)
        content.text(key, size, x, y, line, spacing)
        y -= leading
    return y


def make_text_pdf(path, pages, regular, bold, tagged=False):
    """Chapters of justified paragraphs. A tagged file marks every line, and gives each chapter's
    title as the text its glyphs stand for, as producers of tagged and complex-script files do."""
    rng = random.Random(10)
    pdf = PdfFile()
    pages_num = pdf.reserve()
    f1, f2 = embed_font(pdf, regular), embed_font(pdf, bold)
    resources = pdf.add(f"<< /Font << /F1 {f1} 0 R /F2 {f2} 0 R >> >>")
    width = PAGE_W - 2 * MARGIN
    bottom = MARGIN
    page_nums = []
    chapter = 0
    pending = None  # a paragraph that did not fit starts the next page
    for page in range(1, pages + 1):
        content = Content(tagged)
        y = PAGE_H - MARGIN
        if page % 3 == 1:
            chapter += 1
            title = " ".join(sentence(rng)[:-1].split()[:6])
            heading = f"Chapter {chapter}: {title}"
            content.text("F2", 16, MARGIN, y - 4, heading, actual_text=heading if tagged else None)
            y -= 34
        while True:
            text = pending or " ".join(sentence(rng) for _ in range(rng.randint(3, 7)))
            pending = None
            if rng.random() < 0.1 and y > bottom + 60:
                content.text("F2", 12, MARGIN, y, f"{chapter}.{page} {rng.choice(WORDS).capitalize()}")
                y -= 20
            lines = wrap(regular, 11, text, width)
            if y - 14 * (len(lines) - 1) < bottom:
                pending = text
                break
            y = write_paragraph(content, regular, "F1", 11, 14, MARGIN, y, width, text, bottom) - 8
        number = str(page)
        content.text("F1", 9, (PAGE_W - regular.width(number, 9)) / 2, 40, number)
        page_nums.append(add_page(pdf, pages_num, content, f"{resources} 0 R"))
    finish(pdf, path, pages_num, page_nums)


# --- tables and pictures -----------------------------------------------------------------------

def bar_chart(rng, w=240, h=150):
    """Raw RGB bytes of a bar chart: white ground, an axis and coloured bars."""
    bars = rng.randint(4, 9)
    slot = (w - 20) // bars
    spans = []
    for i in range(bars):
        x0 = 20 + i * slot + slot // 6
        color = bytes([rng.randint(30, 220), rng.randint(30, 220), rng.randint(30, 220)])
        spans.append((x0, x0 + slot * 2 // 3, rng.randint(15, h - 15), color))
    white, black = b"\xff\xff\xff", b"\x00\x00\x00"
    rows = []
    for y in range(h):
        level = h - 1 - y  # rows run from the top
        if level == 8:
            rows.append(white * 16 + black * (w - 16))
            continue
        row, x = [], 0
        for x0, x1, height, color in spans:
            row.append(white * (x0 - x))
            row.append((color if 8 < level < height else white) * (x1 - x0))
            x = x1
        row.append(white * (w - x))
        line = b"".join(row)
        if level > 8:
            line = line[:16 * 3] + black + line[17 * 3:]  # the vertical axis
        rows.append(line)
    return b"".join(rows), w, h


def ruled_table(content, font, bold, x, top, cols, rows, row_h, rng, merged_header):
    """Draws a ruled table with a shaded header row; returns the y under it."""
    width = sum(cols)
    height = row_h * rows
    content.op(f"0.85 g {x:.2f} {top - row_h:.2f} {width:.2f} {row_h:.2f} re f 0 g")
    content.op("0.5 w 0 G")
    for r in range(rows + 1):
        y = top - r * row_h
        content.op(f"{x:.2f} {y:.2f} m {x + width:.2f} {y:.2f} l S")
    cx = x
    for c in range(len(cols) + 1):
        # A merged header cell spans the first two columns: no rule between them in row one.
        start = top - row_h if merged_header and c == 1 else top
        content.op(f"{cx:.2f} {start:.2f} m {cx:.2f} {top - height:.2f} l S")
        if c < len(cols):
            cx += cols[c]
    cx = x
    for c, cw in enumerate(cols):
        if merged_header and c == 1:
            cx += cw
            continue
        label = "Region and period" if merged_header and c == 0 else f"Column {c + 1}"
        content.text("F2", 9, cx + 4, top - row_h + 5, label)
        cx += cw
    for r in range(1, rows):
        y = top - (r + 1) * row_h + 5
        cx = x
        for c, cw in enumerate(cols):
            if c == 0:
                cell = f"{rng.choice(WORDS).capitalize()} {r}"
                content.text("F1", 9, cx + 4, y, cell)
            else:
                cell = f"{rng.randint(0, 99999) / 100:,.2f}"
                content.text("F1", 9, cx + cw - 4 - font.width(cell, 9), y, cell)
            cx += cw
    return top - height


def make_tables_pdf(path, pages, regular, bold, picture_size=(240, 150), charts=True):
    rng = random.Random(20)
    pdf = PdfFile()
    pages_num = pdf.reserve()
    f1, f2 = embed_font(pdf, regular), embed_font(pdf, bold)
    width = PAGE_W - 2 * MARGIN
    page_nums = []
    for page in range(1, pages + 1):
        resources = f"<< /Font << /F1 {f1} 0 R /F2 {f2} 0 R >> >>"
        if charts:
            pixels, w, h = bar_chart(rng, *picture_size)
            image = pdf.add_stream(pixels, f" /Type /XObject /Subtype /Image /Width {w} "
                                           f"/Height {h} /ColorSpace /DeviceRGB /BitsPerComponent 8")
            resources = (f"<< /Font << /F1 {f1} 0 R /F2 {f2} 0 R >> "
                         f"/XObject << /Im1 {image} 0 R >> >>")
        content = Content()
        y = PAGE_H - MARGIN
        content.text("F2", 14, MARGIN, y, f"Table {page}: {rng.choice(WORDS)} {rng.choice(WORDS)}")
        y -= 24
        text = " ".join(sentence(rng) for _ in range(3))
        y = write_paragraph(content, regular, "F1", 11, 14, MARGIN, y, width, text, 0) - 10
        y = ruled_table(content, regular, bold, MARGIN, y, [130, 75, 75, 85, 86], 12, 16, rng,
                        False) - 20
        chart_w, chart_h = 288.0, 180.0
        if charts:
            content.op(f"q {chart_w:g} 0 0 {chart_h:g} {MARGIN:.2f} {y - chart_h:.2f} cm /Im1 Do Q")
        y -= chart_h + 14
        content.text("F1", 9, MARGIN, y, f"Figure {page}. {sentence(rng)}"[:80])
        y -= 24
        if page % 2 == 0:
            ruled_table(content, regular, bold, MARGIN, y, [150, 100, 100, 101], 6, 16, rng, True)
        number = str(page)
        content.text("F1", 9, (PAGE_W - regular.width(number, 9)) / 2, 40, number)
        page_nums.append(add_page(pdf, pages_num, content, resources))
    finish(pdf, path, pages_num, page_nums)


SLIDE_W, SLIDE_H = 960.0, 540.0


def make_slides_pdf(path, pages, regular, bold):
    """Wide pages of a title over two ruled tables side by side (one with a merged header)."""
    rng = random.Random(30)
    pdf = PdfFile()
    pages_num = pdf.reserve()
    f1, f2 = embed_font(pdf, regular), embed_font(pdf, bold)
    resources = f"<< /Font << /F1 {f1} 0 R /F2 {f2} 0 R >> >>"
    page_nums = []
    for page in range(1, pages + 1):
        content = Content()
        top = SLIDE_H - 48
        content.text("F2", 24, 48, top, f"Slide {page}: {rng.choice(WORDS)} {rng.choice(WORDS)}")
        top -= 30
        ruled_table(content, regular, bold, 48, top, [120, 80, 80, 80, 80], 22, 18, rng, False)
        ruled_table(content, regular, bold, 520, top, [130, 100, 100, 60], 22, 18, rng, True)
        page_nums.append(add_page(pdf, pages_num, content, resources, (SLIDE_W, SLIDE_H)))
    finish(pdf, path, pages_num, page_nums)


# --- scans and glyph grids ---------------------------------------------------------------------

SCAN_DPI = 150
SCAN_DISTINCT = 10


def scan_picture(rng, w, h):
    """Raw grey bytes of a scanned text page: paper with a little noise and dark text bars."""
    paper = bytes(rng.randint(236, 250) for _ in range(w))
    rows = []
    top, bottom, left, right = h // 10, h - h // 10, w // 8, w - w // 8
    line_h, gap = h // 80, h // 160
    y = 0
    while y < h:
        if top <= y < bottom and (y - top) % (line_h + gap) < line_h:
            # One line of text: words as dark runs on the paper.
            row = bytearray(paper)
            x = left
            while x < right:
                word = rng.randint(w // 60, w // 14)
                level = rng.randint(20, 70)
                row[x:min(x + word, right)] = bytes([level]) * (min(x + word, right) - x)
                x += word + rng.randint(w // 120, w // 60)
            line = bytes(row)
            for _ in range(min(line_h, h - y)):
                rows.append(line)
            y += line_h
            continue
        rows.append(paper[y % 7:] + paper[:y % 7])
        y += 1
    return b"".join(rows[:h])


def make_scanned_pdf(path, pages):
    rng = random.Random(30)
    pdf = PdfFile()
    pages_num = pdf.reserve()
    w, h = int(PAGE_W * SCAN_DPI / 72), int(PAGE_H * SCAN_DPI / 72)
    pictures = []
    for _ in range(min(pages, SCAN_DISTINCT)):
        pixels = scan_picture(rng, w, h)
        pictures.append(pdf.add_stream(pixels, f" /Type /XObject /Subtype /Image /Width {w} "
                                               f"/Height {h} /ColorSpace /DeviceGray "
                                               "/BitsPerComponent 8"))
    page_nums = []
    for page in range(pages):
        content = Content()
        content.op(f"q {PAGE_W:g} 0 0 {PAGE_H:g} 0 0 cm /Im1 Do Q")
        resources = f"<< /XObject << /Im1 {pictures[page % len(pictures)]} 0 R >> >>"
        page_nums.append(add_page(pdf, pages_num, content, resources))
    finish(pdf, path, pages_num, page_nums)


def make_grid_pdf(path, glyphs, regular):
    """One page with a square grid of single glyphs, each shown by its own text operator."""
    rng = random.Random(40)
    side = max(1, int(round(glyphs ** 0.5)))
    pitch, size = 7.0, 6
    page_w = page_h = side * pitch + 2 * MARGIN
    pdf = PdfFile()
    pages_num = pdf.reserve()
    f1 = embed_font(pdf, regular)
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    content = Content()
    content.op(f"BT /F1 {size} Tf")
    for row in range(side):
        y = page_h - MARGIN - (row + 1) * pitch
        for col in range(side):
            x = MARGIN + col * pitch
            content.op(f"1 0 0 1 {x:.1f} {y:.1f} Tm ({rng.choice(letters)}) Tj")
    content.op("ET")
    stream = pdf.add_stream(content.data())
    page = pdf.add(f"<< /Type /Page /Parent {pages_num} 0 R /MediaBox [0 0 {page_w:g} {page_h:g}] "
                   f"/Resources << /Font << /F1 {f1} 0 R >> >> /Contents {stream} 0 R >>")
    finish(pdf, path, pages_num, [page])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    text_pages = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    table_pages = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    os.makedirs(out, exist_ok=True)
    regular = TrueType(find_font("Liberation Serif"))
    bold = TrueType(find_font("Liberation Serif:bold"))
    if text_pages > 0:
        make_text_pdf(os.path.join(out, "text.pdf"), text_pages, regular, bold)
    if table_pages > 0:
        make_tables_pdf(os.path.join(out, "tables.pdf"), table_pages, regular, bold)
    picture_pages = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    if picture_pages > 0:
        make_tables_pdf(os.path.join(out, "pictures.pdf"), picture_pages, regular, bold, (1600, 1000))
    scan_pages = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    if scan_pages > 0:
        make_scanned_pdf(os.path.join(out, "scanned.pdf"), scan_pages)
    grid_glyphs = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    if grid_glyphs > 0:
        make_grid_pdf(os.path.join(out, "grid.pdf"), grid_glyphs, regular)
    slide_pages = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    if slide_pages > 0:
        make_slides_pdf(os.path.join(out, "slides.pdf"), slide_pages, regular, bold)
    book_pages = int(sys.argv[8]) if len(sys.argv) > 8 else 0
    if book_pages > 0:
        make_tables_pdf(os.path.join(out, "book.pdf"), book_pages, regular, bold, charts=False)
    tagged_pages = int(sys.argv[9]) if len(sys.argv) > 9 else 0
    if tagged_pages > 0:
        make_text_pdf(os.path.join(out, "tagged.pdf"), tagged_pages, regular, bold, tagged=True)


if __name__ == "__main__":
    main()
