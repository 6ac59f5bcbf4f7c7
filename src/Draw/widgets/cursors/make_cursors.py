#!/usr/bin/env python3
"""Draws the rotation cursor of the 3D view as a 32 x 32 XPM picture: a white
three-quarter ring with an arrow head and a black outline on a transparent
ground, the hot spot in its centre. Run it in this folder to rebuild
drawgl_rot.xpm after changing the shape."""
import math

SIZE = 32
C = 15.5


def inside_ring(x, y):
    dx, dy = x + 0.5 - C, y + 0.5 - C
    r = math.hypot(dx, dy)
    a = math.degrees(math.atan2(-dy, dx)) % 360  # counter-clockwise from +x, y up
    return 8.0 <= r <= 11.0 and not (20 <= a <= 100)


def inside_head(x, y):
    # a triangle at the ring's end near 20 degrees, pointing clockwise (down)
    pts = [(C + 5.0, C - 3.5), (C + 15.0, C - 3.5), (C + 10.0, C + 3.5)]
    px, py = x + 0.5, y + 0.5
    s = []
    for i in range(3):
        (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % 3]
        s.append((xb - xa) * (py - ya) - (yb - ya) * (px - xa))
    return all(v >= 0 for v in s) or all(v <= 0 for v in s)


def centre(x, y):
    return abs(x + 0.5 - C) <= 1.0 and abs(y + 0.5 - C) <= 1.0


def main():
    fill = [[inside_ring(x, y) or inside_head(x, y) or centre(x, y) for x in range(SIZE)] for y in range(SIZE)]
    rows = []
    for y in range(SIZE):
        row = ''
        for x in range(SIZE):
            if fill[y][x]:
                edge = any(not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and fill[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                row += '#' if edge else 'o'
            else:
                row += '.'
        rows.append(row)
    with open('drawgl_rot.xpm', 'w') as f:
        f.write('/* XPM */\nstatic const char *drawgl_rot[] = {\n"32 32 3 1",\n". c None",\n"# c #000000",\n"o c #FFFFFF",\n')
        f.write(',\n'.join('"%s"' % r for r in rows))
        f.write('\n};\n')


main()
