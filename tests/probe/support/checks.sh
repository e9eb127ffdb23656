# Sourced by the probe checks. A check that cannot run here says why and exits with 77, which
# CTest reports as skipped (SKIP_RETURN_CODE). The build makes the sample PDFs and names their
# folder in BREVIK_SAMPLES; BREVIK_OOXML_VALIDATOR names the OOXML validator when there is one.

skip() {
  echo "skipped: $*"
  exit 77
}

# Ends a check whose own checks all ran and passed, naming the outside readers or validators that
# are missing here and so did not look at its files. It passes: what it tests did run; only the
# second opinion is missing, and the line says so.
passed_without() {
  echo "passed; not looked at here by:$*"
  exit 0
}

# Skipped unless every named program is installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "no $tool"
  done
}

# The folder of the sample PDFs, in $S; skipped when the build could not make them.
need_samples() {
  S=${BREVIK_SAMPLES:-}
  [ -n "$S" ] && [ -f "$S/prose.pdf" ] ||
    skip "no sample PDFs at '$S' (the build prints them with soffice, qpdf and pdftoppm)"
}

# The OOXML validator, in $validator; skipped without it or without xmllint, which it runs.
need_validator() {
  validator=${BREVIK_OOXML_VALIDATOR:-}
  [ -n "$validator" ] && [ -x "$validator" ] ||
    skip "no OOXML validator at '$validator' (configure with -DBREVIK_OOXML_VALIDATOR=PATH)"
  need_tools xmllint
}

# Validates each named OOXML package when the validator and xmllint are there: the check fails
# on the first invalid one. Returns false, having checked nothing, when they are not there.
validate_ooxml() {
  local validator=${BREVIK_OOXML_VALIDATOR:-} file report
  [ -n "$validator" ] && [ -x "$validator" ] && command -v xmllint >/dev/null || return 1
  report=$(mktemp)
  for file in "$@"; do
    if ! "$validator" "$file" >"$report" 2>&1; then
      echo "FAIL: $(basename "$file"): $(head -20 "$report")" >&2
      rm -f "$report"
      exit 1
    fi
  done
  rm -f "$report"
}

# Skipped unless every named sample (NAME.pdf) is in the samples' folder $S.
need_sample_files() {
  local name
  for name in "$@"; do
    [ -f "$S/$name.pdf" ] || skip "no $name.pdf among the samples"
  done
}
