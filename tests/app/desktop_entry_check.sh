#!/usr/bin/env bash
# desktop-file-validate on the desktop entry as installed. Reports itself skipped (77) when the
# validator (package desktop-file-utils) is not installed.
# Usage: desktop_entry_check.sh <build-folder>
set -u
validator="$(command -v desktop-file-validate)" || { echo "desktop-file-validate not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/prefix" >/dev/null || exit 1
"$validator" "$work/prefix/share/applications/brevik.desktop"
