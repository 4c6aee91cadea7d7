#!/usr/bin/env python3
"""Reads the metrics of a TrueType font (its Unicode character map, the
advance widths and left side bearings, which glyphs have no outline, and
the kerning pairs) and writes them as the C++ table src/pov/font_table.cpp
that the text writer lays out its glyphs by.

Usage: font_metrics.py FONT.ttf > src/pov/font_table.cpp
       font_metrics.py --check FONT.ttf src/pov/font_table.cpp
--check exits 0 when the table is the font's, 1 when not, 77 when the font
is not there (POV-Ray's fonts are not installed).
"""
import os
import struct
import sys


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    found = {}
    for k in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * k:28 + 16 * k])
        found[tag.decode("latin-1")] = (offset, length)
    return found


def character_map(data, table):
    """Code point -> glyph, from the Unicode subtable (platform 3, encoding
    1) of format 4."""
    base = table["cmap"][0]
    count = struct.unpack(">H", data[base + 2:base + 4])[0]
    for k in range(count):
        platform, encoding, offset = struct.unpack(">HHI", data[base + 4 + 8 * k:base + 12 + 8 * k])
        sub = base + offset
        if (platform, encoding) != (3, 1) or struct.unpack(">H", data[sub:sub + 2])[0] != 4:
            continue
        twice = struct.unpack(">H", data[sub + 6:sub + 8])[0]
        segments = twice // 2
        ends = struct.unpack(">%dH" % segments, data[sub + 14:sub + 14 + twice])
        at = sub + 16 + twice
        starts = struct.unpack(">%dH" % segments, data[at:at + twice])
        deltas = struct.unpack(">%dh" % segments, data[at + twice:at + 2 * twice])
        ranges_at = at + 2 * twice
        ranges = struct.unpack(">%dH" % segments, data[ranges_at:ranges_at + twice])
        codes = {}
        for s in range(segments):
            for code in range(starts[s], ends[s] + 1):
                if code == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    where = ranges_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                    glyph = struct.unpack(">H", data[where:where + 2])[0]
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                if glyph:
                    codes[code] = glyph
        return codes
    sys.exit("no Unicode character map of format 4")


def metrics(path):
    data = open(path, "rb").read()
    table = tables(data)
    head = table["head"][0]
    units = struct.unpack(">H", data[head + 18:head + 20])[0]
    long_offsets = struct.unpack(">h", data[head + 50:head + 52])[0]
    glyphs = struct.unpack(">H", data[table["maxp"][0] + 4:table["maxp"][0] + 6])[0]
    long_metrics = struct.unpack(">H", data[table["hhea"][0] + 34:table["hhea"][0] + 36])[0]
    hmtx = table["hmtx"][0]

    def advance(g):
        g = min(g, long_metrics - 1)
        return struct.unpack(">H", data[hmtx + 4 * g:hmtx + 4 * g + 2])[0]

    def bearing(g):
        if g < long_metrics:
            return struct.unpack(">h", data[hmtx + 4 * g + 2:hmtx + 4 * g + 4])[0]
        at = hmtx + 4 * long_metrics + 2 * (g - long_metrics)
        return struct.unpack(">h", data[at:at + 2])[0]

    loca = table["loca"][0]

    def place(g):
        if long_offsets:
            return struct.unpack(">I", data[loca + 4 * g:loca + 4 * g + 4])[0]
        return 2 * struct.unpack(">H", data[loca + 2 * g:loca + 2 * g + 2])[0]

    def blank(g):
        return 1 if place(g) == place(g + 1) else 0

    kerns = {}
    if "kern" in table:
        base = table["kern"][0]
        count = struct.unpack(">H", data[base + 2:base + 4])[0]
        at = base + 4
        for _ in range(count):
            _, length, coverage = struct.unpack(">HHH", data[at:at + 6])
            # Format 0, horizontal, neither minimum nor cross-stream.
            if coverage >> 8 == 0 and coverage & 0x0F == 1:
                pairs = struct.unpack(">H", data[at + 6:at + 8])[0]
                for k in range(pairs):
                    left, right, value = struct.unpack(">HHh", data[at + 14 + 6 * k:at + 20 + 6 * k])
                    kerns[(left, right)] = kerns.get((left, right), 0) + value
            at += length
    codes = character_map(data, table)
    rows = [(c, g, advance(g), bearing(g), blank(g)) for c, g in sorted(codes.items())]
    return units, glyphs, rows, sorted(kerns.items())


def table_text(path):
    units, glyphs, rows, kerns = metrics(path)
    out = ["// The metrics of POV-Ray's timrom.ttf, as scripts/font_metrics.py reads",
           "// them from the font: each character of its Unicode map with its glyph,",
           "// advance width, left side bearing (font units) and whether the glyph",
           "// has no outline; then the kerning pairs by glyph. Generated: rerun the",
           "// script rather than edit this file.",
           '#include "font_metrics.h"',
           "",
           "namespace Trivex {",
           "",
           "const int FontUnits = %d;" % units,
           "const int FontGlyphSlots = %d;" % glyphs,
           "",
           "const FontGlyph_Type FontGlyphs[] = {"]
    for c, g, a, b, e in rows:
        out.append("    {0x%04X, %d, %d, %d, %d}," % (c, g, a, b, e))
    out += ["};", "const int FontGlyphCount = %d;" % len(rows), "", "const FontKern_Type FontKerns[] = {"]
    for (left, right), value in kerns:
        out.append("    {%d, %d, %d}," % (left, right, value))
    out += ["};", "const int FontKernCount = %d;" % len(kerns), "", "}  // namespace Trivex", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--check":
        if not os.path.exists(sys.argv[2]):
            print("no font at", sys.argv[2])
            return 77
        with open(sys.argv[3]) as f:
            kept = f.read()
        made = table_text(sys.argv[2])
        if kept != made:
            print(sys.argv[3], "is not the table of", sys.argv[2], "- rerun scripts/font_metrics.py")
            return 1
        return 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    sys.stdout.write(table_text(sys.argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
