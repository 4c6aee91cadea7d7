# Writes docs/full_geometry.dxf, the drawing of docs/full_geometry.png: one block, a house with its door on one side and
# a chimney on the other, its base point at the middle of its floor, inserted turned,
# mirrored, laid on its side and as an array. The picture is the scene of +r rendered
# without and with +f, side by side:
#   trivex full_geometry.dxf before.inc +r -c; trivex full_geometry.dxf after.inc +r +f -c
#   povray +Ibefore.pov +W480 +H360 +A0.3 -D; povray +Iafter.pov +W480 +H360 +A0.3 -D
#   convert before.png after.png -bordercolor '#888' -border 1 +append full_geometry.png
import ezdxf
doc = ezdxf.new("R12")
for name, colour in (("TURNED", 2), ("MIRRORED", 3), ("LYING", 5), ("ARRAY", 1)):
    doc.layers.add(name, color=colour)
blk = doc.blocks.new("HOUSE", base_point=(1, 1, 0))
def quad(layer, *p): blk.add_3dface(p, dxfattribs={"layer": layer})
W, D, H = 2, 2, 1.5
c = [(0,0,0),(W,0,0),(W,D,0),(0,D,0)]
top = [(x,y,H) for x,y,_ in c]
for i in range(4):
    a, b = c[i], c[(i+1)%4]
    quad("WALLS", a, b, top[(i+1)%4], top[i])
quad("WALLS", *c)
ridge0, ridge1 = (0, D/2, H+1), (W, D/2, H+1)
quad("ROOF", top[0], top[1], ridge1, ridge0)
quad("ROOF", top[2], top[3], ridge0, ridge1)
blk.add_3dface([top[1], top[2], ridge1, ridge1], dxfattribs={"layer": "WALLS"})
blk.add_3dface([top[3], top[0], ridge0, ridge0], dxfattribs={"layer": "WALLS"})
quad("DOOR", (0.7,-0.01,0), (1.3,-0.01,0), (1.3,-0.01,0.9), (0.7,-0.01,0.9))
# chimney at the back right
x0, y0, x1, y1 = 1.5, 1.4, 1.8, 1.7
for (a, b) in [((x0,y0),(x1,y0)),((x1,y0),(x1,y1)),((x1,y1),(x0,y1)),((x0,y1),(x0,y0))]:
    quad("CHIMNEY", (*a,H), (*b,H), (*b,H+1.5), (*a,H+1.5))
msp = doc.modelspace()
for k, angle in enumerate((0, 45, 90, 180)):
    msp.add_blockref("HOUSE", (k*5, 0, 0), dxfattribs={"rotation": angle, "layer": "TURNED"})
msp.add_blockref("HOUSE", (0, 6, 0), dxfattribs={"xscale": -1, "layer": "MIRRORED"})
# lying on its side: the frame of (0,-1,0) takes world z to its y, world -y to its z
msp.add_blockref("HOUSE", (5, 1, -7), dxfattribs={"extrusion": (0, -1, 0), "layer": "LYING"})
m = msp.add_blockref("HOUSE", (11, 6, 0), dxfattribs={"rotation": 30, "layer": "ARRAY"})
m.grid(size=(2, 2), spacing=(3.5, 3.5))
import os
doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "full_geometry.dxf"))
