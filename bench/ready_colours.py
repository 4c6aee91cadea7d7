#!/usr/bin/env python3
# The colours of the ready scenes: every corpus drawing converted with +r
# by TRIVEX and rendered 160 x 120 by POV-Ray, against the same scene
# without its #include (the background, sky and ground alone). A pixel that
# differs by more than 24 in a channel shows the drawing; each such pixel is
# grey (saturation below 0.2 or value below 0.1) or one of 12 hues; a class
# counts when it holds 2 % of them. Prints each drawing and the totals:
# pictures with the drawing in them, with more than one class, with two or
# more hues, and the share of the picture the drawing fills.
# Usage: bench/ready_colours.py TRIVEX WORK_DIR [CORPUS_DIR]
import colorsys, glob, os, re, subprocess, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from ppm import read_ppm  # noqa: E402
trivex, out = os.path.abspath(sys.argv[1]), sys.argv[2]
corpus = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "corpus")
W, H = 160, 120
def ppm(path): return read_ppm(path)[2]
rows = []
files = sorted(glob.glob(os.path.join(corpus, "*.dxf")) + glob.glob(os.path.join(corpus, "*.DXF")) +
               glob.glob(os.path.join(corpus, "generated", "*.dxf")))
for f in files:
    name = os.path.basename(f).rsplit(".", 1)[0]
    d = os.path.join(out, name); os.makedirs(d, exist_ok=True)
    subprocess.run(["cp", f, os.path.join(d, "in.dxf")])
    r = subprocess.run([trivex, "in.dxf", "drawing", "+r"], cwd=d, capture_output=True, timeout=120)
    if r.returncode != 0 or not os.path.exists(os.path.join(d, "drawing.pov")):
        rows.append((name, "no scene", 0, 0, "")); continue
    text = open(os.path.join(d, "drawing.pov")).read()
    open(os.path.join(d, "empty.pov"), "w").write(re.sub(r'#include "[^"]*"', "", text))
    ok = True
    for s in ("drawing", "empty"):
        r = subprocess.run(["povray", "+I%s.pov" % s, "+O%s.ppm" % s, "+FP", "+W%d" % W, "+H%d" % H, "-D", "-GA"], cwd=d, capture_output=True, timeout=300)
        if r.returncode != 0 or not os.path.exists(os.path.join(d, s + ".ppm")): ok = False
    if not ok:
        rows.append((name, "does not render", 0, 0, "")); continue
    a, b = ppm(os.path.join(d, "drawing.ppm")), ppm(os.path.join(d, "empty.ppm"))
    fg = 0; classes = {}
    for i in range(W * H):
        p, q = a[3*i:3*i+3], b[3*i:3*i+3]
        if max(abs(x - y) for x, y in zip(p, q)) <= 24: continue
        fg += 1
        h, s, v = colorsys.rgb_to_hsv(*[x / 255 for x in p])
        c = "grey" if s < 0.2 or v < 0.1 else "hue%d" % (int(h * 12 + 0.5) % 12)
        classes[c] = classes.get(c, 0) + 1
    kept = sorted(c for c, n in classes.items() if n >= 0.02 * fg) if fg else []
    rows.append((name, "ok", fg, len(kept), "+".join(kept)))
renders = [r for r in rows if r[1] == "ok"]
nonempty = [r for r in renders if r[2] > 0]
multi = [r for r in nonempty if r[3] > 1]
hues = [r for r in nonempty if sum(c.startswith("hue") for c in r[4].split("+")) > 1]
for r in rows: print("%-45s %-16s fg %5.1f%%  colours %d %s" % (r[0], r[1], 100.0 * r[2] / (W * H), r[3], r[4]))
print("drawings %d, scenes that render %d, non-empty pictures %d, with more than one colour %d, with two hues or more %d"
      % (len(rows), len(renders), len(nonempty), len(multi), len(hues)))
if nonempty: print("foreground share of the non-empty pictures: mean %.1f%%, median %.1f%%" % (100.0 * sum(r[2] for r in nonempty) / len(nonempty) / (W * H), 100.0 * sorted(r[2] for r in nonempty)[len(nonempty) // 2] / (W * H)))
