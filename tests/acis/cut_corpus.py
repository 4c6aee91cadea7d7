#!/usr/bin/env python3
"""Cuts the ACIS fixtures of tests/acis out of the corpus drawings, one
solid each: the entity's own groups as the drawing has them, under a header
of its $ACADVER alone, and for R2013 and later the one ACDSDATA record that
holds its SAB bytes (the section's schemas are left out; the reader does not
need them).

Usage: cut_corpus.py CORPUS_DIR (writes next to itself)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def groups(path):
    lines = open(path, "rb").read().decode("latin-1").replace("\r\n", "\n").split("\n")
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def entity(g, kind, handle):
    for i, (c, v) in enumerate(g):
        if c == 0 and v == kind and g[i + 1] == (5, handle):
            j = i + 1
            while g[j][0] != 0:
                j += 1
            return g[i:j]
    raise SystemExit("no %s %s" % (kind, handle))


def record(g, handle):
    for i, (c, v) in enumerate(g):
        if c == 0 and v == "ACDSRECORD":
            j = i + 1
            while g[j][0] != 0:
                j += 1
            if (320, handle) in g[i:j]:
                return g[i:j]
    raise SystemExit("no ACDSDATA record for %s" % handle)


def write(name, version, ent, rec=None):
    out = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, version), (0, "ENDSEC"),
           (0, "SECTION"), (2, "ENTITIES")] + ent + [(0, "ENDSEC")]
    if rec:
        out += [(0, "SECTION"), (2, "ACDSDATA"), (70, "2"), (71, "2")] + rec + [(0, "ENDSEC")]
    out.append((0, "EOF"))
    with open(os.path.join(HERE, name), "w", newline="\n", encoding="latin-1") as f:
        f.write("".join("%3d\n%s\n" % (c, v) for c, v in out))


def main():
    corpus = sys.argv[1]
    g = groups(os.path.join(corpus, "libredwg__2000_TS1.dxf"))
    write("TS1_BOX.DXF", "AC1015", entity(g, "3DSOLID", "21D"))
    write("TS1_REGION.DXF", "AC1015", entity(g, "REGION", "227"))
    g = groups(os.path.join(corpus, "ezdxf__sphere.dxf"))
    write("EZDXF_SPHERE.DXF", "AC1032", entity(g, "3DSOLID", "9C"), record(g, "9C"))
    g = groups(os.path.join(corpus, "gdal__3d.dxf"))
    write("GDAL_SPHERE.DXF", "AC1027", entity(g, "3DSOLID", "EEFB6"), record(g, "EEFB6"))


if __name__ == "__main__":
    main()
