#!/usr/bin/env python3
"""Checks the curve code of src/geom (bulge arcs, ellipses, B-splines and
fit-point splines) against ezdxf's own construction of the same curves.

Each case goes through curve_points (the curve code alone) and is compared
with a dense reference polyline from ezdxf.math, the curve's size being an
arc's radius, an ellipse's major radius, half a spline's control box:
- every point written lies on the reference curve (1e-7 of the size);
- every chord's middle lies within the chord rule's error (1/1000 of the
  size) of the curve, and every reference point within it of the chords,
  so no part is left out or drawn the wrong way round;
- the first and last points are the curve's ends;
- an arc has the chord rule's count of segments.

Usage: curve_check.py CURVE_POINTS
Exits 0 when all agree, 1 when not, 77 when ezdxf is missing.
"""
import math
import random
import subprocess
import sys

try:
    from ezdxf.math import (BSpline, ConstructionArc, ConstructionEllipse, Vec3, bulge_to_arc,
                            fit_points_to_cad_cv)
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

FRACTION = 1e-3
ON_CURVE = 1e-7
STEP = 2 * math.acos(1 - FRACTION)


def arc_segments(sweep):
    return min(int(math.floor(abs(sweep) / STEP)) + 1, 256)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def seg_dist(p, a, b):
    d = sub(b, a)
    l2 = dot(d, d)
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, dot(sub(p, a), d) / l2))
    e = (p[0] - a[0] - t * d[0], p[1] - a[1] - t * d[1], p[2] - a[2] - t * d[2])
    return math.sqrt(dot(e, e))


class Near:
    """The distance of points from a dense polyline, through a grid of its
    vertices: the nearest vertex's two segments hold the nearest point."""

    def __init__(self, poly, cell):
        self.poly, self.cell, self.grid = poly, cell, {}
        for i, q in enumerate(poly):
            self.grid.setdefault(self.key(q), []).append(i)

    def key(self, q):
        return tuple(int(math.floor(c / self.cell)) for c in q)

    def dist(self, p):
        kx, ky, kz = self.key(p)
        best, k = None, None
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    for i in self.grid.get((kx + dx, ky + dy, kz + dz), ()):
                        d = math.dist(p, self.poly[i])
                        if best is None or d < best:
                            best, k = d, i
        if k is None:
            return math.inf
        for j in (k - 1, k):
            if 0 <= j < len(self.poly) - 1:
                best = min(best, seg_dist(p, self.poly[j], self.poly[j + 1]))
        return best


def compare(name, points, params, on_curve, reference, size, segments=None):
    """points with their parameters; on_curve(p, u) is p's distance from the
    exact curve; reference is ezdxf's polyline of the curve, its chords
    within 1e-6 of the size."""
    if points is None:
        return [f"{name}: no points written"]
    faults = []
    for p, u in zip(points, params):
        d = on_curve(p, u)
        if d > ON_CURVE * size:
            faults.append(f"{name}: point {p} (u {u}) is {d:.3g} off the curve")
            break
    near = Near(reference, 0.01 * size)
    for a, b in zip(points, points[1:]):
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
        d = near.dist(m)
        if d > FRACTION * size * 1.001 + 1e-6 * size:
            faults.append(f"{name}: chord {a}-{b} strays {d:.3g} > {FRACTION * size:.3g}")
            break
    for q in reference[:: max(1, len(reference) // 300)] + [reference[-1]]:
        d = min(seg_dist(q, a, b) for a, b in zip(points, points[1:])) if len(points) > 1 else math.dist(q, points[0])
        if d > FRACTION * size * 1.001 + 1e-6 * size:
            faults.append(f"{name}: reference point {q} is {d:.3g} from what is written")
            break
    for end, got, want in (("first", points[0], reference[0]), ("last", points[-1], reference[-1])):
        if math.dist(got, want) > ON_CURVE * size:
            faults.append(f"{name}: {end} point {got}, reference {want}")
    if segments is not None and len(points) - 1 != segments:
        faults.append(f"{name}: {len(points) - 1} segments, the chord rule gives {segments}")
    return faults


def fmt(*values):
    return " ".join(repr(float(v)) for v in values)


def bulge_cases():
    cases = []
    for a, b, bulge in [((0, 0), (10, 0), 0.1), ((0, 0), (10, 0), 0.5), ((0, 0), (10, 0), 1.0),
                        ((0, 0), (10, 0), -1.0), ((1, 2), (4, -3), 2.5), ((1, 2), (4, -3), -3.0),
                        ((0, 0), (0, 5), 40.0), ((0, 0), (10, 0), 1e-4), ((1e5, 2e5), (1e5 + 3, 2e5 + 1), 0.7),
                        ((-2, -2), (-1, 0), -0.25)]:
        z = 1.5
        center, start, end, radius = bulge_to_arc(a, b, bulge)
        arc = ConstructionArc(center=center, radius=radius, start_angle=math.degrees(start),
                              end_angle=math.degrees(end))
        ref = [(v.x, v.y, z) for v in arc.flattening(radius * 1e-6)]
        if bulge < 0:  # ezdxf runs a clockwise arc backwards
            ref.reverse()
        sweep = 4 * math.atan(bulge)

        def on_arc(p, u, c=center, r=radius, z=z):
            return math.hypot(math.hypot(p[0] - c.x, p[1] - c.y) - r, p[2] - z)
        cases.append((f"bulge {bulge} {a}-{b}", f"bulge {fmt(*a, *b, bulge, z)}", on_arc, ref, radius,
                      arc_segments(sweep)))
    return cases


def ellipse_cases():
    cases = []
    for c, m, n, ratio, s, e in [((0, 0, 0), (5, 0, 0), (0, 0, 1), 0.5, 0, 2 * math.pi),
                                  ((1, 2, 3), (3, 4, 0), (0, 0, 1), 0.25, 0.5, 2.0),
                                  ((1, 2, 3), (3, 4, 0), (0, 0, -1), 0.25, 0.5, 2.0),
                                  ((0, 0, 0), (2, 0, 0), (0, 0, 1), 0.7, 5.0, 1.0),
                                  ((-4, 1, 2), (0, 3, 3), (0.6, -0.8, 0.8), 0.4, 1.0, 4.0),
                                  ((0, 0, 0), (1, 1, 0), (0, 0, 1), 1.0, 0, 0)]:
        el = ConstructionEllipse(center=c, major_axis=m, extrusion=n, ratio=ratio, start_param=s, end_param=e)
        size = math.sqrt(dot(m, m))
        ref = [(v.x, v.y, v.z) for v in el.vertices(el.params(3000))]
        sweep = (e - s) % (2 * math.pi) or 2 * math.pi

        def on_ellipse(p, u, el=el):
            # In the ellipse's own axes: on the unit circle, in its plane.
            d = Vec3(p) - el.center
            x = d.dot(el.major_axis) / el.major_axis.magnitude ** 2
            y = d.dot(el.minor_axis) / el.minor_axis.magnitude ** 2
            h = d.dot(el.extrusion.normalize())
            return abs(math.hypot(x, y) - 1) * el.major_axis.magnitude + abs(h)
        cases.append((f"ellipse {c} {m} {n} {ratio} {s}..{e}", f"ellipse {fmt(*c, *m, *n, ratio, s, e)}",
                      on_ellipse, ref, size, arc_segments(sweep)))
    return cases


def box_size(points):
    lo = [min(p[i] for p in points) for i in range(3)]
    hi = [max(p[i] for p in points) for i in range(3)]
    return math.dist(lo, hi) / 2


def spline_line(degree, control, knots, weights):
    rational = 1 if weights else 0
    rows = [f"spline {degree} {len(control)} {len(knots)} {rational}", fmt(*knots)]
    for i, c in enumerate(control):
        rows.append(fmt(*c, *((weights[i],) if weights else ())))
    return " ".join(rows)


def reference_of(spline):
    return [(v.x, v.y, v.z) for v in spline.flattening(1e-6 * box_size(spline.control_points), segments=8)]


def on_spline(spline):
    return lambda p, u: math.dist(p, spline.point(u))


def spline_cases():
    rnd = random.Random(22)
    cases = []
    r2 = math.sqrt(0.5)
    table = [
        ("cubic, clamped", 3, [(rnd.uniform(-9, 9), rnd.uniform(-9, 9), rnd.uniform(-1, 1)) for _ in range(9)],
         [0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 6], None),
        ("quadratic circle, rational", 2, [(1, 0, 0), (1, 1, 0), (0, 1, 0), (-1, 1, 0), (-1, 0, 0), (-1, -1, 0),
                                          (0, -1, 0), (1, -1, 0), (1, 0, 0)],
         [0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4], [1, r2, 1, r2, 1, r2, 1, r2, 1]),
        ("cubic, rational, uneven knots", 3, [(0, 0, 0), (2, 5, 0), (6, 6, 1), (9, 1, 0), (12, 4, 2), (15, 0, 0)],
         [0, 0, 0, 0, 0.1, 0.7, 1, 1, 1, 1], [1, 3, 0.5, 2, 1, 1]),
        ("quadratic, unclamped", 2, [(0, 0, 0), (4, 3, 0), (8, 0, 0), (12, 3, 0), (16, 0, 0)],
         [0, 1, 2, 3, 4, 5, 6, 7], None),
        ("cubic, double inner knot", 3, [(0, 0, 0), (1, 4, 0), (3, 4, 0), (4, 0, 0), (5, -4, 0), (7, -4, 0)],
         [0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1], None),
        ("degree 5", 5, [(math.cos(i), math.sin(i * 1.3), i * 0.2) for i in range(8)],
         [0] * 6 + [1, 2] + [3] * 6, None),
        ("degree 1", 1, [(0, 0, 0), (3, 0, 0), (3, 2, 0)], [0, 0, 1, 2, 2], None),
    ]
    for name, degree, control, knots, weights in table:
        sp = BSpline(control, order=degree + 1, knots=knots, weights=weights)
        cases.append((f"spline {name}", spline_line(degree, control, knots, weights), on_spline(sp),
                      reference_of(sp), box_size(control), None))
    return cases


def fit_cases():
    cases = []
    for name, fit, tangents in [
        ("five, tangents", [(0, 0, 0), (3, 2, 0), (5, -1, 0), (9, 0, 1), (12, 4, 0)], [(1, 1, 0), (0, 1, 0)]),
        ("two, tangents", [(0, 0, 0), (4, 0, 0)], [(0, 1, 0), (0, -1, 0)]),
        ("many, tangents", [(i, math.sin(i * 0.7) * 3, 0) for i in range(30)], [(1, 2, 0), (1, -1, 0)]),
    ]:
        sp = fit_points_to_cad_cv(fit, tangents=tangents)
        line = f"fit {len(fit)} {fmt(*tangents[0])} {fmt(*tangents[1])} " + " ".join(fmt(*p) for p in fit)
        cases.append((f"fit {name}", line, on_spline(sp), reference_of(sp), box_size(sp.control_points), None))
    return cases


def passes_through(name, points, fit):
    """Without tangents the ends are estimated, each program its own way:
    the curve must still pass through every fit point, in order."""
    faults = []
    k = 0
    for q in fit:
        best = min(range(k, len(points) - 1), key=lambda i: seg_dist(q, points[i], points[i + 1]), default=None)
        if best is None or seg_dist(q, points[best], points[best + 1]) > 1e-9 * box_size(fit):
            faults.append(f"{name}: fit point {q} is not passed through in order")
            break
        k = best
    if points and (math.dist(points[0], fit[0]) > 1e-12 or math.dist(points[-1], fit[-1]) > 1e-12):
        faults.append(f"{name}: the ends are not the first and last fit points")
    return faults


def run(tool, lines):
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True).stdout
    result = []
    for row in out.splitlines():
        if row == "none":
            result.append(None)
            continue
        v = [float(x) for x in row.split()]
        result.append(([tuple(v[i:i + 3]) for i in range(0, len(v), 4)], v[3::4]))
    return result


def main():
    tool = sys.argv[1]
    cases = bulge_cases() + ellipse_cases() + spline_cases() + fit_cases()
    unfit = [[(0, 0, 0), (3, 2, 0), (5, -1, 0), (9, 0, 1), (12, 4, 0)], [(0, 0, 0), (1, 1, 0), (4, 0, 0)],
             [(0, 0, 0), (2, 2, 0), (2, 2, 0), (5, 0, 0), (6, 1, 0)]]
    # Curves without shape give nothing; a straight bulge gives its end.
    empty = ["ellipse 0 0 0 0 0 0 0 0 1 0.5 0 1", "ellipse 0 0 0 1 0 0 0 0 0 0.5 0 1",
             "ellipse 0 0 0 1 0 0 0 0 1 0 0 1", "spline 3 3 7 0 0 0 0 0 1 1 1 0 0 0 1 1 0 2 0 0",
             "spline 2 3 6 0 0 0 1 0 1 1 0 0 0 1 1 0 2 0 0", "spline 2 3 6 1 0 0 0 1 1 1 0 0 0 1 1 1 0 0 2 0 0 1",
             "fit 2 0 0 0 0 0 0 1 1 1 1 1 1"]
    lines = [c[1] for c in cases] + [f"fit {len(f)} 0 0 0 0 0 0 " + " ".join(fmt(*p) for p in f) for f in unfit]
    lines += empty + ["bulge 0 0 10 0 0 2"]
    got = run(tool, lines)
    faults = []
    for (name, _, on_curve, ref, size, segments), pu in zip(cases, got):
        faults += compare(name, *(pu or (None, None)), on_curve, ref, size, segments)
    for f, pu in zip(unfit, got[len(cases):]):
        faults += passes_through(f"fit without tangents {f}", pu[0] if pu else [], f)
    for line, points in zip(empty, got[len(cases) + len(unfit):]):
        if points is not None:
            faults.append(f"{line}: has no shape but wrote {len(points)} points")
    if not got[-1] or got[-1][0] != [(0.0, 0.0, 2.0), (10.0, 0.0, 2.0)]:
        faults.append(f"a straight bulge wrote {got[-1]}")
    for f in faults:
        print(f)
    print(f"{len(cases) + len(unfit) + len(empty) + 1} curves, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
