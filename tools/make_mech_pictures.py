#!/usr/bin/python3
"""Draws the rigging configuration pictures of the mechanics pages into data/MechPics/.

    /usr/bin/python3 tools/make_mech_pictures.py     # writes data/MechPics/ (run from anywhere)

One schematic side view per configuration picture the mechanics pages name: the truss with the
motors, chains, cables or fixing plates, the bumper with its extensions and rigging points, the
cabinets of the column with their splay, and the accessories of the configuration (bottom bumper
and chain, Tolving beam, link bar with its sub column, compression devices), labelled and titled.
The front of the array faces left.  The pictures of the R, E and U families are PNG drawings in the
portrait box the pages show them in (220 x 430); all others are JPEG files (300 x 400).

Needs Pillow (Debian package python3-pil).  Nothing here is random: every run writes the same
pictures.  The pictures are committed with this script; neither the build nor the tests run it.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "MechPics")
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

# ============================================================================================
# Colours and cabinet kinds
# ============================================================================================

INK = (40, 44, 52)
STEEL = (70, 78, 90)
TRUSS = (150, 156, 166)
MOTOR = (226, 128, 36)
CHAIN = (60, 60, 60)
CABLE = (40, 110, 180)
HEADER = (232, 236, 242)
NOTE = (90, 96, 110)
ACCENT = (200, 40, 40)

# kind: (height m, depth m, fill, label)
KINDS = {
    "R1210": (0.345, 0.378, (214, 220, 228), "R1210"),
    "R1230": (0.345, 0.40, (190, 206, 222), "R1230"),
    "NJ18": (0.51, 0.775, (120, 128, 140), "NJ18"),
    "E10": (0.345, 0.687, (214, 220, 228), "E10"),
    "ESUB": (0.5175, 1.0685, (120, 128, 140), "E-Sub"),
    "U4805": (0.25, 0.627, (214, 220, 228), "U4805"),
    "U2815": (0.21, 0.537, (190, 206, 222), "U2815"),
    "R805": (0.25, 0.22, (214, 220, 228), "R805"),
    "R830": (0.25, 0.22, (190, 206, 222), "R830"),
    "QB12": (0.40, 0.754, (120, 128, 140), "QB12"),
    "K6": (0.193, 0.282, (214, 220, 228), "K6"),
    "K620": (0.193, 0.282, (190, 206, 222), "K620"),
    "XQ12": (0.40, 0.70, (120, 128, 140), "XQ12"),
    "K10": (0.288, 0.406, (214, 220, 228), "K10"),
    "XQ15": (0.433, 0.702, (120, 128, 140), "XQ15"),
    "K12": (0.345, 0.50, (214, 220, 228), "K12"),
    "XQ18": (0.45, 0.80, (120, 128, 140), "XQ18"),
    "K46": (0.35, 0.52, (214, 220, 228), "K46"),
    "K28": (0.25, 0.45, (190, 206, 222), "K28"),
    "V112": (0.35, 0.60, (150, 158, 170), "V112"),
    "R118": (0.55, 0.75, (120, 128, 140), "R118"),
    # the main column of a QRT cluster, whatever cabinets it holds
    "QRTCOL": (0.35, 0.52, (214, 220, 228), "column"),
}


def font(size, bold=False):
    name = "DejaVuSansCondensed-Bold.ttf" if bold else "DejaVuSansCondensed.ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


# ============================================================================================
# A drawing in metres, fitted into the picture
# ============================================================================================

class Drawing:
    """Primitives in metres (x towards the rear, z downwards), drawn after the scale is known."""

    def __init__(self):
        self.items = []
        self.points = []

    def _take(self, *pts):
        self.points.extend(pts)

    def poly(self, pts, fill, outline=INK, width=1):
        self._take(*pts)
        self.items.append(("poly", pts, fill, outline, width))

    def line(self, p0, p1, colour=INK, width=2, dash=False):
        self._take(p0, p1)
        self.items.append(("line", p0, p1, colour, width, dash))

    def rect(self, x0, z0, x1, z1, fill, outline=INK):
        self.poly([(x0, z0), (x1, z0), (x1, z1), (x0, z1)], fill, outline)

    def label(self, p, text, anchor="mm", colour=INK, size=10, bold=False):
        self._take(p)
        self.items.append(("text", p, text, anchor, colour, size, bold))

    def marker(self, p, kind, text=""):
        """A fixed-size symbol at a point: a motor, a hoist, a shackle."""
        self._take(p)
        self.items.append(("marker", p, kind, text))

    def truss(self, z):
        self.items.append(("truss", z))
        self.points.append((self.points[-1][0] if self.points else 0.0, z - 0.06))

    def render(self, img, box):
        x0, y0, x1, y1 = box
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        spanx = max(max(xs) - min(xs), 1e-6)
        spanz = max(max(zs) - min(zs), 1e-6)
        s = min((x1 - x0) / spanx, (y1 - y0) / spanz)
        ox = x0 + ((x1 - x0) - spanx * s) / 2 - min(xs) * s
        oz = y0 + ((y1 - y0) - spanz * s) / 2 - min(zs) * s

        def P(p):
            return (ox + p[0] * s, oz + p[1] * s)

        d = ImageDraw.Draw(img)
        for it in self.items:
            if it[0] == "truss":
                y = oz + it[1] * s
                d.rectangle([6, y - 9, img.width - 7, y], fill=(235, 237, 240), outline=TRUSS)
                for x in range(6, img.width - 7, 12):
                    d.line([(x, y), (x + 12, y - 9)], fill=TRUSS, width=1)
        for it in self.items:
            kind = it[0]
            if kind == "poly":
                _, pts, fill, outline, width = it
                d.polygon([P(p) for p in pts], fill=fill, outline=outline)
                if width > 1:
                    q = [P(p) for p in pts]
                    d.line(q + [q[0]], fill=outline, width=width)
            elif kind == "line":
                _, p0, p1, colour, width, dash = it
                a, b = P(p0), P(p1)
                if not dash:
                    d.line([a, b], fill=colour, width=width)
                else:
                    n = max(int(math.hypot(b[0] - a[0], b[1] - a[1]) / 5), 1)
                    for k in range(0, n, 2):
                        t0, t1 = k / n, min((k + 1) / n, 1)
                        d.line([(a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0),
                                (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)], fill=colour, width=width)
        for it in self.items:
            if it[0] == "marker":
                _, p, mk, text = it
                x, y = P(p)
                if mk == "motor":
                    d.rectangle([x - 8, y - 11, x + 8, y + 5], fill=MOTOR, outline=INK)
                    d.text((x, y - 3), "M", font=font(10, True), fill=(255, 255, 255), anchor="mm")
                elif mk == "hoist":
                    d.rectangle([x - 7, y - 6, x + 7, y + 6], fill=(250, 220, 90), outline=INK)
                    d.text((x, y), text or "H", font=font(8, True), fill=INK, anchor="mm")
                elif mk == "point":
                    d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(255, 255, 255), outline=ACCENT, width=2)
                elif mk == "anchor":
                    d.polygon([(x - 6, y + 4), (x + 6, y + 4), (x, y - 4)], fill=STEEL)
        for it in self.items:
            if it[0] == "text":
                _, p, text, anchor, colour, size, bold = it
                d.text(P(p), text, font=font(size, bold), fill=colour, anchor=anchor)
        return P


# ============================================================================================
# Building blocks
# ============================================================================================

def splays(n, start=0.0, step=1.0):
    """Rig angles of a gentle J: 0, then growing by a degree a cabinet."""
    return [start] + [min(1 + step * k, 8) for k in range(n - 1)]


def stack(dr, cabinets, top=0.0, x=0.0, z=0.0, angles=None, labels=True):
    """Draws the column from its top front corner; gives the corners of each cabinet."""
    angles = angles or splays(len(cabinets))
    psi = top
    out = []
    runs = []   # [kind, first index, count]
    for i, kind in enumerate(cabinets):
        if runs and runs[-1][0] == kind:
            runs[-1][2] += 1
        else:
            runs.append([kind, i, 1])
    for i, kind in enumerate(cabinets):
        h, dep, fill, name = KINDS[kind]
        if i > 0:
            psi -= angles[i]
        a = math.radians(psi)
        u = (-math.sin(a), math.cos(a))
        v = (math.cos(a), math.sin(a))
        p0 = (x, z)
        p1 = (x + h * u[0], z + h * u[1])
        q0 = (x + dep * v[0], z + dep * v[1])
        q1 = (p1[0] + dep * v[0], p1[1] + dep * v[1])
        dr.poly([p0, q0, q1, p1], fill)
        # the grille of the front
        g = 0.06 * dep
        dr.poly([p0, (p0[0] + g * v[0], p0[1] + g * v[1]), (p1[0] + g * v[0], p1[1] + g * v[1]), p1], (90, 96, 106))
        out.append((p0, q0, q1, p1, a))
        x, z = p1
    if labels:
        for kind, first, n in runs:
            p0, q0, q1, p1, a = out[first + n // 2]
            # the kind only: a picture stands for every count of the configuration
            text = KINDS[kind][3]
            h, dep, fill, _ = KINDS[kind]
            if dep >= 0.5:   # inside a deep cabinet, beside a shallow one
                c = ((p0[0] + q1[0]) / 2 + 0.03, (p0[1] + q1[1]) / 2)
                dr.label(c, text, size=9, colour=(255, 255, 255) if sum(fill) < 450 else INK)
            else:
                dr.label(((q0[0] + q1[0]) / 2 + 0.06, (q0[1] + q1[1]) / 2), text, anchor="lm", size=9)
    return out


def bumper_bar(dr, x0, x1, z, t=0.05, fill=STEEL, name=None):
    dr.rect(x0, z - t, x1, z, fill)
    if name:
        dr.label((x1 + 0.04, z - t / 2), name, anchor="lm", size=8, colour=NOTE)


def hang(dr, kind, points, z_bumper, z_truss, names=("R2", "R1")):
    """The suspension of the bumper's rigging points from the truss."""
    if kind in ("two_motors", "one_motor"):
        for p, n in zip(points, names):
            dr.line((p, z_truss + 0.12), (p, z_bumper), CHAIN, 2, dash=True)
            dr.marker((p, z_truss + 0.12), "motor")
            dr.marker((p, z_bumper), "point")
            if n:
                dr.label((p - 0.03, z_bumper - 0.1), n, anchor="rm", size=9, bold=True, colour=ACCENT)
    elif kind == "bridle":
        top = (sum(points) / 2, z_truss + 0.12)
        mid = (top[0], z_bumper - 0.55)
        dr.line(top, mid, CHAIN, 2, dash=True)
        for p, n in zip(points, names):
            dr.line(mid, (p, z_bumper), CHAIN, 2)
            dr.marker((p, z_bumper), "point")
        dr.marker(top, "motor")
        dr.label((mid[0] + 0.1, mid[1]), "bridle", size=8, colour=NOTE, anchor="lm")
    elif kind == "fixed_rigid":
        x0, x1 = min(points) - 0.1, max(points) + 0.1
        dr.rect(x0, z_truss + 0.02, x1, z_bumper - 0.02, (200, 204, 210))
        for p in points:
            dr.line((p, z_truss + 0.02), (p, z_bumper), INK, 3)
            dr.marker((p, z_bumper), "point")
        dr.label(((x0 + x1) / 2, (z_truss + z_bumper) / 2), "fixed", size=8, colour=NOTE)
    elif kind == "fixed_cable":
        for p, n in zip(points, names):
            dr.line((p, z_truss + 0.02), (p, z_bumper), CABLE, 2)
            dr.marker((p, z_truss + 0.02), "anchor")
            dr.marker((p, z_bumper), "point")
        dr.label((max(points) + 0.08, (z_truss + z_bumper) / 2), "QWFN", size=8, colour=CABLE, anchor="lm")
    dr.truss(z_truss)


def front_arrow(dr, x, z):
    """An arrow to the front (left) of the array, its tail at x."""
    dr.line((x, z), (x - 0.3, z), NOTE, 2)
    dr.line((x - 0.3, z), (x - 0.23, z - 0.05), NOTE, 2)
    dr.line((x - 0.3, z), (x - 0.23, z + 0.05), NOTE, 2)
    dr.label((x + 0.04, z), "front", anchor="lm", size=9, colour=NOTE)


def columns_inset(d, x, y, columns, kinds):
    """A small front view of the coupled columns: one box per cabinet, bottom right."""
    cw, ch = 16, 8
    d.text((x + columns * (cw + 3) / 2, y - 4), "front view", font=font(8), fill=NOTE, anchor="mb")
    for c in range(columns):
        for k, kind in enumerate(kinds if c == 0 else [k for k in kinds if k != "K28"]):
            x0 = x + c * (cw + 3)
            y0 = y + k * (ch + 1)
            d.rectangle([x0, y0, x0 + cw, y0 + ch], fill=KINDS[kind][2], outline=INK)


def side_inset(d, x, y, side):
    """A small front view of the light bumper: its rigging points sit towards the array's outer side."""
    d.text((x + 30, y - 4), "front view", font=font(8), fill=NOTE, anchor="mb")
    d.rectangle([x, y, x + 60, y + 5], fill=STEEL, outline=INK)
    for k in range(6):
        d.rectangle([x + 12, y + 7 + 9 * k, x + 48, y + 14 + 9 * k], fill=KINDS["K10"][2], outline=INK)
    px = x + (8 if side == "left" else 52)
    d.line([(px, y - 18), (px, y)], fill=CHAIN, width=2)
    d.ellipse([px - 3, y - 3, px + 3, y + 3], fill=(255, 255, 255), outline=ACCENT, width=2)
    d.text((x + 30, y + 66), side + " array", font=font(8, True), fill=ACCENT, anchor="mt")


def write(path, title, subtitle, dr, notes=(), portrait_box=False, columns=None):
    w, h = (220, 430) if portrait_box else (300, 400)
    img = Image.new("RGB", (w, h), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, 46], fill=HEADER)
    d.text((8, 6), title, font=font(14, True), fill=INK)
    d.text((8, 26), subtitle, font=font(10 if portrait_box else 11), fill=NOTE)
    bottom = h - 8 - 13 * len(notes)
    dr.render(img, (14, 62, w - 70, bottom))
    for k, n in enumerate(notes):
        d.text((8, bottom + 4 + 13 * k), n, font=font(10), fill=NOTE)
    if columns and columns[0] == "side":
        side_inset(d, w - 72, bottom - 80, columns[1])
    elif columns:
        count, kinds = columns
        columns_inset(d, w - 12 - count * 19, bottom - 12 - 9 * len(kinds), count, kinds)
    d.rectangle([0, 0, w - 1, h - 1], outline=(200, 204, 210))
    full = os.path.join(ROOT, *path.split("/"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    if path.endswith(".png"):
        img.convert("P", palette=Image.ADAPTIVE, colors=48).save(full, optimize=True)
    else:
        img.save(full, quality=80, optimize=True)
    return full


# ============================================================================================
# R12 family
# ============================================================================================

R12_CONFIGS = [("two motors", "Two motors"), ("one motor", "Single motor"),
               ("Fixed rigid_no QWFN", "Fixed rigid (no QWFN)"), ("Fixed cable_with QWFN", "Fixed cable (with QWFN)")]


def r12(prefix, subs, mains, config):
    dr = Drawing()
    cabs = ["NJ18"] * subs + ["R1210"] * mains + (["R1230"] if mains >= 4 else [])
    touring = config in ("two motors", "one motor")
    if touring:
        bumper_bar(dr, -0.16, 0.50, 0.0, 0.15, name="touring bumper, 35 holes")
        for k in range(35):
            x = 0.465 - k * 0.0175
            dr.poly([(x - 0.004, -0.10), (x + 0.004, -0.10), (x + 0.004, -0.09), (x - 0.004, -0.09)], (255, 255, 255),
                    outline=(255, 255, 255))
        pts = [-0.13, 0.465] if config == "two motors" else [0.15]
        hang(dr, "two_motors" if config == "two motors" else "one_motor", pts, -0.15, -1.1,
             names=("R2", "R1") if config == "two motors" else ("R",))
    else:
        cable = "cable" in config
        bumper_bar(dr, -0.01 if cable else 0.04, 0.30 if cable else 0.26, 0.0, 0.12 if cable else 0.09,
                   name="cable bumper" if cable else "rigid bumper")
        hang(dr, "fixed_cable" if cable else "fixed_rigid", [0.02, 0.28] if cable else [0.07, 0.23],
             -0.12 if cable else -0.09, -0.9)
    cols = stack(dr, cabs)
    front_arrow(dr, 0.1, cols[-1][3][1] + 0.3)
    title = {"LYNR12_NJ18": "R12 with NJ18", "LYNR12": "R12", "NJ18": "NJ18 subwoofers"}[prefix]
    notes = []
    if config == "one motor":
        notes = ["pick-up hole above the centre of gravity"]
    elif config.startswith("Fixed rigid"):
        notes = ["also the rigid ST installation"]
    return dr, title, dict(R12_CONFIGS)[config], notes


def r12_pictures():
    for prefix, subs, mains in (("LYNR12_NJ18", 2, 6), ("LYNR12", 0, 8), ("NJ18", 4, 0)):
        for config, _ in R12_CONFIGS:
            sep = " _" if prefix == "LYNR12_NJ18" and config.startswith("Fixed rigid") else "_"
            dr, title, sub, notes = r12(prefix, subs, mains, config)
            yield "LynR12/%s%s%s.jpg" % (prefix, sep, config), title, sub, dr, notes, False


# ============================================================================================
# E family
# ============================================================================================

def lyne(e10, subs, one_motor, long_bumper, front_ext, heavy_bottom):
    dr = Drawing()
    cabs = ["ESUB"] * subs + ["E10"] * e10 if not heavy_bottom else ["ESUB"] * subs
    rear = 1.19 if long_bumper else 0.74
    front = 0.109 - (0.25 if front_ext else 0)
    bumper_bar(dr, front - 0.05, rear + 0.12, 0.0, 0.16,
               name=("Ex1 + Ex2" if long_bumper else "Ex1") + (" + Ex4" if front_ext else ""))
    kc1 = (rear + 0.115, -0.05)
    if one_motor:
        hang(dr, "bridle", [front, rear], -0.16, -1.6)
    else:
        hang(dr, "two_motors", [front, rear], -0.16, -1.1)
    cols = stack(dr, cabs, angles=splays(len(cabs), step=0.8))
    p0, q0, q1, p1, a = cols[-1]
    bt_len = 1.23 if heavy_bottom else 0.70
    v = (math.cos(a), math.sin(a))
    u = (-math.sin(a), math.cos(a))
    b0 = p1
    b1 = (p1[0] + bt_len * v[0], p1[1] + bt_len * v[1])
    b2 = (b1[0] + 0.08 * u[0], b1[1] + 0.08 * u[1])
    b3 = (b0[0] + 0.08 * u[0], b0[1] + 0.08 * u[1])
    dr.poly([b0, b1, b2, b3], STEEL)
    kc2 = (b1[0] - 0.06 * v[0], b1[1] - 0.06 * v[1])
    dr.line(kc1, kc2, CHAIN, 2, dash=True)
    dr.marker(((kc1[0] + 3 * kc2[0]) / 4, (kc1[1] + 3 * kc2[1]) / 4), "hoist", "LV")
    dr.label((b3[0], b3[1] + 0.08), "bottom bumper" + (" + Ex3" if heavy_bottom else ""), anchor="lt",
             size=8, colour=NOTE)
    dr.label(((kc1[0] + kc2[0]) / 2 + 0.08, (kc1[1] + kc2[1]) / 2 - 0.3), "chain", anchor="lm", size=8,
             colour=NOTE)
    front_arrow(dr, 0.1, cols[-1][3][1] + 0.35)
    return dr


def e_pictures():
    tops = [("LynE_6LynE_0Subs_1MoEx1", 6, 0, True, False, False, "1 Motor + Ex1"),
            ("LynE_9LynE_0Subs_Ex1", 9, 0, False, False, False, "2 Motors + Ex1"),
            ("LynE_9LynE_0Subs_Ex2", 9, 0, False, True, False, "2 Motors + Ex2"),
            ("LynE_6LynE_0Subs_1MoEx1_ExF", 6, 0, True, False, True, "1 Motor + Ex1 + Ex4"),
            ("LynE_9LynE_0Subs_Ex1_ExF", 9, 0, False, False, True, "2 Motors + Ex1 + Ex4"),
            ("LynE_9LynE_0Subs_Ex2_ExF", 9, 0, False, True, True, "2 Motors + Ex2 + Ex4"),
            ("LynE_6LynE_2Subs_Ex2", 6, 2, False, True, False, "E-Subs above, 2 Motors + Ex2"),
            ("LynE_6LynE_2Subs_Ex2_ExF", 6, 2, False, True, True, "E-Subs above, 2 Motors + Ex2 + Ex4"),
            ("LynE_0LynE_6Subs_Ex2", 0, 6, False, True, False, "E-Subs, 2 Motors + Ex2"),
            ("LynE_0LynE_6Subs_Ex2_ExF", 0, 6, False, True, True, "E-Subs, 2 Motors + Ex2 + Ex4")]
    for name, e10, subs, one, long_b, front, sub in tops:
        heavy = e10 == 0
        dr = lyne(e10, subs, one, long_b, front, heavy)
        yield "LynE/%s.png" % name, "E10 array", sub, dr, [], True


# ============================================================================================
# U family
# ============================================================================================

def u_picture(case):
    dr = Drawing()
    cabs = ["U4805"] * 9 + ["U2815"] * 2
    bumpers = {1: (0.118, 0.668), 2: (-0.106, 0.894), 5: (-0.106, 1.66), 6: (-0.106, 0.894)}
    rp2, rp1 = bumpers[case]
    bumper_bar(dr, rp2 - 0.04, rp1 + 0.04, 0.0, 0.12)
    hang(dr, "two_motors", [rp2, rp1], -0.12, -1.0)
    cols = stack(dr, cabs, angles=splays(len(cabs), step=0.7))
    if case in (5, 6):
        last48 = cols[8]
        p1, q1, a = last48[3], last48[2], last48[4]
        beam0, beam1 = p1, (q1[0] + 0.05, q1[1])
        dr.poly([beam0, beam1, (beam1[0], beam1[1] + 0.035), (beam0[0], beam0[1] + 0.035)], STEEL)
        top = (rp1 - (0.0 if case == 6 else 0.08), 0.0)
        dr.line((beam1[0] - 0.02, beam1[1]), top, CHAIN, 2, dash=True)
        dr.label((beam1[0] + 0.04, beam1[1] + 0.06), "Tolving beam", anchor="lm", size=8, colour=NOTE)
        if case == 6:
            dr.marker(((beam1[0] + top[0]) / 2, (beam1[1] + top[1]) / 2), "hoist", "PR")
    front_arrow(dr, 0.1, cols[-1][3][1] + 0.3)
    return dr


def u_pictures():
    cases = [("LynU_Tension_NoKB-Case1", 1, "Bumper only (tension)"),
             ("LynU_Tension_HalfKB-Case2", 2, "Bumper + 1/2 Tolving (tension)"),
             ("LynU_Compression_KB-Case5", 5, "Bumper + 20deg Tolving rear (compr.)"),
             ("LynU_Compression_HalfKB-Case6", 6, "Bumper + 1/2 Tolving, Pivorise (compr.)")]
    for name, case, sub in cases:
        yield "LynU/%s.png" % name, "U4805 array", sub, u_picture(case), [], True


# ============================================================================================
# R family
# ============================================================================================

def r_picture(config):
    dr = Drawing()
    cabs = ["R805"] * 8 + ["R830"]
    if config == "array":
        bumper_bar(dr, 0.0, 0.332, 0.0, 0.084, name=None)
        pts = [0.077, 0.247]
    elif config == "rear":
        bumper_bar(dr, 0.0, 0.8, 0.0, 0.06, name=None)
        pts = [0.075, 0.725]
    elif config == "front":
        bumper_bar(dr, -0.47, 0.33, 0.0, 0.06, name=None)
        pts = [-0.405, 0.245]
    else:
        bumper_bar(dr, 0.0, 1.5, 0.0, 0.06, name=None)
        pts = [0.075, 1.43]
    hang(dr, "two_motors", pts, -0.084 if config == "array" else -0.06, -0.9)
    cols = stack(dr, cabs, angles=splays(len(cabs), step=0.6), labels=False)
    dr.label((0.3, cols[1][1][1]), "R805", anchor="lm", size=9)
    if config == "qb12":
        stack(dr, ["QB12"] * 4, x=0.78, z=0.0, angles=[0, 0, 0, 0])
    front_arrow(dr, 0.1, cols[-1][3][1] + 0.3)
    return dr


def r_pictures():
    for name, config, sub in (("LynR_Array", "array", "Bumper only"),
                              ("LynR_ExBarRear", "rear", "Extension bar rear"),
                              ("LynR_ExBarFront", "front", "Extension bar front"),
                              ("LynR_QB12", "qb12", "QB12 link bar")):
        yield "LynR8/%s.png" % name, "R8 array", sub, r_picture(config), [], True


# ============================================================================================
# K families
# ============================================================================================

def k_picture(cab, sub, nmain, nsub, light, ext, one_point, mirrored):
    dr = Drawing()
    hc, dc = KINDS[cab][0], KINDS[cab][1]
    depth = max(dc, KINDS[sub][1] if nsub else 0)
    bx0, bx1 = (0.0, depth) if not light else (0.02, dc * 0.9)
    t = 0.07 if not light else 0.04
    if ext == "rear":
        bx1 += 0.45
    elif ext == "front":
        bx0 -= 0.45
    bumper_bar(dr, bx0, bx1, 0.0, t, name=("light bumper" if light else "touring bumper") +
               {"rear": ", extension rear", "front": ", extension front", "none": ""}[ext])
    if one_point:
        pts = [(bx0 + bx1) / 2 + (0.05 if ext == "none" else 0)]
        hang(dr, "one_motor", pts, -t, -0.8, names=("R",))
    else:
        pts = [bx0 + 0.04, bx1 - 0.04]
        hang(dr, "two_motors", pts, -t, -0.8)
    cabs = [sub] * nsub + [cab] * nmain
    cols = stack(dr, cabs, angles=splays(len(cabs), step=1.2))
    front_arrow(dr, 0.1, cols[-1][3][1] + 0.25)
    return dr


def k_pictures():
    for fam, cab, sub, nmain in (("K6", "K6", "XQ12", 8), ("K10", "K10", "XQ15", 8), ("K12", "K12", "XQ18", 8)):
        folder = "Lyn" + fam
        seen = set()

        def emit(who, bump, ext_word, points, side=None):
            name = "%s_%s_%s_%s" % (who, bump, ext_word, points) + (" " + side if side else "") + ".jpg"
            if name in seen:
                return None
            seen.add(name)
            light = bump == "LIGHTBUMP"
            ext = {"EXrear": "rear", "noEX": "none", "EXfront": "front"}[ext_word]
            if who == cab:
                nm, ns = nmain, 0
            elif who == sub:
                nm, ns = 0, 4
            else:
                nm, ns = nmain - 2, 2
            if side == "Right":
                mirrored = "right"
            elif side == "Left":
                mirrored = "left"
            else:
                mirrored = None
            dr = k_picture(cab, sub, nm, ns, light, ext, points == "1point", mirrored)
            title = {cab: fam, sub: sub}.get(who, "%s with %s" % (fam, sub))
            sub_t = "%s bumper, %s, %s" % ("Light" if light else "Touring",
                                           {"rear": "extension rear", "none": "no extension",
                                            "front": "extension front"}[ext],
                                           "one rigging point" if points == "1point" else "two rigging points")
            return "%s/%s" % (folder, name), title, sub_t, dr, [], False, ("side", mirrored) if mirrored else None

        both = cab + "+" + sub
        for points in ("1point", "2points"):
            # light bumper: cabinets only
            for ext_word in ("EXrear", "EXfront"):
                yield emit(cab, "LIGHTBUMP", ext_word, points)
            if fam == "K6":
                yield emit(cab, "LIGHTBUMP", "noEX", points)
            else:
                for side in ("Left", "Right"):
                    yield emit(cab, "LIGHTBUMP", "noEX", points, side)
            # touring bumper
            if fam == "K6":
                for ext_word in ("EXrear", "EXfront"):
                    yield emit(cab, "STDBUMP", ext_word, points)
                for who in (cab, both, sub):
                    yield emit(who, "STDBUMP", "noEX", points)
            else:
                for ext_word in ("EXrear", "EXfront"):
                    for who in (cab, both, sub):
                        yield emit(who, "STDBUMP", ext_word, points)
                if points == "2points":
                    for who in (cab, both, sub):
                        yield emit(who, "STDBUMP", "noEX", points)


# ============================================================================================
# QRT series
# ============================================================================================

# configuration number: (rigging, bumper direction, columns, top accessory, K28 mode)
QRT_GENERAL = {
    110: ("1 motor + chain lever hoist", "down", 1, "", "compression"),
    120: ("1 motor + chain lever hoist", "up", 1, "", "compression"),
    210: ("1 motor + chain lever hoist", "down", 2, "", "tension"),
    211: ("1 motor + chain lever hoist", "down", 2, "LWB rear", "tension"),
    220: ("1 motor + chain lever hoist", "up", 2, "", "tension"),
    221: ("1 motor + chain lever hoist", "up", 2, "LWB front", "tension"),
    130: ("2 motors + chain lever hoist", "down", 1, "", "tension"),
    131: ("2 motors + chain lever hoist", "down", 1, "", "compression"),
    160: ("2 motors + chain lever hoist", "up", 1, "Kbeam front", "tension"),
    161: ("2 motors + chain lever hoist", "up", 1, "Kbeam front", "compression"),
    230: ("2 motors + chain lever hoist", "down", 2, "", "tension"),
    231: ("2 motors + chain lever hoist", "down", 2, "LWB rear", "tension"),
    232: ("2 motors + chain lever hoist", "up", 2, "LWB front", "tension"),
    260: ("2 motors + chain lever hoist", "up", 2, "", "tension"),
    330: ("2 motors + chain lever hoist", "down", 3, "", ""),
    360: ("2 motors + chain lever hoist", "up", 3, "Kbeam front", ""),
    140: ("2 motors + compression chain", "down", 1, "Kbeam + Mlink", "tension"),
    141: ("2 motors + compression chain", "down", 1, "Kbeam + Mlink", "compression"),
    150: ("2 motors + compression chain", "up", 1, "Kbeam + Ptilt", "tension"),
    151: ("2 motors + compression chain", "up", 1, "Kbeam + Ptilt", "compression"),
    240: ("2 motors + compression chain", "down", 2, "Kbeam + Mlink", "tension"),
    250: ("2 motors + compression chain", "up", 2, "Kbeam + Ptilt", "tension"),
    340: ("2 motors + compression chain", "down", 3, "Kbeam + Mlink", ""),
    350: ("2 motors + compression chain", "up", 3, "Kbeam + Ptilt", ""),
    170: ("2 motors, installation mode", "", 1, "", "tension"),
    270: ("2 motors, installation mode", "", 2, "", "tension"),
    271: ("2 motors, installation mode", "", 2, "LWB rear", "tension"),
    272: ("2 motors, installation mode", "", 2, "LWB front", "tension"),
    370: ("2 motors, installation mode", "", 3, "", ""),
    10: ("1 motor, FLEXA bumper", "down", 1, "", "compression"),
    20: ("1 motor, FLEXA bumper", "up", 1, "", "compression"),
}
QRT_K28 = {
    11: ("1 motor + chain lever hoist", "down", ""), 12: ("1 motor + chain lever hoist", "up", ""),
    13: ("2 motors + chain lever hoist", "down", ""), 16: ("2 motors + chain lever hoist", "up", "Kbeam front"),
    14: ("2 motors + compression chain", "down", "Kbeam + Mlink"),
    15: ("2 motors + compression chain", "up", "Kbeam + Ptilt"),
    17: ("2 motors, installation mode", "", ""), 39: ("2 motors + chain lever hoist", "", "LBump K28"),
    40: ("1 motor + chain lever hoist", "", "LBump K28"), 41: ("2 motors, installation mode", "", "LBump K28"),
    42: ("1 motor, installation mode", "", "LBump K28"), 10: ("1 motor, FLEXA bumper", "down", ""),
    20: ("1 motor, FLEXA bumper", "up", ""),
}
# configuration number: (motors, arrangement, columns, back to back)
QRT_R118 = {
    180: ("1 motor", "one column", 1, False), 280: ("1 motor", "two columns", 2, False),
    182: ("1 motor", "two columns back to back", 2, True), 380: ("1 motor", "three columns", 3, False),
    181: ("2 motors", "one column", 1, False), 281: ("2 motors", "two columns", 2, False),
    381: ("2 motors", "three columns", 3, False),
}


def qrt_picture(rigging, direction, top, cabs, back_to_back=False):
    dr = Drawing()
    one = rigging.startswith("1 motor")
    fixed = "installation" in rigging
    flexa = "FLEXA" in rigging
    lbump = top == "LBump K28"
    dep = max(KINDS[c][1] for c in cabs)
    x0, x1 = (-0.1, dep + 0.05) if not lbump else (0.0, dep)
    if "front" in top and "Kbeam" in top or top == "LWB front":
        x0 -= 0.35
    if top == "LWB rear":
        x1 += 0.35
    t = 0.11 if not lbump else 0.05
    name = "FLEXA bumper" if flexa else ("light bumper K28" if lbump else "bumper")
    if top and not lbump:
        name += " + " + top
    bumper_bar(dr, x0, x1, 0.0, t, name=name)
    if direction:
        ax = x1 - 0.08
        tip, tail = (-t - 0.02, -0.02) if direction == "up" else (-0.02, -t - 0.02)
        dr.line((ax, tail), (ax, tip), (255, 255, 255), 2)
    if fixed:
        hang(dr, "fixed_cable" if not one else "fixed_cable", [x0 + 0.06, x1 - 0.06] if not one else [(x0 + x1) / 2],
             -t, -0.9)
    elif one:
        hang(dr, "one_motor", [(x0 + x1) / 2], -t, -0.9, names=("R",))
    else:
        hang(dr, "two_motors", [x0 + 0.06, x1 - 0.06], -t, -0.9)
    straight = cabs[0] == "R118"
    cols = stack(dr, cabs, angles=[0] * len(cabs) if straight else splays(len(cabs), step=1.0))
    if back_to_back:
        stack(dr, cabs, x=dep + 0.03, angles=[0] * len(cabs), labels=False)
        dr.label((dep + 0.03 + dep / 2, cols[-1][3][1] + 0.12), "back to back", size=8, colour=NOTE)
    if ("hoist" in rigging or "chain" in rigging) and not flexa and not fixed:
        p0, q0, q1, p1, a = cols[-1]
        top_pt = (x1 - 0.05, -t / 2)
        bot = (q1[0] - 0.05, q1[1] - 0.03)
        dr.line(top_pt, bot, CHAIN, 2, dash=True)
        if "hoist" in rigging:
            dr.marker(((top_pt[0] + 3 * bot[0]) / 4, (top_pt[1] + 3 * bot[1]) / 4), "hoist", "CH")
    front_arrow(dr, 0.1, cols[-1][3][1] + 0.3)
    return dr


def qrt_pictures():
    suffix = {0: "a", 1: "b", 2: "c"}
    for c, (rigging, direction, columns, top, k28) in sorted(QRT_GENERAL.items()):
        # the column as such: a cluster of this rigging may hold any mix of
        # its cabinets, so the picture names none of them
        dr = qrt_picture(rigging, direction, top, ["QRTCOL"] * 6)
        notes = ["%d column%s" % (columns, "" if columns == 1 else "s") +
                 (", bumper %s" % direction if direction else "")]
        yield ("QRT/Mode %d%s.jpg" % (c // 10, suffix.get(c % 10, "a")), "QRT mode %d" % c, rigging, dr, notes,
               False, (columns, ["QRTCOL"] * 4))
    for c, (rigging, direction, top) in sorted(QRT_K28.items()):
        dr = qrt_picture(rigging, direction, top, ["K28"] * 8)
        notes = ["K28 cabinets only" + (", bumper %s" % direction if direction else "")]
        yield "QRT_K28/Mode %d_K28.jpg" % c, "QRT mode %d, K28" % c, rigging, dr, notes, False
    for c, (motors, arrangement, columns, b2b) in sorted(QRT_R118.items()):
        dr = qrt_picture(motors + " + R118", "", "Kbeam + Mlink" if motors == "1 motor" else "Kbeam + Ptilt",
                         ["R118"] * 5, b2b)
        yield ("QRT_R118/Mode %d%s.jpg" % (c // 10, suffix.get(c % 10, "a")), "QRT mode %d, R118" % c,
               motors, dr, ["R118 subs, " + arrangement], False, (1 if b2b else columns, ["R118"] * 3))


# ============================================================================================

def main():
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, "README.txt"), "w", encoding="utf-8") as fh:
        fh.write("Rigging configuration pictures of the mechanics pages, one per configuration, drawn by\n"
                 "tools/make_mech_pictures.py; each family has its folder.\n")
    count = 0
    total = 0
    for gen in (r12_pictures, e_pictures, u_pictures, r_pictures, k_pictures, qrt_pictures):
        for item in gen():
            if item is None:
                continue
            path, title, subtitle, dr, notes, portrait = item[:6]
            full = write(path, title, subtitle, dr, notes, portrait, item[6] if len(item) > 6 else None)
            count += 1
            total += os.path.getsize(full)
    print("%d pictures, %.0f kB" % (count, total / 1024))


if __name__ == "__main__":
    sys.exit(main())
