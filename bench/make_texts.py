#!/usr/bin/env python3
"""Writes a drawing of COUNT texts for timing +w and POV-Ray's parse of
text: as in a real sheet, many repeat (labels), many are distinct numbers
(dimensions, levels, room numbers), some are longer distinct lines; a
third are centred or right aligned, a seventh turned, every tenth an MTEXT
of two lines.

Usage: make_texts.py COUNT FILE.dxf
Then e.g.: trivex FILE.dxf texts.inc +w +r
           /usr/bin/time -v povray +Itexts.pov -D +W16 +H12 +O/dev/null
"""
import random
import sys

LABELS = ["DOOR", "WINDOW", "Kitchen", "BEDROOM", "Bath", "WC", "STAIR UP", "%%c 12", "FFL", "Section A-A",
          "Detail 3", "N", "Store", "Hall", "Plant room", "RISER"]


def group(code, value):
    return "%3d\n%s\n" % (code, value)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    count, path = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(23)
    out = [group(0, "SECTION"), group(2, "HEADER"), group(9, "$ACADVER"), group(1, "AC1015"), group(0, "ENDSEC"),
           group(0, "SECTION"), group(2, "ENTITIES")]
    for i in range(count):
        x, y = (i % 300) * 10.0, (i // 300) * 3.0
        pick = rng.random()
        if pick < 0.45:
            s = rng.choice(LABELS)
        elif pick < 0.85:
            s = "%.2f" % (rng.randint(0, 200000) / 100) if rng.random() < 0.5 else str(rng.randint(1, 9999))
        else:
            s = "Room %d, level %d %%%%d" % (i, rng.randint(0, 20))
        if i % 10 == 9:
            out += [group(0, "MTEXT"), group(8, "NOTES"), group(10, x), group(20, y), group(30, 0), group(40, 1.2),
                    group(71, 1), group(1, s + "\\Pline two")]
            continue
        e = [group(0, "TEXT"), group(8, "NOTES"), group(10, x), group(20, y), group(30, 0), group(40, 1.5),
             group(1, s)]
        if i % 3 == 0:
            e += [group(72, 1 + i % 2), group(11, x + 2), group(21, y), group(31, 0)]
        if i % 7 == 0:
            e += [group(50, 30)]
        out += e
    out += [group(0, "ENDSEC"), group(0, "EOF")]
    with open(path, "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
