#!/usr/bin/env python3
"""Draws the mouse cursors of the graphs as 32 x 32 XPM pictures: white
shapes with a black outline on a transparent ground. Run it in this folder
to rebuild the .xpm files after changing a shape."""

SIZE = 32


def blank():
    return [[False] * SIZE for _ in range(SIZE)]


def rect(g, x0, y0, x1, y1):
    """Fills the pixels x0..x1, y0..y1."""
    for y in range(max(0, y0), min(SIZE - 1, y1) + 1):
        for x in range(max(0, x0), min(SIZE - 1, x1) + 1):
            g[y][x] = True


def polygon(g, pts):
    """Fills the polygon (even-odd rule, pixel centres)."""
    for y in range(SIZE):
        cy = y + 0.5
        xs = []
        for i in range(len(pts)):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
            if (ya <= cy < yb) or (yb <= cy < ya):
                xs.append(xa + (cy - ya) * (xb - xa) / (yb - ya))
        xs.sort()
        for i in range(0, len(xs) - 1, 2):
            for x in range(SIZE):
                if xs[i] <= x + 0.5 < xs[i + 1]:
                    g[y][x] = True


def head_left(g, tipx, cy, length=6, half=5):
    polygon(g, [(tipx, cy + 0.5), (tipx + length, cy + 0.5 - half), (tipx + length, cy + 0.5 + half + 1)])


def head_right(g, tipx, cy, length=6, half=5):
    polygon(g, [(tipx + 1, cy + 0.5), (tipx + 1 - length, cy + 0.5 - half), (tipx + 1 - length, cy + 0.5 + half + 1)])


def head_up(g, cx, tipy, length=6, half=5):
    polygon(g, [(cx + 0.5, tipy), (cx + 0.5 - half, tipy + length), (cx + 0.5 + half + 1, tipy + length)])


def head_down(g, cx, tipy, length=6, half=5):
    polygon(g, [(cx + 0.5, tipy + 1), (cx + 0.5 - half, tipy + 1 - length), (cx + 0.5 + half + 1, tipy + 1 - length)])


def double_lr(g, x0, x1, cy):
    rect(g, x0 + 5, cy - 1, x1 - 5, cy + 1)
    head_left(g, x0, cy)
    head_right(g, x1, cy)


def double_ud(g, cx, y0, y1):
    rect(g, cx - 1, y0 + 5, cx + 1, y1 - 5)
    head_up(g, cx, y0)
    head_down(g, cx, y1)


def pointer(g):
    """The usual arrow pointer with its tip at (1, 1)."""
    polygon(g, [(1, 1), (1, 18), (5, 14), (8, 21), (11, 20), (8, 13), (13, 13)])


def cursor_move():
    g = blank()
    double_lr(g, 2, 29, 15)
    double_ud(g, 15, 2, 29)
    return g


def cursor_move_lr():
    g = blank()
    double_lr(g, 2, 29, 15)
    return g


def cursor_move_ud():
    g = blank()
    double_ud(g, 15, 2, 29)
    return g


def cursor_move_proc_win1():
    g = blank()
    rect(g, 14, 3, 16, 27)  # the edge of the window
    double_lr(g, 2, 29, 15)
    return g


def cursor_move_proc_win2():
    g = blank()
    rect(g, 10, 3, 12, 27)  # both edges of a transition
    rect(g, 19, 3, 21, 27)
    double_lr(g, 2, 29, 15)
    return g


def cursor_drag_curves():
    g = blank()
    pointer(g)
    rect(g, 15, 19, 29, 29)  # a small curve sheet
    return g


def cursor_create_marker():
    g = blank()
    rect(g, 15, 1, 16, 30)  # crosshair
    rect(g, 1, 15, 30, 16)
    rect(g, 22, 23, 30, 25)  # plus sign
    rect(g, 25, 20, 27, 28)
    return g


def curve_marks(rows):
    """A wavy line drawn black inside the curve sheet of the drag cursor."""
    for x in range(17, 28):
        y = 24 + (2 if (x // 3) % 2 else -2)
        rows[y][x] = '#'


def to_xpm(name, g, marks=None):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if g[y][x]:
                edge = any(not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE) or not g[y + dy][x + dx]
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                row.append('#' if edge else 'o')
            else:
                row.append('.')
        rows.append(row)
    if marks:
        marks(rows)
    lines = ['/* XPM */', 'static const char *%s[] = {' % name, '"%d %d 3 1",' % (SIZE, SIZE),
             '". c None",', '"# c #000000",', '"o c #FFFFFF",']
    lines += ['"%s",' % ''.join(r) for r in rows]
    lines[-1] = lines[-1].rstrip(',')
    lines.append('};')
    return '\n'.join(lines) + '\n'


CURSORS = [
    ('graph_move', cursor_move, None),
    ('graph_move_lr', cursor_move_lr, None),
    ('graph_move_ud', cursor_move_ud, None),
    ('graph_move_proc_win1', cursor_move_proc_win1, None),
    ('graph_move_proc_win2', cursor_move_proc_win2, None),
    ('graph_drag_curves', cursor_drag_curves, curve_marks),
    ('graph_create_marker', cursor_create_marker, None),
]

if __name__ == '__main__':
    for name, draw, marks in CURSORS:
        with open(name + '.xpm', 'w') as f:
            f.write(to_xpm(name, draw(), marks))
