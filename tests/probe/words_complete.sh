#!/usr/bin/env bash
# No word lost: on every page of the samples, every word that the PDF library's own text
# extraction (mutool draw -F text) finds is among the words of pdfprobe words. Words compare as
# multisets after Unicode compatibility normalisation (ligatures). Skipped without mutool.
set -uo pipefail
probe=$1
. "$(dirname "$0")/support/checks.sh"
need_tools mutool python3
need_samples

python3 - "$probe" "$S" <<'PY'
import collections, concurrent.futures, json, re, subprocess, sys, unicodedata
probe, samples = sys.argv[1], sys.argv[2]
# The damaged sample has no pages to read; the encrypted one opens with its user password.
documents = [("prose", ""), ("columns", ""), ("tables", ""), ("picture", ""), ("cjk", ""),
             ("sheet", ""), ("long", ""), ("scanned", ""), ("encrypted", "user-pw")]


def words_of(text):
    return unicodedata.normalize("NFKC", text).split()


def joined_from(word, pieces):
    """True when `word` is two or more of `pieces` written together: the texts of two table
    cells that touch without a gap, which the library reads as one word and the page's cells
    keep apart."""
    if not word:
        return True
    return any(word.startswith(p) and p != word and joined_from(word[len(p):], pieces)
               or p == word for p in pieces)


def check_page(pdf, name, password, page):
    """The failure text of one page; empty when no word is lost."""
    extra = [password] if password else []
    cmd = ["mutool", "draw", "-F", "text", "-o", "-"] + (["-p", password] if password else [])
    ref = words_of(subprocess.run(cmd + [pdf, str(page)], capture_output=True, text=True).stdout)
    out = subprocess.run([probe, "words", pdf, str(page)] + extra, capture_output=True, text=True)
    if out.returncode != 0:
        return "FAIL: pdfprobe words %s %d: %s" % (name, page, out.stderr.strip())
    data = json.loads(out.stdout)
    texts = [w["text"] for w in data["words"]]
    texts += [w["text"] for f in data["floating"] for w in f["words"]]
    ours = collections.Counter(words_of(" ".join(texts)))
    missing = collections.Counter(ref) - ours
    pieces = set(ours - collections.Counter(ref))
    lost = [w for w in missing.elements() if not joined_from(w, pieces)]
    if lost:
        return "FAIL: %s page %d: %d of %d words lost: %s" % (name, page, len(lost), len(ref),
                                                              " ".join(lost[:20]))
    return ""


failed = False
jobs = []
with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
    for name, password in documents:
        pdf = "%s/%s.pdf" % (samples, name)
        opened = subprocess.run([probe, "open", pdf] + ([password] if password else []),
                                capture_output=True, text=True)
        pages = int(re.match(r"\d+", opened.stdout).group()) if opened.returncode == 0 else 0
        if pages == 0:
            print("FAIL: %s does not open" % name)
            failed = True
        for page in range(1, pages + 1):
            jobs.append(pool.submit(check_page, pdf, name, password, page))
    for job in jobs:
        message = job.result()
        if message:
            print(message)
            failed = True
sys.exit(1 if failed else 0)
PY
