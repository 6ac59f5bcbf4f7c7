#!/usr/bin/env python3
"""Checks that every source and every header compiles on its own.

Reads the compile commands of a clang build folder configured without unity
batches (CMAKE_EXPORT_COMPILE_COMMANDS=ON, SP_UNITY_BUILD=OFF) and runs the
compiler over each source alone, and over each header alone (a unit that
only includes it), with the flags of its target, as a syntax-only pass: the
front end sees everything a missing include would break, and no code is
generated. A header or source that leans on what a neighbour in its batch or
its includer happened to include before it fails here.

    python3 tools/compile_alone.py build/alone [-j N] [--only REGEX]

Parsing the same includes again for each of some thousand units would cost
most of the check, so a unit is checked behind a precompiled header of
includes that it includes itself anyway: for the units of the same flags
(one target's), the includes most of them share; for a header left over,
a few system headers (Qt, GoogleTest) when its own includes bring them in.
That changes nothing the unit's own code sees, as long as all its includes
come before its code: a unit with code or a definition before an include,
or whose own file is in the precompiled header, is checked without one.
The includes themselves are checked the same way, each on its own. A source
without such a header is checked with the precompiled header that its
target uses in the build (sp_pch_lib or sp_pch_test, built first); its
scan reads that header as text, so a shared one holds it too. Units of a
group that share more than its header, most often the sources and headers
of one folder, are checked behind a chained header of what they share on
top of it, where that saves more parsing than it costs.

A header that a source includes first, before any code, is checked by that
source's check (here or in a build that compiles it alone) when nothing
comes before the header there but what the header includes itself anyway:
the header's code then sees what it would see alone.

A precompiled header costs as much as several units, so a group's is built
only when enough of its units take it (MIN_PCH_USERS). Headers and sources
of one target share it: the check runs without the optimisation and debug
options, which change nothing a missing include would break.

    python3 tools/compile_alone.py build/alone --compiled-alone build \
        --compiled-alone build/sanitize

names build folders (with compile_commands.json) whose compilations already
show some sources alone: a source compiled as a unit of its own, or first
in a unity batch (nothing of ours before it but the precompiled header that
the check gives it too), is not checked again when clang also compiles it
in one of them (a GCC build alone would let pass what only clang refuses).

The units run through ninja in <build>/alone_check, so a second run checks
again only what changed. Exit status 1 when a unit fails.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

# The system headers that headers are checked behind, precompiled: each a
# set that a header's includes must bring in whole. The largest that fits
# is taken.
PCH_CANDIDATES = {
    'core': ['QtCore/QString'],
    'gui': ['QtGui/QImage'],
    'widgets': ['QtWidgets/QWidget'],
    'test': ['gtest/gtest.h', 'QtCore/QString'],
    'testwidgets': ['gtest/gtest.h', 'QtWidgets/QWidget'],
}

# A group's precompiled header is built only for so many units that take it:
# building it costs about as much as checking eight units behind it saves.
MIN_PCH_USERS = 8

ROOT = pathlib.Path(__file__).resolve().parent.parent
PCH_ARG = re.compile(r'^-(include-pch|include)$')


def split_command(entry):
    """Returns (args without -c, -o <out>, the source and CMake's
    precompiled header, the output, the CMake precompiled-header args)."""
    if 'arguments' in entry:
        args = list(entry['arguments'])
    else:
        args = shlex.split(entry['command'])
    out = None
    kept = []
    pch = []
    i = 0
    src = os.path.normpath(os.path.join(entry['directory'], entry['file']))
    while i < len(args):
        a = args[i]
        if a == '-o':
            out = args[i + 1]
            i += 2
            continue
        if a == '-c':
            i += 1
            continue
        if a == '-Winvalid-pch':
            pch.append(a)
            i += 1
            continue
        if a == '-Xclang' and i + 3 < len(args) and PCH_ARG.match(args[i + 1]):
            pch += args[i:i + 4]
            i += 4
            continue
        if i > 0 and os.path.normpath(os.path.join(entry['directory'], a)) == src:
            i += 1
            continue
        kept.append(a)
        i += 1
    return kept, out, pch


def header_flags(args):
    """The flags of a header's unit: the target's, without optimisation and
    debug options (a syntax check generates no code, and the precompiled
    headers of the check are built with the same options)."""
    return [a for a in args if not re.match(r'^-(O|g)', a)]


def defines(args):
    return {a for a in args if a.startswith('-D')}


def pch_allowed(args):
    # Target options and sanitizers change what a precompiled header must
    # match: such units are checked without one.
    return not any(a.startswith('-m') or a.startswith('-fsanitize') for a in args)


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def includes_come_first(path):
    """True when the file has no code and no definition of its own before
    its last include (the include guard and #pragma once aside)."""
    seen_code = False
    guard = None
    for line in strip_comments(path.read_text(errors='replace')).splitlines():
        s = line.strip()
        if not s:
            continue
        m = re.match(r'#\s*(\w+)\s*(.*)', s)
        if not m:
            seen_code = True
            continue
        word, rest = m.group(1), m.group(2).strip()
        if word == 'include':
            if seen_code:
                return False
        elif word == 'ifndef' and guard is None:
            guard = rest
        elif word == 'define' and guard is not None and rest == guard:
            guard = ''
        elif word in ('if', 'ifdef', 'ifndef', 'elif', 'else', 'endif') or \
                (word == 'pragma' and rest == 'once'):
            pass
        else:
            seen_code = True
    return True


class Unit:
    """One source or header unit of the check."""

    def __init__(self, kind, subject, tu, args, cmake_pch, cwd, out):
        self.kind, self.subject, self.tu, self.args = kind, subject, tu, args
        self.cmake_pch, self.cwd, self.out = cmake_pch, cwd, out
        self.closure = None
        self.order = []
        self.regular = False
        self.pch = None

    def build_pch_headers(self):
        """The precompiled headers that the build gives the unit, to be read
        as text, as the build reads them."""
        return [self.cmake_pch[i + 2] for i, a in enumerate(self.cmake_pch)
                if a == '-include' and i + 2 < len(self.cmake_pch)]

    def scan(self, paths):
        """The includes of the unit, read from the text of our files: our
        files that it reaches and the system headers that they name, in
        order of first appearance. An include under a condition does not
        count (it may be left out), nor what system headers include."""
        self.regular = includes_come_first(pathlib.Path(self.subject))
        quote, angle = paths.search(self.args)
        start = self.build_pch_headers() + [str(self.tu)]
        seen, order = set(), []

        def visit(f):
            for is_angle, name in paths.includes(f):
                r = paths.resolve(name, is_angle, os.path.dirname(f), quote, angle)
                if r is None or r in seen:
                    continue
                seen.add(r)
                order.append(r)
                if paths.ours(r):
                    visit(r)

        for f in start:
            f = os.path.realpath(f)
            if f not in seen:
                seen.add(f)
                order.append(f)
                visit(f)
        self.closure, self.order = seen, order


class IncludePaths:
    """Reads and resolves the includes of our files."""

    def __init__(self, compiler):
        r = subprocess.run([compiler, '-x', 'c++', '-std=c++20', '-E', '-v', '-'], input='',
                           capture_output=True, text=True)
        lines = r.stderr.splitlines()
        self.builtin = []
        if '#include <...> search starts here:' in lines:
            i = lines.index('#include <...> search starts here:') + 1
            while i < len(lines) and not lines[i].startswith('End of search list'):
                self.builtin.append(lines[i].strip())
                i += 1
        self._includes = {}
        self._resolved = {}

    def search(self, args):
        quote, angle = [], []
        for i, a in enumerate(args):
            if a in ('-I', '-isystem', '-iquote') and i + 1 < len(args):
                kind, d = a, args[i + 1]
            elif a.startswith('-I') and len(a) > 2:
                kind, d = '-I', a[2:]
            else:
                continue
            quote.append(d)
            if kind != '-iquote':
                angle.append(d)
        return tuple(quote), tuple(angle + self.builtin)

    def ours(self, path):
        return path.startswith(str(ROOT) + '/')

    def includes(self, f):
        if f not in self._includes:
            found = []
            depth, guard = 0, None
            try:
                text = strip_comments(pathlib.Path(f).read_text(errors='replace'))
            except OSError:
                text = ''
            for line in text.splitlines():
                m = re.match(r'\s*#\s*(\w+)\s*(.*)', line)
                if not m:
                    continue
                word, rest = m.group(1), m.group(2).strip()
                if word in ('if', 'ifdef', 'ifndef'):
                    if word == 'ifndef' and guard is None and depth == 0 and f.endswith('.h'):
                        guard = rest
                    depth += 1
                elif word == 'endif':
                    depth -= 1
                elif word == 'include' and depth <= (1 if guard else 0):
                    m2 = re.match(r'([<"])([^>"]+)[>"]', rest)
                    if m2:
                        found.append((m2.group(1) == '<', m2.group(2)))
            self._includes[f] = found
        return self._includes[f]

    def resolve(self, name, is_angle, here, quote, angle):
        key = (name, is_angle, here if not is_angle else '', quote if not is_angle else (), angle)
        if key not in self._resolved:
            dirs = ([] if is_angle else [here] + list(quote)) + list(angle)
            r = None
            for d in dirs:
                c = os.path.join(d, name)
                if os.path.isfile(c):
                    r = os.path.realpath(c)
                    break
            self._resolved[key] = r
        return self._resolved[key]


def included_files(compiler_args, hxx, cwd):
    """The files a header includes, as real paths, and those it includes
    itself, from the preprocessor's listing (-H); None when it fails."""
    r = subprocess.run(compiler_args + ['-x', 'c++-header', '-E', '-H', '-o', os.devnull, str(hxx)],
                       cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        return None, None, r.stderr
    files = {os.path.realpath(m.group(2)) for m in re.finditer(r'^(\.+) (.*)$', r.stderr, re.M)}
    direct = {os.path.realpath(m.group(1)) for m in re.finditer(r'^\. (.*)$', r.stderr, re.M)}
    return files, direct, ''


def write_header(paths, args, roots, hxx, cwd):
    """Writes the text of a precompiled header that includes the roots (when
    it changed) and returns the files it reaches. A system header keeps its
    name in angle brackets: included by its path, it would count as one of
    ours and warn like one."""
    system_dirs = [os.path.realpath(d) + '/' for d in paths.search(args)[1]]

    def line(f):
        if not paths.ours(f):
            for d in system_dirs:
                if f.startswith(d):
                    return f'#include <{f[len(d):]}>\n'
        return f'#include "{f}"\n'

    text = ''.join(line(f) for f in roots)
    if not hxx.exists() or hxx.read_text() != text:
        hxx.write_text(text)
    return included_files(args, hxx, cwd)[0]


class SharedPch:
    """The includes that most units of a group share, precompiled with the
    group's flags."""

    def __init__(self, base, members):
        self.hxx, self.pch = base.with_suffix('.hxx'), base.with_suffix('.pch')
        self.members = members
        self.args = header_flags(members[0].args)
        self.cwd = members[0].cwd
        self.files = None
        self.roots = set()

    def command(self):
        return self.args + ['-Xclang', '-fpch-instantiate-templates', '-x', 'c++-header', str(self.hxx),
                            '-o', str(self.pch)]

    def prepare(self, paths):
        # The members that share the most: taken in order of their number
        # of includes, as long as the files saved in all grow, and never
        # fewer than pay for the header.
        ranked = sorted(self.members, key=lambda u: -len(u.closure))
        common, best, size = None, None, 0
        for k, u in enumerate(ranked, 1):
            common = set(u.closure) if common is None else common & u.closure
            if k >= MIN_PCH_USERS and k * len(common) > size:
                best, size = set(common), k * len(common)
        if best is None:
            return
        common = best
        subjects = {os.path.realpath(u.subject) for u in self.members}
        roots = []
        for u in self.members:
            for f in u.order:
                if f in common and f not in subjects and f not in roots and not f.endswith('.cpp'):
                    roots.append(f)
        if not roots:
            return
        self.roots = set(roots)
        self.files = write_header(paths, self.args, roots, self.hxx, self.cwd)


class ClusterPch:
    """More of the includes of some units of a group, precompiled on top of
    the group's header (a chained precompiled header): the includes that
    all of them share beyond it."""

    def __init__(self, base, group, roots, members):
        self.hxx, self.pch = base.with_suffix('.hxx'), base.with_suffix('.pch')
        self.group, self.roots, self.members = group, roots, members
        self.args, self.cwd = group.args, group.cwd
        self.files = None

    def command(self):
        return self.args + ['-include-pch', str(self.group.pch), '-Xclang', '-fpch-instantiate-templates',
                            '-x', 'c++-header', str(self.hxx), '-o', str(self.pch)]

    def prepare(self, paths):
        self.files = write_header(paths, self.args, self.roots, self.hxx, self.cwd)


# A chained header costs a little more than parsing its includes once
# (writing it, and each of its units reading it): a cluster pays where it
# saves more than that.
CLUSTER_COST = 1.2
# Clusters that save less than parsing about so many bytes are not worth a
# header of their own.
CLUSTER_MIN_SAVING = 1_000_000


def clusters(group, users, weight):
    """Splits the units behind a group's header into clusters that share
    more includes: greedily, the cluster that saves the most parsing first.
    A unit's rest is what it reaches beyond the group's header (not its own
    file, nor another member's subject); a cluster's header holds what the
    rests of all its members share."""
    subjects = {os.path.realpath(u.subject) for u in group.members}
    rest = {}
    for u in users:
        r = [f for f in u.order if f not in group.files and f not in subjects and not f.endswith('.cpp')]
        if r:
            rest[u] = r
    sets = {u: set(r) for u, r in rest.items()}
    size = {u: sum(weight(f) for f in s) for u, s in sets.items()}
    remaining = sorted(rest, key=lambda u: -size[u])
    found = []
    while len(remaining) >= 2:
        best = (CLUSTER_MIN_SAVING, None)
        for seed in remaining[:40]:
            mine = sets[seed]
            others = sorted((v for v in remaining if v is not seed),
                            key=lambda v: -sum(weight(f) for f in mine & sets[v]))
            common, members = set(mine), [seed]
            for v in others:
                common &= sets[v]
                members.append(v)
                saving = (len(members) - CLUSTER_COST) * sum(weight(f) for f in common)
                if saving > best[0]:
                    best = (saving, list(members), set(common))
                if not common:
                    break
        if best[1] is None:
            break
        _, members, common = best
        found.append(([f for f in rest[members[0]] if f in common], members))
        remaining = [u for u in remaining if u not in members]
    return found


class SystemPch:
    """A precompiled copy of some system headers (PCH_CANDIDATES), built
    with the defines that every header unit has."""

    def __init__(self, base, names, header_units):
        self.hxx, self.pch = base.with_suffix('.hxx'), base.with_suffix('.pch')
        self.cwd = str(base.parent)
        common = set.intersection(*(defines(u[2]) for u in header_units))
        if any(x.startswith('gtest/') for x in names):
            # GoogleTest's configuration comes from the command line of its users.
            common |= {d for u in header_units for d in defines(u[2]) if d.startswith('-DGTEST_')}
        self.defines = common
        isystem = []
        for u in header_units:
            a = u[2]
            for i, x in enumerate(a):
                if x == '-isystem' and a[i + 1] not in isystem:
                    isystem.append(a[i + 1])
        std = [a for a in header_units[0][2] if a.startswith('-std=')]
        self.args = [header_units[0][2][0]] + std + ['-fPIC'] + sorted(common) + \
            [y for d in isystem for y in ('-isystem', d)]
        text = ''.join(f'#include <{x}>\n' for x in names)
        if not self.hxx.exists() or self.hxx.read_text() != text:
            self.hxx.write_text(text)
        self.files, self.roots, err = included_files(self.args, self.hxx, self.cwd)
        if self.files is None:
            sys.exit(f'compile_alone: the system headers {names} do not compile:\n{err}')

    def command(self):
        return self.args + ['-Xclang', '-fpch-instantiate-templates', '-x', 'c++-header', str(self.hxx),
                            '-o', str(self.pch)]

    def fits(self, u):
        return self.roots <= u.closure and self.defines <= defines(u.args)


UNITY_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def compiled_alone(build):
    """What the build compiles: the sources with nothing of ours before them
    (units of their own and the first source of each unity batch), all
    sources, and whether clang compiles them."""
    path = build / 'compile_commands.json'
    if not path.exists():
        sys.exit(f'compile_alone: {path} is missing (configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON)')
    alone, every, clang = set(), set(), False
    for e in json.loads(path.read_text()):
        args = e['arguments'] if 'arguments' in e else shlex.split(e['command'])
        clang = clang or any('clang' in os.path.basename(a) for a in args[:3])
        f = pathlib.Path(os.path.normpath(os.path.join(e['directory'], e['file'])))
        if build in f.parents:
            if f.parent.name != 'Unity':
                continue  # generated: moc, resources
            members = [pathlib.Path(os.path.normpath(m))
                       for m in UNITY_INCLUDE.findall(f.read_text(errors='replace'))]
            members = [m for m in members if ROOT in m.parents]
            if members:
                alone.add(str(members[0]))
            every |= {str(m) for m in members}
        elif ROOT in f.parents:
            alone.add(str(f))
            every.add(str(f))
    return alone, every, clang


FIRST_INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')


def first_include(paths, u):
    """The file that the unit's first line of code includes, or None when
    its first line is no include."""
    for line in strip_comments(pathlib.Path(u.subject).read_text(errors='replace')).splitlines():
        if not line.strip():
            continue
        m = FIRST_INCLUDE.match(line)
        if not m:
            return None
        quote, angle = paths.search(u.args)
        return paths.resolve(m.group(2), m.group(1) == '<', os.path.dirname(str(u.subject)), quote, angle)
    return None


def included_roots(paths, f, args):
    """The files that f includes itself, resolved with the search paths of
    args (None for one not found)."""
    f = os.path.realpath(f)
    quote, angle = paths.search(args)
    return [paths.resolve(name, is_angle, os.path.dirname(f), quote, angle)
            for is_angle, name in paths.includes(f)]


def headers_covered_by_sources(paths, units, shown_units):
    """The header units whose check a source's check (in this pass, or its
    compilation alone in a build) already is: the source's first include is
    the header, the flags are the header's, the header has its includes
    first, and everything of the source's precompiled header (or the build's)
    is among the header's own includes. What the header's code uses is then
    declared before it in both, and a header it includes is checked on its
    own."""
    def pch_roots(u, pch_of_build):
        if pch_of_build or u.pch is None:
            return [r for hxx in u.build_pch_headers() for r in included_roots(paths, hxx, u.args)]
        p = u.pch
        roots = set(p.roots)
        if isinstance(p, ClusterPch):
            roots |= p.group.roots
        expanded = []
        for r in roots:
            if r.endswith('/cmake_pch.hxx'):
                expanded += included_roots(paths, r, p.args)
            else:
                expanded.append(r)
        return expanded

    headers = {os.path.realpath(u.subject): u for u in units
               if u.kind == 'header' and u.closure is not None and u.regular}
    covered = set()
    for u, of_build in [(u, False) for u in units if u.kind == 'source'] + [(u, True) for u in shown_units]:
        first = first_include(paths, u)
        h = headers.get(first) if first else None
        if h is None or h in covered or header_flags(u.args) != header_flags(h.args):
            continue
        roots = pch_roots(u, of_build)
        if all(r is not None and r in h.closure for r in roots):
            covered.add(h)
    return covered


def ninja_escape(s):
    return s.replace('$', '$$').replace(' ', '$ ').replace(':', '$:')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('build', help='build folder with compile_commands.json')
    ap.add_argument('-j', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--only', metavar='REGEX', help='check only the units whose path matches')
    ap.add_argument('--compiled-alone', metavar='BUILD', action='append', default=[],
                    help='a build folder whose compilations show some sources alone already')
    opt = ap.parse_args()
    build = pathlib.Path(opt.build).resolve()
    work = build / 'alone_check'
    (work / 'headers').mkdir(parents=True, exist_ok=True)
    (work / 'pch').mkdir(parents=True, exist_ok=True)
    entries = json.loads((build / 'compile_commands.json').read_text())

    # Sources: everything of ours that the build compiles, but generated
    # units (resources, moc) and the precompiled-header donors.
    sources = []
    cmake_pch_targets = set()
    for e in entries:
        f = pathlib.Path(os.path.normpath(os.path.join(e['directory'], e['file'])))
        if build in f.parents or ROOT not in f.parents or f.parent == ROOT / 'cmake':
            continue
        args, out, pch = split_command(e)
        if pch:
            m = re.search(r'CMakeFiles/(sp_pch_\w+)\.dir/', ' '.join(pch))
            if m:
                cmake_pch_targets.add(m.group(1))
        sources.append((f, args, out, pch, e['directory']))
    if not sources:
        sys.exit(f'compile_alone: no sources in {build}/compile_commands.json')

    # Headers: each with the flags of a source that includes it, one of its
    # own folder first; a header that only headers include takes the flags
    # of such a header; one that nothing includes, those of a source of its
    # folder (or of the build's precompiled header that includes it).
    # The fuzz targets' headers belong to the sanitizer build.
    headers = sorted(p for d in ('src', 'tests', 'bench') for p in (ROOT / d).rglob('*.h')
                     if (ROOT / 'tests' / 'fuzz') not in p.parents)
    include_re = re.compile(r'#\s*include\s*"(?:[^"]*/)?([^"/]+\.h)"')
    includers = {}
    for s in sources:
        for name in set(include_re.findall(s[0].read_text(errors='replace'))):
            includers.setdefault(name, []).append(s)
    header_includes = {h: set(include_re.findall(h.read_text(errors='replace'))) for h in headers}
    flags_of = {}
    for h in headers:
        cands = includers.get(h.name, [])
        same = [c for c in cands if c[0].parent == h.parent]
        if same or cands:
            flags_of[h] = (same or cands)[0]
    changed = True
    while changed:
        changed = False
        for h in headers:
            if h in flags_of:
                continue
            for g in headers:
                if g in flags_of and h.name in header_includes[g]:
                    flags_of[h] = flags_of[g]
                    changed = True
                    break
    for h in headers:
        if h in flags_of:
            continue
        same = [s for s in sources if s[0].parent == h.parent]
        pch = [s for s in sources if str(h) in ' '.join(s[3]) or
               any(str(h) in open(a, errors='replace').read() for a in s[3] if a.endswith('.hxx'))]
        if same or pch:
            flags_of[h] = (same or pch)[0]
    unchecked = []
    header_units = []
    for h in headers:
        s = flags_of.get(h)
        if s is None:
            unchecked.append(h)
            continue
        rel = h.relative_to(ROOT)
        tu = work / 'headers' / rel.with_suffix('.cpp')
        tu.parent.mkdir(parents=True, exist_ok=True)
        text = f'#include "{h}"\n'
        if not tu.exists() or tu.read_text() != text:
            tu.write_text(text)
        header_units.append((h, tu, header_flags(s[1]), s[4]))

    # What every unit includes, read from our files.
    units = []
    for h, tu, args, cwd in header_units:
        units.append(Unit('header', h, tu, args, [], cwd, None))
    for f, args, out, pch, cwd in sources:
        units.append(Unit('source', f, f, args, pch, cwd, out))
    if opt.only:
        units = [u for u in units if re.search(opt.only, str(u.subject.relative_to(ROOT)))]
    # A source compiled alone by a build needs no check of its own, when
    # clang compiles it too (in any build): clang finds what GCC lets pass.
    shown, by_clang = set(), set()
    for b in opt.compiled_alone:
        alone, every, clang = compiled_alone(pathlib.Path(b).resolve())
        shown |= alone
        if clang:
            by_clang |= every
    shown &= by_clang
    skipped = sum(1 for u in units if u.kind == 'source' and str(u.subject) in shown)
    shown_units = [u for u in units if u.kind == 'source' and str(u.subject) in shown]
    units = [u for u in units if u.kind != 'source' or str(u.subject) not in shown]
    paths = IncludePaths(units[0].args[0])
    for u in units:
        u.scan(paths)

    # One precompiled header for each set of units with the same flags: the
    # includes that most of them share. A unit takes it when it includes
    # all of it, does not hold its own file and has its includes first;
    # the others are checked as the build compiles them (sources) or
    # behind a precompiled copy of Qt or GoogleTest (headers, see above),
    # else without one.
    groups = {}
    for u in units:
        if u.closure is not None and u.regular and pch_allowed(u.args):
            groups.setdefault(tuple(header_flags(u.args)), []).append(u)
    pchs = []
    for _, members in sorted(groups.items(), key=lambda g: g[1][0].subject):
        if len(members) < MIN_PCH_USERS:
            continue
        pchs.append(SharedPch(work / 'pch' / f'group{len(pchs)}', members))
    with concurrent.futures.ThreadPoolExecutor(max(1, opt.j)) as pool:
        list(pool.map(lambda p: p.prepare(paths), pchs))
    for p in pchs:
        users = [u for u in p.members
                 if p.files and p.roots <= u.closure and os.path.realpath(u.subject) not in p.files]
        if len(users) >= MIN_PCH_USERS:
            for u in users:
                u.pch = p
    # Within a group, units that share more than its header: behind a
    # chained header of what they share. What a system header weighs is
    # what it reaches beyond the group's header, as its text names it (an
    # estimate: what it includes under a condition does not count).
    own_size = {}

    def size_of(f):
        if f not in own_size:
            try:
                own_size[f] = os.path.getsize(f)
            except OSError:
                own_size[f] = 0
        return own_size[f]

    reach = {}

    def reach_of(f, angle):
        if f not in reach:
            found, todo = {f}, [f]
            while todo:
                g = todo.pop()
                for is_angle, name in paths.includes(g):
                    r = paths.resolve(name, is_angle, os.path.dirname(g), (), angle)
                    if r is not None and r not in found:
                        found.add(r)
                        todo.append(r)
            reach[f] = found
        return reach[f]

    cpchs = []
    for p in pchs:
        users = [u for u in units if u.pch is p]
        if not users:
            continue

        angle = paths.search(p.args)[1]

        weights = {}

        def weight(f, p=p, angle=angle, weights=weights):
            if f not in weights:
                if paths.ours(f):
                    weights[f] = size_of(f)
                else:
                    weights[f] = sum(size_of(x) for x in reach_of(f, angle) if x not in p.files)
            return weights[f]

        for roots, members in clusters(p, users, weight):
            cpchs.append(ClusterPch(work / 'pch' / f'cluster{len(cpchs)}', p, roots, members))
    with concurrent.futures.ThreadPoolExecutor(max(1, opt.j)) as pool:
        list(pool.map(lambda c: c.prepare(paths), cpchs))
    for c in cpchs:
        if c.files:
            for u in c.members:
                if os.path.realpath(u.subject) not in c.files:
                    u.pch = c
    # Headers left over: behind the system headers of theirs.
    sys_pch = {}
    for name, hs in PCH_CANDIDATES.items():
        sys_pch[name] = SystemPch(work / 'pch' / name, hs, header_units)
    for u in units:
        if u.kind != 'header' or u.pch or u.closure is None or not u.regular or not pch_allowed(u.args):
            continue
        best = None
        for p in sys_pch.values():
            if p.fits(u) and (best is None or len(p.files) > len(best.files)):
                best = p
        u.pch = best

    # Headers that a source includes first: that source's check is the
    # header's, when nothing comes before the header there but what the
    # header includes itself anyway (its precompiled header's roots), and
    # the header's own includes come before its code.
    covered = headers_covered_by_sources(paths, units, shown_units)
    units = [u for u in units if u not in covered]

    # The ninja file: one stamp per unit.
    lines = [
        'ninja_required_version = 1.10',
        'rule pch',
        # a change of any file the header reaches builds it anew: a unit
        # behind a stale one would fail on the change, not on its includes
        '  command = $cmd -MD -MF $out.d -MT $out',
        '  depfile = $out.d',
        '  deps = gcc',
        '  description = precompiled $out',
        'rule check',
        '  command = $cmd -fsyntax-only -MD -MF $out.d -MT $out && touch $out',
        '  depfile = $out.d',
        '  deps = gcc',
        '  description = alone $what',
        # Clang's chained precompiled headers lose a macro of the header
        # below now and then (libstdc++'s __N behind some of Qt's headers),
        # which only ever breaks a unit: a chained header that does not
        # build is left empty, and a unit that fails behind one is checked
        # again behind its group's header, where its errors are the real ones.
        'rule chained_pch',
        '  command = $cmd -MD -MF $out.d -MT $out 2>/dev/null || { echo "$out: $in" > $out.d; : > $out; }',
        '  depfile = $out.d',
        '  deps = gcc',
        '  description = precompiled $out',
        'rule chained_check',
        '  command = { $cmd -fsyntax-only -MD -MF $out.d -MT $out; } 2>/dev/null || '
        '{ $fallback -fsyntax-only -MD -MF $out.d -MT $out; } && touch $out',
        '  depfile = $out.d',
        '  deps = gcc',
        '  description = alone $what',
    ]
    used = []
    for u in units:
        if u.pch and u.pch not in used:
            used.append(u.pch)
    for p in list(used):
        if isinstance(p, ClusterPch) and p.group not in used:
            used.append(p.group)
    for p in used:
        rule, chained = 'pch', ''
        if isinstance(p, ClusterPch):
            rule, chained = 'chained_pch', ' | ' + ninja_escape(str(p.group.pch))
        lines += [f'build {ninja_escape(str(p.pch))}: {rule} {ninja_escape(str(p.hxx))}{chained}',
                  f'  cmd = cd {shlex.quote(p.cwd)} && {shlex.join(p.command())}']
    for u in units:
        if u.kind == 'header':
            stamp = work / 'stamps' / 'headers' / u.subject.relative_to(ROOT).with_suffix('.ok')
        else:
            stamp = work / 'stamps' / 'sources' / (u.out + '.ok')
        if u.pch:
            cmd = header_flags(u.args) + ['-include-pch', str(u.pch.pch), str(u.tu)]
            implicit = ' | ' + ninja_escape(str(u.pch.pch))
        else:
            cmd = u.args + u.cmake_pch + [str(u.tu)]
            implicit = ''
        rule, fallback = 'check', []
        if isinstance(u.pch, ClusterPch):
            rule = 'chained_check'
            group_cmd = header_flags(u.args) + ['-include-pch', str(u.pch.group.pch), str(u.tu)]
            fallback = [f'  fallback = cd {shlex.quote(u.cwd)} && {shlex.join(group_cmd)}']
        lines += [f'build {ninja_escape(str(stamp))}: {rule} {ninja_escape(str(u.tu))}{implicit}',
                  f'  cmd = cd {shlex.quote(u.cwd)} && {shlex.join(cmd)}',
                  *fallback,
                  f'  what = {ninja_escape(str(u.subject.relative_to(ROOT)))}']
    (work / 'build.ninja').write_text('\n'.join(lines) + '\n')

    shared = sum(1 for u in units if isinstance(u.pch, (SharedPch, ClusterPch)))
    chained = sum(1 for u in units if isinstance(u.pch, ClusterPch))
    system = sum(1 for u in units if isinstance(u.pch, SystemPch))
    if opt.compiled_alone:
        print(f'compile_alone: {skipped} sources compiled alone in {", ".join(opt.compiled_alone)}', flush=True)
    print(f'compile_alone: {len(covered)} headers checked by the source that includes them first', flush=True)
    print(f'compile_alone: {len(sources)} sources and {len(header_units)} headers; '
          f'{shared} behind the includes their group shares ({len(pchs)} groups), '
          f'{chained} of them behind more that they share with a few ({len(cpchs)} clusters), '
          f'{system} headers behind Qt or GoogleTest only, the rest as they stand', flush=True)
    for h in unchecked:
        print(f'compile_alone: {h.relative_to(ROOT)} is included by no source of the build: not checked')
    # The build's own precompiled headers, which the sources use.
    if cmake_pch_targets:
        subprocess.run(['cmake', '--build', str(build), '--parallel', str(opt.j), '--target',
                        *sorted(cmake_pch_targets)], check=True, stdout=subprocess.DEVNULL)
    r = subprocess.run(['ninja', '-C', str(work), '-k', '0', '-j', str(opt.j)])
    return 1 if r.returncode else 0


if __name__ == '__main__':
    sys.exit(main())
