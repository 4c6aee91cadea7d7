#!/usr/bin/env python3
# The ready scene's colours and what it hides, as POV-Ray renders them from
# straight above: tests/look/colours.dxf has one face for each way a drawing
# colours an entity, hidden.dxf one face that shows and five hidden ways.
# Each face's colour is checked at the pixel of its middle, found from the
# scene's own camera; a declared layer texture must re-texture its layer.
# Usage: look_render.py TRIVEX POVRAY LOOK_DIR WORK_DIR
import colorsys, math, os, re, shutil, subprocess, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ppm import read_ppm  # noqa: E402

trivex, povray, look, work = [os.path.abspath(a) if os.path.exists(a) else a for a in sys.argv[1:5]]
W, H = 160, 120
failures = []

def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)

def convert(name):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    r = subprocess.run([trivex, os.path.join(look, name + ".dxf"), name, "+r"], cwd=folder,
                       capture_output=True, text=True, timeout=60)
    check(r.returncode == 0, "%s: status %d" % (name, r.returncode))
    return folder, r.stderr

def render(folder, scene, out, header=None, empty=False):
    text = open(os.path.join(folder, scene)).read()
    if empty:  # the same scene without the drawing: its background alone
        text = re.sub(r'#include "[^"]*"', "", text)
        scene = "empty_" + scene
        open(os.path.join(folder, scene), "w").write(text)
    args = [povray, "+I" + scene, "+O" + out, "+FP", "+W%d" % W, "+H%d" % H, "-D", "-GA", "+WT1"]
    if header:
        open(os.path.join(folder, "header.inc"), "w").write(header)
        args.append("+HIheader.inc")
    r = subprocess.run(args, cwd=folder, capture_output=True, text=True, timeout=120)
    check(r.returncode == 0 and "Parse Error" not in r.stderr, "%s: POV-Ray failed: %s" % (scene, r.stderr[-400:]))
    return read_ppm(os.path.join(folder, out))[2]

def pixel(image, u, v):
    k = 3 * (int(v) * W + int(u))
    return tuple(image[k:k + 3])

def linear(c):
    return [((x / 255) / 12.92) if x <= 10 else (((x / 255) + 0.055) / 1.055) ** 2.4 for x in c]

def camera(folder, scene):
    # location <c> + <t> * max(a, b + c * image_width / image_height, ...)
    text = open(os.path.join(folder, scene)).read()
    m = re.search(r"location <([^>]*)> \+ <([^>]*)> \* max\(([^)]*)\)", text)
    centre = [float(x) for x in m.group(1).split(",")]
    toward = [float(x) for x in m.group(2).split(",")]
    check(toward == [0, 0, 1], "a flat drawing is seen from straight above, not along %s" % toward)
    distance = 0
    for term in m.group(3).split(","):
        parts = [float(x) for x in term.replace("* image_width / image_height", "").split(" + ")]
        value = parts[0] + (parts[1] * W / H if len(parts) > 1 else 0)
        distance = max(distance, value)
    return centre, distance

def where(centre, distance, x, y):
    # Square pixels, 40 degrees across; x to the right, y up.
    scale = (W / 2) / ((centre[2] + distance) * math.tan(math.radians(20)))
    return W / 2 + (x - centre[0]) * scale, H / 2 - (y - centre[1]) * scale

def hue(c):
    h, s, v = colorsys.rgb_to_hsv(*[x / 255 for x in c])
    return h * 360, s, v

def hue_near(c, want, what):
    h, s, v = hue(c)
    d = min(abs(h - want), 360 - abs(h - want))
    check(s > 0.3 and v > 0.2 and d < 15, "%s: pixel %s, hue %.0f (saturation %.2f), want hue %d" % (what, c, h, s, want))

# --- each colour path ---
folder, _ = convert("colours")
centre, distance = camera(folder, "colours.pov")
picture = render(folder, "colours.pov", "colours.ppm")
empty = render(folder, "colours.pov", "empty.ppm", empty=True)
faces = {  # the middle of each face, and the hue its colour has
    "by layer (1, red)": (0.5, 0.5, 0),
    "by entity (62 = 5, blue)": (2.5, 0.5, 240),
    "true colour (420 green over 62 = 1)": (4.5, 0.5, 120),
    "by block through two INSERTs (6, magenta)": (0.5, 2.5, 300),
    "opaque cyan (4)": (4.5, 2.5, 180),
    "layer 0 in a block, the INSERT's colour (2, yellow)": (0.5, 4.5, 60),
}
at = {what: where(centre, distance, x, y) for what, (x, y, _) in faces.items()}
for what, (x, y, want) in faces.items():
    hue_near(pixel(picture, *at[what]), want, what)
# Half transparent: halfway between the opaque cyan and what lies behind.
u, v = where(centre, distance, 2.5, 2.5)
seen, behind, opaque = linear(pixel(picture, u, v)), linear(pixel(empty, u, v)), linear(pixel(picture, *at["opaque cyan (4)"]))
for k in range(3):
    check(abs(seen[k] - (0.5 * opaque[k] + 0.5 * behind[k])) < 0.06,
          "transparency 50%%: channel %d is %.3f, want %.3f" % (k, seen[k], 0.5 * opaque[k] + 0.5 * behind[k]))
# A layer without a LAYER entry: a colour of its own, apart from the rest and from the background.
u, v = where(centre, distance, 4.5, 4.5)
sketch = pixel(picture, u, v)
check(max(abs(a - b) for a, b in zip(sketch, pixel(empty, u, v))) > 40, "the unlisted layer vanishes: %s" % (sketch,))
for what in faces:
    check(max(abs(a - b) for a, b in zip(sketch, pixel(picture, *at[what]))) > 40, "unlisted layer as %s" % what)

# A texture declared for the layer re-textures all of it, entity colours
# and those from blocks included; one declared for a layer's colour only that.
white = "#declare Paint = texture { pigment { rgb 1 } finish { ambient 1 diffuse 0 } }\n"
retextured = render(folder, "colours.pov", "white.ppm", header=white)
at["half transparent (the user's texture is whole)"] = where(centre, distance, 2.5, 2.5)
for what in at:
    p = pixel(retextured, *at[what])
    check(min(p) >= 250, "%s keeps its colour under a declared layer texture: %s" % (what, p))
check(pixel(retextured, *where(centre, distance, 4.5, 4.5)) == sketch, "another layer changed with the texture")
blue_only = "#declare Paint_C5 = texture { pigment { rgb 1 } finish { ambient 1 diffuse 0 } }\n"
one = render(folder, "colours.pov", "one.ppm", header=blue_only)
for what in faces:
    p = pixel(one, *at[what])
    check((min(p) >= 250) == what.startswith("by entity"), "%s with only Paint_C5 declared: %s" % (what, p))

# --- what the drawing hides ---
folder, note = convert("hidden")
check("Not converted, hidden : 2 on a frozen layer, 1 on a layer off, 1 invisible, 1 in paper space" in note,
      "the note: %r" % note)
include = open(os.path.join(folder, "hidden.INC")).read()
for corner in ["<2,0,0>", "<4,0,0>", "<0,2,0>", "<2,2,0>", "<4,2,0>"]:
    check(corner not in include, "a hidden face at %s is in the include" % corner)
check("ON_OFF\r\n" not in include.replace("#declare ON_OFF", ""), "the INSERT on a frozen layer is placed")
scene = open(os.path.join(folder, "hidden.pov")).read()
check("its box runs from <0,0,0> to <1,1,0>." in scene, "the camera frames more than what shows")
centre, distance = camera(folder, "hidden.pov")
picture = render(folder, "hidden.pov", "hidden.ppm")
empty = render(folder, "hidden.pov", "empty.ppm", empty=True)
hue_near(pixel(picture, *where(centre, distance, 0.5, 0.5)), 120, "the face that shows (3, green)")
# Nothing else in the picture: every pixel that is not the background is the green face's.
other = 0
for v in range(H):
    for u in range(W):
        p, b = pixel(picture, u, v), pixel(empty, u, v)
        if max(abs(x - y) for x, y in zip(p, b)) > 24:
            h, s, _ = hue(p)
            if not (s > 0.3 and min(abs(h - 120), 360 - abs(h - 120)) < 15): other += 1
check(other < 10, "%d pixels show something besides the one face" % other)

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
