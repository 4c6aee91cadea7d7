#!/usr/bin/env python3
"""Writes a drawing of N ACIS solids for timing the conversion of +f: the
fixtures of tests/acis (box, cylinder, cone, plate with a hole) in turn,
each a 3DSOLID of its own with its SAT, side by side.

Usage: make_solids.py N OUT.DXF [kinds], kinds a comma list of BOX,
CYLINDER, CONE, PLATE, SPHERE, TORUS (default BOX,CYLINDER,CONE,PLATE);
or kinds SAB: N copies of the SAB prism of tests/acis/EZDXF_LPRISM.DXF, an
R2018 drawing whose ACDSDATA section holds N records, one for each handle.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "acis"))
import make_acis  # noqa: E402


def sab(n, out):
    import cut_corpus
    g = cut_corpus.groups(os.path.join(os.path.dirname(make_acis.__file__), "EZDXF_LPRISM.DXF"))
    starts = [i for i, (c, v) in enumerate(g) if c == 0]
    ent = next(g[i:j] for i, j in zip(starts, starts[1:]) if g[i][1] == "3DSOLID")
    rec = next(g[i:j] for i, j in zip(starts, starts[1:]) if g[i][1] == "ACDSRECORD")
    handle = dict(ent)[5]
    text = lambda groups: "".join("%3d\n%s\n" % (c, v) for c, v in groups)
    with open(out, "w", newline="\n") as f:
        f.write("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n")
        for i in range(n):
            f.write(text([(c, "%X" % (0x100 + i) if c == 5 else v) for c, v in ent]))
        f.write("  0\nENDSEC\n  0\nSECTION\n  2\nACDSDATA\n 70\n2\n 71\n2\n")
        for i in range(n):
            f.write(text([(c, "%X" % (0x100 + i) if c == 320 and v == handle else v) for c, v in rec]))
        f.write("  0\nENDSEC\n  0\nEOF\n")


def main():
    n, out = int(sys.argv[1]), sys.argv[2]
    if len(sys.argv) > 3 and sys.argv[3] == "SAB":
        sab(n, out)
        return
    kinds = (sys.argv[3] if len(sys.argv) > 3 else "BOX,CYLINDER,CONE,PLATE").split(",")
    make = {"BOX": make_acis.box, "CYLINDER": make_acis.round_solid, "CONE": lambda: make_acis.round_solid(4.0),
            "PLATE": make_acis.plate, "SPHERE": make_acis.sphere, "TORUS": make_acis.torus}
    encoded = {}
    for k in kinds:
        lines = []
        for line in make[k]().text():
            e = make_acis.encode(line)
            lines.append("  1\n%s\n" % e[:255])
            e = e[255:]
            while e:
                lines.append("  3\n%s\n" % e[:255])
                e = e[255:]
        encoded[k] = "".join(lines)
    with open(out, "w", newline="\n") as f:
        f.write("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n")
        for i in range(n):
            k = kinds[i % len(kinds)]
            f.write("  0\n3DSOLID\n  5\n%X\n100\nAcDbEntity\n  8\n%s\n100\nAcDbModelerGeometry\n 70\n1\n" % (
                0x100 + i, k))
            f.write(encoded[k])
        f.write("  0\nENDSEC\n  0\nEOF\n")


if __name__ == "__main__":
    main()
