#!/usr/bin/env python3
"""Writes the generated parts of src/README.md and checks the class names and
the user texts of the sources.

- The library block: between its two marker lines, one line per library and
  program of the CMake files under src/, in the order they are declared
  there (lower layers first), with the libraries of ours that each links.
- The unit lists: in the section of each folder, between its two marker
  lines, one line per header of the folder (not of its sub-folders), sorted,
  with the classes and structs that the header defines at namespace level.
- The heading of each folder's section names the library of that folder.

Every run also fails (exit 1) on a class or struct that two sources define
outside every named namespace: at global scope in two files (the linker
merges them without a word), or file-local (unnamed namespace) in two files
of one folder, where the unity build can put both into one unit; and on a
user text of src/ written past its library's resource header: a text table
read through fromLatin1, or Qt's placeholder "%1" in a *_ResStr.h.

With --check it writes nothing and fails when a generated part is not the
one the CMake files and headers give or when a folder with headers has no
list, so a changed link, a renamed, added or removed class or unit shows up
until the map is written again.

    python3 tools/class_index.py           # write the map again
    python3 tools/class_index.py --check   # fail when it is stale
"""

import collections
import functools
import pathlib
import re
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
README = SRC / "README.md"
BEGIN = re.compile(r"<!-- units of (\S+): written by tools/class_index.py -->\n")
END = "<!-- end of the units -->"
LIBS_BEGIN = "<!-- libraries: written by tools/class_index.py -->\n"
LIBS_END = "<!-- end of the libraries -->"
HEADING = re.compile(r"^(### `(\S+/)` \(`)(\w+)(`\))$", re.M)
LINE_WIDTH = 79
# The folders whose C++ files the class names are checked over.
SOURCE_FOLDERS = ("src", "tests", "tools", "bench")

# Names accepted to be defined twice at global scope, each with the two
# headers that define it. The companion's classes live in namespace Roomcast
# and the list is empty: a class of the same name in two programs is given a
# namespace, never a line here.
KNOWN_CLASHES = {}

# ---------------------------------------------------------------- C++ sources

# What the scan skips: comments, string and character literals (their prefix
# letters stay, harmlessly), preprocessor lines; numbers are matched first so
# that a digit separator (1'000) is not taken for a character literal. Every
# alternative starts with one of a few characters, which keeps the scan fast.
SKIP = re.compile(r"""(?P<keep>\d[\w']*)
                    | //[^\n]*
                    | /\*.*?\*/
                    | R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)"
                    | "(?:[^"\\\n]|\\.)*"
                    | '(?:[^'\\\n]|\\.)*'
                    | \#(?:[^\n]*\\\n)*[^\n]*""", re.S | re.X)
NOT_NEWLINE = re.compile(r"[^\n]")
STRUCTURE = re.compile(r"\b(?:namespace|class|struct|union)\b|[{}]")
NAMESPACE = re.compile(r"namespace\s*((?:[A-Za-z_]\w*\s*(?:::\s*)?)*)\{")
# "class TName {", "struct TName final : public TBase {", attributes allowed;
# not "class TName;", "class TName<...>" (a specialisation), "class TA::TB".
RECORD = re.compile(r"(?:class|struct|union)\s+(?:(?:\[\[.*?\]\]|alignas\s*\([^)]*\))\s*)*"
                    r"([A-Za-z_]\w*)\s*(?:final\s*)?(\{|:(?!:))")
BODY_OR_END = re.compile(r"[{;]")


def blanked(text, keep_literals=False):
    """The text with what SKIP matches turned into spaces, lines kept; with
    keep_literals the string and character literals stay as they are."""
    def blank(m):
        s = m.group(0)
        if m.group("keep") or (s[0] == "#" and text[text.rfind("\n", 0, m.start()) + 1:m.start()].strip()):
            return s  # a number, or a "#" that starts no directive
        if keep_literals and s[0] in "\"'R":
            return s
        return NOT_NEWLINE.sub(" ", s) if "\n" in s else " " * len(s)
    return SKIP.sub(blank, text)


@functools.lru_cache(maxsize=None)
def blanked_file(path):
    return blanked(path.read_text(encoding="utf-8"))


@functools.lru_cache(maxsize=None)
def records_at_namespace_level(path):
    """(name, namespaces, line) of every class, struct and union that the file
    defines outside functions and classes; namespaces is the tuple of the
    enclosing namespaces, "" for an unnamed one."""
    code = blanked_file(path)
    found, scopes, opens = [], [], {}
    for m in STRUCTURE.finditer(code):
        token, pos = m.group(0), m.start()
        if token == "}":
            if not scopes:
                sys.exit("class_index: %s closes more braces than it opens at line %d"
                         % (path.relative_to(ROOT), code.count("\n", 0, pos) + 1))
            scopes.pop()
        elif token == "{":
            if pos in opens:
                scopes.append(opens.pop(pos))
            elif re.search(r"\bextern\s*$", code[max(0, pos - 40):pos]):
                scopes.append(("linkage",))
            else:
                scopes.append(("block",))
        elif token == "namespace":
            n = NAMESPACE.match(code, pos)
            if n:
                opens[n.end() - 1] = ("namespace", re.sub(r"\s", "", n.group(1)))
        elif not re.search(r"\benum\s*$", code[max(0, pos - 20):pos]):
            r = RECORD.match(code, pos)
            if not r:
                continue
            body = r.end() - 1
            if r.group(2) == ":":  # a base clause: a definition when a brace comes before a semicolon
                rest = BODY_OR_END.search(code, r.end())
                if not rest or rest.group(0) != "{":
                    continue
                body = rest.start()
            opens[body] = ("record",)
            if all(s[0] in ("namespace", "linkage") for s in scopes):
                names = tuple(s[1] for s in scopes if s[0] == "namespace")
                found.append((r.group(1), names, code.count("\n", 0, pos) + 1))
    if scopes:
        sys.exit("class_index: %s leaves a brace open" % path.relative_to(ROOT))
    return found


def sources():
    """The C++ files of the programs, their tests, tools and benchmarks."""
    return sorted(p for top in SOURCE_FOLDERS for p in (ROOT / top).rglob("*") if p.suffix in (".h", ".cpp"))


def name_order(name):
    return (name.lower(), name)


def classes_of(header):
    return sorted({name for name, _, _ in records_at_namespace_level(header)}, key=name_order)


def clashes():
    """Texts of the clashing definitions, and the known clashes no longer seen."""
    by_name = collections.defaultdict(list)
    for path in sources():
        for name, namespaces, line in records_at_namespace_level(path):
            if all(n == "" for n in namespaces):
                by_name[name].append((path.relative_to(ROOT), line, bool(namespaces)))
    found, seen = [], set()
    for name in sorted(by_name, key=name_order):
        places = by_name[name]
        clash = any(a != b and ((not a_local and not b_local) or a.parent == b.parent)
                    for i, (a, _, a_local) in enumerate(places) for b, _, b_local in places[i + 1:])
        if not clash:
            continue
        if name in KNOWN_CLASHES:
            seen.add(name)
            if sorted(p.as_posix() for p, _, _ in places) == sorted(KNOWN_CLASHES[name]):
                continue
        found.append("`%s` is defined outside a named namespace in %s" % (
            name, ", ".join("%s:%d%s" % (p.as_posix(), line, " (file-local)" if local else "")
                            for p, line, local in places)))
    return found, sorted(set(KNOWN_CLASHES) - seen)

# ---------------------------------------------------------------- user texts

# The user texts of a library live in its *_ResStr.h header and are read
# through ResStr; their patterns are those Format fills ("%s", "%d"). Two
# forms that slip past a review fail the run: a text table read through
# fromLatin1 (an indexed entry or a choice between literals, as in
# fromLatin1(aTable[i]) or fromLatin1(c ? "A" : "B")), and Qt's placeholder
# ("%1") in a resource header. An object name is no user text: a fromLatin1
# inside setObjectName(...) or findChild(...) passes.

FROM_LATIN1 = re.compile(r"\bfromLatin1\s*\(")
OBJECT_NAME_CALLS = ("setObjectName", "findChild", "findChildren")
STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
QT_PLACEHOLDER = re.compile(r"%L?[1-9]")
PRINTF_PATTERN = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|L|z|j|t)?[diouxXfFeEgGaAcspn]")


def closing_paren(code, open_pos):
    depth = 0
    for i in range(open_pos, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return len(code)


def enclosing_calls(code, pos):
    """The names of the calls whose parentheses hold pos, within its statement."""
    names, depth = [], 0
    for i in range(pos - 1, -1, -1):
        c = code[i]
        if c == ")":
            depth += 1
        elif c == "(":
            if depth == 0:
                m = re.search(r"(\w+)\s*(?:<[^<>;{}()]*>)?\s*$", code[max(0, i - 120):i])
                if m:
                    names.append(m.group(1))
            else:
                depth -= 1
        elif c in ";{}" and depth == 0:
            break
    return names


def text_forms(path):
    """(line, what) of every text form the rules above refuse in the file."""
    code = blanked_file(path)
    calls = list(FROM_LATIN1.finditer(code))
    is_header = path.name.endswith("_ResStr.h")
    if not calls and not is_header:
        return []  # most files: nothing to look at with the literals kept
    kept = blanked(path.read_text(encoding="utf-8"), keep_literals=True)
    found = []
    for m in calls:
        close = closing_paren(code, m.end() - 1)
        if "[" not in code[m.end():close] and '"' not in kept[m.end():close]:
            continue
        if any(n in OBJECT_NAME_CALLS for n in enclosing_calls(code, m.start())):
            continue
        found.append((code.count("\n", 0, m.start()) + 1, "reads a text table through fromLatin1; put its texts "
                      "into the library's *_ResStr.h and read them through ResStr"))
    if is_header:
        for m in STRING_LITERAL.finditer(kept):
            body = m.group(1).replace("%%", "  ")
            for p in QT_PLACEHOLDER.finditer(body):
                if not PRINTF_PATTERN.match(body, p.start()):
                    found.append((kept.count("\n", 0, m.start()) + 1, 'holds Qt\'s placeholder "%s"; write the '
                                  'pattern Format fills ("%%s", "%%d")' % p.group(0)))
                    break  # one finding a text
    return found


def text_form_failures():
    """Texts of the refused forms, each with its file and line."""
    failures = []
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(ROOT).as_posix()
        failures += ["%s:%d %s" % (rel, line, what) for line, what in text_forms(path)]
    return failures


# ---------------------------------------------------------------- CMake files

CMAKE_COMMAND = re.compile(r"([A-Za-z_]\w*)\s*\(((?:[^()]|\([^()]*\))*)\)", re.S)
CMAKE_ARG = re.compile(r'"(?:[^"\\]|\\.)*"|[^\s"]+')


class Target:
    def __init__(self, name, kind, folder):
        self.name, self.kind, self.folder = name, kind, folder
        self.public, self.private = [], []
        self.output = name


def cmake_commands(path, variables):
    """The commands of a CMake file in order, an add_subdirectory replaced by
    the commands of that folder's file; ${...} of a plain set() expanded."""
    text = re.sub(r"#[^\n]*", "", path.read_text(encoding="utf-8"))
    variables = dict(variables, CMAKE_CURRENT_SOURCE_DIR=path.parent.as_posix())
    for m in CMAKE_COMMAND.finditer(text):
        command = m.group(1).lower()
        args = [re.sub(r"\$\{(\w+)\}", lambda v: variables.get(v.group(1), v.group(0)), a).strip('"')
                for a in CMAKE_ARG.findall(m.group(2))]
        if command == "set" and len(args) == 2:
            variables[args[0]] = args[1]
        elif command == "add_subdirectory":
            yield from cmake_commands(path.parent / args[0] / "CMakeLists.txt", variables)
        else:
            yield command, args


def keyword_args(args, *keys):
    out, key = collections.defaultdict(list), None
    for a in args:
        if a in keys:
            key = a
        elif key:
            out[key].append(a)
    return out


def targets():
    """Our libraries and programs in the order of their declaration."""
    declared = {}

    def link(target, names, private):
        for name in names:
            if name in ("PUBLIC", "INTERFACE"):
                private = False
            elif name == "PRIVATE":
                private = True
            elif name in declared:
                (target.private if private and target.kind == "library" else target.public).append(name)
            elif "::" not in name:
                sys.exit("class_index: %s links %s, which is not declared before it" % (target.name, name))

    for command, args in cmake_commands(SRC / "CMakeLists.txt", {"CMAKE_SOURCE_DIR": ROOT.as_posix()}):
        if command == "sp_add_library":
            a = keyword_args(args[1:], "DIR", "INCLUDE", "LIBS", "PRIVATE_LIBS")
            folder = pathlib.Path(a["DIR"][0])
            if not any(folder.glob("*.cpp")):
                continue  # a folder without code builds no library
            t = declared[args[0]] = Target(args[0], "library", folder.relative_to(SRC).as_posix() + "/")
            link(t, a["LIBS"], False)
            link(t, a["PRIVATE_LIBS"], True)
        elif command == "add_library":
            declared[args[0]] = Target(args[0], "library", None)
        elif command == "add_executable":
            kind = "tool" if pathlib.Path(args[1]).parent == ROOT / "tools" else "program"
            declared[args[0]] = Target(args[0], kind, None)
        elif command == "target_link_libraries" and args[0] in declared:
            link(declared[args[0]], args[1:], False)
        elif command == "set_target_properties" and args[0] in declared and "OUTPUT_NAME" in args:
            declared[args[0]].output = args[args.index("OUTPUT_NAME") + 1]
    return list(declared.values())


def library_lines(all_targets):
    """One line per target (wrapped), its links after it, the private ones in brackets."""
    def label(t):
        return t.output if t.kind == "library" else "%s (%s)" % (t.output, t.kind)

    indent = 4 + max(len(label(t)) for t in all_targets) + 2
    lines = []
    for t in all_targets:
        public = list(dict.fromkeys(t.public))
        private = [n for n in dict.fromkeys(t.private) if n not in public]
        links = ", ".join(public)
        if private:
            links += (" " if links else "") + "[" + ", ".join(private) + "]"
        lines += textwrap.wrap(links or "-", LINE_WIDTH, initial_indent=("    " + label(t)).ljust(indent),
                               subsequent_indent=" " * indent, break_long_words=False, break_on_hyphens=False)
    return lines

# ---------------------------------------------------------------- the README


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
    all_targets = targets()
    begin = text.find(LIBS_BEGIN)
    end = text.find(LIBS_END, begin)
    if begin < 0 or end < 0:
        sys.exit("class_index: %s has no library block between the lines %r and %r"
                 % (README, LIBS_BEGIN.strip(), LIBS_END))
    block = "\n" + "".join(line + "\n" for line in library_lines(all_targets)) + "\n"
    text = text[:begin + len(LIBS_BEGIN)] + block + text[end:]

    library_of = {t.folder: t.name for t in all_targets if t.folder}
    text = HEADING.sub(lambda m: m.group(1) + library_of.get(m.group(2), m.group(3)) + m.group(4), text)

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
    found, gone = clashes()
    for clash in found:
        print("class_index: %s; give one of them a namespace or a name of its own" % clash, file=sys.stderr)
    for name in gone:
        print("class_index: `%s` no longer clashes; remove it from KNOWN_CLASHES in tools/class_index.py"
              % name, file=sys.stderr)
    texts = text_form_failures()
    for failure in texts:
        print("class_index: %s" % failure, file=sys.stderr)
    failed = bool(missing or found or gone or texts)
    if check:
        if wanted != text:
            print("class_index: src/README.md is stale; run python3 tools/class_index.py", file=sys.stderr)
        return 1 if wanted != text or failed else 0
    if wanted != text:
        README.write_text(wanted, encoding="utf-8")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
