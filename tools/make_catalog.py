#!/usr/bin/env python3
"""Writes the built-in product catalogue of sonaplan into data/.

    python3 tools/make_catalog.py            # writes data/ (run from anywhere)
    python3 tools/make_catalog.py --check    # writes, then self-checks and verifies reruns are identical

Every product is fictitious.  Dimensions, masses, sensitivities and maximum levels are in the
range of real products of each kind; the measured-data files are computed from the textbook
radiation models of catalog_models.py.  Nothing here is random, so every run writes the same
bytes.  The generated files are committed with this script; the build does not run it.
"""

import hashlib
import math
import os
import shutil
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalog_models as M  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")

# ============================================================================================
# Products
# ============================================================================================
# Line-array and fixed speakers.  Keys:
#   kind      LynSpeaker / FixedSpeaker / KdSpeaker / WxmSpeaker
#   role      LynArrayType, KdArrayType or SingleType
#   whd       cabinet width, height, depth (m);  mass (kg, for the description)
#   disp      nominal dispersion (horizontal, vertical) in degrees
#   ap        radiating aperture (w, h) in m
#   spl       maximum on-axis level at 1 m (dB);  sens: sensitivity 1 W / 1 m (dB)
#   data      "xhn" / "sdn" balloons of the coverage list, "sub" / "cardio" directivity texts
#   covs      list of (left half, right half, vertical) coverages, one balloon each
#   desc      what the product is, for data/README.md

SPEAKERS = []


def spk(ID, kind, role, name, short, whd, mass, disp, ap, spl, sens, series, data, desc, **kw):
    d = dict(ID=ID, kind=kind, role=role, name=name, short=short, whd=whd, mass=mass, disp=disp,
             ap=ap, spl=spl, sens=sens, series=series, data=data, desc=desc)
    d.update(kw)
    SPEAKERS.append(d)
    return d


def sym(h, v):
    return (h / 2.0, h / 2.0, None if v is None else v / 2.0)


# --- K series: touring line arrays (K12 with XQ18, K10 with XQ15, K6B/K620 with XQ12)
spk("K12", "LynSpeaker", "Main", "K12 line-array element", "K12", (0.70, 0.348, 0.446), 34.0, (90, 10),
    (0.60, 0.30), 141, 104, "K_Series", "xhn", "Three-way touring line-array element, 2x12\" LF, 4x6.5\" MF, "
    "2x3\" HF waveguide; 90 deg horizontal, switchable 120 deg (directivity device)",
    covs=[sym(90, None), sym(120, None)], xpr=(120, 2000), setups="K12", angles=(0, 5), line=True)
spk("XQ18", "LynSpeaker", "Bass", "XQ18 flown subwoofer", "XQ18", (0.70, 0.525, 0.70), 55.0, (360, 360),
    (0.45, 0.45), 139, 100, "K_Series", "sub", "Flyable 1x18\" subwoofer of the K12 series, flown above "
    "the K12 elements or stacked; cardioid mounting possible", setups="XQ18", radiation="Omni",
    indiv_cardio=True)
spk("K10", "LynSpeaker", "Main", "K10 line-array element", "K10", (0.47, 0.288, 0.406), 21.0, (110, 10),
    (0.42, 0.25), 138, 102, "K_Series", "sdn", "Two-way mid-size line-array element, 2x10\" LF, 3\" HF "
    "waveguide, 110 deg horizontal", covs=[sym(110, None)], setups="K10", angles=(0, 5), line=True)
spk("XQ15", "LynSpeaker", "Bass", "XQ15 flown subwoofer", "XQ15", (0.47, 0.433, 0.702), 37.8, (360, 360),
    (0.38, 0.38), 135, 99, "K_Series", "sub", "Flyable 1x15\" subwoofer matching the K10 element",
    setups="XQ15", radiation="Omni")
spk("K6B", "LynSpeaker", "Main", "K6B compact line-array element", "K6B", (0.374, 0.193, 0.282), 9.7,
    (110, 10), (0.33, 0.16), 131, 97, "K_Series", "sdn", "Compact two-way line-array element, 2x6.5\" LF, "
    "1.4\" HF, 110 deg horizontal; also used in horizontal arrays", covs=[sym(110, None)], setups="K6",
    angles=(0, 5), line=True, horiz_angles=(4.0, 4.0))
spk("K620", "LynSpeaker", "Down", "K620 compact down-fill element", "K620", (0.374, 0.193, 0.282), 9.5,
    (120, 20), (0.33, 0.16), 129, 96, "K_Series", "sdn", "Compact down-fill element of the K6 array with "
    "a 20 deg vertical waveguide", covs=[sym(120, None)], setups="K6", angles=(0, 10), line=True)
spk("XQ12", "LynSpeaker", "Bass", "XQ12 compact subwoofer", "XQ12", (0.392, 0.40, 0.70), 23.0, (360, 360),
    (0.30, 0.30), 129, 97, "K_Series", "sub", "Compact flyable 1x12\" subwoofer of the K6 array",
    setups="XQ12", radiation="Omni")
# --- R12 series
spk("R1210", "LynSpeaker", "Main", "R1210 line-array element", "R1210", (0.697, 0.345, 0.378), 34.05, (90, 10),
    (0.60, 0.30), 139, 103, "R12_Series", "sdn", "Three-way line-array element, 2x12\" LF, 10 deg "
    "vertical waveguide, 90 deg horizontal", covs=[sym(90, None)], setups="R12", angles=(0, 5), line=True)
spk("R1230", "LynSpeaker", "Down", "R1230 down-fill element", "R1230", (0.697, 0.345, 0.40), 32.8, (120, 30),
    (0.60, 0.30), 136, 102, "R12_Series", "sdn", "Down-fill element of the R12 array with 30 deg "
    "vertical and 120 deg horizontal coverage", covs=[sym(120, 30)], setups="R12", angles=(0, 15),
    line=True, inherited="R1210")
spk("NJ18", "LynSpeaker", "Bass", "NJ18 flown subwoofer", "NJ18", (0.802, 0.51, 0.775), 66.0, (360, 360),
    (0.45, 0.45), 138, 100, "R12_Series", "sub", "Flyable 1x18\" subwoofer of the R12 array",
    setups="NJ18", radiation="Omni")
# --- E series
spk("E10", "LynSpeaker", "Main", "E10 large-format element", "E10", (0.744, 0.345, 0.687), 57.0, (90, 10),
    (0.65, 0.30), 143, 106, "E_Series", "sdn", "Large-format three-way line-array element for arenas",
    covs=[sym(90, None)], setups="E10", angles=(0, 5), line=True)
spk("ESUB", "LynSpeaker", "Bass", "E-Sub flown subwoofer", "E-Sub", (0.744, 0.5175, 1.0685), 86.0,
    (360, 360), (0.50, 0.45), 141, 102, "E_Series", "sub", "Flyable 2x18\" subwoofer of the E array, "
    "flown in the E array or in its own sub array", setups="ESUB", radiation="Omni")
# --- U series
spk("U4805", "LynSpeaker", "Main", "U4805 line-array element", "U4805", (0.75, 0.25, 0.627), 53.0, (100, 5),
    (0.66, 0.22), 140, 104, "U_Series", "sdn", "Slim three-way line-array element with a 5 deg "
    "vertical waveguide", covs=[sym(100, None)], setups="U48", angles=(0, 2.5), line=True)
spk("U2815", "LynSpeaker", "Down", "U2815 down-fill element", "U2815", (0.75, 0.21, 0.537), 29.0, (100, 15),
    (0.66, 0.18), 136, 101, "U_Series", "sdn", "Down-fill element hung below the U4805 elements",
    covs=[sym(100, None)], setups="U48", angles=(0, 7.5), line=True)
spk("QB18", "LynSpeaker", "Sub", "QB18 flown subwoofer", "QB18", (0.75, 0.55, 0.80), 70.0, (360, 360),
    (0.45, 0.45), 138, 100, "U_Series", "sub", "Flyable 1x18\" subwoofer hung in its own column beside "
    "the U array", setups="QB18", radiation="Omni")
# --- R8 series
spk("R805", "LynSpeaker", "Main", "R805 line-array element", "R805", (0.40, 0.25, 0.22), 13.0, (80, 5),
    (0.36, 0.22), 137, 103, "R8_Series", "sdn", "Two-way line-array element with a narrow 80 deg "
    "horizontal waveguide", covs=[sym(80, None)], setups="R8", angles=(0, 2.5), line=True)
spk("R830", "LynSpeaker", "Down", "R830 down-fill element", "R830", (0.40, 0.25, 0.22), 13.0, (120, 30),
    (0.36, 0.22), 134, 101, "R8_Series", "sdn", "Down-fill element of the R8 array, 120 x 30 deg",
    covs=[sym(120, 30)], setups="R8", angles=(0, 15), line=True)
spk("QB12", "LynSpeaker", "Sub", "QB12 flown subwoofer", "QB12", (0.60, 0.40, 0.754), 35.0, (360, 360),
    (0.30, 0.30), 131, 98, "R8_Series", "sub", "Flyable 1x12\" subwoofer hung on a link bar beside the "
    "R8 array", setups="QB12", radiation="Omni")
# --- QRT series (modular clusters)
# The height (m) and mass (kg) of each cabinet are those of the cluster's rigging tables
# (TLynQRT_MechData in src/Mech/HW_Mech_QRT_Data.cpp), so that the drawn cluster and its
# mechanics agree; width and depth are the catalogue's own.
QRT_RIGGING = {"K46": (0.35, 59.0), "K28": (0.233, 38.0), "V112": (0.35, 59.0), "R118": (0.702, 86.0)}


def qrt_box(short, w, d):
    h, m = QRT_RIGGING[short]
    return (w, h, d), m


spk("QRT_Main_K46", "LynSpeaker", "Main", "K46 cluster element", "K46", *qrt_box("K46", 0.60, 0.52), (80, 10),
    (0.55, 0.30), 141, 105, "QRT_Series", "xhn", "Main element of the modular cluster series, "
    "selectable horizontal coverage 80, 110 or 40/55 deg asymmetric",
    covs=[(40, 40, None), (55, 55, None), (40, 55, None)], coverage_horiz=[(40, 40), (55, 55), (40, 55)],
    setups="QRT", angles=(0, 5), line=True)
spk("QRT_Down_K28", "LynSpeaker", "Down", "K28 cluster down-fill", "K28", *qrt_box("K28", 0.60, 0.45),
    (100, 20), (0.55, 0.20), 135, 101, "QRT_Series", "sdn", "Down-fill and short-throw element of the "
    "modular cluster series", covs=[sym(100, None)], setups="QRT", angles=(0, 10), line=True)
spk("QRT_Bass_V112", "LynSpeaker", "Bass", "V112 cluster bass", "V112", *qrt_box("V112", 0.60, 0.60), (360, 360),
    (0.30, 0.30), 133, 99, "QRT_Series", "sub", "Bass extension of the cluster columns, 1x12\" "
    "low-mid driver in the K46 footprint", setups="QRT", radiation="Omni")
spk("QRT_Sub_R118", "LynSpeaker", "Sub", "R118 cluster subwoofer", "R118", *qrt_box("R118", 0.60, 0.75),
    (360, 360), (0.45, 0.45), 138, 100, "QRT_Series", "sub", "Flyable 1x18\" subwoofer for sub clusters "
    "of one to three columns, front or rear facing", setups="R118", radiation="Omni")
# --- fixed speakers
spk("P12", "FixedSpeaker", "Standard", "P12 two-way loudspeaker", "P12", (0.36, 0.60, 0.36), 21.0, (90, 50),
    (0.30, 0.20), 129, 98, "Point_Series", "xhn", "Two-way point-source loudspeaker, 12\" LF and 1.4\" "
    "HF on a rotatable 90 x 50 deg horn", covs=[sym(90, 50)], setups="P12")
spk("CX12", "FixedSpeaker", "Coax", "CX12 coaxial loudspeaker", "CX12", (0.40, 0.40, 0.34), 19.0, (80, 80),
    (0.28, 0.28), 128, 98, "Point_Series", "sdn", "Coaxial two-way loudspeaker with 80 deg conical "
    "coverage, also used as a floor wedge", covs=[sym(80, 80)], setups="CX12", coverages=["80x80"])
spk("CV215", "FixedSpeaker", "Coverage", "CV215 coverage loudspeaker", "CV215", (0.46, 0.95, 0.45), 38.0,
    (90, 40), (0.40, 0.35), 134, 101, "Point_Series", "xhn", "Two-way 2x15\" loudspeaker with "
    "exchangeable horns: 90 x 40, 60 x 40 or 40 x 90 deg", covs=[sym(90, 40), sym(60, 40), sym(40, 90)],
    setups="CV215", coverages=["90x40", "60x40", "40x90"])
spk("KD24", "FixedSpeaker", "Kd", "KD24 horn loudspeaker", "KD24", (0.50, 0.50, 0.55), 30.0, (100, 30),
    (0.45, 0.30), 133, 102, "Kd_Series", "sdn", "Horn-loaded loudspeaker of the Kd series whose horn "
    "turns on the cabinet: 100 x 30 or 60 x 30 deg", covs=[sym(100, 30), sym(60, 30)], setups="KD",
    coverages=["100x30", "60x30"])
spk("M12W", "FixedSpeaker", "Wedge", "M12W stage monitor", "M12W", (0.60, 0.34, 0.45), 20.0, (70, 50),
    (0.28, 0.25), 130, 100, "Point_Series", "sdn", "Low-profile 12\" stage monitor wedge, 70 x 50 deg",
    covs=[sym(70, 50)], setups="M12W", cab_angles=(22.5, 0), monitor=True)
spk("S118", "FixedSpeaker", "Sub", "S118 subwoofer", "S118", (0.60, 0.65, 0.75), 62.0, (360, 360),
    (0.45, 0.45), 137, 100, "Sub_Series", "sub", "Ground-stacked 1x18\" subwoofer for cardioid "
    "groups", setups="S118", radiation="Omni")
spk("CS221", "FixedSpeaker", "Sub", "CS221 cardioid subwoofer", "CS221", (0.70, 0.60, 1.00), 98.0,
    (360, 360), (0.55, 0.50), 139, 100, "Sub_Series", "cardio", "Cardioid 2x21\" subwoofer: one front "
    "and one rear-facing driver, rear rejection above 15 dB from 25 to 125 Hz", setups="S118",
    radiation="Omni,Cardio", cardio_spacing=0.6)
spk("C6", "FixedSpeaker", "Circular", "C6 ceiling loudspeaker", "C6", (0.24, 0.24, 0.16), 2.5, (110, 110),
    (0.16, 0.16), 110, 89, "Install_Series", "sdn", "6.5\" coaxial ceiling loudspeaker for flush "
    "mounting (infinite baffle)", covs=[sym(110, 110)], setups="C6", baffle=True)
spk("Sim_PPoint", "FixedSpeaker", "Sim", "Simulated point source", "Sim", (0.10, 0.10, 0.10), 0.0,
    (360, 360), (0.0, 0.0), 100, 90, None, None, "Ideal omnidirectional point source for simulations; "
    "stands in for products unknown to this catalogue", hide=True)
spk("CM16", "FixedSpeaker", "NFB", "CM16 column module", "CM16", (0.14, 0.80, 0.14), 9.0, (120, 15),
    (0.14, 0.70), 118, 92, "Install_Series", "sdn", "Passive 16-driver column module whose radiation "
    "is given by boundary-element data", covs=[sym(120, 15)], setups="CM16", nfb=True)
spk("Wxm2_16", "FixedSpeaker", "Wxm", "Wxm2-16 single column", "Wxm2-16", (0.13, 0.76, 0.16), 12.0,
    (130, 10), (0.13, 0.72), 124, 95, "Wxm_Series", "sdn", "Stand-alone 16-element steerable column "
    "loudspeaker", covs=[sym(130, None)], setups="WXM", unit=16)
# --- combination series: eTq with eNJ subs, HP with G subs, VP (K210, V218, G20)
for n, (w, h, d, m, spl, cov) in {6: (0.22, 0.36, 0.24, 8.0, 121, 100), 8: (0.27, 0.45, 0.28, 12.0, 125, 90),
                                   10: (0.32, 0.54, 0.33, 17.0, 128, 90), 12: (0.38, 0.64, 0.38, 23.0, 131, 80)}.items():
    spk("eTq_eTq%d" % n, "FixedSpeaker", "Standard", "eTq%d two-way loudspeaker" % n, "eTq%d" % n,
        (w, h, d), m, (cov, 60), (0.7 * w, 0.4 * h), spl, 95 + n / 4.0, "eTq_Series", "sdn",
        "Compact %d\" two-way installation loudspeaker, %d x 60 deg" % (n, cov), covs=[sym(cov, 60)],
        setups="ETQ", inherited=("eTq_eTq6" if n != 6 else None))
for ID, w, h, d, m, spl, txt in (("eTq_eNJ400", 0.40, 0.40, 0.45, 24.0, 124, "1x10\""),
                                 ("eTq_eNJ600", 0.45, 0.50, 0.55, 32.0, 127, "1x12\""),
                                 ("eTq_eNJ18", 0.55, 0.60, 0.70, 52.0, 133, "1x18\"")):
    spk(ID, "FixedSpeaker", "Sub", "%s subwoofer" % ID.split("_")[1], ID.split("_")[1], (w, h, d), m,
        (360, 360), (0.3, 0.3), spl, 97, "eTq_Series", "sub", "%s installation subwoofer matching the "
        "eTq loudspeakers" % txt, setups="ENJ", radiation="Omni")
for n, (w, h, d, m, spl) in {12: (0.38, 0.62, 0.40, 24.0, 131), 15: (0.45, 0.72, 0.45, 31.0, 134),
                             18: (0.53, 0.85, 0.50, 40.0, 136)}.items():
    spk("H%d" % n, "FixedSpeaker", "Coax", "H%d coaxial loudspeaker" % n, "H%d" % n, (w, h, d), m, (60, 40),
        (0.8 * w, 0.5 * h), spl, 99 + n / 6.0, "HP_Series", "sdn", "High-power %d\" coaxial two-way "
        "loudspeaker with a 60 x 40 deg horn" % n, covs=[sym(60, 40)], setups="HP", coverages=["60x40"])
for n, (w, h, d, m, spl) in {15: (0.50, 0.55, 0.60, 42.0, 131), 18: (0.60, 0.60, 0.75, 58.0, 135),
                             20: (0.65, 0.65, 0.80, 70.0, 137)}.items():
    spk("G%d" % n, "FixedSpeaker", "Sub", "G%d subwoofer" % n, "G%d" % n, (w, h, d), m, (360, 360),
        (0.4, 0.4), spl, 99, "HP_Series", "sub", "1x%d\" subwoofer of the HP and VP combinations" % n,
        setups="G", radiation="Omni")
spk("K210", "FixedSpeaker", "K210", "K210 coverage-section loudspeaker", "K210", (0.60, 0.60, 0.45), 40.0,
    (120, 40), (0.55, 0.55), 136, 104, "VP_Series", "k210", "Two-section horn loudspeaker whose upper and "
    "lower horn sections are set to 120, 90 or 60 deg each, vertical 40 or 20 deg", setups="VP",
    coverages=["120-60x40", "120-60x20", "120-90x20", "60-60x20", "60-120x20", "90-120x20"])
spk("V218", "FixedSpeaker", "V218", "V218 low-mid loudspeaker", "V218", (0.60, 0.60, 0.60), 55.0, (90, 90),
    (0.50, 0.50), 135, 101, "VP_Series", "sub", "2x8\" low-mid cabinet between the G20 sub and the K210 "
    "of the VP combinations", setups="VP", radiation="Omni")
# --- column arrays
spk("KD84", "KdSpeaker", "Main", "KD84 column element", "KD84", (0.25, 0.84, 0.30), 19.0, (90, 30),
    (0.20, 0.80), 128, 99, "Kd_Series", "sdn", "Column element of the Kd array with switchable broad "
    "(90 deg) or narrow (60 deg) horizontal dispersion", covs=[sym(90, 30)], setups="KD",
    kd_rad="KD84B,KD84N", nfb=True)
spk("KD84L", "KdSpeaker", "Bass", "KD84L long column element", "KD84L", (0.25, 0.84, 0.30), 20.0, (90, 20),
    (0.20, 0.80), 127, 99, "Kd_Series", "sdn", "Long-throw column element of the Kd array, combined "
    "below the KD84", covs=[sym(90, 20)], setups="KD", kd_rad="KD84L")
spk("KDS", "KdSpeaker", "Sub", "Kd sub", "KDS", (0.25, 0.84, 0.45), 28.0, (360, 360), (0.20, 0.40), 124, 96,
    "Kd_Series", "sub", "Slim 2x10\" subwoofer on which one KD84 stands", setups="KDS", radiation="Omni")
for n, h in ((8, 0.40), (16, 0.76), (24, 1.12)):
    spk("Wxm1_%d" % n, "WxmSpeaker", None, "Wxm1-%d steerable column" % n, "Wxm1-%d" % n, (0.13, h, 0.16),
        4.0 + 0.4 * n, (130, 10), (0.13, h - 0.04), 116 + n / 4.0, 92, "Wxm_Series", "sdn",
        "Steerable column loudspeaker with %d drivers, 130 deg horizontal" % n, covs=[sym(130, None)],
        setups="WXM", unit=n, arr_rad="Normal,Wide")

SPK = {s["ID"]: s for s in SPEAKERS}


# ============================================================================================
# Rigging accessories
# ============================================================================================

def rig(ID, name, typ, angles, mass, desc, labels=True, codes=False, por=None, reverse=False,
        inherited=None, offset=0.0):
    return dict(ID=ID, name=name, type=typ, angles=list(angles), mass=mass, desc=desc, labels=labels,
                codes=codes, por=por, reverse=reverse, inherited=inherited, offset=offset, acc="rig")


def bumper(ID, name, typ, whd, mass, sep, desc, inherited=None):
    return dict(ID=ID, name=name, type=typ, whd=whd, mass=mass, sep=sep, desc=desc, acc="bumper",
                inherited=inherited)


STEPS_10 = [0, 0.5, 1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10]
ACCESSORIES = [
    rig("K12_Rig_Self", "K12 splay link", "Self", STEPS_10, 0.0, "Rear splay link between two K12 "
        "elements, 13 angle steps from 0 to 10 deg", codes=True, por=(0.0, 0.0)),
    rig("K12_Rig_Inter", "K12 / XQ18 link", "Inter", [0], 1.2, "Link plate between the lowest XQ18 and "
        "the first K12"),
    rig("K12_Rig_Bumper", "K12 bumper link", "Bumper", [0], 0.8, "Link between the K12 bumper and the "
        "top cabinet"),
    bumper("K12_Bumper", "K12 flying bumper", "Top", (0.685, 0.127, 0.64), 21.2, (0.10, 0.20),
           "Flying bumper of the K12 array (extension bars front and rear)"),
    rig("K10_Rig_Self", "K10 splay link", "Self", STEPS_10, 0.0, "Rear splay link between two K10 elements",
        inherited="K12_Rig_Self"),
    rig("K10_Rig_Inter", "K10 / XQ15 link", "Inter", [0], 1.0, "Link between the XQ15 and the K10"),
    rig("K10_Rig_Bumper", "K10 bumper link", "Bumper", [0], 0.6, "Link between the K10 bumper and the top cabinet"),
    bumper("K10_Bumper", "K10 flying bumper", "Top", (0.516, 0.11, 0.55), 16.0, (0.08, 0.15),
           "Flying bumper of the K10 array"),
    rig("K6_Rig_Self", "K6 splay link", "Self", list(range(0, 11)), 0.0, "Splay link between two K6 elements"),
    rig("K6_Rig_Inter", "K6 / K620 link", "Inter", list(range(0, 11)), 0.0, "Splay link between the last "
        "K6B and the K620 down-fill"),
    rig("K6_Rig_Sub", "K6 / XQ12 link", "Inter", [0], 0.5, "Link between the XQ12 and the first K6B"),
    rig("K6_Rig_Bumper", "K6 bumper link", "Bumper", [0], 0.3, "Link between the K6 bumper and the top cabinet"),
    bumper("K6_Bumper", "K6 flying bumper", "Top", (0.38, 0.08, 0.45), 8.0, (0.05, 0.10),
           "Flying bumper of the K6 array"),
    bumper("K6_StackBase", "K6 stacking base", "Bottom", (0.38, 0.06, 0.45), 6.0, (0.05, 0.10),
           "Base plate on which a K6 array is stacked"),
    rig("R12_Rig_Self", "R12 splay link", "Self", list(range(0, 11)), 0.0, "Splay link between R1210 "
        "elements"),
    rig("R12_Rig_Inter", "R12 down-fill link", "Inter", list(range(0, 16)), 0.0, "Splay link between the "
        "last R1210 and the R1230 down-fill"),
    rig("R12_Rig_Bass", "R12 / NJ18 link", "Inter", [0], 1.0, "Link between the NJ18 and the first R1210"),
    rig("R12_Rig_Bumper", "R12 bumper link", "Bumper", [0], 0.6, "Link between the R12 bumper and the top cabinet"),
    bumper("R12_Bumper", "R12 flying bumper", "Top", (0.697, 0.0935, 0.214), 14.5, (0.10, 0.20),
           "Rigid flying bumper of the R12 array"),
    rig("E_Rig_Self", "E10 splay link", "Self", list(range(0, 11)), 0.0, "Splay link between two E10 elements"),
    rig("E_Rig_Inter", "E10 / E-Sub link", "Inter", [0], 2.0, "Link between an E-Sub and an E10"),
    rig("E_Rig_Bumper", "E bumper link", "Bumper", [0], 1.0, "Link between the E top bumper and the top cabinet"),
    bumper("E_Bumper", "E top bumper", "Top", (0.744, 0.163, 0.634), 51.0, (0.12, 0.25),
           "Top bumper of the E array with one extension"),
    bumper("E_BottomBumper", "E bottom bumper", "Bottom", (0.744, 0.071, 0.293), 8.4, (0.12, 0.25),
           "Bottom bumper of the E array, end of the compression chain"),
    rig("ESub_Rig_Self", "E-Sub link", "Self", [0], 0.0, "Straight link between two E-Subs"),
    rig("U_Rig_Self", "U splay link", "Self", [0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5], 0.0, "Splay link between "
        "two U4805 elements"),
    rig("U_Rig_Inter", "U down-fill link", "Inter", [0, 1, 2, 3, 4, 5, 6, 7.5], 0.0, "Splay link between "
        "the last U4805 and a U2815"),
    rig("U_Rig_Bumper", "U bumper link", "Bumper", [0], 1.0, "Link between the U bumper and the top cabinet"),
    bumper("U_Bumper", "U top bumper", "Top", (0.75, 0.15, 0.90), 40.0, (0.10, 0.25), "Top bumper of the U array"),
    rig("R8_Rig_Self", "R8 splay link", "Self", [0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6], 0.0, "Splay link between "
        "R805 elements", reverse=True),
    rig("R8_Rig_Inter", "R8 down-fill link", "Inter", [0, 2, 4, 6, 8, 10, 12, 15], 0.0, "Splay link to the "
        "R830 down-fill"),
    rig("R8_Rig_Bumper", "R8 bumper link", "Bumper", [0], 0.5, "Link between the R8 bumper and the top cabinet"),
    bumper("R8_Bumper", "R8 flying bumper", "Top", (0.429, 0.084, 0.332), 11.0, (0.10, 0.20), "Flying bumper of the R8 array"),
    rig("QRT_Rig_Self", "K46 splay link", "Self", STEPS_10, 0.0, "Splay link between K46 elements", codes=True),
    rig("QRT_Rig_Down", "K46 / K28 link", "Inter", [10, 12, 14, 16, 18, 20], 0.0, "Link between the last "
        "K46 and the first K28 (10 deg transition)"),
    rig("QRT_Rig_K28", "K28 splay link", "Self", [0, 2, 4, 6, 8, 10], 0.0, "Splay link between K28 elements"),
    rig("QRT_Rig_Bass", "K46 / V112 link", "Inter", [0], 0.8, "Link between a V112 and a K46"),
    rig("QRT_Rig_V112", "V112 link", "Self", [0, 2, 4, 6, 8, 10], 0.0, "Splay link between V112 bass cabinets"),
    rig("QRT_Rig_Bumper", "QRT bumper link", "Bumper", [0], 0.5, "Link between the cluster bumper and the "
        "top cabinet of a column"),
    bumper("QRT_Bumper", "QRT cluster bumper", "TopQRT", (1.90, 0.12, 0.90), 23.5, (0.05, 0.0),
           "Cluster bumper carrying one to three columns side by side"),
    bumper("QRT_GroundStack", "QRT ground-stack frame", "Bottom", (1.90, 0.10, 0.90), 28.0, (0.05, 0.0),
           "Ground-stack frame for one to three columns", inherited="QRT_Bumper"),
    bumper("Sub_Spacer", "Sub spacer bar", "Spacer", (0.70, 0.05, 0.10), 3.0, (0.05, 0.05),
           "Spacer bar that keeps the distance between flown subwoofer columns"),
    rig("ETQ_Rig", "eTq / eNJ bracket", "Inter", [0, 5, 10, 15, 20], 2.0, "Tilt bracket between an eNJ sub and "
        "an eTq loudspeaker", por=(0.05, 0.0)),
    bumper("ETQ_Bumper", "eTq flying bracket", "Top", (0.45, 0.05, 0.60), 4.0, (0.05, 0.10),
           "Flying bracket of the eTq / eNJ combination"),
    rig("HP_Rig", "HP / G bracket", "Inter", [0, 5, 10, 15], 3.0, "Tilt bracket between a G sub and an H "
        "loudspeaker", por=(0.08, 0.0)),
]
ACC = {a["ID"]: a for a in ACCESSORIES}


# ============================================================================================
# Line arrays, sub arrays, clusters
# ============================================================================================

def item(i, ref, num=1, units=None, create=None, allowed=None, conn=None, steer=None, horiz=None,
         cardio=None):
    return dict(id=i, ref=ref, num=num, units=units, create=create, allowed=allowed, conn=conn,
                steer=steer, horiz=horiz, cardio=cardio)


def array(ID, name, section, typ, mech, items, desc, safety=None, arrangement="Movable", inherited=None,
          show="Orva1"):
    return dict(ID=ID, name=name, section=section, type=typ, mech=mech, items=items, desc=desc,
                safety=safety, arrangement=arrangement, inherited=inherited, show=show)


def units(std, single=0, fixed=0, flexa=0, mixed=0, factor=None):
    return dict(Standard=std, SingleMotor=single, FixedInstallation=fixed, FlexaBumper=flexa, Mixed=mixed,
                UnitFactor=factor)


def safety(lo, hi, std, **kw):
    return dict(angle=(lo, hi), units=units(std, **kw))


ARRAYS = [
    # --- flown vertical line arrays (rigging families of the mechanics)
    array("LynK12", "K12 flown array", "LynArrays", "FlownVert", "LynK12_Flown", [
        item(1, "K12", 8, units(24, single=16, fixed=24), allowed="Free"),
        item(2, "XQ18", 0, units(12, single=8), create="Top", allowed="Top"),
        item(3, "K12_Bumper"),
        item(4, "K12_Rig_Self", conn=(1, 1)), item(5, "K12_Rig_Inter", conn=(2, 1)),
        item(6, "K12_Rig_Bumper", conn=(1, 2))],
        "Flown K12 array of up to 24 elements with optional XQ18 subwoofers on top",
        safety(-15, 15, 24, single=16, fixed=24)),
    array("LynK10", "K10 flown array", "LynArrays", "FlownVert", "LynK10_Flown", [
        item(1, "K10", 8, units(24, single=16)), item(2, "XQ15", 0, units(12, single=8), create="Top",
                                                      allowed="Top"),
        item(3, "K10_Bumper"), item(4, "K10_Rig_Self", conn=(1, 1)), item(5, "K10_Rig_Inter", conn=(2, 1)),
        item(6, "K10_Rig_Bumper", conn=(1, 2))],
        "Flown K10 array with optional XQ15 subwoofers on top", safety(-15, 15, 24, single=16)),
    array("LynK6", "K6 flown array", "LynArrays", "FlownVert", "LynK6_Flown", [
        item(1, "K6B", 6, units(16, single=12)),
        item(2, "K620", 1, units(4), create="Bottom", allowed="Bottom"),
        item(3, "XQ12", 0, units(6, single=4), create="Top", allowed="Top"),
        item(4, "K6_Bumper"), item(5, "K6_Rig_Self", conn=(1, 1)), item(6, "K6_Rig_Inter", conn=(1, 2)),
        item(7, "K6_Rig_Sub", conn=(3, 1)), item(8, "K6_Rig_Bumper", conn=(1, 3))],
        "Flown K6 array of K6B elements, K620 down-fills at the bottom and XQ12 subwoofers on top",
        safety(-20, 20, 16, single=12)),
    array("LynK6_Stacked", "K6 stacked array", "LynArrays", "Stacked", "", [
        item(1, "K6B", 4, units(8)), item(3, "XQ12", 1, units(3), create="Bottom", allowed="Bottom"),
        item(4, "K6_StackBase"), item(5, "K6_Rig_Self", conn=(1, 1)), item(7, "K6_Rig_Sub", conn=(3, 1))],
        "Ground-stacked K6 array on its base plate, XQ12 subwoofers at the bottom",
        safety(-10, 10, 8), arrangement="Fixed"),
    array("LynK6_Horiz", "K6 horizontal array", "LynArrays", "FlownHorizArray", "", [
        item(1, "K6B", 3, units(8), horiz=[0, 5, 10, 15, 20, 25, 30]), item(4, "K6_Bumper", horiz=[0])],
        "K6B elements fanned out side by side in a horizontal array", safety(-30, 30, 8)),
    array("LynR12", "R12 flown array", "LynArrays", "FlownVert", "LynR12_Flown", [
        item(1, "R1210", 8, units(24, single=12, fixed=24)),
        item(2, "R1230", 0, units(6), create="Bottom", allowed="Bottom"),
        item(3, "NJ18", 0, units(8, single=6), create="Top", allowed="Top"),
        item(4, "R12_Bumper"), item(5, "R12_Rig_Self", conn=(1, 1)), item(6, "R12_Rig_Inter", conn=(1, 2)),
        item(7, "R12_Rig_Bass", conn=(3, 1)), item(8, "R12_Rig_Bumper", conn=(1, 3))],
        "Flown R12 array: R1210 elements, R1230 down-fills and NJ18 subwoofers",
        safety(-10, 10, 24, single=12, fixed=24)),
    array("LynCluster_R12_ST_Series_Flown", "R12 ST fixed-installation array", "LynArrays", "FlownVert",
          "LynR12_Flown", [],
          "The R12 array in its rigid fixed-installation (ST) rigging", safety(-10, 10, 24, fixed=24),
          inherited="LynR12"),
    array("LynE", "E10 flown array", "LynArrays", "FlownVert", "LynE_Flown", [
        item(1, "E10", 9, units(18, single=9)), item(2, "ESUB", 0, units(6), create="Top", allowed="Top"),
        item(3, "E_Bumper"), item(4, "E_BottomBumper"),
        item(5, "E_Rig_Self", conn=(1, 1)), item(6, "E_Rig_Inter", conn=(1, 2)),
        item(7, "E_Rig_Bumper", conn=(1, 2)), item(8, "ESub_Rig_Self", conn=(2, 2))],
        "Flown E10 array under its top bumper, with chain compression to the bottom bumper, optionally "
        "mixed with E-Subs", safety(-10, 10, 18, single=9)),
    array("LynU", "U4805 flown array", "LynArrays", "FlownVert", "LynU_Flown", [
        item(1, "U4805", 12, units(24)), item(2, "U2815", 2, units(6), create="Bottom", allowed="Bottom"),
        item(3, "U_Bumper"), item(4, "U_Rig_Self", conn=(1, 1)), item(5, "U_Rig_Inter", conn=(1, 2)),
        item(6, "U_Rig_Bumper", conn=(1, 1))],
        "Flown U array of U4805 elements continued below by U2815 down-fills", safety(-10, 10, 24)),
    array("LynR", "R8 flown array", "LynArrays", "FlownVert", "LynR_Flown", [
        item(1, "R805", 8, units(16)), item(2, "R830", 1, units(4), create="Bottom", allowed="Bottom"),
        item(3, "R8_Bumper"), item(4, "R8_Rig_Self", conn=(1, 1)), item(5, "R8_Rig_Inter", conn=(1, 2)),
        item(6, "R8_Rig_Bumper", conn=(1, 1))],
        "Flown R8 array of R805 elements with R830 down-fills", safety(-10, 10, 16)),
    # --- QRT columns (members of the clusters)
    array("QRT_Array_Main_Flown", "QRT main column", "LynArrays", "FlownVert", "QRT", [
        item(1, "QRT_Main_K46", 6, units(16, single=12, fixed=20, flexa=8, mixed=16)),
        item(2, "QRT_Down_K28", 0, units(12, single=8, fixed=12, flexa=6, mixed=12), create="Bottom",
             allowed="Bottom"),
        item(3, "QRT_Bass_V112", 0, units(8, single=6, mixed=8), create="Top", allowed="Top"),
        item(4, "QRT_Bumper"), item(5, "QRT_Rig_Self", conn=(1, 1)), item(6, "QRT_Rig_Down", conn=(1, 2)),
        item(7, "QRT_Rig_K28", conn=(2, 2)), item(8, "QRT_Rig_Bass", conn=(1, 3)),
        item(9, "QRT_Rig_V112", conn=(3, 3)), item(10, "QRT_Rig_Bumper", conn=(1, 3))],
        "Main column of the flown cluster: K46 elements, K28 down-fills, V112 bass cabinets",
        safety(-15, 15, 20, single=12, fixed=20, flexa=8)),
    array("QRT_Array_Side_Flown", "QRT side column", "LynArrays", "FlownVertSide", "QRT", [
        item(3, "QRT_Bass_V112", 4, units(8, single=6, mixed=8)), item(9, "QRT_Rig_V112", conn=(3, 3))],
        "Side column of V112 bass cabinets beside the main column", safety(-15, 15, 8)),
    array("QRT_Array_Main_Stacked", "QRT stacked main column", "LynArrays", "Stacked", "QRT", [
        item(1, "QRT_Main_K46", 3, units(6)), item(3, "QRT_Bass_V112", 0, units(3), create="Bottom",
                                                      allowed="Bottom"),
        item(4, "QRT_GroundStack"), item(5, "QRT_Rig_Self", conn=(1, 1)), item(8, "QRT_Rig_Bass", conn=(1, 3)),
        item(9, "QRT_Rig_V112", conn=(3, 3))],
        "Ground-stacked main column of the cluster series", safety(-10, 10, 6), arrangement="Fixed"),
    array("QRT_Array_Side_Stacked", "QRT stacked side column", "LynArrays", "StackedSide", "QRT", [
        item(3, "QRT_Bass_V112", 2, units(3)), item(9, "QRT_Rig_V112", conn=(3, 3))],
        "Ground-stacked V112 column beside the stacked main column", safety(-10, 10, 3), arrangement="Fixed"),
    # --- vertical sub arrays
    array("LynArray_ESub", "E-Sub flown sub array", "LynSubVerts", "FlownVertSubs", "LynE_Flown", [
        item(1, "ESUB", 6, units(12, single=8), steer="By2", cardio=["AllFR", "AltRowByRowFR",
                                                                       "AltRowByRowBA"]),
        item(2, "E_Bumper")], "Column of E-Subs flown under the E bumper, steerable in groups of two",
        safety(-5, 5, 12, single=8)),
    array("LynK12_Subs_Flown", "XQ18 flown sub array", "LynSubVerts", "FlownVertSubs", "LynK12_Flown", [
        item(1, "XQ18", 8, units(16, single=12), steer="By4",
             cardio=["AllFR", "AllBA", "AltRowByRowFR", "AltRowByRowBA", "AltOneByOneFR", "AltOneByOneBA"]),
        item(2, "K12_Bumper")], "Column of XQ18 subwoofers flown under the K12 bumper, cardioid "
        "arrangements by reverse-mounted cabinets", safety(-5, 5, 16, single=12)),
    array("LynK12_Subs_Stacked", "XQ18 stacked sub array", "LynSubVerts", "StackedSubs", "", [
        item(1, "XQ18", 3, units(4), steer="By1", cardio=["AllFR", "AltOneByOneBA"])],
        "Ground-stacked column of XQ18 subwoofers", safety(0, 0.001, 4), arrangement="Fixed"),
    array("LynU_QB18_Subs", "QB18 flown sub array", "LynSubVerts", "FlownVertSubs", "LynU_Flown", [
        item(1, "QB18", 6, units(12), steer="By2"), item(2, "U_Bumper")],
        "Column of QB18 subwoofers hung beside the U array", safety(-5, 5, 12)),
    array("LynR_QB12_Subs", "QB12 flown sub array", "LynSubVerts", "FlownVertSubs", "LynR_Flown", [
        item(1, "QB12", 4, units(8), steer="By1"), item(2, "R8_Bumper")],
        "Column of QB12 subwoofers on the link bar beside the R8 array", safety(-5, 5, 8)),
    array("QRT_Subs_Flown", "R118 flown sub column", "LynSubVerts", "FlownVertSubs", "QRT", [
        item(1, "QRT_Sub_R118", 6, units(12, single=8, fixed=12), steer="By2"), item(2, "QRT_Bumper")],
        "Column of R118 subwoofers, member of the flown sub clusters", safety(-5, 5, 12, single=8)),
    array("QRT_Subs_Stacked", "R118 stacked sub column", "LynSubVerts", "StackedSubs", "QRT", [
        item(1, "QRT_Sub_R118", 3, units(4), steer="By1"), item(2, "QRT_GroundStack")],
        "Ground-stacked column of R118 subwoofers, member of the stacked sub clusters",
        safety(0, 0.001, 4), arrangement="Fixed"),
    # --- horizontal sub arrays
    array("LynK12_SubsHoriz", "XQ18 horizontal sub array", "LynSubHoriz", "StackedSubsHoriz", "", [
        item(1, "XQ18", 5, steer="By1", cardio=["AllFR", "AltColByColFR", "AltColByColBA"])],
        "Row of ground-stacked XQ18 subwoofers across the stage front", arrangement="Fixed"),
    array("QRT_Subs_Horiz", "R118 horizontal sub array", "LynSubHoriz", "StackedSubsHoriz", "", [
        item(1, "QRT_Sub_R118", 5, units(24), steer="By2")],
        "Row of ground-stacked R118 subwoofers with beam shaping", safety(0, 0.001, 24), arrangement="Fixed"),
]
ARR = {a["ID"]: a for a in ARRAYS}


def cluster(ID, name, typ, items, desc, maxunits, electronics=None, inherited=None):
    return dict(ID=ID, name=name, type=typ, items=items, desc=desc, maxunits=maxunits,
                electronics=electronics or {}, inherited=inherited)


def citem(i, ref, num=1, hang=None, maxu=None):
    return dict(id=i, ref=ref, num=num, hang=hang, maxu=maxu)


# --- cardioid presets: every delay, level and distance follows from the cabinets and the arrangement.
# The program's speed of sound in standard air (20 deg C), m/s.
C_STANDARD = 331.4 * math.sqrt(1.0 + 20.0 / 273.15)


def reverse_distance(ref):
    """How far behind the front row a reverse-mounted cabinet radiates: it turns in its own
    footprint, so its front lies a cabinet depth behind the row's fronts."""
    return SPK[ref]["whd"][2]


def cardio_group_settings(ref):
    """Delays (ms) and gains (dB) of a cardioid group, in the database's order (not used, SBSL, SBSR,
    SBS3): the reversed sub waits for the front subs' sound to reach its front, a depth behind, and
    so meets it in antiphase to the rear; beside one front sub it plays at its level, in the middle
    of two at twice their amplitude."""
    t = round(1000.0 * reverse_distance(ref) / C_STANDARD, 4)
    return (0, t, t, t), (0, 0, 0, round(20.0 * math.log10(2.0), 4))


def qrt_cardio_distances(column, base):
    """The cardioid distances of a QRT sub cluster whose columns are the sub array `column` on the
    bumper or frame `base` (not used, side by side, back to back): the cluster turns a column about
    its own front, a mounting distance r (the column's depth) behind the row beside it, or places
    the two columns of a back-to-back pair r + t before and behind its position (t: the rear
    separation of the bumper, 0 where the backs touch), fronts 2 (r + t) apart."""
    r = reverse_distance(ARR[column]["items"][0]["ref"])
    t = ACC[base]["sep"][1]
    return (0.0, r, round(2.0 * (r + t), 6))


CLUSTERS = [
    cluster("QRT_Cluster_Flown", "QRT flown cluster", "FlownCluster", [
        citem(1, "QRT_Array_Main_Flown", 1, ["Main"], 1), citem(2, "QRT_Array_Side_Flown", 0, ["Left", "Right"], 2),
        citem(3, "QRT_Bumper")], "Flown cluster: one main column with up to two side columns under one "
        "cluster bumper", 3),
    cluster("QRT_Cluster_Stacked", "QRT stacked cluster", "StackedCluster", [
        citem(1, "QRT_Array_Main_Stacked", 1, ["Main"], 1),
        citem(2, "QRT_Array_Side_Stacked", 0, ["Left", "Right"], 2), citem(3, "QRT_GroundStack")],
        "Ground-stacked cluster: main column with up to two side columns", 3),
    cluster("QRT_ClusterSubs_Flown", "R118 flown sub cluster", "FlownClusterSubs", [
        citem(1, "QRT_Subs_Flown", 1, ["Main", "Left", "Right"], 3), citem(2, "QRT_Bumper")],
        "One to three flown R118 columns side by side or back to back (cardioid)", 3,
        electronics=dict(CardioDelayDistances=qrt_cardio_distances("QRT_Subs_Flown", "QRT_Bumper"))),
    cluster("QRT_ClusterSubs_Stacked", "R118 stacked sub cluster", "StackedClusterSubs", [
        citem(1, "QRT_Subs_Stacked", 1, ["Main", "Left", "Right"], 3), citem(2, "QRT_GroundStack")],
        "One to three ground-stacked R118 columns, side by side or back to back", 3,
        electronics=dict(CardioDelayDistances=qrt_cardio_distances("QRT_Subs_Stacked", "QRT_GroundStack"))),
]

# ============================================================================================
# Combinations, cardioid subs, column arrays
# ============================================================================================

ETQ_ITEMS = [item(1, "eTq_eTq6"), item(2, "eTq_eTq8"), item(3, "eTq_eTq10"), item(4, "eTq_eTq12"),
             item(5, "eTq_eNJ400"), item(6, "eTq_eNJ600"), item(7, "eTq_eNJ18"), item(8, "ETQ_Bumper"),
             item(9, "ETQ_Rig", conn=(5, 1))]
ETQ_CONFIGS = [("eTq6_eNJ400", "eTq6 + eNJ400", 1, 5), ("eTq8_eNJ400", "eTq8 + eNJ400", 2, 5),
               ("eTq8_eNJ600", "eTq8 + eNJ600", 2, 6), ("eTq10_eNJ600", "eTq10 + eNJ600", 3, 6),
               ("eTq10_eNJ18", "eTq10 + eNJ18", 3, 7), ("eTq12_eNJ18", "eTq12 + eNJ18", 4, 7)]
HP_ITEMS = [item(1, "H12"), item(2, "H15"), item(3, "H18"), item(4, "G15"), item(5, "G18"), item(6, "G20"),
            item(7, "HP_Rig", conn=(4, 1))]
HP_CONFIGS = [("H12_G15", "H12 + G15", 1, 4, 1), ("H15_G18", "H15 + G18", 2, 5, 1), ("H18_G18", "H18 + G18", 3, 5, 1),
              ("H18_G20", "H18 + G20", 3, 6, 1), ("H12_2G15", "H12 + 2xG15", 1, 4, 2),
              ("H15_2G18", "H15 + 2xG18", 2, 5, 2), ("H18_2G18", "H18 + 2xG18", 3, 5, 2),
              ("H18_2G20", "H18 + 2xG20", 3, 6, 2)]
VP_ITEMS = [item(1, "K210"), item(2, "V218"), item(3, "G20")]
VPF_CONFIGS = [("K", "VPF,K210,HF=1,HFN=1,HFAxRot=0"), ("KK", "VPF,2xK210,HF=1,HFN=2,HFAlt=1"),
               ("VK", "VPF,\"V218 + K210\",LF=2,LFN=1,HF=1,HFN=1"),
               ("RVK", "VPF,\"G20 + V218 + K210\",SF=3,SFN=1,LF=2,LFN=1,HF=1,HFN=1")]
VPS_CONFIGS = [("2GVK", "VPS,\"2xG20 + V218 + K210\",SF=3,SFN=2,LF=2,LFN=1,HF=1,HFN=1,HFOff=0.106"),
               ("2GV2K", "VPS,\"2xG20 + V218 + 2xK210\",SF=3,SFN=2,LF=2,LFN=1,HF=1,HFN=2,HFAlt=1,HFOff=0.106"),
               ("4G2V2KWL", "VPS,\"4xG20 + 2xV218 + 2xK210 W (left)\",SF=3,SFN=4,LF=2,LFN=2,HF=1,HFN=2,HFAxRot=90"),
               ("4G2V2KWR", "VPS,\"4xG20 + 2xV218 + 2xK210 W (right)\",SF=3,SFN=4,LF=2,LFN=2,HF=1,HFN=2,HFAxRot=270"),
               ("4G2V2KHL", "VPS,\"4xG20 + 2xV218 + 2xK210 H (left)\",SF=3,SFN=4,LF=2,LFN=2,HF=1,HFN=2,SFAxRot=90"),
               ("4G2V2KHR", "VPS,\"4xG20 + 2xV218 + 2xK210 H (right)\",SF=3,SFN=4,LF=2,LFN=2,HF=1,HFN=2,SFAxRot=270")]


def etq_configs():
    return [(i, "eTq,\"%s\",LF=%d,LFN=1,HF=%d,HFN=1,Rig=9,LFAxRot=0,HFAxRot=0" % (n, lf, hf))
            for i, n, hf, lf in ETQ_CONFIGS]


def hp_configs():
    return [(i, "HP,\"%s\",LF=%d,LFN=%d,HF=%d,HFN=1,Rig=7,LFAxRot=0,HFAxRot=270" % (n, lf, ln, hf))
            for i, n, hf, lf, ln in HP_CONFIGS]


COMBIS = [
    dict(ID="Combi_eTqeNJ_Flown", name="eTq / eNJ flown combination", type="FlownCombi", items=ETQ_ITEMS,
         configs=etq_configs(), desc="Flown pair of one eNJ subwoofer with an eTq loudspeaker below it"),
    dict(ID="Combi_eTqeNJ_Stacked", name="eTq / eNJ stacked combination", type="StackedCombi", items=[],
         configs=etq_configs(), inherited="Combi_eTqeNJ_Flown",
         desc="An eTq loudspeaker on its eNJ subwoofer, ground-stacked"),
    dict(ID="Combi_HPG_Flown", name="HP / G flown combination", type="FlownCombi", items=HP_ITEMS,
         configs=hp_configs(), desc="Flown H loudspeaker with one or two G subwoofers"),
    dict(ID="Combi_HPG_Stacked", name="HP / G stacked combination", type="StackedCombi", items=HP_ITEMS,
         configs=hp_configs(), desc="H loudspeaker on one or two G subwoofers"),
    dict(ID="Combi_VortaPlus_Flown", name="VP flown combination", type="FlownCombi", items=VP_ITEMS,
         configs=VPF_CONFIGS, desc="Flown VP combination of K210, V218 and G20"),
    dict(ID="Combi_VortaPlus_Stacked", name="VP stacked combination", type="StackedCombi", items=VP_ITEMS,
         configs=VPS_CONFIGS, desc="Ground-stacked VP combination of G20, V218 and K210 (single or wide "
         "/ high pairs)"),
]

CARDIOS = [
    dict(ID="CardioSub_S118", name="S118 cardioid group", ref="S118",
         configs="Omni1,Cardio2_SBSR,Cardio2_SBSL,Cardio3",
         desc="Two or three S118 side by side with one reversed and delayed cabinet"),
    dict(ID="CardioSub_XQ18", name="XQ18 cardioid group", ref="XQ18", inherited="CardioSub_S118",
         configs="Omni1,Cardio2_SBSR,Cardio2_SBSL,Cardio3",
         desc="Cardioid group of ground-stacked XQ18 subwoofers"),
    dict(ID="CardioSub_G20", name="G20 cardioid group", ref="G20", configs="Omni1,Cardio3",
         desc="Three G20 subwoofers, the middle one reversed"),
]
for _c in CARDIOS:
    _c["delay"], _c["gain"] = cardio_group_settings(_c["ref"])

KD_SETS = [("KD84_N", 60, 30, 0.84), ("KD84_B", 90, 30, 0.84), ("KD84L", 90, 20, 0.84),
           ("KD84_KD84L_N", 60, 15, 1.68), ("KD84_KD84L_B", 90, 15, 1.68), ("KD84_2KD84L", 90, 10, 2.52)]
KD_SPL = [128, 127, 134, 133, 137, 136, 139, 139, 129]
KD_EQ = [[-12, -6, -2, 0, 0, 0, 0, 0, 0, -2]] * 9
KDARRAYS = [dict(ID="KdArray_KD84", name="Kd column array", items=[(1, "KD84"), (2, "KD84L"), (3, "KDS")],
                 desc="Column of KD84 / KD84L elements in nine fixed configurations, or one KD84 on a Kd sub")]
WXMARRAYS = [dict(ID="WxmArray_Wxm1", name="Wxm1 column array", items=[(1, "Wxm1_8"), (2, "Wxm1_16"), (3, "Wxm1_24")],
                  desc="Steerable columns of 8, 16 or 24 elements, single, side by side or stacked")]

SERIES = ["K_Series", "R12_Series", "E_Series", "U_Series", "R8_Series", "QRT_Series", "Point_Series",
          "Sub_Series", "Install_Series", "Kd_Series", "Wxm_Series", "eTq_Series", "HP_Series", "VP_Series"]
SERIES_DESC = {"K_Series": "K touring line arrays", "R12_Series": "R12 line arrays", "E_Series": "E large-format arrays",
               "U_Series": "U line arrays", "R8_Series": "R8 line arrays", "QRT_Series": "QRT modular clusters",
               "Point_Series": "point-source loudspeakers and monitors", "Sub_Series": "ground subwoofers",
               "Install_Series": "installation loudspeakers", "Kd_Series": "Kd column arrays",
               "Wxm_Series": "Wxm steerable columns", "eTq_Series": "eTq / eNJ combinations",
               "HP_Series": "HP / G combinations", "VP_Series": "VP combinations"}


# ============================================================================================
# Derived values
# ============================================================================================

def is_sub(s):
    return s["data"] in ("sub", "cardio")


def freq_range(s):
    if s["ID"] == "Sim_PPoint":
        return (20.0, 20000.0)
    if s["ID"] == "V218":
        return (60.0, 300.0)
    if is_sub(s):
        return (30.0, 120.0) if s["mass"] >= 50 else (38.0, 130.0)
    w, h, d = s["whd"]
    fmin = max(45.0, min(120.0, 22.0 / (w * h * d) ** (1.0 / 3.0)))
    return (round(fmin), 18000.0)


def eq_row(s, extra_hf=0.0):
    """Octave-band level corrections of the cabinet: its band limits as second-order slopes."""
    lo, hi = freq_range(s)
    row = []
    for f in M.OCTAVES:
        a = 1.0 / (1.0 + (lo / f) ** 4) ** 0.5 / (1.0 + (f / max(hi, 1.0)) ** 4) ** 0.5
        v = M.db20(a) + (extra_hf if f >= 4000 else 0.0)
        row.append(round(max(v, -40.0), 1))
    return row


def speaker_models(s):
    """(file stem, format, HornModel) per coverage choice of a full-range speaker."""
    w, h, d = s["whd"]
    apw, aph = s["ap"]
    out = []
    fmts = s.get("fmts") or [s["data"]] * len(s.get("covs", []))
    for n, (cl, cr, cv) in enumerate(s.get("covs", [])):
        model = M.HornModel(cl, cr, cv, apw, aph, w)
        out.append(("%s_%d" % (s["ID"], n + 1), fmts[n], model))
    return out


SPK["CV215"]["fmts"] = ["xhn", "sdn", "sdn"]


def data_files(s):
    """Data-file names of a speaker's document: balloons, directivity texts, boundary elements."""
    b, dtx, nfb = [], [], []
    if s["data"] in ("xhn", "sdn"):
        for stem, fmt, _ in speaker_models(s):
            b.append("Speakers/Balloon/%s.%s" % (stem, fmt))
    elif s["data"] == "sub":
        dtx.append("Speakers/Directivity/%s_omni.txt" % s["ID"])
    elif s["data"] == "cardio":
        dtx.append("Speakers/Directivity/%s_omni.txt" % s["ID"])
        dtx.append("Speakers/Directivity/%s_cardioid.txt" % s["ID"])
    elif s["data"] == "k210":
        dtx += ["Speakers/Directivity/K210_%02d.txt" % i for i in range(16)]
    if s.get("nfb"):
        nfb.append("Speakers/NFB/%s.nfb" % s["ID"])
    return b, dtx, nfb


def case_file(s):
    if s["ID"] == "Sim_PPoint":
        return None
    if s["kind"] == "LynSpeaker" and s["role"] != "Main":
        return "Speakers/Case/%s.xed" % s["ID"]
    return "Speakers/Case/%s.xfc" % s["ID"]


# K210 horizontal patterns per directivity set: four radiation points, two horn sections
K210_GROUPS = [(120, 120, 60, 60), (120, 120, 60, 60), (120, 120, 90, 90), (60, 60, 60, 60)]


def k210_model(i):
    cov = K210_GROUPS[i // 4][i % 4]
    vert = 40 if i < 4 else 20
    return M.HornModel(cov / 2.0, cov / 2.0, vert / 2.0, 0.30, 0.25, 0.60), cov


# ============================================================================================
# XML
# ============================================================================================

def sub(parent, tag, text=None, **attrs):
    e = ET.SubElement(parent, tag, {k: str(v) for k, v in attrs.items()})
    if text is not None:
        e.text = str(text)
    return e


def num(v):
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return ("%.6g" % v) if isinstance(v, float) else str(v)


def nums(vs):
    return ",".join(num(v) for v in vs)


def thumb_name(ID):
    return "?/%s.png" % ID


def document(root, ID, thumb_id=None, balloons=(), dirs=(), nfbs=(), case=None, setups=None, extra=None):
    d = sub(root, "Document", ID=ID)
    if thumb_id:
        sub(d, "Icon_Speaker_Listbox_Filename", thumb_name(thumb_id))
        sub(d, "Icon_Product_Filename1", "Thumb_White/%s.png" % thumb_id)
    if case:
        sub(d, "Case_Filename", case)
    if setups:
        sub(d, "SetupsID", setups)
    for i, f in enumerate(balloons):
        sub(d, "Balloon_Filename%d" % (i + 1), f)
    for i, f in enumerate(dirs):
        sub(d, "Directivity_Filename%d" % (i + 1), f)
    for i, f in enumerate(nfbs):
        sub(d, "NFB_Filename%d" % (i + 1), f)
    for k, v in (extra or {}).items():
        sub(d, k, v)
    return d


def electronics(parent, att=(-40, 12), delay=(0, 1), extra=None):
    e = sub(parent, "Electronics")
    sub(e, "Attenuation", nums(att))
    sub(e, "DelayLimit", nums(delay))
    for k, v in (extra or {}).items():
        sub(e, k, nums(v) if isinstance(v, (tuple, list)) else v)
    return e


def display(parent, lo=70, hi=130, step=6):
    e = sub(parent, "Display")
    sub(e, "Lp_Range", nums((lo, hi)))
    sub(e, "Lp_Step", step)


def build_documents():
    root = ET.Element("Documents")
    root.append(ET.Comment(" file names are relative to the program folder; ? stands for the thumbnail folder "))
    document(root, "FilePaths", extra={"Pic_Mech": "MechPics"})
    for name in SERIES:
        document(root, "Doc_Series_%s" % name, thumb_id="Series_%s" % name)
    for s in SPEAKERS:
        if s["ID"] == "Sim_PPoint":
            continue
        b, dtx, nfb = data_files(s)
        document(root, "Doc_%s" % s["ID"], thumb_id=s["ID"], balloons=b, dirs=dtx, nfbs=nfb,
                 case=case_file(s), setups=s.get("setups"))
    for a in ARRAYS + CLUSTERS + COMBIS + CARDIOS:
        # a combination has one drawing per configuration, the entry index being the configuration's code
        drawings = {"Drawing_Filename%d" % (k + 1): combi_drawing_name(a["ID"], cid)
                    for k, (cid, _) in enumerate(a["configs"])} if a in COMBIS else None
        document(root, "Doc_%s" % a["ID"], thumb_id=a["ID"], extra=drawings)
    for k in KDARRAYS:
        document(root, "Doc_%s" % k["ID"], thumb_id=k["ID"],
                 balloons=["Speakers/Balloon/%s.sdn" % n for n, _, _, _ in KD_SETS])
    for w in WXMARRAYS:
        document(root, "Doc_%s" % w["ID"], thumb_id=w["ID"], balloons=["Speakers/Balloon/Wxm1_16_1.sdn"])
    return root


def build_series():
    root = ET.Element("Series")
    for name in SERIES:
        sub(sub(root, name), "Doc", "Doc_Series_%s" % name)
    return root


def build_speakers():
    root = ET.Element("Speakers")
    dev = sub(root, "FixedSpeaker", ID="Dev_Omni", ListShowType="DEV")
    sub(dev, "Name", "Development omni source")
    sub(dev, "ShortName", "DevOmni")
    sub(dev, "SingleType", "Sim")
    for s in SPEAKERS:
        attrs = {"ID": s["ID"]}
        install = s["series"] in ("Install_Series", "eTq_Series", "Wxm_Series")
        if install:
            attrs["ListShowType"] = "Orva2"
        e = sub(root, s["kind"], **attrs)
        sub(e, "Name", s["name"])
        sub(e, "ShortName", s["short"])
        if s["kind"] == "LynSpeaker":
            sub(e, "LynArrayType", s["role"])
        elif s["kind"] == "KdSpeaker":
            sub(e, "KdArrayType", s["role"])
        elif s["kind"] == "FixedSpeaker":
            sub(e, "SingleType", s["role"])
        if s.get("unit"):
            sub(e, "SpeakerTypeParam", s["unit"])
        if s["role"] in ("Standard", "Coverage", "Kd") and s["kind"] == "FixedSpeaker":
            sub(e, "AxialRotationType", "Cross")
        if s.get("inherited"):
            sub(e, "Inherited", s["inherited"])
        if s["ID"] != "Sim_PPoint":
            sub(e, "Doc", "Doc_%s" % s["ID"])
        if s["series"]:
            sub(e, "Series", s["series"])
        if s.get("hide"):
            sub(e, "HideFromSpeakerList")
        if s["kind"] == "LynSpeaker" and s["role"] in ("Down",):
            sub(e, "NotSingleSpeaker")
        cab = sub(e, "Cabinet")
        sub(cab, "WHD", nums(s["whd"]))
        if s.get("horiz_angles"):
            l, r = s["horiz_angles"]
            sub(cab, "Angles", nums((l, r) + tuple(s["angles"][1:]) * 2))
        elif s.get("angles"):
            sub(cab, "Angles", nums(s["angles"]))
        elif s.get("cab_angles"):
            sub(cab, "Angles", nums(s["cab_angles"]))
        if s.get("baffle"):
            sub(cab, "MountingAngle", -90)
        rad = sub(e, "Radiation")
        if s["ap"][0] > 0:
            sub(rad, "Aperture", nums(s["ap"]))
        sub(rad, "Dispersion", s.get("kd_rad") or nums(s["disp"]))
        if s.get("xpr"):
            sub(rad, "XPR", nums(s["xpr"]))
        if s.get("coverage_horiz"):
            sub(rad, "CoverageHoriz", nums([v for p in s["coverage_horiz"] for v in p]), DefaultIndex=0)
        if is_sub(s):
            sub(rad, "SimulDirRearLevel", nums((-1, 150)))
        if s.get("baffle"):
            sub(rad, "IsInfiniteBaffle", 1)
        if s.get("radiation"):
            sub(rad, "RadiationTypes", s["radiation"])
        if s.get("arr_rad"):
            sub(rad, "ArrayRadTypes", s["arr_rad"])
        if s.get("indiv_cardio"):
            sub(rad, "IndividualCardioSet", "FR,BA")
        if s["role"] == "Standard" and s["kind"] == "FixedSpeaker" and s["series"] == "Point_Series":
            sub(rad, "AsmHornTypes", "Sym,NarrowBottom,NarrowTop")
            sub(rad, "AsmHornType_Default", "Sym")
        if s.get("monitor"):
            sub(rad, "SphereOrigin", nums((0.0, 0.0, 0.17)))
            sub(rad, "SphereHornPos", nums((0.15, 40, 0)))
            sub(rad, "Monitor", '"Near=45,0,0.0","Far=30,0,0.0"')
        if s.get("coverages"):
            sub(rad, "Coverages", ",".join(s["coverages"]), Default=1)
        if s["kind"] == "LynSpeaker" and s["role"] == "Main":
            sub(rad, "SamplingFactor", 1.0)
        if s.get("covs") or is_sub(s):
            adj = sub(e, "Adjustments")
            rows = [eq_row(s)]
            if s.get("coverage_horiz"):
                rows = [eq_row(s), eq_row(s, -1.0), eq_row(s, -0.5)]
            for i, row in enumerate(rows):
                sub(adj, "Levels_Eq" if i == 0 else "Levels_Eq%d" % (i + 1), nums(row))
        sub(sub(e, "Performance"), "SPL_OnAxis_1m", num(float(s["spl"])))
        extra = {}
        if s.get("indiv_cardio"):
            # a reverse-mounted cabinet of a sub column radiates a depth behind the others
            extra["CardioDelayDistances"] = (0.0, reverse_distance(s["ID"]), reverse_distance(s["ID"]))
        if s.get("cardio_spacing"):
            extra["CardioDelayDistances"] = (0.0, s["cardio_spacing"], s["cardio_spacing"])
        if s["kind"] == "FixedSpeaker" and s["role"] in ("Standard", "Coax") and not install:
            extra["HasActivePassive"] = "true"
        electronics(e, extra=extra)
    return root


def build_accessories():
    root = ET.Element("Accessoirs")
    for a in ACCESSORIES:
        e = sub(root, "LynRig" if a["acc"] == "rig" else "LynBumper", ID=a["ID"])
        sub(e, "Name", a["name"])
        if a.get("inherited"):
            sub(e, "Inherited", a["inherited"])
        sub(e, "Mass", num(float(a["mass"])))
        sub(e, "Type", a["type"])
        if a["acc"] == "rig":
            n = len(a["angles"])
            angles = list(reversed(a["angles"])) if a["reverse"] else a["angles"]
            sub(e, "NumAngles", n)
            if a["offset"]:
                sub(e, "Offset", num(a["offset"]))
            if a["reverse"]:
                sub(e, "IsReverseOrder", 1)
            sub(e, "Angles", nums([float(x) for x in angles]))
            if a["labels"]:
                sub(e, "AngleLabels", ",".join(num(float(x)) for x in angles))
            if a["codes"]:
                sub(e, "AngleCodes", ",".join(chr(ord("A") + i) for i in range(n)))
            if a["por"]:
                sub(e, "PointOfRot", nums(list(a["por"]) * n))
        else:
            sub(e, "WHD", nums(a["whd"]))
            sub(e, "Separation", nums(a["sep"]))
    return root


def units_group(parent, tag, u):
    g = sub(parent, tag)
    for k in ("Standard", "SingleMotor", "FixedInstallation", "FlexaBumper", "Mixed"):
        if k == "Standard" or u[k]:
            sub(g, k, u[k])
    if u.get("UnitFactor"):
        sub(g, "UnitFactor", num(u["UnitFactor"]))


VERT_TYPES = ("FlownVert", "FlownVertSide", "Stacked", "StackedSide")
SUB_TYPES = ("FlownVertSubs", "StackedSubs", "StackedSubsHoriz")


def build_line_arrays(section):
    root = ET.Element(section)
    for a in ARRAYS:
        if a["section"] != section:
            continue
        e = sub(root, "LynArray", ID=a["ID"])
        sub(e, "Name", a["name"])
        if a["mech"]:
            sub(e, "MechID", a["mech"])
        sub(e, "Type", a["type"])
        if a["inherited"]:
            sub(e, "Inherited", a["inherited"])
        sub(e, "Doc", "Doc_%s" % a["ID"])
        sub(e, "Arrangement", a["arrangement"])
        display(e)
        if a["safety"]:
            sf = sub(e, "Safety")
            sub(sf, "MaxAngle", nums(a["safety"]["angle"]))
            units_group(sf, "MaxUnits", a["safety"]["units"])
        electronics(e)
        items = sub(e, "ArrayItems")
        if not a["items"]:
            items.append(ET.Comment(" the members are those of the array this one inherits from "))
        for it in a["items"]:
            x = sub(items, "Item", ID=it["id"])
            sub(x, "RefID", it["ref"])
            sub(x, "NumDefault", it["num"])
            if it["create"]:
                sub(x, "CreatePosition", it["create"])
            if it["units"]:
                units_group(x, "MaxUnits", it["units"])
            if it["cardio"]:
                sub(x, "IndividualCardio", ",".join(it["cardio"]))
            if a["type"] in VERT_TYPES:
                sub(x, "AllowedPosition", it["allowed"] or "Free")
                if it["conn"]:
                    sub(x, "ConnectionIDs", nums(it["conn"]))
            if a["type"] in SUB_TYPES and it["steer"]:
                sub(x, "SteeringGroupType", it["steer"])
            if a["type"] == "FlownHorizArray" and it["horiz"]:
                sub(x, "HorizAngles", nums([float(v) for v in it["horiz"]]))
    return root


def build_clusters():
    root = ET.Element("LynClusters")
    for c in CLUSTERS:
        e = sub(root, "LynCluster", ID=c["ID"])
        sub(e, "Name", c["name"])
        sub(e, "MechID", "QRT")
        sub(e, "Type", c["type"])
        if c["inherited"]:
            sub(e, "Inherited", c["inherited"])
        sub(e, "Doc", "Doc_%s" % c["ID"])
        display(e)
        sf = sub(e, "Safety")
        sub(sf, "MaxAngle", nums((-15, 15) if c["type"].startswith("Flown") else (0, 0.001)))
        sub(sub(sf, "MaxUnits"), "Standard", c["maxunits"])
        electronics(e, extra=c["electronics"])
        items = sub(e, "ClusterItems")
        for it in c["items"]:
            x = sub(items, "Item", ID=it["id"])
            sub(x, "RefID", it["ref"])
            sub(x, "NumDefault", it["num"])
            if it["hang"]:
                sub(x, "HangTypes", ",".join(it["hang"]))
            if it["maxu"]:
                sub(sub(x, "MaxUnits"), "Standard", it["maxu"])
    return root


def build_kd_arrays():
    root = ET.Element("KdArrays")
    for k in KDARRAYS:
        e = sub(root, "KdArray", ID=k["ID"])
        sub(e, "Name", k["name"])
        sub(e, "Doc", "Doc_%s" % k["ID"])
        display(e, 60, 120, 6)
        electronics(e)
        sub(sub(e, "Adjustments"), "Levels_Eq", nums([v for row in KD_EQ for v in row]))
        sub(sub(e, "Performance"), "SPL_OnAxis_1m", nums([float(v) for v in KD_SPL]))
        items = sub(e, "ArrayItems")
        for i, ref in k["items"]:
            sub(sub(items, "Item", ID=i), "RefID", ref)
    return root


def build_wxm_arrays():
    root = ET.Element("WxmArrays")
    for w in WXMARRAYS:
        e = sub(root, "WxmArray", ID=w["ID"], ListShowType="Orva2")
        sub(e, "Name", w["name"])
        sub(e, "Doc", "Doc_%s" % w["ID"])
        display(e, 60, 110, 6)
        electronics(e)
        items = sub(e, "ArrayItems")
        for i, ref in w["items"]:
            sub(sub(items, "Item", ID=i), "RefID", ref)
    return root


def build_combis():
    root = ET.Element("CombiArrays")
    for c in COMBIS:
        e = sub(root, "CombiArray", ID=c["ID"])
        sub(e, "Name", c["name"])
        sub(e, "Type", c["type"])
        if c.get("inherited"):
            sub(e, "Inherited", c["inherited"])
        sub(e, "Doc", "Doc_%s" % c["ID"])
        display(e)
        electronics(e)
        items = sub(e, "ArrayItems")
        if not c["items"]:
            items.append(ET.Comment(" the members are those of the combination this one inherits from "))
        for it in c["items"]:
            x = sub(items, "Item", ID=it["id"])
            sub(x, "RefID", it["ref"])
            if it["ref"] in SPK:
                sub(sub(x, "MaxUnits"), "Standard", 4)
            if it["conn"]:
                sub(x, "ConnectionIDs", nums(it["conn"]))
        cs = sub(e, "Combinations")
        for cid, text in c["configs"]:
            sub(cs, "Combi", text, ID=cid)
    return root


def build_cardios():
    root = ET.Element("CardioSubs")
    for c in CARDIOS:
        e = sub(root, "CardioSub", ID=c["ID"])
        sub(e, "Name", c["name"])
        if c.get("inherited"):
            sub(e, "Inherited", c["inherited"])
        sub(e, "Doc", "Doc_%s" % c["ID"])
        display(e, 70, 140, 6)
        electronics(e, extra=dict(CardioSubDelayTime=c["delay"], CardioSubGain=c["gain"]))
        sub(e, "RefID", c["ref"])
        sub(e, "Configurations", c["configs"])
    return root


SECTION_FILES = [
    ("01_Documents.xml", build_documents), ("02_Series.xml", build_series),
    ("03_Speakers.xml", build_speakers), ("04_Accessoirs.xml", build_accessories),
    ("05_LynArrays.xml", lambda: build_line_arrays("LynArrays")),
    ("06_LynSubVerts.xml", lambda: build_line_arrays("LynSubVerts")),
    ("07_LynSubHoriz.xml", lambda: build_line_arrays("LynSubHoriz")),
    ("08_LynClusters.xml", build_clusters), ("09_KdArrays.xml", build_kd_arrays),
    ("10_WxmArrays.xml", build_wxm_arrays), ("11_CombiArrays.xml", build_combis),
    ("12_CardioSubs.xml", build_cardios),
]
HEADER = "<!-- sonaplan product catalogue: fictitious products. Generated by tools/make_catalog.py; do not edit. -->"


def section_text(elem):
    ET.indent(elem, space="  ")
    return ET.tostring(elem, encoding="unicode")


# ============================================================================================
# Data files
# ============================================================================================

def sub_level_fn(s):
    w, h, d = s["whd"]
    radius = M.baffle_radius(w, h)
    return lambda f, a: M.sphere_level(f, radius, abs(a))


def write_speaker_data(out):
    for s in SPEAKERS:
        if s["data"] in ("xhn", "sdn"):
            for stem, fmt, model in speaker_models(s):
                path = os.path.join(out, "Speakers", "Balloon", "%s.%s" % (stem, fmt))
                if fmt == "xhn":
                    M.write_xhn(path, s["name"], model, s["sens"])
                else:
                    M.write_sdn(path, s["name"], model)
        elif s["data"] in ("sub", "cardio"):
            w, h, d = s["whd"]
            radius = M.baffle_radius(w, h)
            M.write_dirtext(os.path.join(out, "Speakers", "Directivity", "%s_omni.txt" % s["ID"]),
                            "%s, point source on a rigid sphere of radius %.3f m" % (s["short"], radius),
                            sub_level_fn(s))
            if s["data"] == "cardio":
                sp = s["cardio_spacing"]
                M.write_dirtext(os.path.join(out, "Speakers", "Directivity", "%s_cardioid.txt" % s["ID"]),
                                "%s, end-fire pair of point sources %.2f m apart, rear source delayed "
                                "and inverted" % (s["short"], sp),
                                lambda f, a, sp=sp: M.cardioid_level(f, sp, CARDIO_GAIN, abs(a)))
        elif s["data"] == "k210":
            for i in range(16):
                model, cov = k210_model(i)
                M.write_dirtext(os.path.join(out, "Speakers", "Directivity", "K210_%02d.txt" % i),
                                "K210 radiation point %d, horn section %d deg, vertical %s" %
                                (i % 4, cov, "40 deg" if i < 4 else "20 deg"),
                                lambda f, a, m=model: m.level(f, abs(a), 0.0 if a >= 0 else 180.0),
                                freqs=M.OCTAVES)
        if s.get("nfb"):
            w, h, d = s["whd"]
            M.write_nfb(os.path.join(out, "Speakers", "NFB", "%s.nfb" % s["ID"]), w, h, d,
                        s["ap"][0], s["ap"][1], [125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0])
        cf = case_file(s)
        if cf:
            w, h, d = s["whd"]
            path = os.path.join(out, *cf.split("/"))
            (M.write_xed if cf.endswith(".xed") else M.write_xfc)(path, s["name"], w, h, d)
    for name, cov, vert, height in KD_SETS:
        M.write_sdn(os.path.join(out, "Speakers", "Balloon", "%s.sdn" % name), "Kd column " + name,
                    M.HornModel(cov / 2.0, cov / 2.0, vert / 2.0, 0.20, height * 0.95, 0.25))


CARDIO_GAIN = 0.92


# ============================================================================================
# Pictures
# ============================================================================================

def fit_boxes(sizes, gap=0.04, horizontal=False):
    """Cabinet fronts (w, h) laid out in a column (or a row), scaled into the unit square."""
    if horizontal:
        tw = sum(w for w, h in sizes) + gap * (len(sizes) - 1)
        th = max(h for w, h in sizes)
    else:
        tw = max(w for w, h in sizes)
        th = sum(h for w, h in sizes) + gap * (len(sizes) - 1)
    k = 0.84 / max(tw, th)
    x, y = 0.5 - tw * k / 2, 0.5 - th * k / 2
    boxes = []
    for w, h in sizes:
        if horizontal:
            boxes.append((x, 0.5 + (th / 2 - h) * k, w * k, h * k))
            x += (w + gap) * k
        else:
            boxes.append((0.5 - w * k / 2, y, w * k, h * k))
            y += (h + gap) * k
    return boxes


def front(ID):
    w, h, d = SPK[ID]["whd"]
    return (w, h)


def thumb_layouts():
    out = {}
    for s in SPEAKERS:
        if s["ID"] != "Sim_PPoint":
            out[s["ID"]] = (s["series"], fit_boxes([front(s["ID"])]))
    for a in ARRAYS:
        refs = [it["ref"] for it in (a["items"] or ARR[a["inherited"]]["items"]) if it["ref"] in SPK]
        ref = refs[0]
        n = 1 if a["type"] == "StackedSubsHoriz" else 4
        if a["type"] in ("FlownHorizArray", "StackedSubsHoriz"):
            out[a["ID"]] = (SPK[ref]["series"], fit_boxes([front(ref)] * 4, horizontal=True))
        else:
            out[a["ID"]] = (SPK[ref]["series"], fit_boxes([front(ref)] * n, gap=0.01))
    for c in CLUSTERS:
        cols = [fit_boxes([(0.6, 0.35)] * 4, gap=0.01)]
        out[c["ID"]] = ("QRT_Series", [(x + dx, y, w * 0.7, h) for dx in (-0.28, 0.0, 0.28)
                                       for x, y, w, h in fit_boxes([(0.6, 0.35)] * 4, gap=0.01)])
    for c in COMBIS:
        items = c["items"] or next(x for x in COMBIS if x["ID"] == c["inherited"])["items"]
        spk_refs = [it["ref"] for it in items if it["ref"] in SPK]
        hf, lf = spk_refs[0], spk_refs[-1]
        out[c["ID"]] = (SPK[hf]["series"], fit_boxes([front(lf), front(hf)] if c["type"] == "FlownCombi"
                                                     else [front(hf), front(lf)]))
    for c in CARDIOS:
        out[c["ID"]] = (SPK[c["ref"]]["series"], fit_boxes([front(c["ref"])] * 3, horizontal=True))
    out["KdArray_KD84"] = ("Kd_Series", fit_boxes([front("KD84"), front("KD84L")], gap=0.01))
    out["WxmArray_Wxm1"] = ("Wxm_Series", fit_boxes([front("Wxm1_8"), front("Wxm1_16"), front("Wxm1_24")],
                                                    horizontal=True, gap=0.15))
    for name in SERIES:
        members = [s for s in SPEAKERS if s["series"] == name][:3]
        out["Series_" + name] = (name, fit_boxes([front(m["ID"]) for m in members], horizontal=True, gap=0.1))
    return out


DRAWING_SIZE = 150   # the panes of the configuration pickers; the pages scale them to theirs


def combi_drawing_name(combi_id, config_id):
    return "Drawings/%s_%s.png" % (combi_id, config_id)


def combi_members(c):
    items = c["items"] or next(x for x in COMBIS if x["ID"] == c["inherited"])["items"]
    return {it["id"]: it["ref"] for it in items}


def config_roles(text):
    """A configuration text: its name and {role: (item ID, count, axis rotation)}."""
    fields, cur, quoted = [], "", False
    for ch in text:
        if ch == '"':
            quoted = not quoted
        elif ch == "," and not quoted:
            fields.append(cur)
            cur = ""
        else:
            cur += ch
    fields.append(cur)
    keys = dict(f.split("=", 1) for f in fields[2:])
    roles = {r: (int(keys[r]), int(keys.get(r + "N", "1")), int(keys.get(r + "AxRot", "0")))
             for r in ("SF", "LF", "HF") if r in keys}
    return fields[1], roles


def combi_drawing_columns(c, text):
    """The cabinet fronts (w, h, horn side, sub) of one configuration's column, top down, and the
    number of such columns side by side: flown, the subs hang above the loudspeaker; stacked, the
    loudspeaker stands on them; the wide and high pairs are two columns."""
    name, roles = config_roles(text)
    refs = combi_members(c)
    flown = c["type"] == "FlownCombi"
    columns = 2 if (" W (" in name or " H (" in name) else 1
    order = ("SF", "LF", "HF") if flown else ("HF", "LF", "SF")
    column = []
    for r in order:
        if r not in roles:
            continue
        ident, count, rot = roles[r]
        w, h = front(refs[ident])
        if rot in (90, 270):
            w, h = h, w
        horn = {90: "left", 270: "right"}.get(rot, "top")
        column += [(w, h, horn, r != "HF")] * max(1, count // columns)
    return column, columns


DRAWING_GAP, DRAWING_COLUMN_GAP = 0.03, 0.06


def combi_drawing_extent(column, columns):
    col_w = max(b[0] for b in column)
    col_h = sum(b[1] for b in column) + DRAWING_GAP * (len(column) - 1)
    return col_w, col_h, columns * col_w + DRAWING_COLUMN_GAP * (columns - 1)


def combi_drawing_layout(c, text):
    """The boxes (x, y, w, h, horn side, sub) of one configuration in the unit square, the flying frame
    and the floor line; all configurations of a combination are drawn to one scale."""
    flown = c["type"] == "FlownCombi"
    column, columns = combi_drawing_columns(c, text)
    col_w, col_h, total_w = combi_drawing_extent(column, columns)
    k = 0.76 / max(max(e[1], e[2]) for e in (combi_drawing_extent(*combi_drawing_columns(c, t))
                                            for _, t in c["configs"]))
    x0 = 0.5 - total_w * k / 2
    # flown, every configuration hangs from the same height; stacked, all stand on one floor
    y0 = 0.14 if flown else 0.86 - col_h * k
    boxes = []
    for n in range(columns):
        cx = x0 + (n * (col_w + DRAWING_COLUMN_GAP) + col_w / 2) * k
        y = y0
        for w, h, horn, is_sub in column:
            boxes.append((cx - w * k / 2, y, w * k, h * k, horn, is_sub))
            y += (h + DRAWING_GAP) * k
    bar = (x0 - 0.02, y0 - 0.04, total_w * k + 0.04, 0.025) if flown else None
    ground = None if flown else y0 + col_h * k + 0.01
    return boxes, bar, ground


def combi_drawings():
    """{file name: (series, layout)} of every configuration of every combination."""
    out = {}
    for c in COMBIS:
        series = SPK[next(iter(combi_members(c).values()))]["series"]
        for cid, text in c["configs"]:
            out[combi_drawing_name(c["ID"], cid)] = (series, combi_drawing_layout(c, text))
    return out


def write_pictures(out):
    for ID, (series, boxes) in sorted(thumb_layouts().items()):
        size = (64, 32) if ID.startswith("Series_") else (48, 48)
        accent = M.accent_colour(series or "none")
        for folder, dark in (("Thumb_White", False), ("Thumb_Black", True)):
            M.write_bytes(os.path.join(out, folder, ID + ".png"),
                          M.draw_thumbnail(size[0], size[1], boxes, accent, dark))
    for name, (series, (boxes, bar, ground)) in sorted(combi_drawings().items()):
        M.write_bytes(os.path.join(out, *name.split("/")),
                      M.draw_configuration(DRAWING_SIZE, DRAWING_SIZE, boxes, M.accent_colour(series), bar, ground))


# ============================================================================================
# Controller setups
# ============================================================================================

def setups_text():
    keys = []
    for s in SPEAKERS:
        if s.get("setups") and s["setups"] not in keys:
            keys.append(s["setups"])
    lines = ["; controller setups of the sonaplan catalogue, generated by tools/make_catalog.py",
             "[INFO]", "version=1.0", "freq=" + " ".join("%g" % f for f in M.OCTAVES), ""]

    def freq(v):
        return ("%gk" % (v / 1000.0)) if v >= 1000 else "%g" % v

    for key in keys:
        members = [s for s in SPEAKERS if s.get("setups") == key]
        s = members[0]
        lo, hi = freq_range(s)
        cab = "/".join(m["short"] for m in members)
        variants = [("1", "Standard", lo, hi, True, "")]
        if is_sub(s):
            variants.append(("2", "Cardio", lo, hi, False, "cardioid"))
            variants.append(("3", "Infra", lo * 0.8, hi * 0.7, False, "extended low end"))
        else:
            variants.append(("2", "Install", lo * 1.4, hi, False, "fixed install, reduced low end"))
            variants.append(("3", "LowCut", max(lo * 2.0, 80.0), hi, False, "with subwoofer"))
        for n, conf, a, b, default, txt in variants:
            lines += ["[%s_%s]" % (key, n), "setnumber=%s" % n, "FAMname=%s" % key, "CABname=%s" % cab,
                      "CONFname=%s" % (conf if conf != "Standard" or n == "1" else "NaN"),
                      "FrequRange=%s-%s" % (freq(round(a)), freq(b)),
                      # the setup of a cabinet whose horn is chosen apart from it names no horn
                      "DIR=%s" % (txt if txt else "" if len(s.get("coverages") or []) > 1 else "%gx%g" % tuple(s["disp"])),
                      "description=%s %s setup" % (key, conf.lower()),
                      "default=%s" % ("true" if default else "false")]
            if n == "3":
                lines.append("Alternative=%s_1" % key)
            lines.append("")
    return lines


# ============================================================================================
# IDs the program relies on
# ============================================================================================

NAMED_IDS = [
    # (ID, where the program uses it)
    ("Sim_PPoint", "speaker: stands in for an unknown product when a project is read"),
    ("FilePaths", "document: folder of the rigging pictures"),
    ("LynR_Flown", "rigging key: R8 family"), ("LynE_Flown", "rigging key: E family"),
    ("LynU_Flown", "rigging key: U family"), ("LynR12_Flown", "rigging key: R12 family"),
    ("LynK6_Flown", "rigging key: K6 family"), ("LynK10_Flown", "rigging key: K10 family"),
    ("LynK12_Flown", "rigging key: K12 family"),
    ("LynCluster_R12_ST_Series_Flown", "line array: R12 rigid fixed-installation rigging"),
    ("LynArray_ESub", "line array: the older program's sub ID"),
    ("LynK12", "line array: older projects"), ("LynK10", "line array: older projects"),
    ("LynK6", "line array: older projects"), ("LynR12", "line array: older projects"),
    ("LynE", "line array: older projects"), ("LynU", "line array: older projects"),
    ("LynR", "line array: older projects"),
    ("QRT_Main_K46", "speaker: older projects (renamed IDs)"), ("QRT_Bass_V112", "speaker: older projects"),
    ("QRT_Down_K28", "speaker: default rigging of a cluster built from it"),
    ("eTq_eTq6", "combination default"), ("eTq_eTq8", "combination default"),
    ("eTq_eTq10", "combination default"), ("eTq_eTq12", "combination default"),
    ("eTq_eNJ400", "combination default"), ("eTq_eNJ600", "combination default"),
    ("eTq_eNJ18", "combination default"),
    ("H12", "combination default"), ("H15", "combination default"), ("H18", "combination default"),
    ("G15", "combination default"), ("G18", "combination default"), ("G20", "combination default"),
    ("Combi_eTqeNJ_Flown", "combination series by ID"), ("Combi_HPG_Flown", "combination series by ID"),
    ("Combi_VortaPlus_Flown", "combination series by ID"), ("Combi_eTqeNJ_Stacked", "combination series by ID"),
    ("Combi_HPG_Stacked", "combination series by ID"), ("Combi_VortaPlus_Stacked", "combination series by ID"),
]
NAMED_CONFIGS = ["eTq6_eNJ400", "eTq8_eNJ400", "eTq8_eNJ600", "eTq10_eNJ600", "eTq10_eNJ18", "eTq12_eNJ18",
                 "H12_G15", "H15_G18", "H18_G18", "H18_G20", "H12_2G15", "H15_2G18", "H18_2G18", "H18_2G20",
                 "K", "KK", "VK", "RVK", "2GVK", "2GV2K", "4G2V2KWL", "4G2V2KWR", "4G2V2KHL", "4G2V2KHR"]


# ============================================================================================
# README
# ============================================================================================

def cardio_readme():
    groups = ", ".join("%s %.4f ms" % (c["ref"], c["delay"][3]) for c in CARDIOS)
    indiv = ", ".join("%s %g m" % (x["ID"], reverse_distance(x["ID"])) for x in SPEAKERS if x.get("indiv_cardio"))
    qrt = CLUSTERS[[c["ID"] for c in CLUSTERS].index("QRT_ClusterSubs_Stacked")]["electronics"]["CardioDelayDistances"]
    return ["## Cardioid presets", "",
            "Every delay, level and distance of the cardioid arrangements follows from the cabinets and the",
            "arrangement, with the speed of sound of the program's standard air (20 deg C, c = %.2f m/s):" % C_STANDARD,
            "",
            "- a reverse-mounted cabinet turns in its own footprint: it radiates one cabinet depth d behind the",
            "  fronts of its row. Waiting d / c and inverted, it meets the rear sound of the front cabinets in",
            "  antiphase behind the arrangement; in front the two arrive 2 d / c apart;",
            "- cardioid groups (`CardioSub_*`): the reversed sub takes the delay d / c and, beside one front",
            "  sub, the front sub's level (0 dB); between two front subs it cancels both, at twice their",
            "  amplitude (+6.02 dB). Delays: %s;" % groups,
            "- sub columns with reverse-mounted cabinets: cardioid distance d (%s);" % indiv,
            "- QRT sub clusters: a turned column beside a front one stands its mounting distance r (the column's",
            "  depth) behind the row, cardioid distance r = %g m; the two columns of a back-to-back pair stand" % qrt[1],
            "  r + t before and behind the cluster's position (t: the rear separation of the bumper or frame, 0,",
            "  the backs touch), so their fronts and the cardioid distance are 2 (r + t) = %g m apart. The" % qrt[2],
            "  program plays a turned column at the level of all front columns it faces (twice theirs beside two).",
            "",
            "Alone over a free field, every preset leaves its rear at least 20 dB below its front at 50 and",
            "100 m in each third-octave band from 31.5 to 80 Hz, and all but the back-to-back pair also at 100 Hz",
            "(`tests/Calc/test_CardioidPresets.cpp`). That pair keeps at least 15 dB there: its fronts are two",
            "depths apart, so its forward sum has its first notch at c / (4 d), %.0f Hz, in the top of the band," % (
                C_STANDARD / (2 * qrt[2])),
            "and behind it the turned column cancels only as far as the cabinet radiates as much to its back",
            "as to its front (the R118, a rigid sphere the size of its baffle: %.2f dB less at 100 Hz)." % (
                -M.sphere_level(100.0, M.baffle_radius(*SPK["QRT_Sub_R118"]["whd"][:2]), 180.0)),
            ""]


def readme_text():
    L = ["# The built-in product catalogue", "",
         "Everything in this folder but the help pages and the default projects, this text included,",
         "is written by",
         "`tools/make_catalog.py` (Python 3, standard library only). Regenerate and self-check with", "",
         "    python3 tools/make_catalog.py --check", "",
         "and commit the result; the build does not run the generator. Every run writes the same bytes.",
         "All products are fictitious: their sizes, masses, sensitivities and maximum levels are in the",
         "range of real products of each kind, and the measured-data files are computed from textbook",
         "radiation models (see `tools/catalog_models.py`):", "",
         "- full-range cabinets: horn / rectangular-aperture model; the -6 dB beamwidth between 2 and 8 kHz",
         "  equals the nominal coverage, the pattern widens where the aperture is small against the",
         "  wavelength, and box diffraction sets the rear level (baffle step);",
         "- subwoofers: point source on a rigid sphere (omni within 1 dB below 80 Hz); the cardioid",
         "  subwoofer is an end-fire pair of point sources, the rear one delayed and inverted;",
         "- the column elements' boundary-element files: Kirchhoff approximation on a box mesh.", "",
         ] + cardio_readme() + [
         "## Layout", "",
         "| Path | Contents |", "|---|---|",
         "| `KP_Lsp/*.xml` | the product database, one file per section (the program merges them) |",
         "| `KP_Lsp.xml` | the same database as one file (root `<Database Version=\"500\">`) |",
         "| `KP_LSP.qrc` | Qt resource file that compiles `KP_Lsp.xml` in under the name `KP_LSP` |",
         "| `Setups.txt` | controller setups |",
         "| `Speakers/Balloon/` | balloons: `.xhn` (5-degree grid), `.sdn` (10-degree grid) |",
         "| `Speakers/Directivity/` | directivity text files (keyed import format) |",
         "| `Speakers/NFB/` | boundary-element result files of column elements |",
         "| `Speakers/Case/` | cabinet edges (`.xed`) and faces (`.xfc`), matching each cabinet's box |",
         "| `Thumb_White/`, `Thumb_Black/` | product and series pictures for light and dark colours |",
         "| `Drawings/` | the front drawing of every configuration of the combinations, shown by their "
         "configuration pickers and pages |",
         "| `MechPics/` | rigging configuration pictures of the mechanics pages, drawn by "
         "`tools/make_mech_pictures.py` |",
         "| `help/` | the program's help pages (HTML, written by hand); each page names the help "
         "contexts it answers |",
         "| `Default.orva3`, `DefaultImp.orva3` | the default projects in metres and in feet, written "
         "by `tools/make_default_projects` through the program's own project writer |", "",
         "The build copies this folder beside the program, which finds the database, the speaker data,",
         "the pictures, the help and the default projects there.", "",
         "## Products", "",
         "IDs marked * are IDs the program itself refers to; the others can be renamed freely.", "",
         "| ID | Kind | Product |", "|---|---|---|"]
    named = {i for i, _ in NAMED_IDS}
    mark = lambda i: ("`%s` *" % i) if i in named else "`%s`" % i
    kinds = {"LynSpeaker": "line-array cabinet", "FixedSpeaker": "loudspeaker", "KdSpeaker": "column element",
             "WxmSpeaker": "column element"}
    for s in SPEAKERS:
        w, h, d = s["whd"]
        extra = "" if s["ID"] == "Sim_PPoint" else " (%.0f x %.0f x %.0f mm, %g kg, max. %d dB)" % (
            w * 1000, h * 1000, d * 1000, s["mass"], s["spl"])
        L.append("| %s | %s | %s%s |" % (mark(s["ID"]), kinds[s["kind"]], s["desc"], extra))
    for a in ACCESSORIES:
        L.append("| %s | %s | %s |" % (mark(a["ID"]), "rig" if a["acc"] == "rig" else "bumper", a["desc"]))
    for a in ARRAYS:
        L.append("| %s | line array (%s) | %s |" % (mark(a["ID"]), a["type"], a["desc"]))
    for c in CLUSTERS:
        L.append("| %s | cluster (%s) | %s |" % (mark(c["ID"]), c["type"], c["desc"]))
    for c in COMBIS:
        L.append("| %s | combination (%s) | %s; configurations %s |" % (
            mark(c["ID"]), c["type"], c["desc"], ", ".join("`%s`" % i for i, _ in c["configs"])))
    for c in CARDIOS:
        L.append("| %s | cardioid sub | %s |" % (mark(c["ID"]), c["desc"]))
    for k in KDARRAYS + WXMARRAYS:
        L.append("| %s | column array | %s |" % (mark(k["ID"]), k["desc"]))
    L.append("| %s | document | folder of the rigging pictures |" % mark("FilePaths"))
    L += ["", "Rigging keys (`MechID` of the line arrays): " +
          ", ".join("`%s`" % i for i, _ in NAMED_IDS if i.endswith("_Flown") and i.startswith("Lyn")
                    and not i.startswith("LynCluster")) + ".", ""]
    return L


# ============================================================================================
# Writing and checking
# ============================================================================================

# The default projects, which the program's own writer makes: not rewritten here.
NOT_GENERATED_FILES = ("Default.orva3", "DefaultImp.orva3")
# MechPics/ holds the rigging pictures that tools/make_mech_pictures.py draws: not rewritten here.
GENERATED = ["KP_Lsp", "Speakers", "Thumb_White", "Thumb_Black", "Drawings", "KP_Lsp.xml", "KP_LSP.qrc",
             "Setups.txt", "README.md"]


def write_all(out):
    for name in GENERATED:
        p = os.path.join(out, name)
        if os.path.isdir(p):
            shutil.rmtree(p)
        elif os.path.exists(p):
            os.remove(p)
    for d in ("KP_Lsp", "Speakers/Balloon", "Speakers/Directivity", "Speakers/NFB", "Speakers/Case",
              "Thumb_White", "Thumb_Black", "Drawings", "MechPics"):
        os.makedirs(os.path.join(out, *d.split("/")), exist_ok=True)
    fragments = []
    for fname, build in SECTION_FILES:
        text = section_text(build())
        fragments.append(text)
        M.write_text(os.path.join(out, "KP_Lsp", fname), [HEADER, text])
    single = ['<?xml version="1.0" encoding="UTF-8"?>', HEADER, '<Database Version="500">']
    for text in fragments:
        single += ["  " + line if line else line for line in text.split("\n")]
    single.append("</Database>")
    M.write_text(os.path.join(out, "KP_Lsp.xml"), single)
    M.write_text(os.path.join(out, "KP_LSP.qrc"), [
        "<!DOCTYPE RCC>", '<RCC version="1.0">', '  <qresource prefix="/">',
        '    <file alias="KP_LSP">KP_Lsp.xml</file>', "  </qresource>", "</RCC>"])
    M.write_text(os.path.join(out, "Setups.txt"), setups_text())
    write_speaker_data(out)
    write_pictures(out)
    M.write_text(os.path.join(out, "README.md"), readme_text())


def tree_digest(out):
    h = hashlib.sha256()
    for base, dirs, files in sorted(os.walk(out)):
        dirs.sort()
        if os.path.relpath(base, out).split(os.sep)[0] in ("MechPics", "help", "RoomcastHelp"):
            continue   # drawn by the pictures tool, written by hand
        for f in sorted(files):
            if base == out and f in NOT_GENERATED_FILES:
                continue
            p = os.path.join(base, f)
            h.update(os.path.relpath(p, out).encode())
            with open(p, "rb") as fh:
                h.update(hashlib.sha256(fh.read()).digest())
    return h.hexdigest()


class CheckError(Exception):
    pass


def read_balloon(path):
    """Balloons of a written file as {frequency: grid of levels in dB}, per the two grammars."""
    out, cur, rows = {}, None, []
    with open(path, encoding="utf-8") as fh:
        lines = [ln.strip() for ln in fh]
    if path.endswith(".xhn"):
        freq, block = None, False
        for ln in lines:
            if not ln or ln[0] in "#,;":
                continue
            f = [x.strip().strip('"') for x in ln.split(",")]
            if f[0] == "Frequency":
                freq = float(f[1])
            elif f[0] == "DataGood":
                block, cur = True, []
            elif f[0] in ("End", "PhaseData"):
                out[freq], block = cur, False
            elif block:
                cur.append([-float(v) for v in f[1:]])
    else:
        for ln in lines:
            if not ln or ln[0] in "#,;":
                continue
            f = ln.split()
            if len(f) == 1:
                cur = []
                out[float(f[0])] = cur
            else:
                cur.append([-float(v) for v in f])
    return out


def beamwidth(balloons, step):
    """Half-angles per azimuth row of the mean amplitude of the 2 to 8 kHz balloons."""
    fs = [f for f in sorted(balloons) if 2000 <= f <= 8000]
    rows = len(balloons[fs[0]])
    res = []
    for r in range(rows):
        ang = 90
        for c in range(len(balloons[fs[0]][r])):
            theta = c * step
            if theta > 90:
                break
            mean = sum(10 ** (balloons[f][r][c] / 20) for f in fs) / len(fs)
            if M.db20(mean) < -6.0:
                ang = theta
                break
        res.append(ang)
    return res


def read_dirtext(path):
    rows = {}
    with open(path, encoding="utf-8") as fh:
        text = fh.read().split("[DATA]")[-1].split("[END]")[0]
    for ln in text.strip().splitlines():
        v = [float(x) for x in ln.split(",")]
        rows[v[0]] = v[1:]
    return rows


def check(out):
    problems = []

    def need(cond, msg):
        if not cond:
            problems.append(msg)

    # 1. well-formed XML, both forms
    frag = []
    for fname, _ in SECTION_FILES:
        with open(os.path.join(out, "KP_Lsp", fname), encoding="utf-8") as fh:
            frag.append(fh.read())
    assembled = ('<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n\r\n<Database Version="500">\r\n\r\n\r\n'
                 + "".join(t + "\r\n\r\n\r\n" for t in frag) + "</Database>")
    root = ET.fromstring(assembled.encode("utf-8"))
    single = ET.parse(os.path.join(out, "KP_Lsp.xml")).getroot()
    need(single.tag == "Database" and single.get("Version") == "500", "single file root")
    need(ET.tostring(single) == ET.tostring(root) or
         [c.tag for c in single] == [c.tag for c in root], "single file and folder form differ")
    sections = {c.tag: c for c in root}
    for s in ("Documents", "Series", "Speakers", "Accessoirs", "LynArrays", "LynSubVerts", "LynSubHoriz",
              "LynClusters", "KdArrays", "WxmArrays", "CombiArrays", "CardioSubs"):
        need(s in sections, "section %s missing" % s)
        need(len([c for c in root if c.tag == s]) == 1, "section %s twice" % s)

    # 2. every referenced file exists
    docs = {d.get("ID"): d for d in sections["Documents"]}
    for d in docs.values():
        for e in d:
            if e.tag in ("Pic_Mech",):
                need(os.path.isdir(os.path.join(out, e.text)), "folder %s" % e.text)
            elif e.text and ("Filename" in e.tag):
                names = [e.text.replace("?", "Thumb_White"), e.text.replace("?", "Thumb_Black")]
                for n in names:
                    need(os.path.isfile(os.path.join(out, *n.split("/"))), "missing file %s" % n)

    # 3. references and inheritance
    def items_of(*secs):
        return [x for s in secs for x in sections[s] if isinstance(x.tag, str)]

    lists = {"Speakers": items_of("Speakers"), "Accessoirs": items_of("Accessoirs"),
             "LynArrays": items_of("LynArrays", "LynSubVerts", "LynSubHoriz"),
             "LynClusters": items_of("LynClusters"), "CombiArrays": items_of("CombiArrays"),
             "CardioSubs": items_of("CardioSubs")}
    for lname, items in lists.items():
        seen = []
        for x in items:
            inh = x.findtext("Inherited")
            if inh:
                need(inh in seen, "%s %s inherits %s, which is not earlier" % (lname, x.get("ID"), inh))
            seen.append(x.get("ID"))
    series = {s.tag for s in sections["Series"]}
    for x in items_of(*sections.keys()) if False else []:
        pass
    for sec in sections.values():
        for x in sec:
            if not isinstance(x.tag, str):
                continue
            d = x.findtext("Doc")
            if d:
                need(d in docs, "%s: unknown document %s" % (x.get("ID") or x.tag, d))
            if sec.tag == "Speakers" and x.findtext("Series"):
                need(x.findtext("Series") in series, "%s: unknown series" % x.get("ID"))
    spk_ids = {x.get("ID").lower() for x in lists["Speakers"]}
    acc_ids = {x.get("ID").lower() for x in lists["Accessoirs"]}
    arr_ids = {x.get("ID").lower() for x in lists["LynArrays"]}
    rigs = {x.get("ID").lower() for x in lists["Accessoirs"] if x.tag == "LynRig"}
    for x in lists["LynArrays"] + lists["CombiArrays"]:
        vert = x.findtext("Type") in ("FlownVert", "FlownVertSide", "Stacked", "StackedSide")
        for it in x.iter("Item"):
            ref = it.findtext("RefID").lower()
            need(ref in acc_ids or ref in spk_ids, "%s: unresolved member %s" % (x.get("ID"), ref))
            if ref in rigs:
                c = it.findtext("ConnectionIDs")
                need(c and len(c.split(",")) == 2 and (vert or x.tag == "CombiArray"),
                     "%s: rig %s without connections" % (x.get("ID"), ref))
                need(str(it.get("ID")) not in (c or "").split(","), "%s: rig points to itself" % x.get("ID"))
            if ref in spk_ids and x.tag == "LynArray" and x.findtext("Type") != "StackedSubsHoriz":
                need(it.find("MaxUnits") is not None, "%s: member %s without MaxUnits" % (x.get("ID"), ref))
    for x in lists["LynClusters"]:
        for it in x.iter("Item"):
            ref = it.findtext("RefID").lower()
            need(ref in acc_ids or ref in arr_ids, "%s: unresolved member %s" % (x.get("ID"), ref))
    for sec in ("KdArrays", "WxmArrays"):
        for x in sections[sec]:
            for it in x.iter("Item"):
                need(it.findtext("RefID").lower() in spk_ids, "%s: unresolved member" % x.get("ID"))
    for x in lists["CardioSubs"]:
        need(x.findtext("RefID").lower() in spk_ids, "%s: unresolved speaker" % x.get("ID"))
    setup_series = set()
    with open(os.path.join(out, "Setups.txt"), encoding="utf-8") as fh:
        for ln in fh:
            if ln.startswith("[") and "_" in ln:
                setup_series.add(ln[1:].split("_")[0])
    for d in docs.values():
        if d.findtext("SetupsID"):
            need(d.findtext("SetupsID") in setup_series, "setups %s missing" % d.findtext("SetupsID"))

    # 4. named IDs and configurations
    all_ids = {x.get("ID") for s in sections.values() for x in s if isinstance(x.tag, str)}
    mech = {x.findtext("MechID") for x in lists["LynArrays"]}
    for i, _ in NAMED_IDS:
        need(i in all_ids or i in mech, "named ID %s missing" % i)
    confs = {c.get("ID") for c in sections["CombiArrays"].iter("Combi")}
    for c in NAMED_CONFIGS:
        need(c in confs, "configuration %s missing" % c)
    for word in ("Combi_HPG", "Combi_eTqeNJ", "Combi_VortaPlus"):
        need(any(word in x.get("ID") for x in lists["CombiArrays"]), "no combination with %s" % word)
    types = {x.findtext("Type") for x in lists["LynArrays"] + lists["LynClusters"] + lists["CombiArrays"]}
    for t in ("FlownCluster", "FlownClusterSubs", "FlownVert", "FlownVertSide", "FlownVertSubs", "FlownHorizArray",
              "FlownCombi", "StackedCluster", "StackedClusterSubs", "Stacked", "StackedSide", "StackedSubs",
              "StackedSubsHoriz", "StackedCombi"):
        need(t in types, "arrangement %s unused" % t)
    singles = {x.findtext("SingleType") for x in lists["Speakers"] if x.tag == "FixedSpeaker"}
    for t in ("Standard", "Sub", "Wedge", "Kd", "Coax", "Coverage", "Sim", "NFB", "Circular", "Wxm", "K210", "V218"):
        need(t in singles, "single-speaker kind %s unused" % t)
    for x in lists["Speakers"]:
        if x.findtext("SingleType") == "Wxm" or x.tag == "WxmSpeaker":
            need(x.findtext("SpeakerTypeParam") in ("8", "16", "24"), "%s: unit size" % x.get("ID"))
    for x in sections["CombiArrays"]:
        d = docs[x.findtext("Doc")]
        configs = list(x.iter("Combi"))
        for k in range(len(configs)):
            f = d.findtext("Drawing_Filename%d" % (k + 1))
            need(f is not None and os.path.isfile(os.path.join(out, *f.split("/"))),
                 "%s: no drawing of configuration %d" % (x.get("ID"), k))
    kd_docs = [docs[x.findtext("Doc")] for x in sections["KdArrays"]]
    need(all(d.find("Balloon_Filename6") is not None for d in kd_docs), "Kd array needs six balloons")
    k210 = docs["Doc_K210"]
    need(k210.find("Directivity_Filename16") is not None, "K210 needs sixteen directivity sets")

    # 5. acoustics of the written files
    for s in SPEAKERS:
        if s["data"] in ("xhn", "sdn"):
            for (stem, fmt, model), (cl, cr, cv) in zip(speaker_models(s), s["covs"]):
                step = 5 if fmt == "xhn" else 10
                b = read_balloon(os.path.join(out, "Speakers", "Balloon", "%s.%s" % (stem, fmt)))
                need(all(abs(g[r][0]) < 1e-9 for g in b.values() for r in range(len(g))), stem + ": axis not 0 dB")
                need(all(len({row[-1] for row in g}) == 1 for g in b.values()),
                     stem + ": the rear pole has more than one level")
                bw = beamwidth(b, step)
                right, left = bw[0], bw[len(bw) // 2]
                need(abs((right + left) - (cr + cl)) <= step,
                     "%s: beamwidth %g/%g against %g/%g" % (stem, left, right, cl, cr))
        elif s["data"] in ("sub", "cardio"):
            rows = read_dirtext(os.path.join(out, "Speakers", "Directivity", "%s_omni.txt" % s["ID"]))
            for f, vals in rows.items():
                if f < 80:
                    need(min(vals) >= -1.0, "%s: not omni within 1 dB at %g Hz" % (s["ID"], f))
            if s["data"] == "cardio":
                rows = read_dirtext(os.path.join(out, "Speakers", "Directivity", "%s_cardioid.txt" % s["ID"]))
                for f in (50.0, 63.0):
                    need(-rows[f][18] >= 15.0, "%s: front-to-back below 15 dB at %g Hz" % (s["ID"], f))
    for name, cov, vert, height in KD_SETS:
        b = read_balloon(os.path.join(out, "Speakers", "Balloon", "%s.sdn" % name))
        need(abs(beamwidth(b, 10)[0] - cov / 2) <= 10, "%s: beamwidth" % name)
        need(all(len({row[0] for row in g}) == 1 and len({row[-1] for row in g}) == 1 for g in b.values()),
             "%s: a pole has more than one level" % name)
    if problems:
        raise CheckError("\n".join(problems))
    return len(all_ids)


def main(argv):
    write_all(ROOT)
    print("catalogue written to %s" % ROOT)
    if "--check" in argv:
        n = check(ROOT)
        first = tree_digest(ROOT)
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            write_all(tmp)
            second = tree_digest(tmp)
        if first != second:
            raise CheckError("a second run wrote different files")
        size = sum(os.path.getsize(os.path.join(b, f)) for b, _, fs in os.walk(ROOT) for f in fs)
        print("self-check passed: %d items, %d files, %.2f MB, reruns identical (%s)" % (
            n, sum(len(fs) for _, _, fs in os.walk(ROOT)), size / 1e6, first[:12]))


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except CheckError as exc:
        print("self-check failed:\n%s" % exc, file=sys.stderr)
        sys.exit(1)
