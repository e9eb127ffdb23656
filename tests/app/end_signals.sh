#!/usr/bin/env bash
# SIGTERM (a session logging out, `kill`), SIGINT and SIGHUP end the program as closing its
# window does: it exits with status 0 and its temporary folder goes with it.
# Usage: end_signals.sh <path-to-brevik>
set -u
program="$1"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

for signal in TERM INT HUP; do
  run="$work/$signal"
  mkdir -p "$run/home" "$run/config" "$run/tmp" "$run/runtime"
  chmod 700 "$run/runtime"  # Qt's runtime folder, else made in the temporary folder
  settings="$run/config/Tolvane Software/Quellan.conf"
  HOME="$run/home" XDG_CONFIG_HOME="$run/config" TMPDIR="$run/tmp" XDG_RUNTIME_DIR="$run/runtime" \
    LANG=C.UTF-8 \
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$program" >"$run/log" 2>&1 &
  pid=$!
  # The window writes its settings once it is up.
  for _ in $(seq 1 600); do
    grep -q '^OutputDir=' "$settings" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the program ended before the signal"
  [ -n "$(ls -A "$run/tmp")" ] || fail "SIG$signal: no temporary folder while running"
  kill "-$signal" "$pid"
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIG$signal: the program still runs"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || { cat "$run/log"; fail "SIG$signal: exit status $status"; }
  [ -z "$(ls -A "$run/tmp")" ] || fail "SIG$signal: left behind: $(ls -A "$run/tmp")"
done
echo "end signals ok"
