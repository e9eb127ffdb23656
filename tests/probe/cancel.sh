#!/usr/bin/env bash
# pdfprobe convert stopped from outside: SIGTERM while the PDF library reads a page whose content
# stream inflates to a gigabyte ends the run within a few seconds and leaves no output behind.
set -uo pipefail
probe=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$T/out"

# One page of "q Q" repeated: a mebibyte deflated once with a full flush, its bytes repeated.
python3 - "$T/inflating.pdf" "$(dirname "$0")" <<'PY'
import sys, zlib
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf

run = b"q Q\n" * (1 << 18)
z = zlib.compressobj(9, zlib.DEFLATED, -15)
block = z.compress(run) + z.flush(zlib.Z_FULL_FLUSH)
copies = 1024
adler = 1
for _ in range(copies):
    adler = zlib.adler32(run, adler)
stream = b"\x78\x9c" + block * copies + b"\x03\x00" + adler.to_bytes(4, "big")
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
    b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(stream) + stream + b"\nendstream",
]
write_pdf(sys.argv[1], objects)
PY
[ -s "$T/inflating.pdf" ] || fail "the inflating PDF was not made"

mkdir -p "$T/tmp"
TMPDIR="$T/tmp" "$probe" convert --format docx --out "$T/out" "$T/inflating.pdf" >"$T/stdout" 2>"$T/err" &
pid=$!
# The signal goes once the job has begun (its Word writer has made its working folder), however
# slowly a loaded machine or a sanitizer build starts the program; then the library is reading.
for _ in $(seq 300); do
  [ -n "$(find "$T/tmp" -name 'package-*' 2>/dev/null)" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the conversion ended before the signal: $(cat "$T/stdout" "$T/err")"
kill -TERM "$pid"
sent=$(date +%s%N)
# Wait at most ten seconds for the run to end.
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "still running ten seconds after SIGTERM"
fi
wait "$pid"; rc=$?
took=$(( ($(date +%s%N) - sent) / 1000000 ))
[ "$took" -lt 5000 ] || fail "SIGTERM took $took ms to end the run"
[ $rc = 1 ] || fail "rc $rc after SIGTERM: $(cat "$T/err")"
[ "$(cat "$T/stdout")" = "cancelled $T/inflating.pdf" ] || fail "printed '$(cat "$T/stdout")'"
if grep -q -e 'Sanitizer' -e 'runtime error' "$T/err"; then fail "sanitizer report: $(head -20 "$T/err")"; fi
[ -z "$(ls -A "$T/out")" ] || fail "a cancelled run left: $(ls -A "$T/out")"
exit 0
