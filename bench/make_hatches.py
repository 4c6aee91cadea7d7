#!/usr/bin/env python3
"""Writes a drawing of COUNT hatches for timing +w and POV-Ray's parse of
fills: each a square with one side bulged out and a circular island (a
polyline path and an edge path), on a grid.

Usage: make_hatches.py COUNT FILE.dxf [top|block] [solid|pattern|mixed]
  top (the default): every hatch in ENTITIES;
  block: the hatches on layer 0 in blocks of 100, each block inserted once
         on layer FILL, so that a pattern fill takes the INSERT's colour;
  mixed (the default): every third a pattern fill, the others solid.
Then e.g.: trivex FILE.dxf hatches.inc +w +r
           /usr/bin/time -v povray +Ihatches.pov -D +W16 +H12 +O/dev/null
"""
import sys


def group(code, value):
    return "%3d\n%s\n" % (code, value)


def hatch(layer, x, y, pattern):
    g = [(0, "HATCH"), (100, "AcDbEntity"), (8, layer), (100, "AcDbHatch"), (10, 0), (20, 0), (30, 0),
         (210, 0), (220, 0), (230, 1), (2, "ANSI31" if pattern else "SOLID"), (70, 0 if pattern else 1), (71, 0),
         (91, 2), (92, 3), (72, 1), (73, 1), (93, 4)]
    for px, py, b in [(x, y, 0), (x + 20, y, 0.4), (x + 20, y + 20, 0), (x, y + 20, 0)]:
        g += [(10, px), (20, py), (42, b)]
    g += [(97, 0), (92, 1), (93, 1), (72, 2), (10, x + 10), (20, y + 10), (40, 4), (50, 0), (51, 360), (73, 1),
          (97, 0), (75, 0), (76, 1)]
    if pattern:
        g += [(52, 0), (41, 1), (77, 0), (78, 1), (53, 45), (43, 0), (44, 0), (45, -2.2), (46, 2.2), (79, 0)]
    return g + [(98, 0)]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    count, path = int(sys.argv[1]), sys.argv[2]
    where = sys.argv[3] if len(sys.argv) > 3 else "top"
    fill = sys.argv[4] if len(sys.argv) > 4 else "mixed"
    pattern = lambda i: fill == "pattern" or (fill == "mixed" and i % 3 == 0)
    spot = lambda i: ((i % 100) * 30.0, (i // 100) * 30.0)
    blocks, ents = [], []
    if where == "block":
        for b in range(0, count, 100):
            name = "TILES_%d" % (b // 100)
            blocks += [(0, "BLOCK"), (8, "0"), (2, name), (70, 0), (10, 0), (20, 0), (30, 0), (3, name)]
            for i in range(b, min(b + 100, count)):
                blocks += hatch("0", *spot(i), pattern(i))
            blocks += [(0, "ENDBLK"), (8, "0")]
            ents += [(0, "INSERT"), (8, "FILL"), (2, name), (10, 0), (20, 0), (30, 0)]
    else:
        for i in range(count):
            ents += hatch("FILL", *spot(i), pattern(i))
    out = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (0, "ENDSEC")]
    if blocks:
        out += [(0, "SECTION"), (2, "BLOCKS")] + blocks + [(0, "ENDSEC")]
    out += [(0, "SECTION"), (2, "ENTITIES")] + ents + [(0, "ENDSEC"), (0, "EOF")]
    with open(path, "w") as f:
        f.write("".join(group(c, v) for c, v in out))


if __name__ == "__main__":
    main()
