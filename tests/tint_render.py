#!/usr/bin/env python3
"""Renders cases/HATCH_TINT.DXF (converted with +w) from above and from
below and compares the colours of its fills in the picture.

A pattern hatch is drawn as a lighter tint of its colour. At the top level
the tint is a texture layered over the layer's; bare inside a block, where
the colour comes from the INSERT, it is a veil on either side of the fill.
Both must look alike from either side: each pattern fill in a block shows
the colour of the pattern fill at the top level, each solid fill that of
the solid one, and the pattern fills are clearly lighter than the solid.

Usage: tint_render.py TRIVEX POVRAY DXF WORK_DIR
Exits 0 when the colours agree, 1 when not.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ppm import read_ppm  # noqa: E402

SCALE = 10  # pixels per drawing unit
X0, X1, Y0, Y1 = -2.0, 46.0, -2.0, 6.0
# The middle of each fill in the drawing, as HATCH_TINT places them.
PATTERN = {"top level": (2, 2), "in a block": (12, 2), "in a block, turned over": (32, 2)}
SOLID = {"top level": (42, 2), "in a block": (17, 2)}



def render(povray, work, side):
    """The picture seen from +z (side 1) or -z (side -1), lit from the eye."""
    w, h = int((X1 - X0) * SCALE), int((Y1 - Y0) * SCALE)
    cx, cy = (X0 + X1) / 2, (Y0 + Y1) / 2
    name = "above" if side > 0 else "below"
    # POV-Ray is left-handed: from above a right vector along -x shows the
    # drawing's x to the right, from below one along +x.
    with open(os.path.join(work, name + ".pov"), "w") as f:
        f.write("#version 3.7;\nglobal_settings { assumed_gamma 1 }\nbackground { rgb <0,0,0.2> }\n"
                "#declare Brick = texture { pigment { rgb <0.7,0.2,0.1> } }\n"
                "camera { orthographic location <%g,%g,%g> look_at <%g,%g,0> right <%g,0,0> up <0,%g,0> }\n"
                "light_source { <%g,%g,%g> color rgb 1 parallel point_at <%g,%g,0> }\n"
                '#include "drawing.inc"\n'
                % (cx, cy, 100 * side, cx, cy, -side * (X1 - X0), Y1 - Y0, cx, cy, 1000 * side, cx, cy))
    r = subprocess.run([povray, "+I%s.pov" % name, "+O%s.ppm" % name, "+FP", "+W%d" % w, "+H%d" % h, "-D", "-A",
                        "-GR", "-GS", "-GD"], cwd=work, capture_output=True, timeout=120)
    if r.returncode != 0:
        print(r.stderr.decode(errors="replace")[-2000:])
        return None
    pw, ph, pixels = read_ppm(os.path.join(work, name + ".ppm"))

    def colour(x, y):
        px, py = int((x - X0) * SCALE), int((Y1 - y) * SCALE)
        k = 3 * (py * pw + px)
        return tuple(pixels[k:k + 3])
    return colour


def main():
    trivex, povray, dxf, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    inc = os.path.join(work, "drawing.inc")
    run = subprocess.run([trivex, dxf, inc, "+w"], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if run.returncode != 0:
        print("trivex ended with status", run.returncode, run.stderr.decode(errors="replace"))
        return 1
    failures = 0
    for side in (1, -1):
        colour = render(povray, work, side)
        if colour is None:
            return 1
        seen = "from above" if side > 0 else "from below"
        tint, solid = colour(*PATTERN["top level"]), colour(*SOLID["top level"])
        print("%s: pattern at the top level %s, solid %s" % (seen, tint, solid))
        if not (all(t >= s for t, s in zip(tint, solid)) and sum(tint) - sum(solid) > 60):
            print("WRONG: the pattern fill is not lighter than the solid one")
            failures += 1
        for group, want in ((PATTERN, tint), (SOLID, solid)):
            for where, at in group.items():
                got = colour(*at)
                if max(abs(a - b) for a, b in zip(got, want)) > 2:
                    print("WRONG: %s %s fill %s shows %s, not %s" % (seen, where, "pattern" if group is PATTERN else
                                                                     "solid", got, want))
                    failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
