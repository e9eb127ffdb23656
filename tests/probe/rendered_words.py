"""Words and lines of a PDF's pages as pdftotext reads them, for the probe checks that compare a
rendered output with its source:

    sys.path.insert(0, PROBE_FOLDER); from rendered_words import page_words, page_lines
    page_words(pdf, join=True)   # one Counter of words per page
    page_lines(pdf)              # per page, its lines top to bottom as (baseline, left, text)
"""
import collections
import re
import subprocess

# Rendered slides space the letters of a word to the width the PDF gave it, which text
# extraction may read as gaps between words: in the rendering, pieces of a line closer than this
# share of their height are joined again; a blank between words is wider, about a quarter of it.
JOIN_GAP = 0.15
# Words whose tops and bottoms are within this share of their height stand on one line.
SAME_LINE = 0.3

WORD = re.compile(
    r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>')


def page_boxes(pdf, extra=()):
    """Every page's words as (x0, y0, x1, y1, text), in pdftotext's reading order."""
    html = subprocess.run(["pdftotext", *extra, "-bbox", str(pdf), "-"], capture_output=True,
                          text=True, check=True).stdout
    return [[(*map(float, box[:4]), box[4]) for box in WORD.findall(page)]
            for page in re.findall(r"<page[^>]*>(.*?)</page>", html, re.S)]


def same_line(a, b):
    height = b[3] - b[1]
    return abs(b[1] - a[1]) < SAME_LINE * height and abs(b[3] - a[3]) < SAME_LINE * height


def page_words(pdf, extra=(), join=False):
    """Words of every page: pdftotext's pieces, joined where they nearly touch when asked."""
    pages = []
    for boxes in page_boxes(pdf, extra):
        words, last = [], None
        for box in boxes:
            x0, y0, x1, y1, text = box
            if join and last and same_line(last, box) and 0 <= x0 - last[2] < JOIN_GAP * (y1 - y0):
                words[-1] += text
            else:
                words.append(text)
            last = box
        pages.append(collections.Counter(words))
    return pages


def page_lines(pdf, extra=()):
    """Lines of every page, top to bottom: (baseline, left edge, words joined by blanks)."""
    pages = []
    for boxes in page_boxes(pdf, extra):
        lines = []
        for box in boxes:
            line = next((l for l in lines if same_line(l[0], box)), None)
            if line is None:
                lines.append([box])
            else:
                line.append(box)
        pages.append(sorted((max(b[3] for b in line), min(b[0] for b in line),
                             " ".join(b[4] for b in sorted(line))) for line in lines))
    return pages
