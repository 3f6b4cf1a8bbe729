#!/usr/bin/env python3
"""Reference values for intersection_point_table_test.cpp, computed apart from
the program: the clothoid by its power series (exact to 1e-12 m here), the
circle centre by solving the two offset-line conditions, the tangent lengths
and main points from that centre. Prints one block per curve.

    /usr/bin/python3 tests/params/intersection_point_reference.py
"""
import math


def clothoid_xy(s, a2):
    """Local x (along the start tangent) and y (to the curve's side) at arc
    length s of a clothoid from a straight with A^2 = a2."""
    x = y = 0.0
    for n in range(12):
        x += (-1) ** n * s ** (4 * n + 1) / ((4 * n + 1) * math.factorial(2 * n) * (2 * a2) ** (2 * n))
        y += (-1) ** n * s ** (4 * n + 3) / ((4 * n + 3) * math.factorial(2 * n + 1) * (2 * a2) ** (2 * n + 1))
    return x, y


def shift_and_extension(l, r):
    """Exact p and q of a spiral of length l ending at radius r."""
    if l == 0:
        return 0.0, 0.0
    x, y = clothoid_xy(l, r * l)
    beta = l / (2 * r)
    return y - r * (1 - math.cos(beta)), x - r * math.sin(beta)


def azimuth(p, q):
    return math.atan2(q[1] - p[1], q[0] - p[0]) % (2 * math.pi)


def curve(prev, ip, nxt, r, l1, l2):
    th1, th2 = azimuth(prev, ip), azimuth(ip, nxt)
    turn = (th2 - th1 + math.pi) % (2 * math.pi) - math.pi
    side = 1 if turn > 0 else -1  # +1 right, -1 left
    alpha = abs(turn)
    u1 = (math.cos(th1), math.sin(th1))
    u2 = (math.cos(th2), math.sin(th2))
    n1 = (math.cos(th1 + side * math.pi / 2), math.sin(th1 + side * math.pi / 2))
    n2 = (math.cos(th2 + side * math.pi / 2), math.sin(th2 + side * math.pi / 2))
    p1, q1 = shift_and_extension(l1, r)
    p2, q2 = shift_and_extension(l2, r)
    dot = lambda a, b: a[0] * b[0] + a[1] * b[1]
    # Centre O = IP + a*u1 + (R+p1)*n1 with (O - IP).n2 = R + p2.
    a = (r + p2 - (r + p1) * dot(n1, n2)) / dot(u1, n2)
    o = (ip[0] + a * u1[0] + (r + p1) * n1[0], ip[1] + a * u1[1] + (r + p1) * n1[1])
    f2 = (o[0] - (r + p2) * n2[0], o[1] - (r + p2) * n2[1])
    b = dot((f2[0] - ip[0], f2[1] - ip[1]), u2)
    t1, t2 = q1 - a, q2 + b
    zh = (ip[0] - t1 * u1[0], ip[1] - t1 * u1[1])
    hz = (ip[0] + t2 * u2[0], ip[1] + t2 * u2[1])
    x1, y1 = clothoid_xy(l1, r * l1) if l1 else (0.0, 0.0)
    x2, y2 = clothoid_xy(l2, r * l2) if l2 else (0.0, 0.0)
    hy = (zh[0] + x1 * u1[0] + y1 * n1[0], zh[1] + x1 * u1[1] + y1 * n1[1])
    yh = (hz[0] - x2 * u2[0] + y2 * n2[0], hz[1] - x2 * u2[1] + y2 * n2[1])
    for pt in (hy, yh):  # both on the circle
        assert abs(math.hypot(pt[0] - o[0], pt[1] - o[1]) - r) < 1e-7
    length = r * alpha + (l1 + l2) / 2
    external = math.hypot(ip[0] - o[0], ip[1] - o[1]) - r
    return dict(alpha_deg=math.degrees(alpha), side=side, t1=t1, t2=t2, length=length,
                external=external, zh=zh, hy=hy, yh=yh, hz=hz, j=t1 + t2 - length,
                hy_az=math.degrees(th1 + side * l1 / (2 * r)) % 360,
                yh_az=math.degrees(th2 - side * l2 / (2 * r)) % 360)


def show(name, start, pts, r, l1, l2):
    p0, ip, p2 = pts
    c = curve(p0, ip, p2, r, l1, l2)
    d1 = math.dist(p0, ip)
    d2 = math.dist(ip, p2)
    jd = start + d1
    zh = jd - c["t1"]
    print(f"{name}: alpha={c['alpha_deg']:.9f} side={c['side']} D1={d1:.6f} D2={d2:.6f}")
    print(f"  T1={c['t1']:.6f} T2={c['t2']:.6f} L={c['length']:.6f} E(centre)={c['external']:.6f}")
    print(f"  JD={jd:.6f} ZH={zh:.6f} HY={zh + l1:.6f} YH={zh + c['length'] - l2:.6f} "
          f"HZ={zh + c['length']:.6f} end={jd + d2 - c['j']:.6f}")
    for key in ("zh", "hy", "yh", "hz"):
        print(f"  {key.upper()}=({c[key][0]:.6f}, {c[key][1]:.6f})")
    print(f"  azimuth HY={c['hy_az']:.9f} YH={c['yh_az']:.9f}")


if __name__ == "__main__":
    c30 = (3001000 + 1000 * math.cos(math.radians(30)), 500000 + 1000 * math.sin(math.radians(30)))
    c30 = (round(c30[0], 4), round(c30[1], 4))
    left = (c30[0], 1000000 - c30[1])
    c40 = (3001000 + 800 * math.cos(math.radians(40)), 500000 + 800 * math.sin(math.radians(40)))
    c40 = (round(c40[0], 4), round(c40[1], 4))
    show("symmetric R800 Ls120", 1000, [(3000000, 500000), (3001000, 500000), c30], 800, 120, 120)
    show("left R800 Ls120", 1000, [(3000000, 500000), (3001000, 500000), left], 800, 120, 120)
    show("asymmetric R600 Ls100/150", 1000, [(3000000, 500000), (3001000, 500000), c40], 600, 100, 150)
    show("no spirals R500", 1000, [(3000000, 500000), (3001000, 500000), c40], 500, 0, 0)
