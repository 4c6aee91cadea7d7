#!/usr/bin/env python3
"""The polyhedral ACIS bodies of a drawing against ezdxf's meshes of them,
as silhouettes from three sides: the drawing converted with +f, its
triangles (read back as geometry_check.py reads them) and the faces of
acis.api.mesh_from_body (cut into triangles by ezdxf's mapbox_earcut_3d)
each filled into a grid of 200 x 200 cells over their common box, looked at
along x, y and z. The two fillings may differ only at their outlines: in no
cell whose centre is farther than a cell from every triangle edge of both.

Usage: acis_silhouette.py TRIVEX DRAWING WORK_DIR
Exits 0 when they agree, 1 when not, 77 when ezdxf is missing.
"""
import math
import os
import subprocess
import sys

try:
    import ezdxf
    from ezdxf.acis import api
    from ezdxf.math import Vec3
    from ezdxf.math.triangulation import mapbox_earcut_3d
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry_check  # noqa: E402

CELLS = 200


def reference_triangles(path):
    doc = ezdxf.readfile(path)
    tris = []
    for e in doc.modelspace():
        if e.dxftype() not in ("3DSOLID", "REGION", "BODY"):
            continue
        for body in api.load_dxf(e):
            for mesh in api.mesh_from_body(body):
                for face in mesh.faces:
                    pts = [Vec3(mesh.vertices[i]) for i in face]
                    for t in mapbox_earcut_3d(pts):
                        tris.append([tuple(p) for p in t])
    return tris


def fill(tris, axis, lo, hi):
    """The cells covered, and the cells near an edge, seen along axis."""
    a, b = [k for k in range(3) if k != axis]
    size = [max(hi[k] - lo[k], 1e-12) for k in range(3)]
    covered, near = set(), set()
    for t in tris:
        p = [((q[a] - lo[a]) / size[a] * CELLS, (q[b] - lo[b]) / size[b] * CELLS) for q in t]
        x0, x1 = int(max(0, math.floor(min(q[0] for q in p)) - 1)), int(min(CELLS, math.ceil(max(q[0] for q in p)) + 1))
        y0, y1 = int(max(0, math.floor(min(q[1] for q in p)) - 1)), int(min(CELLS, math.ceil(max(q[1] for q in p)) + 1))
        area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0])
        for i in range(x0, x1):
            for j in range(y0, y1):
                c = (i + 0.5, j + 0.5)
                inside = area != 0
                for k in range(3):
                    u, v = p[k], p[(k + 1) % 3]
                    s = (v[0] - u[0]) * (c[1] - u[1]) - (v[1] - u[1]) * (c[0] - u[0])
                    if area != 0 and s * area < 0:
                        inside = False
                    ln = math.hypot(v[0] - u[0], v[1] - u[1])
                    if ln > 0:
                        t_ = max(0, min(1, ((c[0] - u[0]) * (v[0] - u[0]) + (c[1] - u[1]) * (v[1] - u[1])) / ln ** 2))
                        if math.hypot(c[0] - u[0] - t_ * (v[0] - u[0]), c[1] - u[1] - t_ * (v[1] - u[1])) <= 1.0:
                            near.add((i, j))
                if inside:
                    covered.add((i, j))
    return covered, near


def main():
    trivex, drawing, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    inc = os.path.join(work, "drawing.INC")
    run = subprocess.run([trivex, drawing, inc, "+f"], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if run.returncode != 0:
        print("trivex +f ended with status", run.returncode, run.stderr[-300:])
        return 1
    top, blocks = geometry_check.read_include(inc)
    out = {"tri": [], "circle": []}
    geometry_check.flatten(top, blocks, geometry_check.IDENTITY, out)
    written, ref = out["tri"], reference_triangles(drawing)
    if not written or not ref:
        print("%d triangles written, %d in ezdxf's meshes: nothing to compare" % (len(written), len(ref)))
        return 1
    pts = [p for t in written + ref for p in t]
    lo = [min(p[k] for p in pts) for k in range(3)]
    hi = [max(p[k] for p in pts) for k in range(3)]
    failures = 0
    for axis in range(3):
        w, wn = fill(written, axis, lo, hi)
        r, rn = fill(ref, axis, lo, hi)
        differ = [c for c in w ^ r if c not in wn and c not in rn]
        print("%s along %s: %d cells written, %d in the reference, %d differ away from the outlines" % (
            os.path.basename(drawing), "xyz"[axis], len(w), len(r), len(differ)))
        failures += len(differ) > 0
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
