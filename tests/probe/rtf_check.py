#!/usr/bin/env python3
"""Checks of the RTF outputs of the samples and of the Word documents a reader made of them.

rtf_check.py files RTFDIR DOCDIR     each NAME.rtf: every byte 7-bit, braces balanced (escaped
                                     ones aside); NAME.doc holds the same text once the shape and
                                     text-box ids (drawn anew for every job) are taken out
rtf_check.py readers LODIR REFDIR    each LODIR/NAME.docx holds the words of REFDIR/NAME.docx
                                     (the program's own Word output) in the same order, and its
                                     page size; then the tables, merges, shapes, two-column
                                     section and picture of the samples that have them

Words are taken per paragraph (w:p) of word/document.xml, text boxes included; the copies a
reader adds for old consumers (mc:Fallback) are left out, as are the characters the two
writers spell differently (bullet and middle dot, no-break space).
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FALLBACK = "{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback"
# Readers store page sizes in their own units and may come back a twip off.
PAGE_SIZE_SLACK_TWIPS = 2

failures = []


def fail(message):
    failures.append(message)


def check_bytes(path, data):
    if data and max(data) >= 0x80:
        fail(f"{path}: a byte above 127")
        return
    depth = 0
    for match in re.finditer(rb"\\.|[{}]", data, re.S):
        token = match.group()
        if token == b"{":
            depth += 1
        elif token == b"}":
            depth -= 1
            if depth < 0:
                fail(f"{path}: extra }} at {match.start()}")
                return
    if depth != 0:
        fail(f"{path}: {depth} groups left open")


def without_ids(data):
    data = re.sub(rb"\\shplid\d+", b"", data)
    return re.sub(rb"\{\\sn lTxid\}\{\\sv \d+\}", b"", data)


def check_files(rtf_dir, doc_dir):
    for rtf in sorted(glob.glob(os.path.join(rtf_dir, "*.rtf"))):
        name = os.path.splitext(os.path.basename(rtf))[0]
        data = open(rtf, "rb").read()
        check_bytes(rtf, data)
        doc = os.path.join(doc_dir, name + ".doc")
        if not os.path.exists(doc) or without_ids(open(doc, "rb").read()) != without_ids(data):
            fail(f"{name}: the .doc is not the same RTF as the .rtf")


def document(path):
    with zipfile.ZipFile(path) as z:
        xml = z.read("word/document.xml")
        media = [n for n in z.namelist() if n.startswith("word/media/")]
    return ET.fromstring(xml), xml.decode("utf-8"), media


def paragraph_words(root):
    words = []

    def text_of(node, parts):
        if node.tag == FALLBACK:
            return
        if node.tag == W + "t" and node.text:
            parts.append(node.text)
        elif node.tag in (W + "tab", W + "p"):
            parts.append(" ")
        for child in node:
            text_of(child, parts)
        if node.tag == W + "p":
            parts.append(" ")

    def walk(node):
        if node.tag == FALLBACK:
            return
        if node.tag == W + "p":
            parts = []
            text_of(node, parts)
            text = "".join(parts).replace("\u2022", "\u00b7").replace("\u00a0", " ")
            words.extend(text.split())
            return
        for child in node:
            walk(child)

    walk(root)
    return words


def page_sizes(xml):
    return [(int(w), int(h)) for w, h in
            re.findall(r'<w:pgSz w:w="(\d+)" w:h="(\d+)"', xml)]


def check_readers(lo_dir, ref_dir):
    converted = {}
    for ref in sorted(glob.glob(os.path.join(ref_dir, "*.docx"))):
        name = os.path.splitext(os.path.basename(ref))[0]
        path = os.path.join(lo_dir, name + ".docx")
        if not os.path.exists(path):
            fail(f"{name}: the reader made no document")
            continue
        root, xml, media = document(path)
        converted[name] = (xml, media)
        ref_root, ref_xml, _ = document(ref)
        got, want = paragraph_words(root), paragraph_words(ref_root)
        if got != want:
            at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                      min(len(got), len(want)))
            fail(f"{name}: words differ at {at} of {len(want)}: got {got[max(0, at - 3):at + 5]}"
                 f" want {want[max(0, at - 3):at + 5]}")
        want_size = page_sizes(ref_xml)[:1]
        for size in page_sizes(xml):
            if any(abs(size[0] - w) > PAGE_SIZE_SLACK_TWIPS or
                   abs(size[1] - h) > PAGE_SIZE_SLACK_TWIPS for w, h in want_size):
                fail(f"{name}: page size {size}, PDF page {want_size[0]}")
                break
    expectations = {
        "tables": [r"(<w:tbl>.*){4}", r'w:gridSpan w:val="3"', r'w:vMerge w:val="restart"',
                   r"<w:vMerge( w:val=\"continue\")?/>", r"<wps:wsp>"],
        "sheet": [r"<w:tbl>"],
        "columns": [r'<w:cols w:num="2"'],
    }
    for name, patterns in expectations.items():
        xml = converted.get(name, ("", []))[0]
        for pattern in patterns:
            if not re.search(pattern, xml, re.S):
                fail(f"{name}: the reader's document has no {pattern}")
    if not any(re.search(r"\.jpe?g$", m) for m in converted.get("picture", ("", []))[1]):
        fail("picture: the reader's document holds no picture")


def main():
    if sys.argv[1] == "files":
        check_files(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "readers":
        check_readers(sys.argv[2], sys.argv[3])
    else:
        sys.exit(f"unknown command {sys.argv[1]}")
    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
