#!/usr/bin/env python3
"""Checks that lines written as rows of glyphs (+w) look in POV-Ray as the
text objects of the same strings do: both are rendered from above and
compared pixel by pixel.

The drawing holds lines of random characters of the font (seeded), full of
its kerning pairs and blanks, left, centred and right aligned at height
0.68, which is one font unit. The reference scene, written here, places
text { ttf "timrom.ttf" "..." } objects at the same points, centred and
right aligned by their max_extent. A glyph out of place by a hundredth of
its height moves whole edges; only lone pixels (a ray grazing an edge) may
differ.

Usage: text_glyphs.py TRIVEX POVRAY WORK_DIR
Exits 0 when the pictures agree, 1 when not.
"""
import os
import random
import subprocess
import sys

SCALE = 40  # pixels per drawing unit
COLUMNS, ROWS = 3, 40
PITCH_X, PITCH_Y = 9.0, 1.25


def characters():
    # The font's characters that reach POV-Ray as they are, less those
    # that TEXT codes would change (%%, ^, \).
    chars = [chr(c) for c in range(0x20, 0x7F) if chr(c) not in "%^\\"]
    chars += [chr(c) for c in list(range(0xA1, 0xA8)) + list(range(0xA9, 0xB7)) + list(range(0xBA, 0xC0))]
    return chars


def literal(s):
    out = []
    for c in s:
        if c in '"\\':
            out.append("\\" + c)
        elif 0x20 <= ord(c) < 0x7F:
            out.append(c)
        else:
            out.append("\\u%04X" % ord(c))
    return '"' + "".join(out) + '"'


def lines():
    rng = random.Random(23)
    chars = characters()
    kerned = "AVWYTLPFRvwy.,'o-ae "
    made = []
    for k in range(COLUMNS * ROWS):
        n = rng.randint(1, 14)
        s = "".join(rng.choice(kerned) if rng.random() < 0.5 else rng.choice(chars) for _ in range(n))
        if k % 7 == 3:
            s = s + "  "  # blanks at the end of a measured or unmeasured line
        if not s.strip():
            s = "AV"
        made.append(s)
    return made


def group(code, value):
    return "%3d\n%s\n" % (code, value)


def main():
    trivex, povray, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    texts = lines()
    dxf = group(0, "SECTION") + group(2, "HEADER") + group(9, "$ACADVER") + group(1, "AC1021") + group(0, "ENDSEC")
    dxf += group(0, "SECTION") + group(2, "ENTITIES")
    ref = []
    for k, s in enumerate(texts):
        align = k % 3  # left, centre, right
        x = (k // ROWS) * PITCH_X + align * PITCH_X / 2
        y = -(k % ROWS) * PITCH_Y
        dxf += group(0, "TEXT") + group(8, "NOTES") + group(10, x) + group(20, y) + group(30, 0) + group(40, 0.68)
        dxf += group(72, align) + group(11, x) + group(21, y) + group(31, 0) + group(1, s)
        t = 'text { ttf "timrom.ttf" %s 0.02, 0 }' % literal(s)
        if align == 0:
            ref.append("object { %s translate <%r,%r,0> texture { Notes } }" % (t, x, y))
        else:
            ref.append("#declare Line = %s\nobject { Line translate <-%s*max_extent(Line).x,0,0> translate <%r,%r,0> "
                       "texture { Notes } }" % (t, "0.5" if align == 1 else "1", x, y))
    dxf += group(0, "ENDSEC") + group(0, "EOF")
    with open(os.path.join(work, "lines.dxf"), "wb") as f:
        f.write(dxf.encode("utf-8"))
    inc = os.path.join(work, "glyphs.inc")
    run = subprocess.run([trivex, os.path.join(work, "lines.dxf"), inc, "+w"], stdin=subprocess.DEVNULL,
                         capture_output=True, timeout=60)
    if run.returncode != 0:
        print("trivex ended with status", run.returncode, run.stderr.decode(errors="replace"))
        return 1
    with open(os.path.join(work, "texts.inc"), "w") as f:
        f.write("\n".join(ref) + "\n")
    x0, x1 = -PITCH_X / 2 - 1, COLUMNS * PITCH_X + 1
    y0, y1 = -ROWS * PITCH_Y, 1.0
    w, h = int((x1 - x0) * SCALE), int((y1 - y0) * SCALE)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    pictures = []
    for name in ("glyphs", "texts"):
        with open(os.path.join(work, name + ".pov"), "w") as f:
            f.write("#version 3.7;\nglobal_settings { assumed_gamma 1 }\nbackground { rgb 0 }\n"
                    "#declare Notes = texture { pigment { rgb 1 } finish { ambient 0 diffuse 0 emission 1 } }\n"
                    "camera { orthographic location <%g,%g,100> look_at <%g,%g,0> right <%g,0,0> up <0,%g,0> }\n"
                    '#include "%s.inc"\n' % (cx, cy, cx, cy, -(x1 - x0), y1 - y0, name))
        r = subprocess.run([povray, "+I%s.pov" % name, "+O%s.ppm" % name, "+FP", "+W%d" % w, "+H%d" % h, "-D",
                            "-A", "-GR", "-GS", "-GD"], cwd=work, capture_output=True, timeout=120)
        if r.returncode != 0:
            print(name, r.stderr.decode(errors="replace")[-2000:])
            return 1
        data = open(os.path.join(work, name + ".ppm"), "rb").read()
        pictures.append(data[len(data) - 3 * w * h:])
    a, b = pictures
    differ = set(k // 3 for k in range(len(a)) if a[k] != b[k])
    lit = sum(1 for k in range(0, len(a), 3) if a[k] > 127)
    together = sum(1 for p in differ if any(q in differ for q in (p - 1, p + 1, p - w, p + w)))
    print("%d lines, %d lit pixels, %d differ, %d of them next to another" % (len(texts), lit, len(differ), together))
    if lit < 20000:
        print("too little ink: the texts did not render")
        return 1
    if together or len(differ) > lit // 1000:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
