#!/usr/bin/env python3
"""Renders the text of cases/TEXT_RENDER.DXF (converted with +w) from
above and checks where the glyphs stand in the picture.

Each text there is the capitals "HEH", whose ink runs from the baseline to
the capital height, which is the DXF height. For each, the box of lit
pixels inside a region of the picture that holds it alone must show what
the drawing asks for: the baseline and height, and the edge or middle that
its alignment fixes (left, centre, right, the two points of a fitted
text), turned where the text is turned. Only the side bearings of the
glyphs (some tenths of the height along the baseline) and a pixel and a half at
each edge are allowed.

Usage: text_render.py TRIVEX POVRAY DXF WORK_DIR
Exits 0 when every text stands where it should, 1 when not.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ppm import read_ppm  # noqa: E402

SCALE = 20  # pixels per drawing unit
X0, X1, Y0, Y1 = -5.0, 45.0, -20.0, 5.0

# (name, region x0 x1 y0 y1, expected ink box x0 x1 y0 y1 with None where the
# glyphs' widths decide, how far the side bearings of the H reach in x)
TEXTS = [
    ("left, baseline, height 2", (-2, 12, -1, 3), (0, None, 0, 2), 0.2),
    ("centre, top", (12, 18, -2, 0.5), ("centre", 15, -1, 0), 0.1),
    ("right, middle", (20, 32, -1, 1), (None, 30, -0.5, 0.5), 0.1),
    ("turned 90", (38, 41, -10.5, 0), (39, 40, -10, None), 0.1),
    # Stretched some seven times along x, and its bearings with it.
    ("fitted between two points", (8, 32, -16, -13.5), (10, 30, -15, -14), 0.8),
    ("MTEXT top left, two lines", (-2, 8, -12, -7.5), (0, None, -8 - 1 - 5 / 3, -8), 0.1),
    ("MTEXT middle right", (22, 32, -9.5, -7), (None, 30, -8.5, -7.5), 0.1),
    # Three words in a box 5 wide: one to a line.
    ("MTEXT wrapped at its width", (14, 21, -13, -7.5), (15, None, -8 - 1 - 2 * 5 / 3, -8), 0.1),
]
# Without anti-aliasing an edge is sharp: a pixel and a half.
EDGE = 1.5 / SCALE



def main():
    trivex, povray, dxf, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    inc = os.path.join(work, "drawing.inc")
    run = subprocess.run([trivex, dxf, inc, "+w"], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if run.returncode != 0:
        print("trivex ended with status", run.returncode, run.stderr.decode(errors="replace"))
        return 1
    w, h = int((X1 - X0) * SCALE), int((Y1 - Y0) * SCALE)
    cx, cy = (X0 + X1) / 2, (Y0 + Y1) / 2
    # Looking down from +z: POV-Ray is left-handed, so the image's x runs
    # along -right; a right vector along -x shows the drawing's x to the right.
    with open(os.path.join(work, "scene.pov"), "w") as f:
        f.write("#version 3.7;\nglobal_settings { assumed_gamma 1 }\nbackground { rgb 0 }\n"
                "#declare Notes = texture { pigment { rgb 1 } finish { ambient 0 diffuse 0 emission 1 } }\n"
                "camera { orthographic location <%g,%g,100> look_at <%g,%g,0> right <%g,0,0> up <0,%g,0> }\n"
                '#include "drawing.inc"\n' % (cx, cy, cx, cy, -(X1 - X0), Y1 - Y0))
    r = subprocess.run([povray, "+Iscene.pov", "+Opicture.ppm", "+FP", "+W%d" % w, "+H%d" % h, "-D", "-A",
                        "-GR", "-GS", "-GD"], cwd=work, capture_output=True, timeout=120)
    if r.returncode != 0:
        print(r.stderr.decode(errors="replace")[-2000:])
        return 1
    pw, ph, pixels = read_ppm(os.path.join(work, "picture.ppm"))
    assert (pw, ph) == (w, h)

    def lit(px, py):
        return pixels[3 * (py * w + px)] > 127

    failures = 0
    for name, region, want, bearing in TEXTS:
        # Pixel columns and rows of the region; row 0 is the picture's top.
        c0, c1 = int((region[0] - X0) * SCALE), int((region[1] - X0) * SCALE)
        r0, r1 = int((Y1 - region[3]) * SCALE), int((Y1 - region[2]) * SCALE)
        xs, ys = [], []
        for py in range(max(r0, 0), min(r1, h)):
            for px in range(max(c0, 0), min(c1, w)):
                if lit(px, py):
                    xs.append(px)
                    ys.append(py)
        if not xs:
            print("MISSING: %s: no glyphs in its region" % name)
            failures += 1
            continue
        # The ink box in drawing units, pixel edges included.
        box = (X0 + min(xs) / SCALE, X0 + (max(xs) + 1) / SCALE, Y1 - (max(ys) + 1) / SCALE, Y1 - min(ys) / SCALE)
        # Along the baseline the bearings, across it the edge alone; the
        # turned text has its baseline upright.
        along = (0, 1) if "turned" not in name else (2, 3)
        tol = [bearing + EDGE if k in along else EDGE for k in range(4)]
        wrong = []
        labels = ("left", "right", "bottom", "top")
        if want[0] == "centre":
            middle = (box[0] + box[1]) / 2
            if abs(middle - want[1]) > tol[0]:
                wrong.append("middle %.3f, not %.3f" % (middle, want[1]))
            checks = [(2, want[2]), (3, want[3])]
        else:
            checks = [(k, want[k]) for k in range(4)]
        for k, v in checks:
            if v is not None and abs(box[k] - v) > tol[k]:
                wrong.append("%s %.3f, not %.3f" % (labels[k], box[k], v))
        print("%s: ink x %.2f..%.2f, y %.2f..%.2f%s" % (name, box[0], box[1], box[2], box[3],
                                                        "" if not wrong else " WRONG: " + "; ".join(wrong)))
        failures += bool(wrong)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
