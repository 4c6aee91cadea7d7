#!/usr/bin/env python3
"""Writes a drawing of one block placed COUNT times, for POV-Ray's memory and
parse time of shared instances (+m merges a block's meshes into a mesh2 a
layer, whose copies share their triangles):
  faces:  block TILE of 1,000 3DFACEs (40 x 25 squares) on layer TILES;
  meshes: block PARTS of 10 smooth polyface meshes of 100 faces (a wavy
          10 x 10 grid each), in turn on layers STONE and TILES;
  runs:   block HUGE of COUNT 3DFACEs on two layers in runs of 100, a circle
          between runs, placed once (the converter's memory for a huge block).
Usage: make_instances.py faces|meshes|runs COUNT FILE.dxf
Then e.g.: bench/instance_measure.sh build/trivex FILE.dxf +m
"""
import math
import sys


def main():
    kind, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(out, "w") as f:
        def g(code, value):
            f.write("%3d\n%s\n" % (code, value))

        def face(layer, corners):
            g(0, "3DFACE"); g(8, layer)
            for c, p in enumerate(corners):
                for a in range(3):
                    g(10 + c + 10 * a, p[a])

        name = {"faces": "TILE", "meshes": "PARTS", "runs": "HUGE"}[kind]
        g(0, "SECTION"); g(2, "BLOCKS")
        g(0, "BLOCK"); g(8, "0"); g(2, name); g(70, 0); g(10, 0); g(20, 0); g(30, 0); g(3, name)
        if kind == "faces":
            for i in range(40):
                for j in range(25):
                    face("TILES", [(i, j, 0), (i + 1, j, 0), (i + 1, j + 1, 0), (i, j + 1, 0)])
        elif kind == "meshes":
            for m in range(10):
                layer = "STONE" if m % 2 == 0 else "TILES"
                g(0, "POLYLINE"); g(8, layer); g(66, 1); g(10, 0); g(20, 0); g(30, 0)
                g(70, 64); g(71, 121); g(72, 100)
                for i in range(11):
                    for j in range(11):
                        x, y = m * 11 + i, j
                        z = 0.5 * math.sin(x * 0.7) * math.cos(y * 0.5)
                        g(0, "VERTEX"); g(8, layer); g(10, x); g(20, y); g(30, "%.4f" % z); g(70, 192)
                for i in range(10):
                    for j in range(10):
                        a = i * 11 + j + 1
                        g(0, "VERTEX"); g(8, layer); g(10, 0); g(20, 0); g(30, 0); g(70, 128)
                        g(71, a); g(72, a + 11); g(73, a + 12); g(74, a + 1)
                g(0, "SEQEND"); g(8, layer)
        else:
            for k in range(count):
                if k % 100 == 0:
                    g(0, "CIRCLE"); g(8, "PIPES"); g(10, k); g(20, -2); g(30, 0); g(40, 0.5)
                i, j = k % 1000, k // 1000
                face("STONE" if (k // 100) % 2 else "TILES", [(i, j, 0), (i + 1, j, 0), (i + 1, j + 1, 0), (i, j + 1, 0)])
            count = 1
        g(0, "ENDBLK"); g(8, "0"); g(0, "ENDSEC")
        g(0, "SECTION"); g(2, "ENTITIES")
        side = int(math.ceil(math.sqrt(count)))
        for k in range(count):
            g(0, "INSERT"); g(8, "TILES"); g(2, name); g(10, (k % side) * 120); g(20, (k // side) * 30); g(30, 0)
        g(0, "ENDSEC"); g(0, "EOF")


main()
