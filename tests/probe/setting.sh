#!/usr/bin/env bash
# pdfprobe setting set/get round-trips a value through the settings file, which only its owner
# may read.
set -euo pipefail
probe=$1
T=$(mktemp -d)
trap 'chmod -R u+w "$T"; rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

XDG_CONFIG_HOME=$T "$probe" setting set OutputDir "/a b"
got=$(XDG_CONFIG_HOME=$T "$probe" setting get OutputDir)
[ "$got" = "/a b" ] || fail "get OutputDir gave '$got'"

file="$T/Tolvane Software/Quellan.conf"
[ -f "$file" ] || fail "no settings file at $file"
mode=$(stat -c %a "$file")
[ "$mode" = 600 ] || fail "settings file mode $mode, expected 600"

# A value can't plant another name, whatever it holds.
XDG_CONFIG_HOME=$T "$probe" setting set Language $'x\nOutputDir=/evil'
got=$(XDG_CONFIG_HOME=$T "$probe" setting get OutputDir)
[ "$got" = "/a b" ] || fail "OutputDir changed to '$got' by another value"
got=$(XDG_CONFIG_HOME=$T "$probe" setting get Language)
[ "$got" = $'x\nOutputDir=/evil' ] || fail "Language gave '$got'"

# A missing value prints an empty line and succeeds.
got=$(XDG_CONFIG_HOME=$T "$probe" setting get "Skip Version")
[ -z "$got" ] || fail "missing value gave '$got'"

# An unwritable folder is reported, and the stored values stay. Run as an ordinary user owning
# the folder: permissions do not bind root.
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$T"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" chmod a-w "$T/Tolvane Software"
if XDG_CONFIG_HOME=$T "${as_user[@]}" "$probe" setting set OutputDir /other 2>/dev/null; then
  fail "set succeeded in a read-only folder"
fi
got=$(XDG_CONFIG_HOME=$T "${as_user[@]}" "$probe" setting get OutputDir)
[ "$got" = "/a b" ] || fail "OutputDir lost after a failed write: '$got'"

# A config folder where nothing can be made: the failure is reported.
if XDG_CONFIG_HOME=/proc/self "$probe" setting set OutputDir /x 2>/dev/null; then
  fail "set succeeded where no folder can be made"
fi

# Bad usage exits 2.
set +e
"$probe" setting get >/dev/null 2>&1
rc=$?
set -e
[ "$rc" = 2 ] || fail "bad usage exit status $rc"
echo "setting: ok"
