#!/usr/bin/env bash
# Text measuring and output font names as the developer tool reports them.
set -u
probe="$1"
fail=0

expect() {
  local want="$1"
  shift
  local got
  got="$("$probe" "$@" 2>&1)"
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: pdfprobe $*"
    echo "  want: $want"
    echo "  got:  $got"
    fail=1
  fi
}

# Arial is measured with Liberation Sans, which has its metrics.
expect "22.788 11.499" measure Arial 10 0 0 Hello
expect "24.448 11.499" measure Arial 10 1 0 Hello
expect "8.335 11.499" measure Arial 10 0 0 "   "
expect "22.217 11.499" measure "Times New Roman" 10 0 0 Hello
expect "10.000 10.000" measure NoSuchFontXyz 10 0 0 x
height="$("$probe" measure "Arial Unicode MS" 10 0 0 x | cut -d' ' -f2)"
[[ "$height" == "17.400" ]] || { echo "FAIL: Arial Unicode MS height $height"; fail=1; }

expect 'family="Arial" name="Arial" cjk=0 bold=0 italic=0' fontmap "ABCDEF+Arial-BoldMT" A
expect 'family="Times New Roman" name="Times New Roman" cjk=0 bold=0 italic=0' fontmap "ABCDEF+NoSuchFont" A
first="$("$probe" fontmap ArialMT "中文" | head -1)"
[[ "$first" == 'family="Arial" name="" cjk=1 bold=0 italic=0' ]] || { echo "FAIL: ArialMT CJK: $first"; fail=1; }

# Bad usage is refused.
"$probe" measure Arial ten 0 0 x >/dev/null 2>&1
[[ $? -eq 2 ]] || { echo "FAIL: bad size accepted"; fail=1; }
"$probe" fontmap OnlyOneArgument >/dev/null 2>&1
[[ $? -eq 2 ]] || { echo "FAIL: fontmap without text accepted"; fail=1; }

exit $fail
