#!/usr/bin/env python3
"""How much a Word conversion looks like its source: each PDF is converted to .docx (or to the
format LIKENESS_FORMAT names: rtf, doc) by the given pdfprobe, the document is printed back to
PDF by LibreOffice, source and print are rendered by pdftoppm at 30 dpi in gray, and the share
of the source's dark pixels that are dark at the same place in the print is reported, with both
page counts, the conversion time and how many of the source's lines the print starts more than
2 pt away or lacks (line_starts.py).

  bench/likeness.py PDFPROBE FILE.pdf...

Pages the print lacks count as covering nothing; pages it has beyond the source's are ignored
(their number shows in the page counts). LIKENESS_KEEP=DIR keeps the documents and renders
there. Needs soffice, pdftoppm and pdftotext.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import line_starts

# The resolution both renders are compared at: coarse enough that a line set a point or two
# apart still overlaps, fine enough that words and line breaks tell.
RENDER_DPI = 30
# A gray level below this (of 255) is ink.
DARK_LEVEL = 128
# The output format converted and printed back: one a word processor reads.
FORMAT = os.environ.get("LIKENESS_FORMAT", "docx")
# Longest wait for one conversion or print.
TOOL_TIMEOUT_SECONDS = 600


def run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, capture_output=True, timeout=TOOL_TIMEOUT_SECONDS)


def read_pgm(path):
    """Width, height and the gray bytes of a binary PGM file (pdftoppm -gray)."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1  # the single blank after the largest value
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at:at + width * height]


def render(pdf, folder, prefix):
    """The pages of the PDF as gray pictures, in page order."""
    run("pdftoppm", "-r", str(RENDER_DPI), "-gray", pdf, os.path.join(folder, prefix))
    names = sorted((n for n in os.listdir(folder) if n.startswith(prefix + "-") and n.endswith(".pgm")),
                   key=lambda n: int(n[len(prefix) + 1:-4]))
    return [read_pgm(os.path.join(folder, n)) for n in names]


def dark_overlap(source, output):
    """Dark pixels of the source page, and how many of them are dark in the output page (compared
    over the area both share)."""
    sw, sh, sp = source
    ow, oh, op = output if output else (0, 0, b"")
    dark = covered = 0
    for y in range(sh):
        row = y * sw
        for x in range(sw):
            if sp[row + x] >= DARK_LEVEL:
                continue
            dark += 1
            if x < ow and y < oh and op[y * ow + x] < DARK_LEVEL:
                covered += 1
    return dark, covered


def likeness(probe, pdf, work, number):
    name = os.path.splitext(os.path.basename(pdf))[0]
    folder = os.path.join(work, "%d-%s" % (number, name))
    os.makedirs(folder)
    started = time.monotonic()
    run(probe, "convert", "--format", FORMAT, "--out", folder, pdf)
    seconds = time.monotonic() - started
    document = os.path.join(folder, name + "." + FORMAT)
    run("soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless", "--convert-to",
        "pdf", "--outdir", os.path.join(folder, "print"), document)
    printed = os.path.join(folder, "print", name + ".pdf")
    source_pages = render(pdf, folder, "source")
    output_pages = render(printed, folder, "output")
    dark = covered = 0
    for i, page in enumerate(source_pages):
        d, c = dark_overlap(page, output_pages[i] if i < len(output_pages) else None)
        dark += d
        covered += c
    share = covered / dark if dark else 0.0
    _, off, missing = line_starts.compare(pdf, printed)
    return name, share, len(source_pages), len(output_pages), seconds, len(off) + len(missing)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    for tool in ("soffice", "pdftoppm", "pdftotext"):
        if shutil.which(tool) is None:
            sys.exit("likeness.py: %s not found" % tool)
    probe = os.path.abspath(sys.argv[1])
    print("%-20s %8s %7s %7s %9s %9s" % ("file", "likeness", "pages", "printed", "convert s",
                                          "lines off"))
    keep = os.environ.get("LIKENESS_KEEP")  # a folder to keep the documents and renders in
    with tempfile.TemporaryDirectory() as scratch:
        work = keep or scratch
        os.makedirs(work, exist_ok=True)
        for number, pdf in enumerate(sys.argv[2:]):
            name, share, pages, printed, seconds, off = likeness(probe, os.path.abspath(pdf), work,
                                                                 number)
            print("%-20s %8.2f %7d %7d %9.2f %9d" % (name, share, pages, printed, seconds, off))


if __name__ == "__main__":
    main()
