#!/usr/bin/env bash
# scripts/run builds the target that holds everything `cmake --install` installs, and that target
# gives an install that is complete: built into the test's build folder, installed into a
# temporary prefix, the program, its OCR module and its icons are there.
# Usage: run_script_check.sh <source-folder> <build-folder>
set -u
source="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }
target="$(sed -n 's/^cmake --build build .*--target \([A-Za-z_]*\).*/\1/p' "$source/scripts/run")"
[ "$target" = brevik_installable ] || fail "scripts/run builds '$target', not brevik_installable"
# Everything the install takes is in the target's graph, built or not (the icons were missing).
if [ -f "$build/build.ninja" ]; then
  commands="$(ninja -C "$build" -t commands "$target")"
  for made in brevik_make_icons brevik-ocr.so 'bin/brevik '; do
    grep -q -- "$made" <<<"$commands" || fail "$target does not make $made"
  done
fi
cmake --build "$build" --target "$target" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
find "$work/prefix" -path '*/brevik/brevik' -type f | grep -q . || fail "program not installed"
find "$work/prefix" -name 'brevik-ocr.so' | grep -q . || fail "OCR module not installed"
[ -s "$work/prefix/share/icons/hicolor/256x256/apps/brevik.png" ] || fail "icons not installed"
echo "scripts/run builds $target; the install is complete"
