#!/usr/bin/env python3
"""Counts, over a folder of drawings, the entities that full geometry (+f)
is about, and what the converter writes for them with and without +f.

The drawing side reads each file as pairs of lines (code, value) and looks
at the group-0 records of the BLOCKS and ENTITIES sections, members of
block definitions included. The converter side runs TRIVEX on every
drawing both ways and counts the statements it wrote and the drawings
that came out empty.

Usage: census.py TRIVEX FOLDER [FOLDER ...]
"""
import collections
import os
import subprocess
import sys
import tempfile

ACIS = ("3DSOLID", "REGION", "BODY", "SURFACE", "PLANESURFACE", "EXTRUDEDSURFACE", "LOFTEDSURFACE",
        "REVOLVEDSURFACE", "SWEPTSURFACE", "NURBSURFACE")


def records(path):
    """The group-0 records of BLOCKS and ENTITIES, each as (kind, {code: [values]})."""
    data = open(path, "rb").read().decode("latin-1").replace("\r", "")
    if data.startswith("\ufeff") or data.startswith("\xef\xbb\xbf"):
        data = data[3:]
    lines = data.split("\n")
    section, current, out = None, None, []
    for i in range(0, len(lines) - 1, 2):
        try:
            code = int(lines[i].strip())
        except ValueError:
            break
        value = lines[i + 1].strip()
        if code == 0:
            if current and section in ("BLOCKS", "ENTITIES"):
                out.append(current)
            current = (value, collections.defaultdict(list))
            if value == "EOF":
                break
            continue
        if current and current[0] == "SECTION" and code == 2:
            section = value
        if current:
            current[1][code].append(value)
    return out


def num(g, code, default=0.0):
    try:
        return float(g[code][0]) if g.get(code) else default
    except ValueError:
        return default


def drawing_census(path):
    c = collections.Counter()
    for kind, g in records(path):
        if kind == "CIRCLE":
            c["CIRCLE"] += 1
            if (num(g, 210), num(g, 220), num(g, 230, 1.0)) != (0.0, 0.0, 1.0):
                c["CIRCLE tilted or mirrored"] += 1
        elif kind == "BLOCK":
            if any(num(g, k) != 0 for k in (10, 20, 30)):
                c["BLOCK with a base point"] += 1
        elif kind == "INSERT":
            c["INSERT"] += 1
            if num(g, 50) != 0:
                c["INSERT rotated"] += 1
            if any(num(g, k, 1.0) < 0 for k in (41, 42, 43)):
                c["INSERT mirrored"] += 1
            if (num(g, 210), num(g, 220), num(g, 230, 1.0)) not in ((0.0, 0.0, 1.0), (0.0, 0.0, 0.0)):
                c["INSERT with an extrusion"] += 1
            if num(g, 70, 1) > 1 or num(g, 71, 1) > 1:
                c["MINSERT"] += 1
        elif kind in ("SOLID", "TRACE", "MESH") or kind in ACIS:
            c[kind] += 1
        elif kind in ("LINE", "ARC", "LWPOLYLINE"):
            if num(g, 39) != 0:
                c[kind + " with thickness"] += 1
        elif kind == "POLYLINE":
            flags = int(num(g, 70))
            if not flags & (8 | 16 | 64) and num(g, 39) != 0:
                c["2-D POLYLINE with thickness"] += 1
    return c


def converted(trivex, path, full):
    """Statement counts of the include file, and the standard error lines."""
    with tempfile.TemporaryDirectory() as work:
        inc = os.path.join(work, "out.inc")
        args = [trivex, path, inc] + (["+f"] if full else [])
        run = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True, errors="replace")
        text = open(inc, encoding="latin-1").read() if os.path.exists(inc) else ""
    c = collections.Counter()
    for line in text.split("\n"):
        word = line.strip().split(" ", 1)[0]
        if word in ("triangle", "smooth_triangle", "disc", "cylinder", "rotate", "matrix"):
            c[word] += 1
        if line.startswith("object {") or line.startswith("union {"):
            c["top-level objects"] += 1
    c["status %d" % run.returncode] += 1
    if not text.strip() and run.returncode == 0:
        c["empty output"] += 1
    notes = [l for l in run.stderr.split("\n") if l.startswith("Not converted")]
    return c, notes


def main():
    trivex, folders = sys.argv[1], sys.argv[2:]
    files = []
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            if name.lower().endswith(".dxf"):
                files.append(os.path.join(folder, name))
    drawn = collections.Counter()
    drawings_with = collections.Counter()
    out = {0: collections.Counter(), 1: collections.Counter()}
    passed = {0: collections.Counter(), 1: collections.Counter()}
    for path in files:
        c = drawing_census(path)
        drawn.update(c)
        for k in c:
            drawings_with[k] += 1
        for full in (0, 1):
            o, notes = converted(trivex, path, full)
            out[full].update(o)
            for n in notes:
                how = n.split(":", 1)[0].split(",", 1)[1].strip()
                for part in n.split(":", 1)[1].split(","):
                    count, kind = part.split(None, 1)
                    passed[full][kind if how == "passed over" else "%s (%s)" % (kind, how)] += int(count)
    print("%d drawings" % len(files))
    print("\nIn the drawings (BLOCKS and ENTITIES):")
    for k in sorted(drawn):
        print("  %-30s %6d in %2d drawings" % (k, drawn[k], drawings_with[k]))
    print("\nWritten:                       %10s %10s" % ("default", "+f"))
    for k in sorted(set(out[0]) | set(out[1])):
        print("  %-28s %10d %10d" % (k, out[0][k], out[1][k]))
    print("\nNamed as not converted:        %10s %10s" % ("default", "+f"))
    for k in sorted(set(passed[0]) | set(passed[1])):
        print("  %-28s %10d %10d" % (k, passed[0][k], passed[1][k]))


if __name__ == "__main__":
    main()
