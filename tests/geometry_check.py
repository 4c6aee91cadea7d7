#!/usr/bin/env python3
"""Checks the world positions of what TRIVEX writes with +f against an
independent reading of the same drawing by ezdxf.

The include file is read back here: blocks, objects with their scale,
rotate, translate and matrix statements, triangles, discs and cylinders;
every inserted block is expanded with its transforms, as POV-Ray applies
them. ezdxf gives the same entities in the world through its own OCS
helpers and Insert.virtual_entities() (Insert.multi_insert() for arrays).

Compared, each within 1e-4 of the drawing's size:
- the corners of every triangle (3DFACE, meshes, SOLID/TRACE and their
  prisms, MESH, walls): each written corner lies at a reference corner, or
  on a reference arc wall, and each reference corner is written;
- the centres of discs and cylinders both ways, with the radius, and the
  far end of each cylinder;
- ACIS bodies (3DSOLID, REGION, BODY): the corners of the meshes of their
  planar faces as ezdxf's acis.api.mesh_from_body gives them are written,
  and each written corner of their curved faces lies on a sphere, cone or
  torus of the body, whose fields are read here from ezdxf's own parse of
  the SAT or SAB records.

Usage: geometry_check.py TRIVEX DRAWING WORK_DIR [ring]
With "ring", the circles' centres must also lie on one circle about the
drawing's middle, in one plane (a torus drawn as circles).
Exits 0 when they agree, 1 when not, 77 when ezdxf is missing.
"""
import math
import os
import re
import struct
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import recover
    from ezdxf.math import OCS, Vec3
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

EXCLUDED = {"AME_SOL", "AME_NIL", "AME_FRZ", "AVE_RENDER", "AME_JNK"}


# --- 4x4 matrices, column vectors ---

def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


IDENTITY = [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def apply(m, p):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] for i in range(3))


def scale_m(s):
    m = [row[:] for row in IDENTITY]
    for i in range(3):
        m[i][i] = s[i]
    return m


def translate_m(t):
    m = [row[:] for row in IDENTITY]
    for i in range(3):
        m[i][3] = t[i]
    return m


def rotate_m(r):
    # POV-Ray: about x, then y, then z, in degrees; x turns towards y.
    m = IDENTITY
    for axis, angle in enumerate(r):
        if angle == 0:
            continue
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        a, b = [(1, 2), (2, 0), (0, 1)][axis]
        q = [row[:] for row in IDENTITY]
        q[a][a], q[a][b], q[b][a], q[b][b] = c, -s, s, c
        m = mat_mul(q, m)
    return m


def matrix_m(v):
    # POV-Ray: P' = x * row0 + y * row1 + z * row2 + row3.
    m = [row[:] for row in IDENTITY]
    for i in range(3):
        for r in range(4):
            m[i][r] = v[3 * r + i]
    return m


def plane_scale(m, normal):
    """How a length in the plane of a circle with this normal grows, as the
    square root of the growth of an area there: exact where the circle stays
    a circle."""
    n = normal
    ln = math.sqrt(sum(x * x for x in n)) or 1.0
    n = [x / ln for x in n]
    u = [0.0, -n[2], n[1]] if abs(n[0]) < 0.9 else [-n[2], 0.0, n[0]]
    lu = math.sqrt(sum(x * x for x in u))
    u = [x / lu for x in u]
    v = [n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]]
    mu = [sum(m[i][k] * u[k] for k in range(3)) for i in range(3)]
    mv = [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]
    c = [mu[1] * mv[2] - mu[2] * mv[1], mu[2] * mv[0] - mu[0] * mv[2], mu[0] * mv[1] - mu[1] * mv[0]]
    return math.sqrt(math.sqrt(sum(x * x for x in c)))


# --- the include file ---

NUM = r"-?[0-9.]+(?:e[-+][0-9]+)?"
VEC = re.compile(r"<(" + NUM + r"),(" + NUM + r"),(" + NUM + r")>")


def vectors(line):
    return [tuple(float(x) for x in m) for m in VEC.findall(line)]


class Node:
    def __init__(self):
        self.children = []    # ("tri", [p,p,p]) ("disc", c, n, r) ("cyl", a, b, r) ("node", Node) ("ref", name)
        self.transforms = []  # matrices in the order written


def read_include(path):
    text = open(path, encoding="latin-1").read().replace("\r\n", "\n")
    blocks, top = {}, Node()
    stack = [top]
    skip = 0
    for raw in text.split("\n"):
        line = raw.strip()
        if not line or line.startswith("//"):
            continue
        if skip:
            skip += line.count("{") - line.count("}")
            continue
        if line.startswith("camera {"):
            skip = 1
            continue
        m = re.match(r"^#declare (.*) = union \{$", raw)
        if m:
            node = Node()
            blocks[m.group(1)] = node
            stack.append(node)
            continue
        if line in ("object {", "union {"):
            node = Node()
            stack[-1].children.append(("node", node))
            stack.append(node)
            continue
        if line == "}":
            stack.pop()
            continue
        if line.startswith("texture {"):
            continue
        if line.startswith("triangle {"):
            stack[-1].children.append(("tri", vectors(line)))
        elif line.startswith("smooth_triangle {"):
            v = vectors(line)
            stack[-1].children.append(("tri", [v[0], v[2], v[4]]))
        elif line.startswith("disc {"):
            v = vectors(line)
            r = float(line.rsplit(",", 1)[1].strip().rstrip("}").strip())
            stack[-1].children.append(("disc", v[0], v[1], r))
        elif line.startswith("cylinder {"):
            v = vectors(line)
            r = float(line.rsplit(",", 1)[1].strip().rstrip("}").split()[0])
            stack[-1].children.append(("cyl", v[0], v[1], r))
        elif line.startswith("scale <"):
            stack[-1].transforms.append(scale_m(vectors(line)[0]))
        elif line.startswith("rotate <"):
            stack[-1].transforms.append(rotate_m(vectors(line)[0]))
        elif line.startswith("translate <"):
            stack[-1].transforms.append(translate_m(vectors(line)[0]))
        elif line.startswith("matrix <"):
            stack[-1].transforms.append(matrix_m([float(x) for x in line[8:].rstrip(">").split(",")]))
        elif line.startswith("mesh2"):
            raise SystemExit("mesh2 is not read by this check")
        else:
            stack[-1].children.append(("ref", line))
    return top, blocks


def flatten(node, blocks, world, out, depth=0):
    m = world
    local = IDENTITY
    for t in node.transforms:
        local = mat_mul(t, local)
    m = mat_mul(world, local)
    for child in node.children:
        kind = child[0]
        if kind == "tri":
            out["tri"].append([apply(m, p) for p in child[1]])
        elif kind in ("disc", "cyl"):
            c = apply(m, child[1])
            end = apply(m, child[2]) if kind == "cyl" else None
            axis = child[2] if kind == "disc" else tuple(b - a for a, b in zip(child[1], child[2]))
            normal = tuple(sum(m[i][k] * axis[k] for k in range(3)) for i in range(3))
            out["circle"].append((c, end, child[3] * plane_scale(m, axis), normal))
        elif kind == "node":
            flatten(child[1], blocks, m, out, depth)
        elif kind == "ref":
            if depth > 20:
                raise SystemExit("blocks nested too deep")
            flatten(blocks[child[1]], blocks, m, out, depth + 1)


# --- the reference ---

def v3(p):
    return (float(p[0]), float(p[1]), float(p[2]))


def f32(p):
    return tuple(struct.unpack("f", struct.pack("f", x))[0] for x in p)


def keep_triangles(corners):
    """The triangles the writers keep of 3 or 4 corners: none with two
    corners equal as the program holds them, in floats."""
    tris = []
    if len(corners) < 3 or len(corners) > 4:
        return tris
    p = [f32(c) for c in corners]
    if not (p[0] == p[1] or p[1] == p[2] or p[2] == p[0]):
        tris.append([p[0], p[1], p[2]])
    if len(p) == 4 and not (p[0] == p[2] or p[2] == p[3] or p[3] == p[0]):
        tris.append([p[0], p[2], p[3]])
    return tris


class Reference:
    def __init__(self):
        self.surfaces = []  # (kind, numbers, world-to-own matrix, scale) of ACIS bodies
        self.corners = []   # points every one of which must be written
        self.arcs = []      # (centre, axis unit, radius, height vector) of arc walls
        self.circles = []   # (centre, far end or None, radius or None)

    def faces(self, corners):
        for t in keep_triangles([v3(p) for p in corners]):
            self.corners.extend(t)


def is_layout(name):
    """Anonymous blocks are declared with +f, but not the layouts."""
    return name.upper().startswith(("*MODEL_SPACE", "*PAPER_SPACE"))


def ocs_points(ocs, points):
    return [v3(ocs.to_wcs(p)) for p in points]


ACIS_KINDS = {"3DSOLID", "REGION", "BODY"}


def acis_records(e):
    """The records of an ACIS entity as (name, numbers), its numbers only
    (pointers, flags and words left out), from ezdxf's own parsers."""
    from ezdxf.acis import sab, sat
    out = []
    if e.has_binary_data:
        for r in sab.parse_sab(e.sab).entities:
            nums = []
            for t in r.data:
                if t.tag in (0x04, 0x06, 0x17):
                    nums.append(float(t.value))
                elif t.tag in (0x13, 0x14):
                    nums.extend(float(x) for x in t.value)
                elif t.tag == 0x12:
                    for w in t.value.split():
                        try:
                            nums.append(float(w))
                        except ValueError:
                            pass
            out.append((r.name, nums))
        return out
    for r in sat.parse_sat(e.sat).entities:
        nums = []
        for t in r.data:
            if isinstance(t, str):
                try:
                    nums.append(float(t))
                except ValueError:
                    pass
        out.append((r.name, nums))
    return out


def add_acis(e, ref, world):
    """An ACIS entity placed by world (an ezdxf Matrix44, or None)."""
    from ezdxf.acis import api
    from ezdxf.math import Matrix44
    try:
        records = acis_records(e)
    except Exception:
        return  # no body ezdxf can read: the program passes it over too
    transform = Matrix44()
    for name, nums in records:
        if name == "transform" and len(nums) >= 13:
            s = nums[12]
            transform = Matrix44([nums[0] * s, nums[1] * s, nums[2] * s, 0, nums[3] * s, nums[4] * s, nums[5] * s, 0,
                                  nums[6] * s, nums[7] * s, nums[8] * s, 0, nums[9], nums[10], nums[11], 1])
    m = Matrix44.chain(transform, world) if world is not None else transform
    inverse = m.copy()
    inverse.inverse()
    scale = min(m.transform_direction(d).magnitude for d in ((1, 0, 0), (0, 1, 0), (0, 0, 1)))
    for name, nums in records:
        if name in ("sphere-surface", "cone-surface", "torus-surface"):
            ref.surfaces.append((name, nums, inverse, scale))
    try:
        meshes = [mesh for b in api.load_dxf(e) for mesh in api.mesh_from_body(b)]
    except Exception:
        meshes = []
    for mesh in meshes:
        for v in mesh.vertices:
            ref.corners.append(v3(world.transform(v) if world is not None else v))


def on_surface(p, surfaces, tol):
    """p on one of the spheres, cones (circular) or tori, within tol."""
    for kind, f, inverse, scale in surfaces:
        q = inverse.transform(p)
        t = tol / scale if scale > 0 else tol
        d = [q[i] - f[i] for i in range(3)]
        if kind == "sphere-surface":
            if abs(math.sqrt(sum(x * x for x in d)) - abs(f[3])) <= t:
                return True
            continue
        ln = math.sqrt(sum(x * x for x in f[3:6]))
        n = [x / ln for x in f[3:6]]
        h = sum(x * y for x, y in zip(d, n))
        rho = math.sqrt(max(0.0, sum(x * x for x in d) - h * h))
        if kind == "torus-surface":
            if abs(math.hypot(rho - f[6], h) - abs(f[7])) <= t:
                return True
            continue
        radius = math.sqrt(sum(x * x for x in f[6:9]))
        sine, cosine = f[10], f[11]
        if abs(rho - (radius + h * sine / cosine)) * abs(cosine) <= t:
            return True
    return False


def add_entity(e, ref, depth=0):
    kind = e.dxftype()
    if kind in ACIS_KINDS:
        # ezdxf's copies of an insert's solids are not moved: those are
        # placed from the block's own entities below.
        if depth == 0:
            add_acis(e, ref, None)
        return
    if kind == "INSERT":
        name = e.dxf.name
        if is_layout(name) or name in EXCLUDED or depth > 20:
            return
        inserts = list(e.multi_insert()) if e.mcount > 1 else [e]
        for ins in inserts:
            for sub in ins.virtual_entities():
                add_entity(sub, ref, depth + 1)
            block = e.doc.blocks.get(name) if e.doc else None
            if block is not None:
                for sub in block:
                    if sub.dxftype() in ACIS_KINDS:
                        add_acis(sub, ref, ins.matrix44())
    elif kind == "DIMENSION":
        # ezdxf moves the block's copies by group 12 taken through the frame.
        name = e.dxf.get("geometry", "")
        if not name or is_layout(name) or name in EXCLUDED or depth > 20 or name not in e.doc.blocks:
            return
        for sub in e.virtual_entities():
            add_entity(sub, ref, depth + 1)
    elif kind == "3DFACE":
        ref.faces([e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3])
    elif kind in ("SOLID", "TRACE"):
        ocs = e.ocs()
        bottom = ocs_points(ocs, e.vertices())
        t = e.dxf.get("thickness", 0)
        up = v3(Vec3(e.dxf.extrusion).normalize() * t) if t else None
        ref.faces(bottom if len(bottom) == 4 else bottom + [bottom[2]])
        if up:
            top = [tuple(a + b for a, b in zip(p, up)) for p in bottom]
            ref.faces(top if len(top) == 4 else top + [top[2]])
    elif kind == "CIRCLE":
        c = v3(e.ocs().to_wcs(e.dxf.center))
        t = e.dxf.get("thickness", 0)
        end = tuple(a + t * b for a, b in zip(c, v3(e.dxf.extrusion))) if t else None
        ref.circles.append((c, end, e.dxf.radius))
    elif kind == "ELLIPSE":
        # A circle of a block scaled unevenly: only its centre is compared.
        ref.circles.append((v3(e.dxf.center), "any", None))
    elif kind == "POLYLINE":
        if e.is_poly_face_mesh:
            for face in e.faces():
                ref.faces([v.dxf.location for v in face[:-1]])
        elif e.is_polygon_mesh:
            m, n = e.dxf.m_count, e.dxf.n_count
            pts = [v.dxf.location for v in e.vertices]
            closed_m, closed_n = e.is_m_closed, e.is_n_closed
            for i in range(1, n + (1 if closed_n else 0)):
                for j in range(1, m + (1 if closed_m else 0)):
                    idx = [(j % m) * n + i % n, (j - 1) * n + i % n, (j - 1) * n + i - 1, (j % m) * n + i - 1]
                    if max(idx) < len(pts):
                        ref.faces([pts[k] for k in idx])
        elif e.is_2d_polyline and e.dxf.get("thickness", 0):
            vertices = [v for v in e.vertices if not v.dxf.flags & 16]
            outline(ref, [(v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0)) for v in vertices],
                    e.is_closed, Vec3(e.dxf.get("elevation", (0, 0, 0))).z, e.dxf.thickness,
                    e.dxf.get("extrusion", (0, 0, 1)))
    elif kind == "LWPOLYLINE" and e.dxf.get("thickness", 0):
        outline(ref, [(x, y, b) for x, y, s, w, b in e.get_points()], e.closed, e.dxf.get("elevation", 0),
                e.dxf.thickness, e.dxf.get("extrusion", (0, 0, 1)))
    elif kind == "LINE" and e.dxf.get("thickness", 0):
        up = v3(Vec3(e.dxf.extrusion).normalize() * e.dxf.thickness)
        a, b = v3(e.dxf.start), v3(e.dxf.end)
        wall(ref, a, b, up)
    elif kind == "ARC" and e.dxf.get("thickness", 0) and e.dxf.radius > 0:
        ocs = e.ocs()
        up = v3(Vec3(e.dxf.extrusion).normalize() * e.dxf.thickness)
        start, end = e.start_point, e.end_point
        if e.dxf.start_angle == e.dxf.end_angle:
            return
        wall(ref, v3(start), v3(start), up)
        wall(ref, v3(end), v3(end), up)
        ref.arcs.append((v3(ocs.to_wcs(e.dxf.center)), v3(Vec3(e.dxf.extrusion).normalize()), e.dxf.radius, up))
    elif kind == "MESH":
        vertices = [v3(v) for v in e.vertices]
        for face in e.faces:
            pts = [vertices[i] for i in face if 0 <= i < len(vertices)]
            if len(pts) != len(face):
                continue
            if len(pts) <= 4:
                ref.faces(pts if len(pts) == 4 else pts[:3])
            else:
                for k in range(1, len(pts) - 1):
                    ref.faces([pts[0], pts[k], pts[k + 1]])


def wall(ref, a, b, up):
    top_a = tuple(x + y for x, y in zip(a, up))
    top_b = tuple(x + y for x, y in zip(b, up))
    if a != b:
        ref.corners.extend([a, b, top_a, top_b])
    else:
        ref.corners.extend([a, top_a])


def outline(ref, points, closed, elevation, thickness, extrusion):
    """Walls of an outline: straight segments by their corners, bulges as
    arcs from ezdxf's own bulge_to_arc."""
    from ezdxf.math import bulge_to_arc
    ocs = OCS(extrusion)
    up = v3(Vec3(extrusion).normalize() * thickness)
    pts = list(points) + ([points[0]] if closed and len(points) > 1 else [])
    for (x0, y0, b0), (x1, y1, _) in zip(pts, pts[1:]):
        a = v3(ocs.to_wcs((x0, y0, elevation)))
        b = v3(ocs.to_wcs((x1, y1, elevation)))
        wall(ref, a, b, up)
        if b0 and (x0, y0) != (x1, y1):
            c, _, _, r = bulge_to_arc((x0, y0), (x1, y1), b0)
            ref.arcs.append((v3(ocs.to_wcs((c.x, c.y, elevation))), v3(Vec3(extrusion).normalize()), r, up))


def reference(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception:
        doc, _ = recover.readfile(path)
    ref = Reference()
    # The ENTITIES section holds the model space and the active paper space.
    spaces = [doc.modelspace(), doc.layouts.active_layout()]
    for space in spaces:
        for e in space:
            add_entity(e, ref)
    return ref


# --- comparison ---

def dist(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


class Grid:
    """Points in cells of the tolerance's size, for near look-ups."""

    def __init__(self, points, tol):
        self.tol, self.cells = tol, {}
        for p in points:
            self.cells.setdefault(self.key(p), []).append(p)

    def key(self, p):
        return tuple(int(math.floor(x / self.tol)) for x in p)

    def near(self, p):
        k = self.key(p)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    for q in self.cells.get((k[0] + dx, k[1] + dy, k[2] + dz), ()):
                        if dist(p, q) <= self.tol:
                            return True
        return False


def on_arc(p, arcs, tol):
    for c, axis, r, up in arcs:
        d = [x - y for x, y in zip(p, c)]
        h = sum(x * y for x, y in zip(d, axis))
        radial = math.sqrt(max(0.0, sum(x * x for x in d) - h * h))
        height = sum(x * y for x, y in zip(up, axis))
        lo, hi = min(0.0, height), max(0.0, height)
        if abs(radial - r) <= tol and lo - tol <= h <= hi + tol:
            return True
    return False


def ring_failures(circles, size, tol):
    """A torus drawn as circles: the tube's cross-sections stand on one
    circle about the middle, in one plane, each facing along the ring."""
    mid = [sum(c[0][i] for c in circles) / len(circles) for i in range(3)]
    rel = [([x - y for x, y in zip(c[0], mid)], c[3]) for c in circles]
    # The cross-sections are the circles farthest from the middle; those
    # round the axis (a torus's parallels) have their centres on it.
    far = max(math.sqrt(sum(x * x for x in d)) for d, _ in rel)
    tube = [(d, n) for d, n in rel if far > 0.1 * size and math.sqrt(sum(x * x for x in d)) >= 0.9 * far]
    if len(tube) < 8:
        return ["only %d circles away from the middle: no ring" % len(tube)]
    radii = [math.sqrt(sum(x * x for x in d)) for d, _ in tube]
    # The ring's plane: its normal from two centres that are not in line.
    a = tube[0][0]
    axis = None
    for d, _ in tube[1:]:
        n = [a[1] * d[2] - a[2] * d[1], a[2] * d[0] - a[0] * d[2], a[0] * d[1] - a[1] * d[0]]
        ln = math.sqrt(sum(x * x for x in n))
        if ln > 0.1 * radii[0] ** 2:
            axis = [x / ln for x in n]
            break
    if axis is None:
        return ["the circles' centres lie on a line"]
    height = max(abs(sum(x * y for x, y in zip(d, axis))) for d, _ in tube)
    # Facing along the ring: the normal at right angles to the radius and
    # to the ring's axis.
    twist = 0.0
    for (d, n), r in zip(tube, radii):
        ln = math.sqrt(sum(x * x for x in n))
        twist = max(twist, abs(sum(x * y for x, y in zip(d, n))) / (r * ln), abs(sum(x * y for x, y in zip(axis, n))) / ln)
    print("ring: %d circles, radius %.6g to %.6g, off its plane %.3g, facing off the ring %.3g" % (
        len(tube), min(radii), max(radii), height, twist))
    if max(radii) - min(radii) > tol or height > tol or twist > 1e-4:
        return ["the circles do not form a ring"]
    return []


def main():
    trivex, drawing, work = sys.argv[1:4]
    ring = len(sys.argv) > 4 and sys.argv[4] == "ring"
    os.makedirs(work, exist_ok=True)
    inc = os.path.join(work, "drawing.INC")
    run = subprocess.run([trivex, drawing, inc, "+f"], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         errors="replace", timeout=120)
    if run.returncode != 0:
        print("trivex +f ended with status", run.returncode, run.stdout[-300:], run.stderr[-300:])
        return 1
    top, blocks = read_include(inc)
    out = {"tri": [], "circle": []}
    flatten(top, blocks, IDENTITY, out)
    ref = reference(drawing)

    written = [p for t in out["tri"] for p in t]
    everything = written + ref.corners + [c[0] for c in out["circle"]] + [c[0] for c in ref.circles]
    if not everything:
        print("nothing written and nothing to write")
        return 0
    lo = [min(p[i] for p in everything) for i in range(3)]
    hi = [max(p[i] for p in everything) for i in range(3)]
    size = max(1.0, dist(lo, hi))
    tol = 1e-4 * size
    failures = []

    ref_grid, out_grid = Grid(ref.corners, tol), Grid(written, tol)
    stray = [p for p in written
             if not ref_grid.near(p) and not on_arc(p, ref.arcs, tol) and not on_surface(p, ref.surfaces, tol)]
    missing = [p for p in ref.corners if not out_grid.near(p)]
    if stray:
        failures.append("%d written corners at no reference position, e.g. %s" % (len(stray), stray[:3]))
    if missing:
        failures.append("%d reference corners not written, e.g. %s" % (len(missing), missing[:3]))

    def matches(c, r):
        if dist(c[0], r[0]) > tol:
            return False
        if r[1] == "any":
            return True
        if (c[1] is None) != (r[1] is None):
            return False
        if c[1] is not None and dist(c[1], r[1]) > tol:
            return False
        return r[2] is None or abs(c[2] - abs(r[2])) <= tol
    # An ELLIPSE may be a circle of a block scaled unevenly, or one of the
    # drawing's own, which is not converted: it need not be written.
    lost = [r for r in ref.circles if r[1] != "any" and not any(matches(c, r) for c in out["circle"])]
    extra = [c for c in out["circle"] if not any(matches(c, r) for r in ref.circles)]
    if lost:
        failures.append("%d reference circles not written, e.g. %s" % (len(lost), lost[:2]))
    if extra:
        failures.append("%d written circles with no reference, e.g. %s" % (len(extra), extra[:2]))

    if ring:
        failures += ring_failures(out["circle"], size, tol)

    print("%s: %d triangles, %d circles written; %d reference corners, %d arcs, %d circles, %d surfaces; "
          "tolerance %.3g" % (os.path.basename(drawing), len(out["tri"]), len(out["circle"]), len(ref.corners),
                              len(ref.arcs), len(ref.circles), len(ref.surfaces), tol))
    for f in failures:
        print("MISMATCH:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
