#!/usr/bin/env python3
"""Checks every #include of the source tree against the layering rules of the house.

The program is built as a stack: foundation -> model -> engine, layout, writers -> pipeline ->
converter (app/core) -> the Qt application. A folder may include its own floor and the floors
below it, never a floor above or beside it, and the core never sees Qt. Some names belong to one
floor and its upper neighbours only: the floors below may not spell them at all. The rules below
are the one place that says so; the build runs this check as a test, and each offending line is
named as FILE:LINE with the rule it breaks.

Usage: check_includes.py [SOURCE_ROOT]   (the default is the folder two levels up)
"""

import os
import re
import sys

# Where a header lives, by the start of its path from the project root. The longest prefix
# wins, so app/core/ is the converter while the rest of app/ is the Qt application.
PROJECT_FOLDERS = {
    "foundation/": "foundation",
    "model/": "model",
    "engine/": "engine",
    "layout/": "layout",
    "writers/": "writers",
    "pipeline/": "pipeline",
    "app/core/": "converter",
    "app/": "application",
    "preview/": "preview",
    "controls/": "application",
    "update/": "update",
    "tools/pdfprobe/": "pdfprobe",
    "fuzz/": "fuzz",
}

# Third-party headers that some floors must not see, by the include's spelling.
THIRD_PARTY = {
    "Qt": re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]*/.*)$"),
    "the PDF library": re.compile(r"^mupdf/"),
}

CORE_BELOW_CONVERTER = {"foundation", "model", "engine", "layout", "writers", "pipeline"}

# The rules: for each checked folder, the floors its files may include and the third-party
# headers they may not. System and other libraries' headers are allowed unless listed.
RULES = {
    "foundation": {"may_include": {"foundation"},
                   "forbidden": {"Qt", "the PDF library"}},
    "model": {"may_include": {"foundation", "model"},
              "forbidden": {"Qt", "the PDF library"}},
    "engine": {"may_include": {"foundation", "model", "engine"},
               "forbidden": {"Qt"}},
    "layout": {"may_include": {"foundation", "model", "layout"},
               "forbidden": {"Qt", "the PDF library"}},
    "writers": {"may_include": {"foundation", "model", "writers"},
                "forbidden": {"Qt", "the PDF library"}},
    "pipeline": {"may_include": {"foundation", "model", "engine", "layout", "pipeline"},
                 "forbidden": {"Qt"}},
    # The preview's page stack, page cache, detection loop and area tool: no Qt, so the core's
    # tests and sanitizers run them. The area tool edits marked areas through layout's area
    # geometry and grid operations (preview sits above layout), never the writers.
    "preview": {"may_include": (CORE_BELOW_CONVERTER - {"writers"}) | {"preview"},
                "forbidden": {"Qt"}},
    # The converter reaches the layout passes only through the pipeline; the previews of its
    # files belong to the application, so it never sees the preview.
    # Of the engine it sees only the document: opening it and its settings. The pages are the
    # pipeline's conversion session's.
    "converter": {"may_include": (CORE_BELOW_CONVERTER - {"layout"}) | {"converter"},
                  "forbidden": {"Qt", "the PDF library"},
                  "only_headers": {"engine": {"engine/doc_processor.h", "engine/doc_open_result.h",
                                              "engine/processor_settings.h",
                                              "engine/page_stop.h"}}},
    "pdfprobe": {"may_include": CORE_BELOW_CONVERTER | {"converter", "pdfprobe"},
                 "forbidden": {"Qt"}},
    # The update check's downloads, without Qt, so the core's tests and sanitizers run them.
    "update": {"may_include": {"foundation", "update"},
               "forbidden": {"Qt", "the PDF library"}},
    # The fuzz target drives a conversion as the converter does, without the application.
    "fuzz": {"may_include": CORE_BELOW_CONVERTER | {"converter", "fuzz"},
             "forbidden": {"Qt"}},
}

# Names the listed floors may not spell anywhere (code or comment), with the reason shown beside
# each offending line.
FORBIDDEN_NAMES = [
    {"what": "an output format",
     "pattern": re.compile(r"\b(OutputFormat|kFormat[A-Z]\w*)\b"),
     "floors": CORE_BELOW_CONVERTER | {"preview"},
     "reason": "the converter turns the format into an output profile; the floors below it ask "
               "the profile what the output needs"},
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def floor_of(path):
    """The floor a project path belongs to, or None for files outside the checked folders."""
    best = None
    for prefix, floor in PROJECT_FOLDERS.items():
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, floor)
    return best[1] if best else None


def included_floor(root, source, spelling, quoted):
    """The floor an included header belongs to; a quoted name beside the source is its own."""
    if quoted and os.path.exists(os.path.join(root, os.path.dirname(source), spelling)):
        return floor_of(os.path.normpath(os.path.join(os.path.dirname(source), spelling)))
    return floor_of(spelling)


def forbidden_names_in(own, line):
    """The problems of the names in `line` that floor `own` may not spell."""
    problems = []
    for rule in FORBIDDEN_NAMES:
        if own not in rule["floors"]:
            continue
        for match in rule["pattern"].finditer(line):
            problems.append(f"{own} may not name {rule['what']} ({match.group(0)}): "
                            f"{rule['reason']}")
    return problems


def check_file(root, source, rule):
    problems = []
    own = floor_of(source)
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            for problem in forbidden_names_in(own, line):
                problems.append(f"{source}:{number}: {problem}")
            match = INCLUDE_LINE.match(line)
            if not match:
                continue
            quoted, spelling = match.group(1) == '"', match.group(2)
            floor = included_floor(root, source, spelling, quoted)
            if floor is not None:
                if floor != own and floor not in rule["may_include"]:
                    problems.append(f"{source}:{number}: {own} may not include {floor} "
                                    f"(\"{spelling}\")")
                allowed = rule.get("only_headers", {}).get(floor)
                if allowed is not None and spelling not in allowed:
                    problems.append(f"{source}:{number}: {own} may include of {floor} only "
                                    f"{', '.join(sorted(allowed))} (\"{spelling}\")")
                continue
            for library in rule["forbidden"]:
                if THIRD_PARTY[library].match(spelling):
                    problems.append(f"{source}:{number}: {own} may not include {library} "
                                    f"(<{spelling}>)")
    return problems


def checked_sources(root):
    """Every source file of the checked floors, as a path from the project root."""
    for top in sorted({prefix.split("/")[0] for prefix in PROJECT_FOLDERS}):
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                path = os.path.relpath(os.path.join(folder, name), root)
                if name.endswith(SOURCE_SUFFIXES) and floor_of(path) in RULES:
                    yield path


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    sources = list(checked_sources(root))
    problems = []
    for source in sources:
        problems += check_file(root, source, RULES[floor_of(source)])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} line(s) break the layering rules")
        return 1
    print(f"{len(sources)} files follow the layering rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
