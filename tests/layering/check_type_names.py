#!/usr/bin/env python3
"""Checks that no two source files define a class, struct, union or enum of the same full name.

Every program of the house links the core with more of its own, and a type is known to the
linker only by its name: two files that each define a `Span` at namespace scope give both
types one set of inline members (constructors, destructors, operators). The linker keeps one
of each, so code built for one type runs on the other, which writes past small objects and
leaves members of large ones unset; whether it shows depends on the compiler, the optimisation
and the link order. A type used by one file only belongs in an anonymous namespace; a shared
one needs a name of its own.

The check reads the source text: it follows namespaces (an anonymous one hides what it holds),
skips comments, literals and preprocessor lines, and leaves types inside classes and functions
alone. Each clash is named with every FILE:LINE that defines the name.

Usage: check_type_names.py [SOURCE_ROOT]   (the default is the folder two levels up)
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
# Folders that hold no source of the house: build trees and version control.
SKIPPED_FOLDER = re.compile(r"^(build.*|\.git|\.cache|Resource|resources)$")

# What is left of the text before an opening brace that defines a type. Forward declarations
# end with a semicolon and never get here; "X::Y" (a member defined outside its class) does not
# match.
TYPE_HEAD = re.compile(
    r"(?:^|[\s>;])(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+"
    r"(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::(?!:)[^;{}]*)?$")
NAMESPACE_HEAD = re.compile(r"(?:^|[\s;])(?:inline\s+)?namespace\s*([\w:]*)\s*$")
EXTERN_BLOCK_HEAD = re.compile(r"(?:^|[\s;])extern\s*\"\"\s*$")


def strip_source(text):
    """The text with comments, string and character literals emptied and preprocessor lines
    blanked; line breaks stay, so positions keep their line numbers."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        line_start = False
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and text.startswith('"', i + 1) and (i == 0 or not text[i - 1].isalnum()):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def type_definitions(text):
    """(full name, line) of every type the text defines at namespace scope, outside anonymous
    namespaces."""
    text = strip_source(text)
    found = []
    scopes = []  # per open brace: ("namespace", name), ("transparent", "") or ("other", "")
    statement_start = 0
    for i, c in enumerate(text):
        if c in ";":
            statement_start = i + 1
        elif c == "}":
            if scopes:
                scopes.pop()
            statement_start = i + 1
        elif c == "{":
            head = text[statement_start:i]
            at_namespace_scope = all(kind != "other" for kind, _ in scopes)
            namespace = NAMESPACE_HEAD.search(head)
            type_head = TYPE_HEAD.search(head)
            if namespace is not None and at_namespace_scope:
                scopes.append(("namespace", namespace.group(1)))
            elif EXTERN_BLOCK_HEAD.search(head) is not None and at_namespace_scope:
                scopes.append(("transparent", ""))
            else:
                if type_head is not None and at_namespace_scope:
                    names = [name for kind, name in scopes if kind == "namespace"]
                    if all(names):  # nothing in an anonymous namespace
                        full = "::".join(names + [type_head.group(1)])
                        found.append((full, text.count("\n", 0, i) + 1))
                scopes.append(("other", ""))
            statement_start = i + 1
    return found


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not SKIPPED_FOLDER.match(d))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    where = {}
    for path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        relative = os.path.relpath(path, root)
        for name, line in type_definitions(text):
            where.setdefault(name, {}).setdefault(relative, line)
    clashes = {name: files for name, files in where.items() if len(files) > 1}
    for name in sorted(clashes):
        places = ", ".join(f"{path}:{line}" for path, line in sorted(clashes[name].items()))
        print(f"type {name} is defined in more than one file: {places}")
    if clashes:
        print(f"{len(clashes)} type name(s) defined twice: give each type a name of its own or "
              "put a file's own types in an anonymous namespace")
        return 1
    print(f"{len(where)} type names, each defined in one file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
