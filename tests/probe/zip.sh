#!/usr/bin/env bash
# pdfprobe zip: the archive passes unzip -t, holds exactly the expected entries in order with the
# expected methods, puts a first entry first and stored, and a second call replaces the file.
#   bash tests/probe/zip.sh PATH-TO-PDFPROBE
set -euo pipefail
probe=${1:?usage: zip.sh PATH-TO-PDFPROBE}
probe=$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "zip.sh: $*" >&2; exit 1; }

mkdir -p "$work/pkg/a/b"
printf '<c>%0500d</c>' 0 > "$work/pkg/a/b/c.xml"
printf 'application/epub+zip' > "$work/pkg/mimetype"

# "name method" per entry, in archive order (zipinfo: method is the 6th column of a file line;
# DEFLATE at level 8 shows as "defX", maximum compression).
entries() { zipinfo "$1" | awk '$1 ~ /^[-d]/ { print $NF, $6 }'; }

out=$(cd "$work" && "$probe" zip pkg out.zip) || fail "pdfprobe zip failed: $out"
[ "$out" = 0 ] || fail "printed '$out', expected 0"
unzip -tq "$work/out.zip" >/dev/null || fail "unzip -t refuses the archive"
expected=$'a/ stor\na/b/ stor\na/b/c.xml defX\nmimetype defX'
got=$(entries "$work/out.zip")
[ "$got" = "$expected" ] || fail $'entries:\n'"$got"$'\nexpected:\n'"$expected"

out=$("$probe" zip --first mimetype "$work/pkg" "$work/book.epub") || fail "--first failed: $out"
unzip -tq "$work/book.epub" >/dev/null || fail "unzip -t refuses the archive made with --first"
expected=$'mimetype stor\na/ stor\na/b/ stor\na/b/c.xml defX'
got=$(entries "$work/book.epub")
[ "$got" = "$expected" ] || fail $'--first entries:\n'"$got"$'\nexpected:\n'"$expected"

# A second call replaces the archive: the removed folder is gone from it.
rm -r "$work/pkg/a"
"$probe" zip "$work/pkg" "$work/out.zip" >/dev/null || fail "second call failed"
unzip -tq "$work/out.zip" >/dev/null || fail "unzip -t refuses the replaced archive"
got=$(entries "$work/out.zip")
[ "$got" = "mimetype defX" ] || fail $'replaced archive holds:\n'"$got"
[ -z "$(find "$work" -maxdepth 1 -name '*.part')" ] || fail "a temporary file was left behind"

# Failures print their code and exit non-zero: a missing output folder gives 3.
set +e
out=$("$probe" zip "$work/pkg" "$work/missing/out.zip")
status=$?
set -e
[ "$status" -ne 0 ] && [ "$out" = 3 ] || fail "missing folder: status $status, printed '$out'"

# Bad usage.
set +e
"$probe" zip only-one-argument >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "bad usage gave status $status, expected 2"
echo "zip.sh: ok"
