#!/usr/bin/env bash
# cmake --install into a temporary prefix: the program, its data folders, the command link, the
# desktop entry and the icons are there, the entry names the installed program and the PDF type,
# and the installed program prints its usage and starts.
# Usage: install_check.sh <build-folder>
set -u
build="$1"
work="$(mktemp -d)"
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
fail() { echo "$1"; exit 1; }
program="$(find "$prefix" -path '*/brevik/brevik' -type f | head -n 1)"
[ -x "$program" ] || fail "program not installed"
folder="$(dirname "$program")"
for data in Resource strings/1033.txt strings/2052.txt help/index.html; do
  [ -e "$folder/$data" ] || fail "missing beside the program: $data"
done
[ -L "$prefix/bin/brevik" ] || fail "no command link in bin"
[ "$(readlink -f "$prefix/bin/brevik")" = "$(readlink -f "$program")" ] || fail "command link points elsewhere"
entry="$prefix/share/applications/brevik.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/brevik %F" "$entry" || fail "Exec does not name the installed program"
grep -qx 'MimeType=application/pdf;' "$entry" || fail "no PDF type"
grep -qx 'Icon=brevik' "$entry" || fail "no icon name"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/brevik.png"
  [ -s "$icon" ] || fail "missing icon $size"
  file "$icon" | grep -q "$size x $size" || fail "icon $size has another size: $(file "$icon")"
done
# The usage is printed without a display.
env -u DISPLAY -u WAYLAND_DISPLAY LANG=C "$prefix/bin/brevik" --help >"$work/usage" 2>&1 || fail "--help failed"
grep -q -- '--help' "$work/usage" || fail "no usage: $(cat "$work/usage")"
# The installed program starts and stays up until it is stopped.
mkdir -p "$work/home" "$work/config"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/brevik" >"$work/run.log" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the installed program ended early: $(cat "$work/run.log")"
echo "install ok"
