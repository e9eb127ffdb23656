#!/usr/bin/env bash
# An e-book of tables and pictures (its pictures encoded on worker threads) comes out the same
# twice: the same entries in the same order with the same bytes, the book's random identifier
# aside. Skipped when the samples are missing.
#   bash tests/probe/epub_same_twice.sh PATH-TO-PDFPROBE
set -uo pipefail
probe=$1
here=$(dirname "$0")
. "$here/support/checks.sh"
need_tools python3
need_samples
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for sample in tables picture book_table; do
  for run in 1 2; do
    mkdir -p "$T/$sample-$run"
    out=$("$probe" convert --format epub --out "$T/$sample-$run" "$S/$sample.pdf") ||
      fail "$sample: conversion $run failed: $out"
  done
  python3 - "$T/$sample-1/$sample.epub" "$T/$sample-2/$sample.epub" <<'PY' || fail "$sample: the two books differ"
import re, sys, zipfile
def entries(path):
    book = zipfile.ZipFile(path)
    # The identifier is made afresh for every book.
    same = lambda data: re.sub(rb"urn:uuid:[0-9A-Fa-f-]{36}", b"urn:uuid:ID", data)
    return [(i.filename, i.compress_type, same(book.read(i))) for i in book.infolist()]
first, second = entries(sys.argv[1]), entries(sys.argv[2])
if first != second:
    names = lambda e: [n for n, _, _ in e]
    differing = [a[0] for a, b in zip(first, second) if a != b]
    print("entries:", names(first) if names(first) != names(second) else "same", "differing:", differing[:5])
    sys.exit(1)
pictures = [n for n, _, _ in first if n.startswith("OEBPS/Images/")]
if not pictures:
    print("no pictures in", sys.argv[1])
    sys.exit(1)
PY
done
echo "ok"
