#!/usr/bin/env python3
"""Writes a drawing of N blocks in a chain, for the cost of holding blocks
back: block k has FACES 3DFACEs and places block k-1; the entities place
the last. In order, no block waits; reversed, each waits for the next one
read, and all are held until the first block of the chain comes last.

Usage: make_blocks.py N in|reversed [FACES] > drawing.dxf
"""
import sys


def block(k, faces):
    g = ["0", "BLOCK", "8", "0", "2", "B%d" % k, "70", "0", "10", "0", "20", "0", "30", "0"]
    if k > 0:
        g += ["0", "INSERT", "8", "0", "2", "B%d" % (k - 1), "10", "1", "20", "0", "30", "0"]
    for f in range(faces):
        z = "%d.%d" % (k, f)
        g += ["0", "3DFACE", "8", "F", "10", "0", "20", "0", "30", z, "11", "1", "21", "0", "31", z,
              "12", "1", "22", "1", "32", z, "13", "0", "23", "1", "33", z]
    return g + ["0", "ENDBLK", "8", "0"]


def main():
    n, order = int(sys.argv[1]), sys.argv[2]
    faces = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    ks = range(n) if order == "in" else range(n - 1, -1, -1)
    out = sys.stdout
    out.write("  0\nSECTION\n  2\nBLOCKS\n")
    for k in ks:
        g = block(k, faces)
        out.write("".join("%3s\n%s\n" % (g[i], g[i + 1]) for i in range(0, len(g), 2)))
    out.write("  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\nB%d\n  0\nENDSEC\n  0\nEOF\n" % (n - 1))


if __name__ == "__main__":
    main()
