#!/usr/bin/env python3
"""Where a printed conversion starts its lines, against its source: the lines of both PDFs are
read with pdftotext -bbox-layout, each source line is paired with the first unpaired printed line
that opens with the same text, and a pair whose left edge or bottom lies more than 2 pt apart (or
that sits on another page) is off. Source lines without a partner are missing.

  bench/line_starts.py SOURCE.pdf PRINT.pdf

Prints every line off or missing, then "N lines, M off by more than 2 pt, K missing". Needs
pdftotext. likeness.py uses it for its "lines off" column.
"""
import html
import re
import subprocess
import sys

# Two lines start at the same place when their left edges and bottoms are this close (points).
LINE_START_TOLERANCE = 2
# Lines are paired by this many leading characters of their text: enough to tell lines apart,
# few enough that a line set with other breaks further on still pairs.
MATCH_PREFIX = 25
# Longest wait for pdftotext.
TOOL_TIMEOUT_SECONDS = 120

LINE = re.compile(r'<page |<line xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">(.*?)</line>',
                  re.S)


def read_lines(pdf):
    """(page, left, bottom, text) of every line of the PDF, page by page in reading order."""
    out = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True, text=True,
                         check=True, timeout=TOOL_TIMEOUT_SECONDS).stdout
    lines = []
    page = 0
    for m in LINE.finditer(out):
        if m.group(0).startswith("<page"):
            page += 1
            continue
        words = re.findall(r">([^<]*)</word>", m.group(3))
        lines.append((page, float(m.group(1)), float(m.group(2)), html.unescape(" ".join(words))))
    return lines


def compare(source_pdf, print_pdf):
    """(source lines, lines off, lines missing), the last two as lists of descriptions."""
    source = read_lines(source_pdf)
    printed = {}
    for line in read_lines(print_pdf):
        printed.setdefault(line[3][:MATCH_PREFIX], []).append(line)
    off = []
    missing = []
    for page, left, bottom, text in source:
        candidates = printed.get(text[:MATCH_PREFIX])
        if not candidates:
            missing.append("p%d missing: %s" % (page, text[:60]))
            continue
        p, x, y, _ = candidates.pop(0)
        dx, dy = x - left, y - bottom
        if p != page or abs(dx) > LINE_START_TOLERANCE or abs(dy) > LINE_START_TOLERANCE:
            off.append("p%d->p%d dx=%+.1f dy=%+.1f %s" % (page, p, dx, dy, text[:50]))
    return len(source), off, missing


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    count, off, missing = compare(sys.argv[1], sys.argv[2])
    for line in off + missing:
        print(line)
    print("%d lines, %d off by more than %g pt, %d missing" % (count, len(off), LINE_START_TOLERANCE,
                                                             len(missing)))


if __name__ == "__main__":
    main()
