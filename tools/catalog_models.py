"""Radiation models and file writers of the built-in catalogue.

Everything here is plain standard-library Python and deterministic: the same
inputs give byte-identical files on every run.

Models (textbook forms, no measured numbers):
- full-range cabinets: a horn / rectangular-piston aperture model.  In each
  plane the main lobe is a Gaussian beam (level -6 dB * (theta/h)^2) whose
  half-angle h is held at the horn's nominal coverage while the aperture can
  hold it, and widens to the -6 dB angle of a rectangular piston of the
  aperture's size (sinc(k a/2 sin theta) = 1/2 at k a/2 sin theta = 1.8955)
  where it cannot.  Behind the box (theta > 90) the lobe's variation with
  the azimuth fades into its mean over the azimuth, so that the rear pole
  has one level.  Radiation outside the lobe is set by the box's
  diffraction (baffle step: the rear level falls from about -6 dB at low
  frequencies to -30 dB above f = 115 / box width).
- subwoofers: a point source on a rigid sphere of the box's equivalent radius
  (series of Legendre polynomials over derivatives of spherical Hankel
  functions); two such sources in end-fire arrangement, the rear one delayed
  by its distance and inverted, give the cardioid model.
- boundary-element data: the Kirchhoff approximation on a box mesh, surface
  pressure rho c v on the radiating front area, zero elsewhere.
"""

import cmath
import functools
import math
import struct
import zlib

C0 = 343.0                 # speed of sound, m/s
RHO0 = 1.204               # air density, kg/m^3
OCTAVES = [31.5, 63.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0]
SUB_BANDS = [20.0, 25.0, 31.5, 40.0, 50.0, 63.0, 80.0, 100.0, 125.0, 160.0, 200.0, 250.0, 315.0]
SIX_DB = 10.0 ** (-6.0 / 20.0)
PISTON_X6 = 1.8955          # sinc(x) = 1/2
REAR_HF = 0.03              # rear level of a box far above its baffle step (-30 dB)
KAPPA = 0.5                 # share of the diffraction floor that is omnidirectional


def wavenumber(f):
    return 2.0 * math.pi * f / C0


def db20(a):
    return 20.0 * math.log10(a) if a > 1e-20 else -400.0


# ---------------------------------------------------------------------------------- full range

def rear_level(f, box_width):
    """Amplitude of the box diffraction floor relative to the axis (baffle step)."""
    fb = 115.0 / max(box_width, 0.05)
    return max(REAR_HF, 1.0 / math.sqrt(1.0 + (f / fb) ** 2))


def floor_amp(theta_deg, f, box_width):
    b = 0.5 * (1.0 + math.cos(math.radians(theta_deg)))
    return rear_level(f, box_width) * (KAPPA + (1.0 - KAPPA) * b)


def piston_half_angle(f, aperture):
    """-6 dB half-angle of a rectangular piston of that size, continued beyond 90 degrees."""
    x = wavenumber(f) * aperture / 2.0
    if x > PISTON_X6:
        return math.degrees(math.asin(PISTON_X6 / x))
    return 90.0 + 90.0 * (1.0 - x / PISTON_X6)


def gaussian_half(theta_t, f, box_width):
    """Half-angle h of the Gaussian lobe whose total level (lobe plus floor) is -6 dB at theta_t."""
    F = floor_amp(theta_t, f, box_width)
    if F >= SIX_DB:
        return 4.0 * theta_t            # the floor alone stays above -6 dB: a very broad lobe
    g = (SIX_DB - F) / (1.0 - F)
    return theta_t * math.sqrt(6.0 / -db20(g))


def plane_half(f, nominal_half, aperture, box_width):
    """The lobe parameter of one plane: nominal coverage held by the horn, piston broadening."""
    hp = gaussian_half(min(piston_half_angle(f, aperture), 179.0), f, box_width)
    if nominal_half is None:
        return hp
    # the -6 dB point lies one degree inside the nominal half-angle, so the level sampled on a
    # 5 or 10 degree grid falls below -6 dB exactly at the nominal half-angle
    hn = gaussian_half(nominal_half - 1.0, f, box_width)
    return max(hn, hp)


class HornModel:
    """A full-range cabinet: nominal coverage (left, right, vertical), aperture and box width."""

    def __init__(self, cov_left, cov_right, cov_vert, ap_w, ap_h, box_w):
        self.halves = (cov_left, cov_right, cov_vert)   # half-angles in degrees, None = piston only
        self.ap_w, self.ap_h, self.box_w = ap_w, ap_h, box_w

    def params(self, f):
        hl = plane_half(f, self.halves[0], self.ap_w, self.box_w)
        hr = plane_half(f, self.halves[1], self.ap_w, self.box_w)
        hv = plane_half(f, self.halves[2], self.ap_h, self.box_w)
        return hl, hr, hv

    def level(self, f, theta, phi, params=None):
        """Level in dB re axis; theta off the axis, phi about it from the lateral +y side towards up."""
        hl, hr, hv = params or self.params(f)
        g = lobe_amp(theta, phi, hl, hr, hv)
        if theta > 90.0:
            # Behind the box the lobe's variation with the azimuth fades out (weight sin^2 theta,
            # smooth at 90 degrees and at the pole) into its mean over the azimuth, so that
            # straight behind the box (theta 180) is one direction with one level.
            w = math.sin(math.radians(theta)) ** 2 if theta < 180.0 else 0.0
            g = w * g + (1.0 - w) * mean_lobe_amp(theta, hl, hr, hv)
        F = floor_amp(theta, f, self.box_w)
        return db20(g + (1.0 - g) * F)


def lobe_amp(theta, phi, hl, hr, hv):
    """Amplitude of the Gaussian lobe: elliptical, half-angle hl or hr sideways, hv up and down."""
    c, s = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    hh = hr if c >= 0 else hl
    inv = (c * c) / (hh * hh) + (s * s) / (hv * hv)
    return 10.0 ** (-6.0 / 20.0 * theta * theta * inv)


@functools.lru_cache(maxsize=None)
def mean_lobe_amp(theta, hl, hr, hv):
    """The lobe amplitude averaged over the azimuth (one sample per degree)."""
    return sum(lobe_amp(theta, p + 0.5, hl, hr, hv) for p in range(360)) / 360.0


# ---------------------------------------------------------------------------------- subwoofers

def _sph_hankel2_derivs(nmax, x):
    """Derivatives of the spherical Hankel functions h_n = j_n - i y_n, n = 0 .. nmax."""
    j = [math.sin(x) / x, math.sin(x) / (x * x) - math.cos(x) / x]
    y = [-math.cos(x) / x, -math.cos(x) / (x * x) - math.sin(x) / x]
    for n in range(1, nmax + 1):
        j.append((2 * n + 1) / x * j[n] - j[n - 1])
        y.append((2 * n + 1) / x * y[n] - y[n - 1])
    h = [complex(j[n], -y[n]) for n in range(nmax + 2)]
    d = [-h[1]]
    for n in range(1, nmax + 1):
        d.append(h[n - 1] - (n + 1) / x * h[n])
    return d


def _legendre(nmax, u):
    p = [1.0, u]
    for n in range(1, nmax):
        p.append(((2 * n + 1) * u * p[n] - n * p[n - 1]) / (n + 1))
    return p[: nmax + 1]


def sphere_source(f, radius, theta_deg):
    """Far-field pressure (complex, arbitrary scale) of a point source on a rigid sphere."""
    ka = wavenumber(f) * radius
    nmax = int(ka) + 14
    dh = _sph_hankel2_derivs(nmax, ka)
    p = _legendre(nmax, math.cos(math.radians(theta_deg)))
    s = 0j
    for n in range(nmax + 1):
        s += (2 * n + 1) * p[n] * (1j ** (n + 1)) / dh[n]
    return s


def sphere_level(f, radius, theta_deg):
    return db20(abs(sphere_source(f, radius, theta_deg)) / abs(sphere_source(f, radius, 0.0)))


def cardioid_pressure(f, spacing, gain, theta_deg):
    """End-fire pair of point sources: the rear one `spacing` behind the front one, delayed by
    spacing / c and inverted, with the relative gain `gain` (1 = perfectly matched)."""
    path = wavenumber(f) * spacing * (1.0 + math.cos(math.radians(theta_deg)))
    return 1.0 - gain * cmath.exp(-1j * path)


def cardioid_level(f, spacing, gain, theta_deg):
    return db20(abs(cardioid_pressure(f, spacing, gain, theta_deg)) /
                abs(cardioid_pressure(f, spacing, gain, 0.0)))


def baffle_radius(w, h):
    """Radius of the disc whose area equals the front baffle: the sphere of the sphere model."""
    return math.sqrt(w * h / math.pi)


def equivalent_radius(w, h, d):
    return (3.0 * w * h * d / (4.0 * math.pi)) ** (1.0 / 3.0)


# ---------------------------------------------------------------------------------- balloon files

def fmt1(v):
    s = "%.1f" % v
    return "0.0" if s == "-0.0" else s


def balloon_grid(model, f, step):
    """Attenuation (positive dB) per azimuth row and polar column."""
    rows, cols = 360 // step, 180 // step + 1
    prm = model.params(f)
    grid = []
    for r in range(rows):
        phi = r * step
        grid.append([-model.level(f, c * step, phi, prm) for c in range(cols)])
    for r in range(rows):            # the axis is 0 dB in every row
        grid[r][0] = 0.0
    return grid


def write_xhn(path, name, model, sensitivity, freqs=OCTAVES):
    lines = [
        "; EASE speaker data exchange file of the sonaplan catalogue",
        "; generated by tools/make_catalog.py from a horn-aperture radiation model",
        '"FileType","Speaker Types"',
        "Format,3",
        'SpeakerName,"%s"' % name,
        "; 5-degree grid: 72 azimuth rows (label, then 37 polar columns 0..180), attenuation in dB",
    ]
    for f in freqs:
        lines.append("Frequency,%g,Hz" % f)
        lines.append("Sensitivity,%.1f,dB" % sensitivity)
        lines.append("DataGood,1")
        for r, row in enumerate(balloon_grid(model, f, 5)):
            lines.append("P%03d," % (r * 5) + ",".join(fmt1(v) for v in row))
        lines.append("End")
    write_text(path, lines)


def write_sdn(path, name, model, freqs=OCTAVES):
    lines = [
        "; CATT directivity file of the sonaplan catalogue: %s" % name,
        "; generated by tools/make_catalog.py from a horn-aperture radiation model",
        "; 10-degree grid: per frequency 36 azimuth rows of 19 polar columns 0..180, attenuation in dB",
    ]
    for f in freqs:
        lines.append("%g" % f)
        for row in balloon_grid(model, f, 10):
            lines.append(" ".join(fmt1(v) for v in row))
    write_text(path, lines)


# ---------------------------------------------------------------------------------- directivity texts

def write_dirtext(path, legend, level_fn, freqs=SUB_BANDS, step=10):
    """One curve per polar angle 0 .. 360-step, levels in dB re axis; level_fn takes the
    frequency and the signed angle (-180 .. 180, negative towards the -y side)."""
    angles = list(range(0, 360, step))
    lines = [
        "; directivity data of the sonaplan catalogue, generated by tools/make_catalog.py",
        "; %s" % legend,
        "STARTSTRING_DATA=[DATA]",
        "ENDSTRING_DATA=[END]",
        "DATA_FORMAT=LEVELDB",
        "DATA_DOMAIN=FREQUENCY",
        "DATA_LEVELTYPE=PEAK",
        "DATA_LEGEND=%s" % legend,
        "PARAM_COORD_TYPE=SPHERICAL",
        "PARAM_COORD_X2=" + ", ".join(str(a) for a in angles),
        "[DATA]",
    ]
    for f in freqs:
        vals = [level_fn(f, a if a <= 180 else a - 360) for a in angles]
        lines.append("%g, " % f + ", ".join("%.2f" % (0.0 if abs(v) < 0.005 else v) for v in vals))
    lines.append("[END]")
    write_text(path, lines)


# ---------------------------------------------------------------------------------- cabinets

def box_corners(w, h, d):
    """Front face at x = 0, back at x = -d, centred in y, bottom at z = 0."""
    x0, x1 = 0.0, -d
    y0, y1 = -w / 2.0, w / 2.0
    return x0, x1, y0, y1, 0.0, h


def write_xed(path, name, w, h, d):
    x0, x1, y0, y1, z0, z1 = box_corners(w, h, d)
    p = lambda x, y, z: "%.4f,%.4f,%.4f" % (x, y, z)
    edges = []
    for x in (x0, x1):
        edges += [(p(x, y0, z0), p(x, y1, z0)), (p(x, y1, z0), p(x, y1, z1)),
                  (p(x, y1, z1), p(x, y0, z1)), (p(x, y0, z1), p(x, y0, z0))]
    for y in (y0, y1):
        for z in (z0, z1):
            edges.append((p(x0, y, z), p(x1, y, z)))
    lines = ["; EASE cabinet edges of the sonaplan catalogue: %s" % name,
             "FileType,Edges", "Format,3", "LengthUnit,m"]
    for a, b in edges:
        lines += [a, b]
    write_text(path, lines)


def write_xfc(path, name, w, h, d):
    x0, x1, y0, y1, z0, z1 = box_corners(w, h, d)
    faces = [
        ("Black", [(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)]),   # front (grille)
        ("Gray", [(x1, y1, z0), (x1, y0, z0), (x1, y0, z1), (x1, y1, z1)]),    # back
        ("Gray", [(x0, y0, z1), (x0, y1, z1), (x1, y1, z1), (x1, y0, z1)]),    # top
        ("Gray", [(x0, y1, z0), (x0, y0, z0), (x1, y0, z0), (x1, y1, z0)]),    # bottom
        ("Gray", [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)]),    # side +y
        ("Gray", [(x1, y0, z0), (x0, y0, z0), (x0, y0, z1), (x1, y0, z1)]),    # side -y
    ]
    lines = ["; EASE cabinet faces of the sonaplan catalogue: %s" % name,
             "FileType,Faces", "Format,3", "LengthUnit,m"]
    for mat, vs in faces:
        lines.append("Material,%s" % mat)
        lines += ["%.4f,%.4f,%.4f" % v for v in vs]
        lines.append("End")
    write_text(path, lines)


# ---------------------------------------------------------------------------------- block stream

class BlockStream:
    """Little-endian writer of the library's versioned block stream."""

    def __init__(self):
        self.buf = bytearray()
        self.stack = []

    def int32(self, v):
        self.buf += struct.pack("<i", v)

    def boolean(self, v):
        self.buf += struct.pack("<B", 1 if v else 0)

    def double(self, v):
        self.buf += struct.pack("<d", v)

    def string(self, s):
        b = s.encode("utf-8")
        self.int32(len(b))
        self.buf += b

    def begin(self, version):
        self.int32(version + 100)
        self.stack.append((len(self.buf), version + 100))
        self.buf += struct.pack("<q", 0)

    def end(self):
        pos, tag = self.stack.pop()
        struct.pack_into("<q", self.buf, pos, len(self.buf))
        self.int32(tag)

    def zahl_vector(self, values):
        self.int32(len(values))
        self.int32(8)
        for v in values:
            self.double(v)

    def vector3_vector(self, points):
        self.int32(len(points))
        self.int32(24)
        for x, y, z in points:
            self.double(x)
            self.double(y)
            self.double(z)

    def tri_index_vector(self, tris):
        self.begin(1)
        self.int32(len(tris))
        for prop, a, b, c in tris:
            for v in (prop, a, b, c):
                self.int32(v)
        self.end()

    def complex_matrix(self, rows):
        self.begin(2)
        self.int32(len(rows))
        self.int32(len(rows[0]) if rows else 0)
        for row in rows:
            for z in row:
                self.double(z.real)
                self.double(z.imag)
        self.end()


def box_mesh(w, h, d, nx, ny, nz):
    """Triangulated box, front face at x = 0 (outward normals), origin at the middle of the
    front top edge; returns points, triangles (prop, i1, i2, i3) and the face of each triangle."""
    pts, tris, faces = [], [], []
    index = {}

    def pid(p):
        key = tuple(round(c, 9) for c in p)
        if key not in index:
            index[key] = len(pts)
            pts.append(key)
        return index[key]

    def quad_face(name, origin, u, v, nu, nv):
        for i in range(nu):
            for j in range(nv):
                c = [tuple(origin[k] + u[k] * (i + a) / nu + v[k] * (j + b) / nv for k in range(3))
                     for a, b in ((0, 0), (1, 0), (1, 1), (0, 1))]
                q = [pid(p) for p in c]
                tris.append((0, q[0], q[1], q[2]))
                tris.append((0, q[0], q[2], q[3]))
                faces.extend((name, name))

    W, H, D = w, h, d
    # u x v points outward for every face
    quad_face("front", (0.0, -W / 2, -H), (0.0, W, 0.0), (0.0, 0.0, H), ny, nz)
    quad_face("back", (-D, W / 2, -H), (0.0, -W, 0.0), (0.0, 0.0, H), ny, nz)
    quad_face("top", (0.0, -W / 2, 0.0), (0.0, W, 0.0), (-D, 0.0, 0.0), ny, nx)
    quad_face("bottom", (0.0, W / 2, -H), (0.0, -W, 0.0), (-D, 0.0, 0.0), ny, nx)
    quad_face("right", (0.0, W / 2, -H), (-D, 0.0, 0.0), (0.0, 0.0, H), nx, nz)
    quad_face("left", (-D, -W / 2, -H), (D, 0.0, 0.0), (0.0, 0.0, H), nx, nz)
    return pts, tris, faces


def write_nfb(path, w, h, d, radiating_w, radiating_h, freqs):
    """Boundary-element result file of a column element (Kirchhoff approximation)."""
    pts, tris, faces = box_mesh(w, h, d, 2, 2, 8)
    z0 = RHO0 * C0
    pot, flow = [], []
    for t, face in zip(tris, faces):
        c = [sum(pts[i][k] for i in t[1:]) / 3.0 for k in range(3)]
        active = (face == "front" and abs(c[1]) <= radiating_w / 2
                  and -(h + radiating_h) / 2 <= c[2] <= -(h - radiating_h) / 2)
        v = 1.0 if active else 0.0
        flow.append([complex(v, 0.0) for _ in freqs])
        pot.append([complex(z0 * v, 0.0) for _ in freqs])
    s = BlockStream()
    s.string("KTTeam File 000 1.000")
    s.begin(1)
    s.string("1.0.0 b1")
    s.string("KTTeam Vexalo-NFB 000 1.000")
    s.begin(1)
    s.string("sonaplan catalogue, Kirchhoff approximation on a box mesh")
    # TNFBObj
    s.begin(1)
    s.int32(0)                                   # nfb_BEM_Exterior
    s.string("Box %.3f x %.3f x %.3f m, radiating front %.3f x %.3f m" % (w, h, d, radiating_w, radiating_h))

    def base(item_type):
        s.begin(1)
        s.int32(item_type)
        s.end()

    base(0)                                      # abscissa
    s.begin(1)
    s.int32(0)
    s.zahl_vector(freqs)
    s.end()
    base(1)                                      # nodes
    s.begin(1)
    s.int32(0)
    s.vector3_vector(pts)
    s.end()
    base(2)                                      # triangles
    s.begin(2)
    s.int32(0)
    s.tri_index_vector(tris)
    s.end()
    for kind, rows in ((0, pot), (1, flow)):     # surface pressure, normal velocity
        base(3)
        s.begin(1)
        s.int32(kind)
        s.boolean(False)
        s.int32(len(freqs))
        s.int32(len(tris))
        s.complex_matrix(rows)
        s.end()
    s.end()
    s.end()
    s.end()
    write_bytes(path, bytes(s.buf))
    return len(tris)


# ---------------------------------------------------------------------------------- pictures

def png_bytes(width, height, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def accent_colour(key):
    h = zlib.crc32(key.encode("utf-8")) & 0xFFFFFF
    hue = (h % 360) / 360.0
    r, g, b = _hsv(hue, 0.65, 0.85)
    return int(r * 255), int(g * 255), int(b * 255)


def _hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def _cabinet_front(px, box, least, body, grille, edge):
    """A cabinet front with its grille dots into the pixel rows px; box in 0..1 units of the picture,
    at least `least` pixels wide and high.  Returns its pixel corners x0, y0, x1, y1."""
    height, width = len(px), len(px[0])
    bx, by, bw, bh = box
    x0, y0 = int(round(bx * width)), int(round(by * height))
    x1, y1 = max(x0 + least, int(round((bx + bw) * width))), max(y0 + least, int(round((by + bh) * height)))
    for y in range(y0, min(y1, height)):
        for x in range(x0, min(x1, width)):
            rim = x in (x0, x1 - 1) or y in (y0, y1 - 1)
            inner = (x - x0) % 3 == 1 and (y - y0) % 3 == 1
            px[y][x] = edge if rim else (grille if inner else body)
    return x0, y0, x1, y1


def draw_thumbnail(width, height, boxes, accent, dark):
    """Front views of cabinets: boxes = list of (x, y, w, h) in 0..1 units of the picture."""
    bg = (0, 0, 0) if dark else (255, 255, 255)
    body = (70, 70, 74) if not dark else (150, 150, 155)
    grille = (30, 30, 32) if not dark else (95, 95, 100)
    px = [[bg for _ in range(width)] for _ in range(height)]
    for box in boxes:
        x0, y0, x1, y1 = _cabinet_front(px, box, 2, body, grille, body)
        ay = min(y1 - 2, y0 + max(1, (y1 - y0) // 8))
        for x in range(x0 + 1, min(x1 - 1, width)):
            if 0 <= ay < height:
                px[ay][x] = accent
    return png_bytes(width, height, px)


def draw_configuration(width, height, boxes, accent, bar, ground):
    """Front drawing of a combination: boxes = list of (x, y, w, h, horn, sub) in 0..1 units of the
    picture, horn "top", "left" or "right" (the side of the accent stripe), sub true for a subwoofer
    (drawn darker); bar: (x, y, w, h) of the flying frame or None; ground: the y of the floor line or
    None."""
    bg = (255, 255, 255)
    steel = (120, 124, 132)
    px = [[bg for _ in range(width)] for _ in range(height)]

    def rect(r, colour):
        bx, by, bw, bh = r
        x0, y0 = int(round(bx * width)), int(round(by * height))
        x1, y1 = max(x0 + 1, int(round((bx + bw) * width))), max(y0 + 1, int(round((by + bh) * height)))
        for y in range(max(0, y0), min(y1, height)):
            for x in range(max(0, x0), min(x1, width)):
                px[y][x] = colour
        return x0, y0, x1, y1

    if bar:
        x0, y0, x1, y1 = rect(bar, steel)
        # two chains from the frame up to the picture's top
        for cx in (x0 + (x1 - x0) // 4, x1 - 1 - (x1 - x0) // 4):
            for y in range(0, y0):
                if y % 4 != 3:
                    px[y][cx] = steel
    if ground is not None:
        rect((0.04, ground, 0.92, 0.012), steel)
    for bx, by, bw, bh, horn, is_sub in boxes:
        body, grille = ((56, 56, 60), (28, 28, 30)) if is_sub else ((120, 122, 128), (70, 70, 74))
        x0, y0, x1, y1 = _cabinet_front(px, (bx, by, bw, bh), 3, body, grille, (20, 20, 22))
        t = max(2, min(x1 - x0, y1 - y0) // 10)
        if horn == "top":
            stripe = (x0 + 2, y0 + 2, x1 - 2, y0 + 2 + t)
        elif horn == "left":
            stripe = (x0 + 2, y0 + 2, x0 + 2 + t, y1 - 2)
        else:
            stripe = (x1 - 2 - t, y0 + 2, x1 - 2, y1 - 2)
        for y in range(stripe[1], min(stripe[3], height)):
            for x in range(stripe[0], min(stripe[2], width)):
                px[y][x] = accent
    return png_bytes(width, height, px)


# ---------------------------------------------------------------------------------- files

def write_text(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")


def write_bytes(path, data):
    with open(path, "wb") as fh:
        fh.write(data)
