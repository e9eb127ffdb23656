#!/usr/bin/env bash
# First start of the program in a French session with empty settings and home folders: the
# settings then hold Language 1036 and the output folder in Documents, and that folder exists.
# Usage: first_start.sh <path-to-brevik>
set -u
program="$1"
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config"
settings="$work/config/Tolvane Software/Quellan.conf"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" LANG=fr_FR.UTF-8 LC_ALL= \
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$program" 2>"$work/stderr" &
pid=$!
# The window writes the output folder last; wait for it (or for the program to end).
for _ in $(seq 1 600); do
  grep -q '^OutputDir=' "$settings" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the program ended early, with status $?; what it printed:"
  cat "$work/stderr"
  exit 1
fi
grep -qx 'Language=1036' "$settings" || { echo "Language not 1036:"; cat "$settings"; exit 1; }
grep -qx "OutputDir=$work/home/Documents/Tolvane Brevik" "$settings" || { echo "OutputDir wrong:"; cat "$settings"; exit 1; }
[ -d "$work/home/Documents/Tolvane Brevik" ] || { echo "output folder missing"; exit 1; }
echo "first start ok"
