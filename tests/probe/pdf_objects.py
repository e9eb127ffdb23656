"""Writes a PDF file from its numbered objects, with a cross-reference table that lists each
object's offset, for the probe checks that make their PDFs on the fly:

    sys.path.insert(0, PROBE_FOLDER); from pdf_objects import write_pdf
    write_pdf(path, [b"<< /Type /Catalog /Pages 2 0 R >>", ...])   # object 1 is the catalog
"""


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
