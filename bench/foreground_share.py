#!/usr/bin/env python3
# The share of each ready scene's picture that the drawing fills, for two
# builds of TRIVEX side by side: every corpus drawing converted with +r and
# the options given, rendered 160 x 120 by POV-Ray, against the same scene
# without its #include; a pixel that differs by more than 24 in a channel
# shows the drawing (as bench/ready_colours.py counts it). Prints each
# drawing's share with the first build and the second, and the means.
# Usage: bench/foreground_share.py BEFORE AFTER WORK_DIR [CORPUS_DIR] -- OPTIONS...
import glob, os, re, subprocess, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from ppm import read_ppm  # noqa: E402
args = sys.argv[1:]
options = args[args.index("--") + 1:] if "--" in args else []
args = args[:args.index("--")] if "--" in args else args
builds, out = [os.path.abspath(args[0]), os.path.abspath(args[1])], args[2]
corpus = args[3] if len(args) > 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "corpus")
W, H = 160, 120
def ppm(path): return read_ppm(path)[2]
def share(trivex, drawing, d):
    os.makedirs(d, exist_ok=True)
    subprocess.run(["cp", drawing, os.path.join(d, "in.dxf")])
    r = subprocess.run([trivex, "in.dxf", "drawing", "+r"] + options, cwd=d, capture_output=True, timeout=300)
    if r.returncode != 0 or not os.path.exists(os.path.join(d, "drawing.pov")): return None
    text = open(os.path.join(d, "drawing.pov")).read()
    open(os.path.join(d, "empty.pov"), "w").write(re.sub(r'#include "[^"]*"', "", text))
    for s in ("drawing", "empty"):
        r = subprocess.run(["povray", "+I%s.pov" % s, "+O%s.ppm" % s, "+FP", "+W%d" % W, "+H%d" % H, "-D", "-GA"],
                           cwd=d, capture_output=True, timeout=600)
        if r.returncode != 0 or not os.path.exists(os.path.join(d, s + ".ppm")): return None
    a, b = ppm(os.path.join(d, "drawing.ppm")), ppm(os.path.join(d, "empty.ppm"))
    return sum(1 for i in range(W * H) if max(abs(x - y) for x, y in zip(a[3*i:3*i+3], b[3*i:3*i+3])) > 24) / (W * H)
files = sorted(glob.glob(os.path.join(corpus, "*.dxf")) + glob.glob(os.path.join(corpus, "*.DXF")) +
               glob.glob(os.path.join(corpus, "generated", "*.dxf")))
rows = []
for f in files:
    name = os.path.basename(f).rsplit(".", 1)[0]
    rows.append((name, [share(t, f, os.path.join(out, name, str(k))) for k, t in enumerate(builds)]))
print("options: +r %s" % " ".join(options))
for name, s in rows:
    print("%-45s %s" % (name, "  ".join("%6.1f%%" % (100 * x) if x is not None else "   n/a " for x in s)))
both = [s for _, s in rows if None not in s]
if both:
    print("mean of %d drawings: %.1f%% before, %.1f%% after; changed in %d" % (
        len(both), 100 * sum(s[0] for s in both) / len(both), 100 * sum(s[1] for s in both) / len(both),
        sum(1 for s in both if abs(s[0] - s[1]) > 0.0005)))
