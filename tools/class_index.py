#!/usr/bin/env python3
"""Writes the unit lists of src/README.md: in the section of each folder,
between its two marker lines, one line per header of the folder (not of its
sub-folders), sorted, with the classes that the header defines at namespace
level. With --check it writes nothing and fails (exit 1) when a list is not
the one the headers give or when a folder with headers has no list, so a
renamed, added or removed class or unit shows up until the lists are
regenerated.

    python3 tools/class_index.py           # regenerate the lists
    python3 tools/class_index.py --check   # fail when one is stale
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
README = SRC / "README.md"
BEGIN = re.compile(r"<!-- units of (\S+): written by tools/class_index.py -->\n")
END = "<!-- end of the units -->"

# "class TName", "class TName final", "class TName : public TBase" at the
# start of a line (templates included: their "template <...>" line is the one
# before), but no forward declaration "class TName;".
CLASS = re.compile(r"^class\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\b(?!\s*;)")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def classes_of(header):
    names = []
    for line in strip_comments(header.read_text(encoding="utf-8")).splitlines():
        m = CLASS.match(line)
        if m and not line.rstrip().endswith(";"):
            names.append(m.group(1))
    return sorted(set(names), key=str.lower)


def folders_with_headers():
    return sorted({h.parent.relative_to(SRC).as_posix() + "/" for h in SRC.rglob("*.h")})


def unit_lines(folder):
    lines = []
    for header in sorted((SRC / folder).glob("*.h"), key=lambda p: p.name.lower()):
        names = classes_of(header)
        line = "- `%s`" % header.name
        if names:
            line += ": " + ", ".join("`%s`" % n for n in names)
        lines.append(line)
    return lines


def render(text):
    out, pos, seen = [], 0, set()
    for m in BEGIN.finditer(text):
        end = text.find(END, m.end())
        if end < 0:
            sys.exit("class_index: the unit list of %s in %s has no end marker" % (m.group(1), README))
        seen.add(m.group(1))
        out.append(text[pos:m.end()])
        out.append("".join(line + "\n" for line in unit_lines(m.group(1))))
        pos = end
    out.append(text[pos:])
    return "".join(out), [f for f in folders_with_headers() if f not in seen]


def main(argv):
    check = "--check" in argv[1:]
    text = README.read_text(encoding="utf-8")
    wanted, missing = render(text)
    for folder in missing:
        print("class_index: src/README.md has no unit list of %s; add its section with the marker lines "
              "of the others" % folder, file=sys.stderr)
    if check:
        if wanted != text:
            print("class_index: a unit list of src/README.md is stale; run python3 tools/class_index.py",
                  file=sys.stderr)
        return 1 if wanted != text or missing else 0
    if wanted != text:
        README.write_text(wanted, encoding="utf-8")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
