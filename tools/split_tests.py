#!/usr/bin/env python3
"""Splits the tests of a label into parts of about equal time, one per
display.

    python3 tools/split_tests.py BUILD N [--label x11]

prints N lines, each the numbers of one part's tests joined by commas (for
ctest -I 0,0,0,<numbers>); a part without tests is an empty line. The time
of a test is what CTest measured of it in BUILD before
(Testing/Temporary/CTestCostData.txt), else its COST property (the
sanitizer build's programs of windows have one), else the mean of the
known ones (or one second). The longest go first, each to the part with the
least time so far.
"""

import argparse
import json
import pathlib
import subprocess
import sys


def listing(build):
    """(number, name, COST or None, labels) of every test of the build."""
    r = subprocess.run(['ctest', '--test-dir', str(build), '--show-only=json-v1'],
                       capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f'split_tests: ctest cannot list the tests of {build}:\n{r.stderr}')
    tests = []
    for i, t in enumerate(json.loads(r.stdout)['tests'], 1):
        labels, cost = [], None
        for p in t.get('properties', []):
            if p['name'] == 'LABELS':
                labels = p['value']
            elif p['name'] == 'COST':
                cost = float(p['value'])
        tests.append((i, t['name'], cost, labels))
    return tests


def costs(build):
    """name -> the mean time CTest measured of it."""
    path = pathlib.Path(build) / 'Testing' / 'Temporary' / 'CTestCostData.txt'
    found = {}
    if path.exists():
        for line in path.read_text(errors='replace').splitlines():
            if line.strip() == '---':
                break
            parts = line.rsplit(' ', 2)
            if len(parts) == 3:
                try:
                    found[parts[0]] = float(parts[2])
                except ValueError:
                    pass
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('build')
    ap.add_argument('parts', type=int)
    ap.add_argument('--label', default='x11')
    opt = ap.parse_args()
    tests = [t for t in listing(opt.build) if opt.label in t[3]]
    own = costs(opt.build)
    timed = [(own.get(name, cost), number) for number, name, cost, _ in tests]
    known = [c for c, _ in timed if c is not None]
    mean = sum(known) / len(known) if known else 1.0
    timed = sorted(((mean if c is None else c), n) for c, n in timed)
    parts = [[0.0, []] for _ in range(max(1, opt.parts))]
    for cost, number in reversed(timed):
        part = min(parts, key=lambda p: p[0])
        part[0] += cost
        part[1].append(number)
    for _, numbers in parts:
        print(','.join(str(n) for n in sorted(numbers)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
