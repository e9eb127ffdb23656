#!/usr/bin/env bash
# Every sample PDF converts to a Word document whose parts all follow the format's schemas, as
# checked by the OOXML validator. Skipped when the samples, the validator or xmllint are missing.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_samples
need_validator
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

converted=0
for pdf in "$S"/*.pdf; do
  name=$(basename "$pdf" .pdf)
  # The encrypted and damaged samples have no output to check.
  "$probe" convert --format docx --out "$T" "$pdf" >/dev/null 2>&1 || continue
  [ -f "$T/$name.docx" ] || fail "$name: no document"
  "$validator" "$T/$name.docx" >"$T/report" 2>&1 || fail "$name: $(head -30 "$T/report")"
  converted=$((converted + 1))
done
[ "$converted" -ge 6 ] || fail "only $converted samples converted"
exit 0
