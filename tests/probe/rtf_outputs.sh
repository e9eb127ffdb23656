#!/usr/bin/env bash
# Every sample PDF (the damaged one aside; the encrypted one with its password; a page range of
# the long one, to stay fast) converts to .rtf and .doc: the same RTF text under both names,
# every byte 7-bit, braces balanced, readable by unrtf. LibreOffice turns each .rtf into a Word
# document holding the words of the program's own Word output in the same order, its page size,
# the tables with their merges and drawn lines, the picture and the two-column section. Reader
# checks are left out when LibreOffice or unrtf is missing; the check then passes and names them.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
check="python3 $(dirname "$0")/rtf_check.py"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$T/rtf" "$T/doc" "$T/docx" "$T/lo"

count=0
for pdf in "$S"/*.pdf; do
  name=$(basename "$pdf" .pdf)
  [ "$name" = damaged ] && continue
  options=()
  [ "$name" = encrypted ] && options=(--password user-pw)
  [ "$name" = long ] && options=(--pages 1-12)
  for format in rtf doc docx; do
    "$probe" convert --format $format "${options[@]}" --out "$T/$format" "$pdf" >"$T/out" 2>"$T/err" ||
      fail "$name to $format: $(cat "$T/out" "$T/err")"
  done
  [ -f "$T/rtf/$name.rtf" ] && [ -f "$T/doc/$name.doc" ] || fail "$name: no .rtf or .doc"
  if command -v unrtf >/dev/null; then
    unrtf --text "$T/rtf/$name.rtf" >"$T/unrtf" 2>&1 ||
      fail "unrtf cannot read $name.rtf: $(tail -5 "$T/unrtf")"
    grep -q '[A-Za-z]' "$T/unrtf" || fail "unrtf found no text in $name.rtf"
  fi
  count=$((count + 1))
done
[ "$count" -ge 9 ] || fail "only $count samples converted"
$check files "$T/rtf" "$T/doc" || exit 1

command -v soffice >/dev/null || passed_without " LibreOffice"
soffice --headless "-env:UserInstallation=file://$T/lo-profile" --convert-to docx --outdir "$T/lo" \
  "$T"/rtf/*.rtf >"$T/lo.log" 2>&1 || fail "LibreOffice failed: $(tail -5 "$T/lo.log")"
$check readers "$T/lo" "$T/docx" || exit 1
command -v unrtf >/dev/null || passed_without " unrtf"
exit 0
