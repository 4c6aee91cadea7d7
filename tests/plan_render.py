#!/usr/bin/env python3
# A flat drawing with wires in the ready scene: a plan of 40 x 30 with far-off
# objects (plan/far_outliers.dxf). The scene must frame the plan, not the box
# of all (checked in its numbers and in a render: the plan spans the picture),
# say how many objects it leaves out, size the wires from that frame, and
# show every line, the darkest grey too, against its plain ground.
# Usage: plan_render.py TRIVEX POVRAY FIXTURE_DIR WORK_DIR
import os, re, shutil, subprocess, sys

trivex, povray, fixtures, work = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
shutil.copy(os.path.join(fixtures, "far_outliers.dxf"), os.path.join(work, "plan.dxf"))
failures = []
def check(ok, what):
    if not ok: failures.append(what)

r = subprocess.run([trivex, "plan.dxf", "plan.inc", "+r", "+w"], cwd=work, capture_output=True, text=True)
check(r.returncode == 0, "trivex failed: " + r.stderr)
check("frames the dense part of the drawing; some 5 objects drawn lie outside" in r.stderr,
      "no note of the 5 objects outside the frame: " + r.stderr)
scene = open(os.path.join(work, "plan.pov")).read()
m = re.search(r"frame runs from <([^>]*)> to <([^>]*)>", scene)
check(m is not None, "no frame in the scene's comment")
if m:
    low, high = [list(map(float, g.split(","))) for g in m.groups()]
    check(all(abs(a - b) < 1e-3 for a, b in zip(low + high, [0, 0, 0, 40, 30, 0])), "frame %s %s" % (low, high))
m = re.search(r"#declare TRIVEX_WIRE = ([0-9.e+-]+);", scene)
check(m is not None and abs(float(m.group(1)) - 0.05) < 1e-6, "wire radius not 1/1000 of the frame's diagonal 50")
check("orthographic" in scene and "sky_sphere" not in scene and "plane {" not in scene, "not a plan's camera and ground")

W, H = 640, 480
def render(name):
    r = subprocess.run([povray, "+I%s.pov" % name, "+O%s.ppm" % name, "+FP", "+W%d" % W, "+H%d" % H, "-D", "-GA",
                        "+WT2"], cwd=work, capture_output=True, text=True)
    warnings = [l for l in r.stderr.splitlines() if "Warning:" in l and "at least 2 objects in csg" not in l]
    check(r.returncode == 0 and not warnings, "POV-Ray on %s: %s" % (name, warnings or r.stderr[-500:]))
    d = open(os.path.join(work, name + ".ppm"), "rb").read()
    return d[len(d) - 3 * W * H:]
open(os.path.join(work, "ground.pov"), "w").write(re.sub(r'#include "[^"]*"', "", scene))
picture, ground = render("plan"), render("ground")
fg = [max(abs(picture[3 * i + c] - ground[3 * i + c]) for c in range(3)) > 24 for i in range(W * H)]
xs = [i % W for i in range(W * H) if fg[i]]
ys = [i // W for i in range(W * H) if fg[i]]
check(len(xs) > 0.01 * W * H, "lines cover %.2f%% of the picture" % (100.0 * len(xs) / (W * H)))
if xs:
    check(max(xs) - min(xs) > 0.85 * W and max(ys) - min(ys) > 0.85 * H,
          "the plan spans %d x %d pixels" % (max(xs) - min(xs), max(ys) - min(ys)))
# The view is 44 x 33 around (20, 15): every line drawn shows along its length.
def pixel(x, y):
    return int(round((x - 20) / 44.0 * W + W / 2)), int(round(H / 2 - (y - 15) / 33.0 * H))
def shows(x, y):
    px, py = pixel(x, y)
    return any(fg[j * W + i] for i in range(px - 2, px + 3) for j in range(py - 2, py + 3) if 0 <= i < W and 0 <= j < H)
lines = {"colour 7 wall": ((0, 0), (40, 0)), "darkest grey (250)": ((2, 28), (38, 2)),
         "blue circle's diameter ends": ((26, 15), (34, 15)), "green polyline": ((5, 5), (15, 5))}
for what, ((x0, y0), (x1, y1)) in lines.items():
    ts = [0, 1] if "ends" in what else [k / 10.0 for k in range(11)]
    missing = [t for t in ts if not shows(x0 + t * (x1 - x0), y0 + t * (y1 - y0))]
    check(not missing, "%s does not show at %s" % (what, missing))
# Colour 7 is near white on the dark ground.
px, py = pixel(10, 0)
near = [picture[3 * (j * W + i):3 * (j * W + i) + 3] for i in range(px - 2, px + 3) for j in range(py - 2, py + 3)]
check(max(min(p) for p in near) > 180 and max(ground[:3]) < 60, "colour 7 not light on a dark ground")
for f in failures: print("FAIL:", f)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
