#!/usr/bin/env python3
"""Writes the sample workspace of Qelvix: one project, "示例公路".

The road (K0+000 to K3+500) is laid out here from its design intent -- the
start point, the start azimuth and the sequence of element lengths and radii --
and every element's start point and azimuth is the computed end of the element
before it: closed forms on straights and arcs, fine Simpson integration of the
heading on clothoids (20 000 steps per element, far finer than the program's
own one double step per metre). The files are so an independent check of the
program's alignment engine.

Files are written in code page 936 with CR LF line ends, in the number formats
of the program's editors: chainages 3 decimals, X/Y 4 decimals, azimuths
D.MMSS with 6 decimals, radii and crossfalls as plain numbers.

Usage: make_sample.py [--out WORKSPACE_DIR]   (default: the examples folder)
"""

import argparse
import math
import os

PROJECT = "示例公路"

# Start of the road and the element sequence: (kind, length m, start radius, end radius).
# Radii: negative = curve to the left, positive = to the right, 0 = straight.
START_X = 3401256.3870
START_Y = 498730.5120
START_AZIMUTH_DEG = 45 + 12 / 60 + 30 / 3600  # 45°12′30″
ELEMENTS = [
    ("straight", 320.0, 0, 0),
    ("clothoid", 120.0, 0, 600),      # entry spiral, right curve
    ("arc", 280.0, 600, 600),
    ("clothoid", 100.0, 600, 1200),   # egg-shaped spiral between two right arcs
    ("arc", 250.0, 1200, 1200),
    ("clothoid", 100.0, 1200, 0),     # exit spiral
    ("straight", 400.0, 0, 0),
    ("clothoid", 110.0, 0, -500),     # entry spiral, left curve
    ("arc", 350.0, -500, -500),
    ("clothoid", 110.0, -500, 0),     # exit spiral
    ("straight", 400.0, 0, 0),
    ("clothoid", 90.0, 0, 800),       # entry spiral, right curve
    ("arc", 200.0, 800, 800),
    ("clothoid", 90.0, 800, 0),       # exit spiral
    ("straight", 580.0, 0, 0),
]

# Vertical profile: grade-change points (chainage, elevation, vertical-curve radius).
# 600: crest, 1400: sag, 2300: crest, 3000: sag.
PROFILE = [
    (0.0, 125.0, 0),
    (600.0, 137.0, 12000),
    (1400.0, 125.0, 8000),
    (2300.0, 135.8, 15000),
    (3000.0, 128.8, 6000),
    (3500.0, 134.8, 0),
]

# Carriageway (zone 1), hard shoulder (zone 2), soft shoulder (zone 3).
NORMAL_WIDTHS = (7.5, 2.5, 0.75)
# The left curve (R 500, K1+570 to K2+140) widens its inner (left) carriageway
# by 0.8 m along the entry spiral and back along the exit spiral.
LEFT_WIDTHS = [
    (0.0, NORMAL_WIDTHS),
    (1570.0, NORMAL_WIDTHS),
    (1680.0, (8.3, 2.5, 0.75)),
    (2030.0, (8.3, 2.5, 0.75)),
    (2140.0, NORMAL_WIDTHS),
    (3500.0, NORMAL_WIDTHS),
]
RIGHT_WIDTHS = [
    (0.0, NORMAL_WIDTHS),
    (3500.0, NORMAL_WIDTHS),
]
# Crossfalls in percent, positive rising away from the centre line. Normal
# camber -2/-2/-4; superelevation is run along the spirals: 4 % on the R 600
# arc, 3 % on the R 1200 arc (turning right: left side rises, right side
# falls), 5 % on the R 500 arc (turning left), 3 % on the R 800 arc.
NORMAL_FALL = (-2, -2, -4)


def superelevated(left_rises, percent):
    if left_rises:
        return (percent, percent, -4), (-percent, -percent, -4)
    return (-percent, -percent, -4), (percent, percent, -4)


def crossfall_tables():
    runs = [  # (chainage, left side rises?, percent); None = normal camber
        (0.0, None), (320.0, None), (440.0, (True, 4)), (720.0, (True, 4)),
        (820.0, (True, 3)), (1070.0, (True, 3)), (1170.0, None),
        (1570.0, None), (1680.0, (False, 5)), (2030.0, (False, 5)), (2140.0, None),
        (2540.0, None), (2630.0, (True, 3)), (2830.0, (True, 3)), (2920.0, None),
        (3500.0, None),
    ]
    left, right = [], []
    for chainage, run in runs:
        if run is None:
            l = r = NORMAL_FALL
        else:
            l, r = superelevated(*run)
        left.append((chainage, l))
        right.append((chainage, r))
    return left, right


# Chain break: the chainage K1+800 is followed by K1+780 (a long chain of 20 m).
CHAIN_BREAKS = [(1800.0, 1780.0)]


# Surveyed cross-sections (window 横断面图): twelve centre stakes every 20 m
# on the straight grade of 2 % before the first vertical curve (two sheets),
# each with ground points from 20 m left to 20 m right. The ground falls
# 3 % to the right, with a gentle swell along the road, and lies 0.8 to 2 m
# below the design level (fill).
SECTION_STAKES = [100.0 + 20.0 * i for i in range(12)]
SECTION_OFFSETS = (-20.0, -15.0, -10.75, -6.0, -2.0, 0.0, 2.0, 6.0, 10.75, 15.0, 20.0)


def design_elevation(chainage):
    assert chainage <= 390.0  # before the tangent point of the curve at K0+600
    return 125.0 + 0.02 * chainage


def ground_elevation(chainage, offset):
    swell = 0.6 * math.sin(chainage / 37.0)
    return design_elevation(chainage) - 1.4 + swell - 0.03 * offset + 0.15 * math.cos(offset / 3.0)


def section_stake_lines():
    return [f"{k:.3f},{ground_elevation(k, 0.0):.3f},{plain(round(design_elevation(k), 3))}"
            for k in SECTION_STAKES]


def section_point_lines():
    return [f"{k:.3f},{d:.3f},{plain(round(ground_elevation(k, d), 3))}"
            for k in SECTION_STAKES for d in SECTION_OFFSETS]


def curvature(radius):
    return 0.0 if radius == 0 else 1.0 / radius


def element_end(x, y, theta, length, r_start, r_end):
    """End point and heading (radians) of one element starting at (x, y, theta)."""
    k0, k1 = curvature(r_start), curvature(r_end)
    if k0 == 0 and k1 == 0:
        return x + length * math.cos(theta), y + length * math.sin(theta), theta
    if r_start == r_end:
        r = r_start
        cx = x + r * math.cos(theta + math.pi / 2)
        cy = y + r * math.sin(theta + math.pi / 2)
        end_theta = theta + length / r
        return (cx + r * math.cos(end_theta - math.pi / 2),
                cy + r * math.sin(end_theta - math.pi / 2), end_theta)
    # Clothoid: heading theta + k0 s + c s², integrated by composite Simpson.
    c = (k1 - k0) / (2 * length)
    n = 20000
    h = length / n
    sx = sy = 0.0
    for i in range(n + 1):
        s = i * h
        w = 1 if i in (0, n) else (4 if i % 2 else 2)
        a = theta + k0 * s + c * s * s
        sx += w * math.cos(a)
        sy += w * math.sin(a)
    return x + sx * h / 3, y + sy * h / 3, theta + k0 * length + c * length * length


def dms_text(theta):
    """Azimuth in radians as D.MMSS text with 6 decimals (seconds to 0.01″)."""
    degrees = math.degrees(theta) % 360.0
    d = int(math.floor(degrees))
    minutes_f = (degrees - d) * 60
    m = int(math.floor(minutes_f))
    hundredths = int(round((minutes_f - m) * 60 * 100))  # seconds in 0.01″
    if hundredths >= 6000:
        hundredths -= 6000
        m += 1
    if m >= 60:
        m -= 60
        d += 1
    d %= 360
    return f"{d}.{m:02d}{hundredths:04d}"


def plain(value):
    """A plain number as the editors write it: 0, -650, 1234.5."""
    text = f"{value:.6f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def alignment_lines():
    lines = []
    x, y, theta = START_X, START_Y, math.radians(START_AZIMUTH_DEG)
    chainage = 0.0
    for kind, length, r0, r1 in ELEMENTS:
        assert (kind == "straight") == (r0 == 0 and r1 == 0)
        assert (kind == "arc") == (r0 == r1 != 0)
        end = chainage + length
        lines.append(f"{chainage:.3f},{end:.3f},{x:.4f},{y:.4f},{dms_text(theta)},"
                     f"{plain(r0)},{plain(r1)}")
        x, y, theta = element_end(x, y, theta, length, r0, r1)
        chainage = end
    # Each element's end radius is the next one's start radius.
    for a, b in zip(ELEMENTS, ELEMENTS[1:]):
        assert a[3] == b[2]
    return lines


def profile_lines():
    # Tangents of neighbouring vertical curves must not overlap.
    tangents = []
    for k in range(1, len(PROFILE) - 1):
        (c0, z0, _), (c1, z1, r), (c2, z2, _) = PROFILE[k - 1], PROFILE[k], PROFILE[k + 1]
        tangents.append((c1, r * abs((z2 - z1) / (c2 - c1) - (z1 - z0) / (c1 - c0)) / 2))
    for (ca, ta), (cb, tb) in zip(tangents, tangents[1:]):
        assert ca + ta < cb - tb
    return [f"{c:.3f},{z:.4f},{plain(r)}" for c, z, r in PROFILE]


def width_lines(rows):
    return [f"{c:.3f}," + ",".join(f"{w:.3f}" for w in ws) for c, ws in rows]


def crossfall_lines(rows):
    return [f"{c:.3f}," + ",".join(plain(s) for s in ss) for c, ss in rows]


def write_text(path, lines):
    with open(path, "w", encoding="gbk", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(here),
                        help="workspace folder to write (default: the examples folder)")
    args = parser.parse_args()

    project = os.path.join(args.out, PROJECT)
    params = os.path.join(project, "参数文件")
    results = os.path.join(project, "计算结果")
    os.makedirs(params, exist_ok=True)
    os.makedirs(results, exist_ok=True)
    # Keeps the empty result folder in version control.
    open(os.path.join(results, ".gitkeep"), "w").close()

    write_text(os.path.join(args.out, "项目名称.txt"), [PROJECT])
    write_text(os.path.join(params, "平曲线参数.txt"), alignment_lines())
    write_text(os.path.join(params, "竖曲线参数.txt"), profile_lines())
    write_text(os.path.join(params, "左宽.txt"), width_lines(LEFT_WIDTHS))
    write_text(os.path.join(params, "右宽.txt"), width_lines(RIGHT_WIDTHS))
    left, right = crossfall_tables()
    write_text(os.path.join(params, "左横.txt"), crossfall_lines(left))
    write_text(os.path.join(params, "右横.txt"), crossfall_lines(right))
    write_text(os.path.join(params, "断链参数.txt"),
               [f"{a:.3f},{b:.3f}" for a, b in CHAIN_BREAKS])
    write_text(os.path.join(params, "横断面中桩.csv"), section_stake_lines())
    write_text(os.path.join(params, "横断面点.csv"), section_point_lines())


if __name__ == "__main__":
    main()
