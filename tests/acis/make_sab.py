#!/usr/bin/env python3
"""Writes EZDXF_LPRISM.DXF: an L-shaped prism (a concave outline extruded)
as a 3DSOLID of an R2018 drawing, its SAB body made by ezdxf's acis module
from the prism's faces (acis.api.body_from_mesh), cut down as cut_corpus.py
cuts the corpus's drawings: the entity and its one ACDSDATA record.

Usage: make_sab.py (writes next to itself)
"""
import os
import tempfile

import ezdxf
from ezdxf.acis import api
from ezdxf.render import MeshBuilder

import cut_corpus

HERE = os.path.dirname(os.path.abspath(__file__))


def prism():
    outline = [(0, 0), (6, 0), (6, 2), (2, 2), (2, 5), (0, 5)]
    n = len(outline)
    mesh = MeshBuilder()
    mesh.add_face([(x, y, 0) for x, y in reversed(outline)])
    mesh.add_face([(x, y, 3) for x, y in outline])
    for i in range(n):
        (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % n]
        mesh.add_face([(x0, y0, 0), (x1, y1, 0), (x1, y1, 3), (x0, y0, 3)])
    return mesh


def main():
    doc = ezdxf.new("R2018")
    solid = doc.modelspace().add_3dsolid(dxfattribs={"layer": "PRISM"})
    api.export_dxf(solid, [api.body_from_mesh(prism())])
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "prism.dxf")
        doc.saveas(path)
        g = cut_corpus.groups(path)
    handle = solid.dxf.handle
    cut_corpus.write("EZDXF_LPRISM.DXF", "AC1032", cut_corpus.entity(g, "3DSOLID", handle),
                     cut_corpus.record(g, handle))


if __name__ == "__main__":
    main()
