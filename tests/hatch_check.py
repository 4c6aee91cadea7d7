#!/usr/bin/env python3
"""Checks the triangles TRIVEX writes for each HATCH and MPOLYGON (+w)
against ezdxf's own reading of the hatch's boundary.

The HATCH and MPOLYGON entities of the drawing's model space are copied by
ezdxf into a drawing of their own, which TRIVEX converts with +w, so that
every object of the include that holds triangles is one fill, in order (an
MPOLYGON's boundary wires hold none; one that is neither solid nor a
pattern fills nothing). An MPOLYGON's rings are moved by its offset and
all of them kept, as it knows no styles. The reference is ezdxf's path tools
(ezdxf.path.from_hatch), flattened far finer than TRIVEX's chord rule, its
rings nested by containment and kept by the hatch style (normal: all,
outer: down to the first islands, ignore: the outermost).

For each hatch:
- the area of its triangles equals the area the rings fill by the even-odd
  rule, within the chord rule's error (1/1000 of the hatch's size, times
  its boundary's length);
- no triangle lies outside: every corner and every centroid is inside the
  filled area or within 1/1000 of the size of its boundary.

Usage: hatch_check.py TRIVEX DRAWING WORK_DIR
Exits 0 when they agree, 1 when not, 77 when ezdxf is missing.
"""
import math
import os
import re
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import path as ezpath
    from ezdxf import recover
    from ezdxf.addons import Importer
    from ezdxf.math import Vec3
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

CHORD_FRACTION = 1e-3
NUM = r"-?[0-9.]+(?:e[-+][0-9]+)?"
VEC = re.compile(r"<(" + NUM + r"),(" + NUM + r"),(" + NUM + r")>")


def ring_area(ring):
    return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:] + ring[:1]))


def inside(q, ring):
    c = False
    for (x1, y1), (x2, y2) in zip(ring, ring[1:] + ring[:1]):
        if (y1 > q[1]) != (y2 > q[1]) and q[0] < (x2 - x1) * (q[1] - y1) / (y2 - y1) + x1:
            c = not c
    return c


def segment_distance(q, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = dx * dx + dy * dy
    t = 0 if n == 0 else max(0.0, min(1.0, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / n))
    return math.hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dy)


def reference(hatch):
    """The kept rings in the hatch's frame, and the even-odd area."""
    ocs = hatch.ocs()
    mpolygon = hatch.dxftype() == "MPOLYGON"
    dx, dy = (hatch.dxf.get("offset_vector", (0, 0))[k] for k in (0, 1)) if mpolygon else (0, 0)
    rings = []
    pts = [p for pa in ezpath.from_hatch(hatch) for p in pa.control_vertices()]
    if not pts:
        return [], 0.0, 1.0, 0.0
    w = [Vec3(ocs.from_wcs(p)) for p in pts]
    size = max(1e-9, math.hypot(max(p.x for p in w) - min(p.x for p in w), max(p.y for p in w) - min(p.y for p in w)))
    for pa in ezpath.from_hatch(hatch):
        ring = [(v.x + dx, v.y + dy) for v in (Vec3(ocs.from_wcs(p)) for p in pa.flattening(1e-5 * size))]
        if len(ring) > 1 and ring[0] == ring[-1]:
            ring.pop()
        if len(ring) >= 3:
            rings.append(ring)
    depth = [sum(1 for j, s in enumerate(rings) if j != i and inside(r[0], s)) for i, r in enumerate(rings)]
    style = 0 if mpolygon else hatch.dxf.get("hatch_style", 0)
    deepest = {1: 1, 2: 0}.get(style, 10 ** 9)
    kept = [(r, d) for r, d in zip(rings, depth) if d <= deepest]
    area = sum((1 if d % 2 == 0 else -1) * abs(ring_area(r)) for r, d in kept)
    length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for r, _ in kept for a, b in zip(r, r[1:] + r[:1]))
    return [r for r, _ in kept], area, size, length


def objects(include):
    """The triangles of each top-level object or union, in order."""
    found, current, level = [], None, 0
    for raw in open(include, encoding="latin-1").read().replace("\r\n", "\n").split("\n"):
        line = raw.strip()
        if level == 0 and line in ("object {", "union {"):
            current = []
        if line.startswith("triangle {") and current is not None:
            current.append([tuple(float(x) for x in m) for m in VEC.findall(line)])
        level += line.count("{") - line.count("}")
        if level == 0 and current is not None:
            found.append(current)
            current = None
    return found


def main():
    trivex, drawing, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    try:
        doc = ezdxf.readfile(drawing)
    except Exception:
        doc, _ = recover.readfile(drawing)
    def fills(e):
        return e.dxftype() == "HATCH" or e.dxf.get("solid_fill", 0) or \
            e.dxf.get("pattern_name", "").upper() not in ("", "SOLID")
    hatches = [e for e in doc.modelspace() if e.dxftype() in ("HATCH", "MPOLYGON") and fills(e)]
    refs = [(h, reference(h)) for h in hatches]
    # A hatch that fills nothing writes nothing.
    refs = [(h, r) for h, r in refs if r[0] and abs(r[1]) > 1e-12 * r[2] ** 2]
    source = os.path.join(work, "hatches.dxf")
    if any(h.dxftype() == "MPOLYGON" for h in hatches):
        # The Importer takes no MPOLYGON: the drawing itself, everything
        # else of its layouts deleted.
        keep = set(id(h) for h in hatches)
        for layout in doc.layouts:
            for e in list(layout):
                if id(e) not in keep:
                    layout.delete_entity(e)
        doc.saveas(source)
    else:
        copy = ezdxf.new(doc.dxfversion if doc.dxfversion >= "AC1015" else "R2000")
        importer = Importer(doc, copy)
        importer.import_entities(hatches)
        importer.finalize()
        copy.saveas(source)
    inc = os.path.join(work, "hatches.inc")
    run = subprocess.run([trivex, source, inc, "+w"], stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if run.returncode != 0:
        print("trivex +w ended with status", run.returncode, run.stderr.decode(errors="replace")[-500:])
        return 1
    written = [o for o in objects(inc) if o]
    if len(written) != len(refs):
        print("MISMATCH: %d hatches written, %d that fill an area" % (len(written), len(refs)))
        return 1
    failures = 0
    for n, ((hatch, (rings, area, size, length)), triangles) in enumerate(zip(refs, written)):
        ocs = hatch.ocs()
        flat = [[(v.x, v.y) for v in (Vec3(ocs.from_wcs(Vec3(p))) for p in t)] for t in triangles]
        got = sum(abs(ring_area(t)) for t in flat)
        tol_area = CHORD_FRACTION * size * length + 1e-6 * size * size
        tol = CHORD_FRACTION * size
        problems = []
        if abs(got - area) > tol_area:
            problems.append("area %.6g, ezdxf's %.6g (tolerance %.3g)" % (got, area, tol_area))

        def filled(q):
            return sum(1 for r in rings if inside(q, r)) % 2 == 1

        def near_boundary(q):
            return any(segment_distance(q, a, b) <= tol for r in rings for a, b in zip(r, r[1:] + r[:1]))

        outside = 0
        for t in flat:
            centroid = (sum(p[0] for p in t) / 3, sum(p[1] for p in t) / 3)
            for q in t + [centroid]:
                if not filled(q) and not near_boundary(q):
                    outside += 1
                    break
        if outside:
            problems.append("%d triangles outside the filled area" % outside)
        print("hatch %d (%s, style %d, %d rings): %d triangles, area %.6g, ezdxf's %.6g%s" % (
            n, hatch.dxf.get("pattern_name", ""), hatch.dxf.get("hatch_style", 0), len(rings), len(triangles), got,
            area, "" if not problems else " MISMATCH: " + "; ".join(problems)))
        failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
