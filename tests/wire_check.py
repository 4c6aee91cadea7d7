#!/usr/bin/env python3
"""Checks the wires TRIVEX writes with +w against ezdxf's own flattening of
the same entities (ezdxf.path.make_path, Insert.virtual_entities).

The include is read back here: blocks and the objects that place them,
with their transforms, as POV-Ray applies them; cylinders and spheres of
the wire radius, and the triangles of ribbons.

  wire_check.py TRIVEX DRAWING WORK_DIR entities
      The drawing's top-level entities one by one, in order: each written
      point (a sphere's centre) lies on the reference curve, within 1e-6 of
      the drawing's size (the floats of the text); each chord's middle lies
      within the chord rule's error of it (a thousandth of the curve's
      radius); each reference point lies that near the chords; the first and
      last points are the curve's ends. A ribbon's corners lie within half
      its widest width of the centre line, and cover its length.
  wire_check.py TRIVEX DRAWING WORK_DIR silhouette
      The whole drawing seen from above, blocks placed (+w +f): the wires'
      pixels in a 400 x 300 grid over the drawing's bulk (all but the
      outermost half per cent of points each way), against the pixels of
      ezdxf's flattening. Each set must lie within a pixel of the other but
      for 0.5 per cent of its pixels.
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
    from ezdxf.math import Vec3, bulge_radius
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from geometry_check import IDENTITY, apply, mat_mul, matrix_m, rotate_m, scale_m, translate_m  # noqa: E402

RADIUS = "TRIVEX_WIRE"
VEC = re.compile(r"<\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*>")
def thickness(e):
    return e.dxf.get("thickness", 0) if e.dxf.is_supported("thickness") else 0


WIRE_KINDS = {"LINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE", "LWPOLYLINE", "POLYLINE", "POINT"}


class Node:
    def __init__(self):
        self.children = []
        self.transforms = []


def read_include(path):
    text = open(path, encoding="latin-1").read().replace("\r\n", "\n")
    blocks, top = {}, Node()
    stack = [top]
    for raw in text.split("\n"):
        line = raw.strip()
        if not line or line.startswith("//") or line.startswith("#ifndef") or line.startswith("texture {"):
            continue
        m = re.match(r"^#declare (.*) = union \{$", line)
        if m:
            blocks[m.group(1)] = Node()
            stack.append(blocks[m.group(1)])
            continue
        if line.endswith("{"):  # object, union, and whatever else holds statements
            node = Node()
            stack[-1].children.append(("node", node))
            stack.append(node)
        elif line == "}":
            stack.pop()
        elif line.startswith("sphere {") and RADIUS in line:
            stack[-1].children.append(("sphere", vec(line)[0]))
        elif line.startswith("cylinder {") and RADIUS in line:
            v = vec(line)
            stack[-1].children.append(("cyl", v[0], v[1]))
        elif line.startswith("triangle {"):
            stack[-1].children.append(("tri", vec(line)))
        elif line.startswith("scale <"):
            stack[-1].transforms.append(scale_m(vec(line)[0]))
        elif line.startswith("rotate <"):
            stack[-1].transforms.append(rotate_m(vec(line)[0]))
        elif line.startswith("translate <"):
            stack[-1].transforms.append(translate_m(vec(line)[0]))
        elif line.startswith("matrix <"):
            stack[-1].transforms.append(matrix_m([float(x) for x in line[8:].rstrip(">").split(",")]))
        elif re.match(r"^[A-Za-z_]\w*$", line):
            stack[-1].children.append(("ref", line))
        else:
            stack[-1].children.append(("other", line))
    return top, blocks


def vec(line):
    return [tuple(float(x) for x in m) for m in VEC.findall(line)]


def flatten(node, blocks, world, out, depth=0):
    local = IDENTITY
    for t in node.transforms:
        local = mat_mul(t, local)
    m = mat_mul(world, local)
    for child in node.children:
        if child[0] == "sphere":
            out["sphere"].append(apply(m, child[1]))
        elif child[0] == "cyl":
            out["cyl"].append((apply(m, child[1]), apply(m, child[2])))
        elif child[0] == "tri":
            out["tri"].append([apply(m, p) for p in child[1]])
        elif child[0] == "node":
            flatten(child[1], blocks, m, out, depth)
        elif child[0] == "ref" and child[1] in blocks and depth < 20:
            flatten(blocks[child[1]], blocks, m, out, depth + 1)


def run(trivex, drawing, work, options):
    os.makedirs(work, exist_ok=True)
    inc = os.path.join(work, "WIRES.INC")
    subprocess.run([trivex, os.path.abspath(drawing), inc] + options, cwd=work, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    return read_include(inc)


def seg_dist(p, a, b):
    d = [b[i] - a[i] for i in range(3)]
    l2 = sum(x * x for x in d)
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, sum((p[i] - a[i]) * d[i] for i in range(3)) / l2))
    return math.dist(p, [a[i] + t * d[i] for i in range(3)])


def poly_dist(p, poly):
    if len(poly) == 1:
        return math.dist(p, poly[0])
    return min(seg_dist(p, a, b) for a, b in zip(poly, poly[1:]))


def curve_size(e):
    """The radius that the chord rule scales by for this entity."""
    kind = e.dxftype()
    if kind in ("ARC", "CIRCLE"):
        return e.dxf.radius
    if kind == "ELLIPSE":
        return Vec3(e.dxf.major_axis).magnitude
    if kind == "SPLINE":
        cps = list(e.construction_tool().control_points)
        lo = [min(p[i] for p in cps) for i in range(3)]
        hi = [max(p[i] for p in cps) for i in range(3)]
        return math.dist(lo, hi) / 2
    if kind == "LWPOLYLINE":
        pts = list(e.get_points("xyb"))
        pairs = zip(pts, pts[1:] + (pts[:1] if e.closed else []))
        return max([bulge_radius(a[:2], b[:2], a[2]) for a, b in pairs if a[2]] or [0])
    if kind == "POLYLINE" and not e.is_3d_polyline:
        vs = list(e.vertices)
        pairs = zip(vs, vs[1:] + (vs[:1] if e.is_closed else []))
        return max([bulge_radius(a.dxf.location.vec2, b.dxf.location.vec2, a.dxf.bulge) for a, b in pairs
                    if a.dxf.bulge] or [0])
    return 0


def widths(e):
    if e.dxftype() == "LWPOLYLINE":
        w = [x for p in e.get_points("se") for x in p] + [e.dxf.const_width]
    elif e.dxftype() == "POLYLINE" and not e.is_3d_polyline:
        w = [e.dxf.default_start_width, e.dxf.default_end_width]
        w += [x for v in e.vertices for x in (v.dxf.start_width, v.dxf.end_width)]
    else:
        return 0
    return max(w)


def reference_points(e):
    """The entity's curve in the world, from ezdxf's exact constructions
    (its paths would take arcs as Bezier curves)."""
    kind = e.dxftype()
    fine = FINE * max(1.0, curve_size(e))
    if kind == "POINT":
        return [tuple(e.dxf.location)]
    if kind == "LINE":
        return [tuple(e.dxf.start), tuple(e.dxf.end)]
    if kind in ("ARC", "CIRCLE", "ELLIPSE"):
        return [tuple(v) for v in e.flattening(fine)]
    if kind == "SPLINE":
        return [tuple(v) for v in e.construction_tool().flattening(fine, segments=8)]
    # A polyline: its lines and arcs, each arc turned to run on from the
    # point before it (ezdxf's arcs run counter-clockwise), the first from
    # the first vertex.
    if kind == "LWPOLYLINE":
        ocs = e.ocs()
        x, y = next(iter(e.get_points("xy")))
        out = [tuple(ocs.to_wcs(Vec3(x, y, e.dxf.elevation)))]
    else:
        out = [tuple(e.vertices[0].dxf.location if e.is_3d_polyline else
                     e.ocs().to_wcs(e.vertices[0].dxf.location.replace(z=e.dxf.elevation.z)))]
    for v in e.virtual_entities():
        pts = reference_points(v)
        if math.dist(pts[-1], out[-1]) < math.dist(pts[0], out[-1]):
            pts.reverse()
        out += pts[1:]
    return out


def curve_vertices(e):
    """A POLYLINE without its spline frame (vertex flag 16), which is no part
    of the curve drawn; ezdxf's virtual entities keep it."""
    if e.dxftype() != "POLYLINE" or not any(v.dxf.flags & 16 for v in e.vertices):
        return e
    c = e.copy()
    c.vertices[:] = [v for v in c.vertices if not v.dxf.flags & 16]
    return c


def reference_pieces(e):
    """The curve as pieces, for distances: a polyline's lines and arcs in
    whatever order ezdxf gives them."""
    if e.dxftype() in ("LWPOLYLINE", "POLYLINE"):
        return [reference_points(v) for v in curve_vertices(e).virtual_entities()] or [reference_points(e)]
    return [reference_points(e)]


def pieces_dist(p, pieces):
    return min(poly_dist(p, piece) for piece in pieces)


def written_path(node, blocks):
    out = {"sphere": [], "cyl": [], "tri": []}
    flatten(node, blocks, IDENTITY, out)
    return out


def check_entities(trivex, drawing, work):
    top, blocks = run(trivex, drawing, work, ["+w"])
    doc = ezdxf.readfile(drawing)
    entities = []
    for e in doc.modelspace():
        if e.dxftype() not in WIRE_KINDS or thickness(e):
            continue
        try:
            reference_points(e)
        except ValueError:  # no sound curve: TRIVEX writes nothing either
            continue
        entities.append(e)
    nodes = [c[1] for c in top.children if c[0] == "node"]
    faults = []
    extent = [tuple(v) for e in entities for v in reference_points(e)]
    size = math.dist([min(p[i] for p in extent) for i in range(3)], [max(p[i] for p in extent) for i in range(3)])
    on = 1e-6 * size
    if len(nodes) != len(entities):
        return [f"{len(nodes)} objects written for {len(entities)} entities"]
    for e, node in zip(entities, nodes):
        name = f"{e.dxftype()} {e.dxf.handle}"
        ref = reference_points(e)
        pieces = reference_pieces(e)
        w = written_path(node, blocks)
        if w["tri"]:
            half = widths(e) / 2
            corners = [p for t in w["tri"] for p in t]
            far = max(pieces_dist(p, pieces) for p in corners)
            if far > half * 1.001 + on + 1e-3 * curve_size(e):
                faults.append(f"{name}: a ribbon corner lies {far:.4g} from the line, half its width is {half}")
            for q in (ref[0], ref[-1]):
                if min(math.dist(q, p) for p in corners) > half * 1.5 + on:
                    faults.append(f"{name}: the ribbon does not reach {q}")
            continue
        points = w["sphere"]
        tol = 1e-3 * curve_size(e) * 1.001 + on
        chords = [(a, b) for a, b in w["cyl"]] or [(p, p) for p in points]
        if e.dxftype() == "SPLINE" and not e.control_point_count() and not e.dxf.hasattr("start_tangent"):
            # Without tangents each program estimates its own at the ends:
            # the curve must pass through every fit point, and end at the ends.
            for q in e.fit_points:
                d = min(seg_dist(q, a, b) for a, b in chords)
                if d > on:
                    faults.append(f"{name}: fit point {q} is {d:.3g} from the wire")
            for end, q in (("first", e.fit_points[0]), ("last", e.fit_points[-1])):
                if min(math.dist(q, p) for p in points) > on:
                    faults.append(f"{name}: the {end} fit point {q} is not an end")
            continue
        for p in points:
            if pieces_dist(p, pieces) > on + 1e-6 * curve_size(e):
                faults.append(f"{name}: point {p} is {pieces_dist(p, pieces):.3g} off the curve")
                break
        for a, b in w["cyl"]:
            m = [(a[i] + b[i]) / 2 for i in range(3)]
            if pieces_dist(m, pieces) > tol:
                faults.append(f"{name}: the chord {a}-{b} strays {pieces_dist(m, pieces):.3g} > {tol:.3g}")
                break
        for q in [q for piece in pieces for q in piece][:: max(1, len(ref) // 200)]:
            d = min(seg_dist(q, a, b) for a, b in chords)
            if d > tol:
                faults.append(f"{name}: reference point {q} is {d:.3g} from the wire")
                break
        closed = e.dxftype() in ("CIRCLE",) or getattr(e, "closed", False) or (
            e.dxftype() == "POLYLINE" and e.is_closed) or (e.dxftype() == "ELLIPSE" and math.isclose(
                (e.dxf.end_param - e.dxf.start_param) % math.tau, 0, abs_tol=1e-6))
        if not closed:
            for end, q in (("first", ref[0]), ("last", ref[-1])):
                if min(math.dist(q, p) for p in points) > on:
                    faults.append(f"{name}: the {end} end {q} is not written")
    print(f"{os.path.basename(drawing)}: {len(entities)} entities compared")
    return faults


GRID = (400, 300)
# The reference's chords: a thousandth of the chord rule for the entities, below
# a pixel for the silhouette.
FINE = 1e-6


def raster(segments, box):
    (x0, y0), (x1, y1) = box
    sx = (GRID[0] - 1) / (x1 - x0 or 1)
    sy = (GRID[1] - 1) / (y1 - y0 or 1)
    s = min(sx, sy)
    pixels = set()
    for a, b in segments:
        ax, ay, bx, by = (a[0] - x0) * s, (a[1] - y0) * s, (b[0] - x0) * s, (b[1] - y0) * s
        n = int(max(abs(bx - ax), abs(by - ay))) + 1
        if n > 4 * (GRID[0] + GRID[1]):
            n = 4 * (GRID[0] + GRID[1])  # a segment from far outside: its part inside is enough
        for k in range(n + 1):
            t = k / n
            x, y = int(round(ax + (bx - ax) * t)), int(round(ay + (by - ay) * t))
            if 0 <= x < GRID[0] and 0 <= y < GRID[1]:
                pixels.add((x, y))
    return pixels


def grown(pixels):
    return {(x + dx, y + dy) for x, y in pixels for dx in (-1, 0, 1) for dy in (-1, 0, 1)}


def reference_segments(doc):
    segs = []

    def add(e, depth):
        kind = e.dxftype()
        if kind in ("INSERT", "DIMENSION") and depth < 20:
            try:
                for v in e.virtual_entities():
                    add(v, depth + 1)
            except Exception:
                pass
            return
        if kind not in WIRE_KINDS or kind == "POINT" or thickness(e):
            return
        if kind == "POLYLINE" and (e.is_poly_face_mesh or e.is_polygon_mesh):
            return
        if widths(e):  # a ribbon: triangles, not wires
            return
        for pts in reference_pieces(e):
            segs.extend(zip(pts, pts[1:]))

    for layout in (doc.modelspace(), doc.layouts.active_layout()):
        for e in layout:
            add(e, 0)
    return segs


def check_silhouette(trivex, drawing, work):
    global FINE
    FINE = 1e-4
    top, blocks = run(trivex, drawing, work, ["+w", "+f"])
    w = written_path(top, blocks)
    mine = w["cyl"]
    ref = reference_segments(ezdxf.readfile(drawing))
    if not ref or not mine:
        return [f"{len(mine)} wire segments written, {len(ref)} in the reference"]
    # The box of the drawing's bulk: a few far-off entities would make the
    # rest a speck.
    xs = sorted(p[0] for s in ref for p in s)
    ys = sorted(p[1] for s in ref for p in s)
    k = len(xs) // 200
    box = ((xs[k], ys[k]), (xs[-1 - k], ys[-1 - k]))
    a, b = raster(mine, box), raster(ref, box)
    ga, gb = grown(a), grown(b)
    stray, lost = len(a - gb), len(b - ga)
    print(f"{os.path.basename(drawing)}: {len(mine)} segments written, {len(ref)} in the reference; "
          f"{len(a)} and {len(b)} pixels, {stray} written apart from the reference, {lost} of it not written")
    faults = []
    if stray > 0.005 * len(a):
        faults.append(f"{stray} of {len(a)} written pixels lie apart from the reference")
    if lost > 0.005 * len(b):
        faults.append(f"{lost} of {len(b)} reference pixels are not written")
    return faults


def main():
    trivex, drawing, work, mode = sys.argv[1:5]
    faults = check_entities(trivex, drawing, work) if mode == "entities" else check_silhouette(trivex, drawing, work)
    for f in faults:
        print("MISMATCH:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
