#!/usr/bin/env python3
"""portability.py ROOT: what the browser build's C++ library (libc++ 13) lacks, caught natively.

The native build's library has these; the WebAssembly build's does not, so code using
them would compile here and break only in scripts/web. Prints each use with its place.
"""
import pathlib
import re
import sys

MISSING = [
    (re.compile(r"\bbit_cast\s*<"), "std::bit_cast (use memcpy)"),
    (re.compile(r"\bstd::(ranges|views)::|#include\s*<ranges>"), "ranges algorithms and views"),
    (re.compile(r"\bstd::format\b|#include\s*<format>"), "std::format"),
    (re.compile(r"\bsource_location\b"), "std::source_location"),
    (re.compile(r"\bstd::jthread\b|\bstop_token\b"), "std::jthread"),
]
CHARS = re.compile(r"\b(?:std::)?(from_chars|to_chars)\s*\(([^;]*)")


def is_floating(lines, before, name):
    """Whether the nearest declaration of `name` above line `before` has a floating type."""
    declaration = re.compile(r"\b([A-Za-z_][\w:]*)\s+&?\s*" + re.escape(name) + r"\s*[=;{),\[]")
    for line in reversed(lines[:before]):
        match = declaration.search(line.split("//", 1)[0])
        if match and match.group(1) not in ("return", "case", "else"):
            return match.group(1) in ("float", "double")
    return False


def check(path, text):
    found = []
    lines = text.splitlines()
    for number, line in enumerate(lines, 1):
        code = line.split("//", 1)[0]
        for pattern, what in MISSING:
            if pattern.search(code):
                found.append((number, what))
        for match in CHARS.finditer(code):
            # from_chars(first, last, value) / to_chars(first, last, value): the value's type.
            args = [a.strip() for a in match.group(2).split(",")]
            if len(args) >= 3 and is_floating(lines, number, re.sub(r"\W.*", "", args[2])):
                found.append((number, "floating-point %s" % match.group(1)))
    return ["%s:%d: %s" % (path, n, what) for n, what in found]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    problems = []
    for folder in ("engine", "game", "hosts"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                problems += check(path.relative_to(root), path.read_text(errors="replace"))
    for problem in problems:
        print(problem + " is missing from the browser build's C++ library")
    print("portability: %d use(s) of what libc++ 13 lacks" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
