#!/usr/bin/env bash
# pdfprobe convert: output naming with "(n)", text outputs with a byte-order mark, page-picture
# folders, page ranges, passwords, refused formats and options, and files that cannot convert.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
T=$(mktemp -d)
trap 'chmod -R u+w "$T"; rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
O=$T/out
mkdir -p "$O" "$T/in"
cp "$S/prose.pdf" "$T/in/f.pdf"
cp "$S/encrypted.pdf" "$T/in/locked.pdf"
cp "$S/scanned.pdf" "$T/in/scan.pdf"
printf 'not a PDF' > "$T/in/garbage.pdf"

as_user=()  # set to run a check as an ordinary user
run() {
  out=$("${as_user[@]}" "$probe" convert "$@" 2>"$T/err"); rc=$?
  if grep -q -e 'Sanitizer' -e 'runtime error' "$T/err"; then fail "sanitizer report for '$*': $(head -20 "$T/err")"; fi
}

# The second conversion of the same file never replaces the first.
run --format docx --out "$O" "$T/in/f.pdf"
[ $rc = 0 ] || fail "docx rc $rc: $(cat "$T/err")"
[ "$(echo "$out" | head -1)" = "done $O/f.docx" ] || fail "first docx printed '$out'"
run --format docx --out "$O" "$T/in/f.pdf"
[ "$(echo "$out" | head -1)" = "done $O/f(1).docx" ] || fail "second docx printed '$out'"
[ "$(head -c 2 "$O/f.docx")" = PK ] || fail "docx is not a zip package"

run --format txt --out "$O" "$T/in/f.pdf"
[ "$(echo "$out" | head -1)" = "done $O/f.txt" ] || fail "txt printed '$out'"
run --format txt --out "$O" "$T/in/f.pdf"
[ "$(echo "$out" | head -1)" = "done $O/f(1).txt" ] || fail "second txt printed '$out'"
[ "$(head -c 3 "$O/f.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "txt lacks the byte-order mark"

# Page pictures go into a folder; a second run gets its own; --pages picks the pages.
run --format jpeg --out "$O" --dpi 30 --pages 1,3 "$T/in/f.pdf"
[ "$(echo "$out" | head -1)" = "done $O/f" ] || fail "jpeg printed '$out'"
[ "$(ls "$O/f")" = "$(printf '1.jpeg\n2.jpeg')" ] || fail "jpeg folder holds: $(ls "$O/f")"
run --format jpeg --out "$O" --dpi 30 --pages 2 "$T/in/f.pdf"
[ "$(echo "$out" | head -1)" = "done $O/f(1)" ] || fail "second jpeg printed '$out'"

# Passwords.
run --format txt --out "$O" "$T/in/locked.pdf"
[ $rc = 1 ] || fail "locked file without password: rc $rc"
[ "$out" = "failed $T/in/locked.pdf: \"$T/in/locked.pdf\" is locked by a password, and none was given." ] \
  || fail "locked file printed '$out'"
[ ! -e "$O/locked.txt" ] || fail "a failed job left an output"
for pw in user-pw owner-pw; do
  run --format txt --out "$O" --password "$pw" "$T/in/locked.pdf"
  [ $rc = 0 ] || fail "password $pw: rc $rc"
done
[ -f "$O/locked.txt" ] && [ -f "$O/locked(1).txt" ] || fail "password outputs missing"

# Files that cannot be read fail; the others in the same run still convert.
run --format docx --out "$O" "$T/in/garbage.pdf" "$T/in/missing.pdf" "$T/in/f.pdf"
[ $rc = 1 ] || fail "bad files: rc $rc"
expected=$(printf 'failed %s: "%s" is damaged or is not a PDF file.\nfailed %s: "%s" does not exist.\ndone %s' \
  "$T/in/garbage.pdf" "$T/in/garbage.pdf" "$T/in/missing.pdf" "$T/in/missing.pdf" "$O/f(2).docx")
[ "$(echo "$out" | sed -n 1,3p)" = "$expected" ] || fail "bad files printed '$out'"

# A damaged file ends either way without a crash and without partial files.
cp "$S/damaged.pdf" "$T/in/damaged.pdf"
run --format docx --out "$O" "$T/in/damaged.pdf"
[ $rc = 0 ] || [ $rc = 1 ] || [ $rc = 3 ] || fail "damaged file: rc $rc"

# A file whose pages are only pictures is listed among the files without text.
run --format txt --out "$O" "$T/in/scan.pdf"
echo "$out" | grep -qx "no text $T/in/scan.pdf" || fail "scanned file not listed: '$out'"

# Refused before anything is converted.
for args in "--format html" "--format jpeg --ocr eng" "--format docx --ocr xx" "--format docx --pages 3,1" \
            "--format docx --pages x" "--format docx --pages 99999999999999999999" \
            "--format jpeg --dpi 0" "--format docx --method other" "--format docx --bogus"; do
  before=$(ls -A "$O" | wc -l)
  # shellcheck disable=SC2086
  run $args --out "$O" "$T/in/f.pdf"
  [ $rc = 2 ] || fail "'$args' gave rc $rc"
  [ -s "$T/err" ] || fail "'$args' printed no message"
  [ "$(ls -A "$O" | wc -l)" = "$before" ] || fail "'$args' wrote something"
done
# An input that cannot be read (a named pipe, a device, a folder, a missing file) fails at once
# with a line naming it and why, and the other inputs, before and after it, are still converted;
# before, opening the pipe waited for a writer for ever, and later one input stopped the batch.
mkfifo "$T/in/pipe.pdf"
mkdir "$T/in/folder.pdf"
for file in "$T/in/pipe.pdf" /dev/zero "$T/in/folder.pdf" "$T/in/missing.pdf"; do
  B=$T/bad-input
  rm -rf "$B"; mkdir "$B"
  out=$(timeout 60 "$probe" convert --format txt --out "$B" "$T/in/f.pdf" "$file" "$S/sheet.pdf" \
        2>"$T/err"); rc=$?
  [ $rc = 1 ] || fail "unreadable input $file gave rc $rc"
  [ "$(echo "$out" | sed -n 1p)" = "done $B/f.txt" ] || fail "before $file: '$out'"
  echo "$out" | sed -n 2p | grep -q "^failed $file: " || fail "the line for $file: '$out'"
  [ "$(echo "$out" | sed -n 3p)" = "done $B/sheet.txt" ] || fail "after $file: '$out'"
  [ "$(ls -A "$B" | sort | tr '\n' ' ')" = "f.txt sheet.txt " ] || fail "$file: $(ls -A "$B")"
done
rmdir "$T/in/folder.pdf"
run --format docx --pages 2-9 --out "$O" "$T/in/f.pdf"
[ $rc = 1 ] || fail "range beyond the page count gave rc $rc"
echo "$out" | grep -q "^failed $T/in/f.pdf: the page range \"2-9\" does not fit its [0-9]* pages.$" \
  || fail "range beyond the page count printed '$out'"
# A file name whose bytes are not UTF-8 converts like any other: the output is named with the
# same bytes, and the line shows the name readably.
bad=$(printf '%s/in/bad\351name.pdf' "$T")
cp "$T/in/f.pdf" "$bad"
N=$T/bytes
mkdir "$N"
run --format txt --out "$N" "$bad"
[ $rc = 0 ] || fail "a non-UTF-8 name: rc $rc ($out)"
[ "$out" = "done $N/bad\xE9name.txt" ] || fail "a non-UTF-8 name printed '$out'"
[ -s "$(printf '%s/bad\351name.txt' "$N")" ] || fail "a non-UTF-8 name: $(ls "$N" | od -c)"
rm -f "$bad"
run --format docx --out "$T/nowhere" "$T/in/f.pdf"
[ $rc = 2 ] || fail "missing output folder gave rc $rc"
run --format docx --out "$O"
[ $rc = 2 ] || fail "no files gave rc $rc"

# An output folder that cannot be written: failed, nothing lost. Run as an ordinary user owning
# the folder: permissions do not bind root.
mkdir "$T/ro"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$T"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 0500 "$T/ro"
for fmt in docx txt jpeg; do
  run --format $fmt --out "$T/ro" "$T/in/f.pdf"
  [ $rc = 1 ] || fail "read-only folder, $fmt: rc $rc"
  case "$out" in
    "failed $T/in/f.pdf: "*"$T/ro"*"permission denied."*) ;;
    *) fail "read-only folder, $fmt: the reason does not name the folder and the cause: '$out'" ;;
  esac
done
[ -z "$(ls -A "$T/ro")" ] || fail "read-only folder got files"
as_user=()

# SIGTERM cancels: the running file and the ones after it are cancelled, nothing is left.
C=$T/cancel
mkdir "$C"
"$probe" convert --format jpeg --dpi 300 --out "$C" "$S/long.pdf" "$T/in/f.pdf" >"$T/cancel.out" 2>/dev/null &
pid=$!
# The pages go into a hidden working folder until the whole folder is done: wait for the first.
for _ in $(seq 1 300); do [ -n "$(find "$C" -mindepth 2 -type f 2>/dev/null)" ] && break; sleep 0.05; done
kill -TERM "$pid"
wait "$pid"; rc=$?
[ $rc = 1 ] || fail "cancelled run: rc $rc"
[ "$(cat "$T/cancel.out")" = "$(printf 'cancelled %s\ncancelled %s' "$S/long.pdf" "$T/in/f.pdf")" ] \
  || fail "cancelled run printed '$(cat "$T/cancel.out")'"
[ -z "$(ls -A "$C")" ] || fail "cancelled run left: $(ls -A "$C")"

# A full disk (a tiny memory file system, where this machine lets us mount one): failed, and
# the user's files there stay as they were.
F=$T/full
mkdir "$F"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=8k tmpfs "$F" 2>/dev/null; then
  trap 'umount "$F" 2>/dev/null; chmod -R u+w "$T"; rm -rf "$T"' EXIT
  head -c 4096 /dev/zero > "$F/user-file"
  for fmt in docx jpeg; do
    run --format $fmt --dpi 300 --out "$F" "$S/long.pdf"
    [ $rc = 1 ] || fail "full disk, $fmt: rc $rc ($out)"
    echo "$out" | grep -q "no space left on the device" || fail "full disk, $fmt: no reason in '$out'"
  done
  [ "$(ls -A "$F")" = user-file ] || fail "full disk left: $(ls -A "$F")"
  [ "$(stat -c %s "$F/user-file")" = 4096 ] || fail "full disk changed the user's file"
  umount "$F"
fi

# A page that cannot be read stands in empty, and the run says how many.
python3 - "$T/in/holes.pdf" "$(dirname "$0")" <<'PDF'
import sys
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf
write_pdf(sys.argv[1], [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 2 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>",
    b"<< /Length 0 >>\nstream\n\nendstream"])
PDF
run --format txt --out "$O" "$T/in/holes.pdf"
[ $rc = 3 ] || fail "a file with an unreadable page: rc $rc"
[ "$(echo "$out" | head -1)" = \
  "done, page 2 could not be read: damaged or unsupported content; written to $O/holes.txt" ] \
  || fail "a file with an unreadable page printed '$out'"

# A page whose compressed content breaks off part way keeps what could be read before the damage;
# the run names it and ends with the status of pages lost, where it passed the page for whole.
python3 - "$T/in/broken.pdf" "$(dirname "$0")" <<'PDF'
import sys, zlib
sys.path.insert(0, sys.argv[2])  # the probe folder, for the PDF writer
from pdf_objects import write_pdf
lines = b"".join(b"BT /F1 8 Tf %d %d Td (Line %d reads on) Tj ET\n"
                 % (36 + 110 * (i // 64), 700 - 10 * (i % 64), i) for i in range(300))
data = zlib.compress(lines)
data = data[:len(data) * 6 // 10] + b"\xff" * 16 + data[len(data) * 6 // 10:]
write_pdf(sys.argv[1], [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
    b"/Resources << /Font << /F1 7 0 R >> >> >>",
    b"<< /Length 38 >>\nstream\nBT /F1 12 Tf 72 720 Td (Sound) Tj ET\nendstream",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R "
    b"/Resources << /Font << /F1 7 0 R >> >> >>",
    b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"])
PDF
run --format txt --out "$O" "$T/in/broken.pdf"
[ $rc = 3 ] || fail "a file with a page read in part: rc $rc"
[ "$(echo "$out" | head -1)" = \
  "done, page 2 could be read only in part: its content is damaged; written to $O/broken.txt" ] \
  || fail "a file with a page read in part printed '$out'"
grep -q "Sound" "$O/broken.txt" && grep -q "Line 0 reads on" "$O/broken.txt" ||
  fail "a page read in part lost what was read: $(head -c 200 "$O/broken.txt")"

# A full temporary folder (a tiny memory file system, where this machine lets us mount one):
# page pictures, e-book pictures and the parts of Word and slide packages cannot be written, the
# job fails, says why, and leaves no output. Before, the pictures came out blank or went missing.
# The reason names the full temporary folder: the output's own disk has room, and a package told
# apart from its output only by the disk named would send the user looking there.
Q=$T/tmpfull
mkdir -p "$Q" "$T/out2"
cp "$S/picture.pdf" "$T/in/picture.pdf"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$Q" 2>/dev/null; then
  trap 'umount "$Q" 2>/dev/null; chmod -R u+w "$T"; rm -rf "$T"' EXIT
  for case in "jpeg picture.pdf" "epub picture.pdf" "docx long.pdf" "pptx long.pdf"; do
    read -r fmt file <<<"$case"
    [ -e "$T/in/$file" ] || cp "$S/$file" "$T/in/$file"
    TMPDIR=$Q run --format $fmt --dpi 300 --out "$T/out2" "$T/in/$file"
    [ $rc = 1 ] || fail "full temporary folder, $fmt: rc $rc ($out)"
    echo "$out" | grep -q "Could not write \"$Q/.*\": no space left on the device" ||
      fail "full temporary folder, $fmt: '$out'"
    [ -z "$(ls -A "$T/out2")" ] || fail "full temporary folder, $fmt: left $(ls -A "$T/out2")"
  done
  umount "$Q"
fi

# No half-written files or hidden partial outputs anywhere.
leftovers=$(find "$O" -name '.*' -o -name '*.part' | head -5)
[ -z "$leftovers" ] || fail "left behind: $leftovers"
echo ok
