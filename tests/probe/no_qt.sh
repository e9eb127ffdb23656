#!/usr/bin/env bash
# The command-line converter starts without the window toolkit: none of its shared libraries is
# a Qt library (loading them costs start-up time on every one-page conversion).
set -uo pipefail
probe=$1
command -v ldd >/dev/null || { echo "ldd not found"; exit 77; }
libraries=$(ldd "$probe") || { echo "ldd failed on $probe"; exit 1; }
if grep -i 'libQt' <<<"$libraries"; then
  echo "pdfprobe loads Qt libraries"
  exit 1
fi
echo "pdfprobe loads $(wc -l <<<"$libraries") shared libraries, none of them Qt"
