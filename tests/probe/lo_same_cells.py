"""Checks that LibreOffice reads the same cells as openpyxl from every sheet of the workbooks:

    python3 lo_same_cells.py WORKDIR BOOK.xlsx...

Each sheet is exported by LibreOffice as CSV (the export names the file after the book and the
sheet) and every non-empty cell is compared: numbers by value, text exactly. Books must have
distinct file names. Exit 1 with the differences on standard error, 0 when all agree.
"""
import csv
import os
import subprocess
import sys

import openpyxl

CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"


def main():
    work, books = sys.argv[1], sys.argv[2:]
    out = os.path.join(work, "lo")
    run = subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://%s/lo-profile" % work,
                          "--convert-to", CSV_FILTER, "--outdir", out] + books,
                         capture_output=True, text=True)
    if run.returncode != 0:
        print("FAIL: LibreOffice could not read the workbooks: " + run.stdout + run.stderr,
              file=sys.stderr)
        return 1
    errors = []
    for book in books:
        name = os.path.splitext(os.path.basename(book))[0]
        for ws in openpyxl.load_workbook(book).worksheets:
            try:
                with open("%s/%s-%s.csv" % (out, name, ws.title), newline="", encoding="utf-8") as f:
                    rows = list(csv.reader(f))
            except OSError as e:
                errors.append(str(e))
                continue
            for row in ws.iter_rows():
                for cell in row:
                    if cell.value is None:
                        continue
                    r, c = cell.row - 1, cell.column - 1
                    seen = rows[r][c] if r < len(rows) and c < len(rows[r]) else None
                    if isinstance(cell.value, (int, float)):
                        same = seen is not None and float(seen) == float(cell.value)
                    else:
                        same = seen == cell.value
                    if not same:
                        errors.append("%s %s %s: %r, LibreOffice %r" % (name, ws.title, cell.coordinate,
                                                                        cell.value, seen))
    if errors:
        print("FAIL: " + "\n".join(errors[:20]), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
