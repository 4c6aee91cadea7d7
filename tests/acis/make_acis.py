#!/usr/bin/env python3
"""Writes the hand-made ACIS fixtures of tests/acis: a box, a cylinder, a
cone, a sphere, a torus, a plate with a round hole, half a cylinder,
the upper half of a sphere, a sphere with a cap cut off and a cone cut at
both ends and a disc with a rounded edge, each one 3DSOLID of
an R2000 drawing whose groups 1 hold its SAT text, substituted as DXF
stores it.

The SAT text is written out record by record below, in the layout of ACIS
version 700 as AutoCAD 2000 to 2010 write it: every record "name $attribute
id $pattern fields... #", pointers "$n" by record number. The order of the
fields of body, lump, shell, face, loop, coedge, edge, vertex, point,
plane-surface, straight-curve and transform is the one ezdxf's acis module
reads and writes (ezdxf/acis/entities.py); that of cone-surface,
sphere-surface, torus-surface and ellipse-curve is the format's own as the
drawings show it (the sphere records of the corpus's SAB bodies give centre,
radius, the direction of u = 0, the pole). A face lies on the left of its
loops seen from outside, so an outer loop runs counter-clockwise seen from
outside and a hole clockwise.

Usage: make_acis.py (writes the .DXF files next to itself)
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def encode(line):
    """The DXF substitution of SAT text: the inverse of the reader's."""
    out = []
    for c in line:
        o = ord(c)
        if c == " ":
            out.append(" ")
        elif c == "_":
            out.append("@")
        elif c == "@":
            out.append("_")
        elif 0x41 <= o <= 0x5E:
            out.append(chr(0x5E - (o - 0x41)))
            if c == "A":
                out.append(" ")
        else:
            out.append(chr(o ^ 0x5F))
    return "".join(out)


def num(x):
    return repr(float(x)) if x != int(x) else str(int(x))


class Sat:
    """Records by name; fields are text, numbers, or ('$', name) pointers."""

    def __init__(self):
        self.names, self.records = {}, []

    def add(self, name, kind, *fields):
        self.names[name] = len(self.records)
        self.records.append((kind, fields))
        return name

    def text(self):
        lines = ["700 0 1 0", "@14 TRIVEX fixture @12 ACIS 32.0 NT @24 Sat Dec 26 01:00:00 2026",
                 "1 9.9999999999999995e-007 1e-010"]
        for kind, fields in self.records:
            tokens = [kind, "$-1", "-1"]
            for f in fields:
                if isinstance(f, tuple):
                    tokens.append("$%d" % self.names[f[1]] if f[1] else "$-1")
                elif isinstance(f, (int, float)):
                    tokens.append(num(f))
                else:
                    tokens.append(f)
            tokens.append("#")
            lines.append(" ".join(tokens))
        lines.append("End-of-ACIS-data")
        return lines


def P(name):
    return ("$", name)


NONE = ("$", None)


def body(s, faces):
    """body, lump and shell over the faces named, linked in order."""
    s.add("body", "body", NONE, P("lump"), NONE, NONE)
    s.add("lump", "lump", NONE, NONE, P("shell"), P("body"))
    s.add("shell", "shell", NONE, NONE, NONE, P(faces[0]), NONE, P("lump"))


def face(s, name, nxt, loop, surface, sense="forward"):
    s.add(name, "face", NONE, P(nxt) if nxt else NONE, P(loop) if loop else NONE, P("shell"), NONE, P(surface),
          sense, "single")


def loop(s, name, nxt, first, face_name):
    s.add(name, "loop", NONE, P(nxt) if nxt else NONE, P(first), P(face_name))


def coedge(s, name, nxt, prev, partner, edge, sense, loop_name):
    s.add(name, "coedge", NONE, P(nxt), P(prev), P(partner) if partner else NONE, P(edge), sense, P(loop_name), NONE)


def edge(s, name, v0, t0, v1, t1, first_coedge, curve):
    s.add(name, "edge", NONE, P(v0), t0, P(v1), t1, P(first_coedge), P(curve), "forward", "@7", "unknown")


def vertex(s, name, edge_name, point):
    s.add(name, "vertex", NONE, P(edge_name), P(name + "p"))
    s.add(name + "p", "point", NONE, *point)


def plane(s, name, origin, normal, udir):
    s.add(name, "plane-surface", NONE, *origin, *normal, *udir, "forward_v", "I", "I", "I", "I")


def circle_curve(s, name, centre, normal, major):
    s.add(name, "ellipse-curve", NONE, *centre, *normal, *major, 1, "I", "I")


def cylinder_surface(s, name, centre, radius, sine=0.0, cosine=1.0):
    s.add(name, "cone-surface", NONE, *centre, 0, 0, 1, radius, 0, 0, 1, "I", "I", sine, cosine, radius, "forward",
          "I", "I", "I", "I")


def polyhedron(s, points, faces, prefix="", first_face=None, next_after=None):
    """Planar faces with straight edges: points, and faces as lists of point
    numbers counter-clockwise from outside. Returns the face names."""
    names = ["%sf%d" % (prefix, k) for k in range(len(faces))]
    for k, p in enumerate(points):
        pass
    edges = {}   # (a, b) first met -> edge name
    users = {}   # edge name -> coedges
    for k, f in enumerate(faces):
        n = len(f)
        a = [f[(i + 1) % n] for i in range(n)]
        for i in range(n):
            u, w = f[i], a[i]
            key = (min(u, w), max(u, w))
            if key not in edges:
                edges[key] = ("%se%d_%d" % (prefix, key[0], key[1]), (u, w))
            users.setdefault(edges[key][0], []).append(("%sc%d_%d" % (prefix, k, i), (u, w) == edges[key][1]))
    for k, f in enumerate(faces):
        n = len(f)
        # the plane: through the first corner, its normal from the corners
        pts = [points[i] for i in f]
        nx = ny = nz = 0.0
        for i in range(n):
            x0, y0, z0 = pts[i]
            x1, y1, z1 = pts[(i + 1) % n]
            nx += (y0 - y1) * (z0 + z1)
            ny += (z0 - z1) * (x0 + x1)
            nz += (x0 - x1) * (y0 + y1)
        ln = math.sqrt(nx * nx + ny * ny + nz * nz)
        normal = (nx / ln, ny / ln, nz / ln)
        u = [pts[1][j] - pts[0][j] for j in range(3)]
        lu = math.sqrt(sum(x * x for x in u))
        plane(s, "%ss%d" % (prefix, k), pts[0], normal, [x / lu for x in u])
        nxt = names[k + 1] if k + 1 < len(faces) else next_after
        face(s, names[k], nxt, "%sl%d" % (prefix, k), "%ss%d" % (prefix, k))
        loop(s, "%sl%d" % (prefix, k), None, "%sc%d_0" % (prefix, k), names[k])
        for i in range(n):
            u_, w_ = f[i], f[(i + 1) % n]
            key = (min(u_, w_), max(u_, w_))
            ename, direction = edges[key]
            sense = "forward" if (u_, w_) == direction else "reversed"
            partner = [c for c, _ in users[ename] if c != "%sc%d_%d" % (prefix, k, i)]
            coedge(s, "%sc%d_%d" % (prefix, k, i), "%sc%d_%d" % (prefix, k, (i + 1) % n),
                   "%sc%d_%d" % (prefix, k, (i - 1) % n), partner[0] if partner else None, ename, sense,
                   "%sl%d" % (prefix, k))
    for key, (ename, (a, b)) in edges.items():
        ln = math.sqrt(sum((points[b][j] - points[a][j]) ** 2 for j in range(3)))
        d = [(points[b][j] - points[a][j]) / ln for j in range(3)]
        edge(s, ename, "%sv%d" % (prefix, a), 0, "%sv%d" % (prefix, b), ln, users[ename][0][0], ename + "k")
        s.add(ename + "k", "straight-curve", NONE, *points[a], *d, "I", "I")
    done = set()
    for key, (ename, (a, b)) in edges.items():
        for v in (a, b):
            if v not in done:
                done.add(v)
                vertex(s, "%sv%d" % (prefix, v), ename, points[v])
    return names


def box():
    s = Sat()
    pts = [(0, 0, 0), (4, 0, 0), (4, 3, 0), (0, 3, 0), (0, 0, 2), (4, 0, 2), (4, 3, 2), (0, 3, 2)]
    faces = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]]
    body(s, ["f0"])
    polyhedron(s, pts, faces)
    return s


def round_solid(apex_height=None):
    """A cylinder of radius 2 from z = 0 to 5 about the z axis, or with
    apex_height a cone of base radius 2 narrowing to its apex there."""
    s = Sat()
    body(s, ["side"])
    r, h = 2.0, 5.0
    if apex_height is None:
        cylinder_surface(s, "cyl", (0, 0, 0), r)
    else:
        t = -r / apex_height  # the radius grows by t along the axis
        sine, cosine = t / math.sqrt(1 + t * t), 1 / math.sqrt(1 + t * t)
        cylinder_surface(s, "cyl", (0, 0, 0), r, sine, cosine)
    # the side: above the bottom circle, run counter-clockwise about z
    face(s, "side", "bottom", "lb", "cyl")
    loop(s, "lb", "lt" if apex_height is None else None, "cb", "side")
    circle_curve(s, "kb", (0, 0, 0), (0, 0, 1), (r, 0, 0))
    vertex(s, "vb", "eb", (r, 0, 0))
    edge(s, "eb", "vb", 0, "vb", 2 * math.pi, "cb", "kb")
    coedge(s, "cb", "cb", "cb", "cbb", "eb", "forward", "lb")
    # the bottom: seen from below, the circle the other way
    plane(s, "pb", (0, 0, 0), (0, 0, -1), (1, 0, 0))
    face(s, "bottom", "top" if apex_height is None else None, "lbb", "pb")
    loop(s, "lbb", None, "cbb", "bottom")
    coedge(s, "cbb", "cbb", "cbb", "cb", "eb", "reversed", "lbb")
    if apex_height is None:
        circle_curve(s, "kt", (0, 0, h), (0, 0, 1), (r, 0, 0))
        vertex(s, "vt", "et", (r, 0, h))
        edge(s, "et", "vt", 0, "vt", 2 * math.pi, "ct", "kt")
        loop(s, "lt", None, "ct", "side")
        coedge(s, "ct", "ct", "ct", "ctt", "et", "reversed", "lt")
        plane(s, "pt", (0, 0, h), (0, 0, 1), (1, 0, 0))
        face(s, "top", None, "ltt", "pt")
        loop(s, "ltt", None, "ctt", "top")
        coedge(s, "ctt", "ctt", "ctt", "ct", "et", "forward", "ltt")
    return s


def sphere():
    s = Sat()
    body(s, ["ball"])
    s.add("ball_s", "sphere-surface", NONE, 1, 2, 3, 3, 1, 0, 0, 0, 0, 1, "forward_v", "I", "I", "I", "I")
    face(s, "ball", None, None, "ball_s")
    return s


def torus():
    s = Sat()
    body(s, ["ring"])
    s.add("ring_s", "torus-surface", NONE, 0, 0, 1, 0, 0, 1, 5, 1.5, 1, 0, 0, "forward_v", "I", "I", "I", "I")
    face(s, "ring", None, None, "ring_s")
    return s


def plate():
    """A plate 10 x 6 x 1 with a round hole of radius 1.5 through it at
    (5, 3): four sides, a top and a bottom with the hole as a second loop,
    and the hole's wall on a cylinder, its face reversed (facing the axis)."""
    s = Sat()
    body(s, ["f0"])
    pts = [(0, 0, 0), (10, 0, 0), (10, 6, 0), (0, 6, 0), (0, 0, 1), (10, 0, 1), (10, 6, 1), (0, 6, 1)]
    faces = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]]
    polyhedron(s, pts, faces, next_after="wall")
    r, c = 1.5, (5, 3)
    circle_curve(s, "kb", (c[0], c[1], 0), (0, 0, 1), (r, 0, 0))
    circle_curve(s, "kt", (c[0], c[1], 1), (0, 0, 1), (r, 0, 0))
    vertex(s, "vb", "eb", (c[0] + r, c[1], 0))
    vertex(s, "vt", "et", (c[0] + r, c[1], 1))
    edge(s, "eb", "vb", 0, "vb", 2 * math.pi, "hb", "kb")
    edge(s, "et", "vt", 0, "vt", 2 * math.pi, "ht", "kt")
    # the bottom (f0, facing down) and top (f1) get the hole as a second loop
    names = s.names
    for f, lname, cname, e, sense in (("f0", "l0", "hbb", "eb", "forward"), ("f1", "l1", "htt", "et", "reversed")):
        k = names[lname]
        kind, fields = s.records[k]
        s.records[k] = (kind, (fields[0], P(lname + "h")) + fields[2:])
        loop(s, lname + "h", None, cname, f)
        coedge(s, cname, cname, cname, "hb" if e == "eb" else "ht", e, sense, lname + "h")
    cylinder_surface(s, "hole", (c[0], c[1], 0), r)
    face(s, "wall", None, "lw0", "hole", "reversed")
    loop(s, "lw0", "lw1", "hb", "wall")
    loop(s, "lw1", None, "ht", "wall")
    coedge(s, "hb", "hb", "hb", "hbb", "eb", "reversed", "lw0")
    coedge(s, "ht", "ht", "ht", "htt", "et", "forward", "lw1")
    return s


def from_edges(s, vertices, edges, faces):
    """A body from named vertices, edges (start, end, curve) and faces
    (surface record name, sense, loops); a loop is a list of (edge, sense),
    its coedges linked round, each edge's two coedges made partners.
    A curve is ("line",) or ("arc", centre, normal, major)."""
    first = ["f%d" % k for k in range(len(faces))]
    body(s, first)
    uses = {}
    for k, (surface, sense, loops) in enumerate(faces):
        face(s, first[k], first[k + 1] if k + 1 < len(faces) else None, "f%dl0" % k, surface, sense)
        for j, lp in enumerate(loops):
            lname = "f%dl%d" % (k, j)
            loop(s, lname, "f%dl%d" % (k, j + 1) if j + 1 < len(loops) else None, lname + "c0", first[k])
            for i, (e, es) in enumerate(lp):
                uses.setdefault(e, []).append(lname + "c%d" % i)
    for k, (surface, sense, loops) in enumerate(faces):
        for j, lp in enumerate(loops):
            lname = "f%dl%d" % (k, j)
            n = len(lp)
            for i, (e, es) in enumerate(lp):
                me = lname + "c%d" % i
                partner = [c for c in uses[e] if c != me]
                coedge(s, me, lname + "c%d" % ((i + 1) % n), lname + "c%d" % ((i - 1) % n),
                       partner[0] if partner else None, e, es, lname)
    for name, (v0, v1, curve) in edges.items():
        a, b = vertices[v0], vertices[v1]
        edge(s, name, v0, 0, v1, 1, uses[name][0], name + "k")
        if curve[0] == "line":
            ln = math.sqrt(sum((b[j] - a[j]) ** 2 for j in range(3)))
            s.add(name + "k", "straight-curve", NONE, *a, *[(b[j] - a[j]) / ln for j in range(3)], "I", "I")
        else:
            circle_curve(s, name + "k", curve[1], curve[2], curve[3])
    for name, p in vertices.items():
        vertex(s, name, [e for e, (v0, v1, _) in edges.items() if name in (v0, v1)][0], p)


def half_cylinder():
    """The half (y >= 0) of a cylinder of radius 2 from z = 0 to 5: the
    curved face is bounded by two half circles and two lines, a loop that
    does not go round the axis; the cut face and two half discs."""
    s = Sat()
    r, h = 2.0, 5.0
    v = {"A": (r, 0, 0), "B": (-r, 0, 0), "C": (r, 0, h), "D": (-r, 0, h)}
    arc_b, arc_t = ("arc", (0, 0, 0), (0, 0, 1), (r, 0, 0)), ("arc", (0, 0, h), (0, 0, 1), (r, 0, 0))
    e = {"eab": ("A", "B", arc_b), "ecd": ("C", "D", arc_t), "eba": ("B", "A", ("line",)),
         "edc": ("D", "C", ("line",)), "eac": ("A", "C", ("line",)), "ebd": ("B", "D", ("line",))}
    cylinder_surface(s, "cyl", (0, 0, 0), r)
    plane(s, "cut", (0, 0, 0), (0, -1, 0), (1, 0, 0))
    plane(s, "low", (0, 0, 0), (0, 0, -1), (1, 0, 0))
    plane(s, "high", (0, 0, h), (0, 0, 1), (1, 0, 0))
    from_edges(s, v, e, [
        ("cyl", "forward", [[("eab", "forward"), ("ebd", "forward"), ("ecd", "reversed"), ("eac", "reversed")]]),
        ("cut", "forward", [[("eac", "forward"), ("edc", "reversed"), ("ebd", "reversed"), ("eba", "forward")]]),
        ("low", "forward", [[("eab", "reversed"), ("eba", "reversed")]]),
        ("high", "forward", [[("ecd", "forward"), ("edc", "forward")]]),
    ])
    return s


def dome():
    """The upper half of a sphere of radius 3 about the origin: the sphere's
    face bounded by the equator, which goes round the pole, and a disc."""
    s = Sat()
    s.add("ball", "sphere-surface", NONE, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, "forward_v", "I", "I", "I", "I")
    plane(s, "floor", (0, 0, 0), (0, 0, -1), (1, 0, 0))
    from_edges(s, {"E": (3, 0, 0)}, {"eq": ("E", "E", ("arc", (0, 0, 0), (0, 0, 1), (3, 0, 0)))}, [
        ("ball", "forward", [[("eq", "forward")]]),
        ("floor", "forward", [[("eq", "reversed")]]),
    ])
    return s


def frustum():
    """A cone cut at both ends: radius 2 at z = 0, 1 at z = 3, its face a
    band between two circles on a tapered surface."""
    s = Sat()
    t = -1.0 / 3  # the radius grows by t along the axis
    cylinder_surface(s, "side", (0, 0, 0), 2, t / math.sqrt(1 + t * t), 1 / math.sqrt(1 + t * t))
    plane(s, "low", (0, 0, 0), (0, 0, -1), (1, 0, 0))
    plane(s, "high", (0, 0, 3), (0, 0, 1), (1, 0, 0))
    from_edges(s, {"B": (2, 0, 0), "T": (1, 0, 3)},
               {"eb": ("B", "B", ("arc", (0, 0, 0), (0, 0, 1), (2, 0, 0))),
                "et": ("T", "T", ("arc", (0, 0, 3), (0, 0, 1), (1, 0, 0)))}, [
        ("side", "forward", [[("eb", "forward")], [("et", "reversed")]]),
        ("low", "forward", [[("eb", "reversed")]]),
        ("high", "forward", [[("et", "forward")]]),
    ])
    return s


def puck():
    """A disc of radius 6 from z = -1 to 0 whose top edge is rounded by a
    quarter of a torus (major radius 5, minor 1) up to a top of radius 5 at
    z = 1: the torus's face a band between two circles round its axis."""
    s = Sat()
    s.add("fillet", "torus-surface", NONE, 0, 0, 0, 0, 0, 1, 5, 1, 1, 0, 0, "forward_v", "I", "I", "I", "I")
    cylinder_surface(s, "side", (0, 0, -1), 6)
    plane(s, "low", (0, 0, -1), (0, 0, -1), (1, 0, 0))
    plane(s, "high", (0, 0, 1), (0, 0, 1), (1, 0, 0))
    from_edges(s, {"L": (6, 0, -1), "M": (6, 0, 0), "H": (5, 0, 1)},
               {"el": ("L", "L", ("arc", (0, 0, -1), (0, 0, 1), (6, 0, 0))),
                "em": ("M", "M", ("arc", (0, 0, 0), (0, 0, 1), (6, 0, 0))),
                "eh": ("H", "H", ("arc", (0, 0, 1), (0, 0, 1), (5, 0, 0)))}, [
        ("fillet", "forward", [[("em", "forward")], [("eh", "reversed")]]),
        ("side", "forward", [[("el", "forward")], [("em", "reversed")]]),
        ("low", "forward", [[("el", "reversed")]]),
        ("high", "forward", [[("eh", "forward")]]),
    ])
    return s


def cut_sphere():
    """A sphere of radius 3 about the origin with the cap beyond x = 2 cut
    off: the sphere's face is bounded by a circle that goes round no pole
    and lies outside it; a disc closes the cut."""
    s = Sat()
    r5 = math.sqrt(5)
    s.add("ball", "sphere-surface", NONE, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, "forward_v", "I", "I", "I", "I")
    plane(s, "cut", (2, 0, 0), (1, 0, 0), (0, 1, 0))
    from_edges(s, {"P": (2, r5, 0)}, {"rim": ("P", "P", ("arc", (2, 0, 0), (1, 0, 0), (0, r5, 0)))}, [
        ("ball", "forward", [[("rim", "reversed")]]),
        ("cut", "forward", [[("rim", "forward")]]),
    ])
    return s


def drawing(sat_lines, kind="3DSOLID", handle="2A"):
    groups = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (0, "ENDSEC"),
              (0, "SECTION"), (2, "ENTITIES"), (0, kind), (5, handle), (100, "AcDbEntity"), (8, "SOLIDS"),
              (100, "AcDbModelerGeometry"), (70, "1")]
    for line in sat_lines:
        e = encode(line)
        groups.append((1, e[:255]))
        e = e[255:]
        while e:
            groups.append((3, e[:255]))
            e = e[255:]
    groups += [(100, "AcDb3dSolid"), (0, "ENDSEC"), (0, "EOF")]
    return "".join("%3d\n%s\n" % g for g in groups)


def main():
    made = {"BOX": box(), "CYLINDER": round_solid(), "CONE": round_solid(4.0), "SPHERE": sphere(),
            "TORUS": torus(), "PLATE": plate(), "HALF_CYLINDER": half_cylinder(), "DOME": dome(),
            "CUT_SPHERE": cut_sphere(), "FRUSTUM": frustum(),
            "PUCK": puck()}
    for name, s in made.items():
        with open(os.path.join(HERE, name + ".DXF"), "w", newline="\n") as f:
            f.write(drawing(s.text()))


if __name__ == "__main__":
    main()
