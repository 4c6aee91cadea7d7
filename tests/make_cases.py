# Writes the input drawings of the end-to-end cases in cases/. The expected
# outputs beside them (NAME.INC, .ERR, .OUT) were checked by hand, line by
# line, and are not made by this script.
import os
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases")
def W(name, groups, crlf=False, bom=False):
    s="".join("%3d\n%s\n"%(c,v) for c,v in groups)
    if crlf: s=s.replace("\n","\r\n")
    open(os.path.join(CASES, name + ".DXF"), "wb").write((b"\xef\xbb\xbf" if bom else b"") + s.encode("latin-1"))
def face(layer,*pts):
    g=[(0,"3DFACE"),(8,layer)]
    for i,p in enumerate(pts):
        for k,v in enumerate(p): g.append((10+i+10*k, v))
    return g
def sec(name, body): return [(0,"SECTION"),(2,name)]+body+[(0,"ENDSEC")]
EOFG=[(0,"EOF")]
# 1. faces: the square, a three-sided face, a degenerate face, a face without its fourth corner
ents = face("WALL_PAINT",(0,0,0),(1,0,0),(1,1,0),(0,1,0)) \
     + face("GLASS",(0,0,0),(2,0,0),(2,2,0),(2,2,0)) \
     + face("WALL_PAINT",(0,0,0),(1,0,0),(0,0,0),(5,5,5)) \
     + [(0,"3DFACE"),(8,"0"),(62,"1"),(10,"123.456"),(20,"304.8"),(30,"-0"),(11,"16777216"),(21,"0.0001"),(31,"1e-5"),(12,"482.4140625"),(22,"1.23456789e8"),(32,"12345678")] \
     + face("2ND_FLOOR",(0,0,1),(0,1,1),(1,1,1),(1,0,1))
W("FACES", [(999,"faces on layers, number formats")] + sec("ENTITIES", ents) + EOFG, crlf=True)
# 2. circles
def circ(layer, c, r, t=None, n=None):
    g=[(0,"CIRCLE"),(8,layer),(10,c[0]),(20,c[1]),(30,c[2]),(40,r)]
    if t is not None: g.append((39,t))
    if n is not None: g += [(210,n[0]),(220,n[1]),(230,n[2])]
    return g
ents = circ("PIPES",(1,2,0),0.5) + circ("PIPES",(1,2,0),0.5,3) + circ("0",(0,0,5),1,-1) + circ("PIPES",(0,0,0),2,3,(0,0,2)) + circ("TILTED",(1,1,1),0.25,0,(0.577350269,0.577350269,0.577350269)) \
     + circ("TILTED",(12,1,0),1,0,(0,-1,0)) + circ("TILTED",(-15,0,0),1,2,(0,0,-1))
W("CIRCLES", sec("HEADER",[(9,"$ACADVER"),(1,"AC1009")]) + sec("ENTITIES", ents) + EOFG)
# 3. blocks: members, a nested insert, excluded and anonymous blocks, the ENDBLK tails of
#    R12 with handles (2), without (1), with colour (3) and R2000 (5), an ENDBLK directly before ENDSEC
def block(name, layer, body, tail):
    return [(0,"BLOCK"),(8,layer),(2,name),(70,"0"),(10,"0"),(20,"0"),(30,"0"),(3,name)] + body + [(0,"ENDBLK")] + tail
blocks = block("CHAIR","FURNITURE", face("SEAT",(0,0,1),(1,0,1),(1,1,1),(0,1,1)) + circ("LEGS",(0.5,0.5,0),0.1,1), [(5,"1F"),(8,"FURNITURE")]) \
       + block("*X12","0", face("SEAT",(0,0,0),(1,0,0),(1,1,0),(0,1,0)), [(8,"0")]) \
       + block("AVE_RENDER","0", circ("PIPES",(0,0,0),1), [(5,"20"),(8,"0"),(62,"7")]) \
       + block("ame_sol","SOLIDS", [], [(5,"21"),(330,"1E"),(100,"AcDbEntity"),(8,"SOLIDS"),(100,"AcDbBlockEnd")]) \
       + block("ROOM","0", [(0,"INSERT"),(8,"FURNITURE"),(2,"CHAIR"),(10,"2"),(20,"3"),(30,"0"),(41,"2"),(42,"2"),(43,"2")] + [(0,"INSERT"),(8,"0"),(2,"*X12"),(10,"1"),(20,"1"),(30,"1")], [(8,"0")]) \
       + [(0,"BLOCK"),(2,"EMPTY"),(70,"0"),(0,"ENDBLK")]
ents = [(0,"INSERT"),(8,"FURNITURE"),(2,"CHAIR"),(62,"3")] \
     + [(0,"INSERT"),(8,"FURNITURE"),(2,"CHAIR"),(10,"0"),(20,"0"),(30,"0.001"),(41,"-1"),(42,"1"),(43,"1.5"),(50,"90"),(70,"3")] \
     + [(0,"INSERT"),(8,"0"),(2,"AVE_RENDER"),(10,"1"),(20,"1"),(30,"1")] \
     + [(0,"INSERT"),(8,"SOLIDS"),(2,"ame_sol")] \
     + [(0,"INSERT"),(8,"0"),(2,"ROOM"),(66,"1"),(10,"10"),(20,"0"),(30,"0"),(0,"ATTRIB"),(8,"0"),(1,"SEQEND?"),(2,"TAG"),(0,"ATTRIB"),(8,"0"),(1,"v"),(2,"T2"),(0,"SEQEND"),(5,"2A"),(8,"0")] \
     + [(0,"INSERT"),(8,"0"),(2,"EMPTY"),(66,"1"),(0,"SEQEND"),(8,"0")] \
     + face("WALL_PAINT",(0,0,0),(1,0,0),(1,1,0),(0,1,0))
W("BLOCKS", sec("HEADER",[(9,"$ACADVER"),(1,"AC1009")]) + sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
# 4. a drawing as today's programs write it: a comment first, CLASSES and OBJECTS sections
#    with odd and even numbers of groups, an R2000 ENDBLK, an ACDSDATA section
classes = [(0,"CLASS"),(1,"ACDBDICTIONARYWDFLT"),(2,"AcDbDictionaryWithDefault"),(3,"ObjectDBX Classes"),(90,"0"),(280,"0")]
r2000 = [(999,"written by a modeller")] + sec("HEADER",[(9,"$ACADVER"),(1,"AC1015"),(9,"$HANDSEED"),(5,"FF")]) \
      + sec("CLASSES", classes) \
      + sec("TABLES", [(0,"TABLE"),(2,"LAYER"),(5,"2"),(330,"0"),(100,"AcDbSymbolTable"),(70,"1"),(0,"LAYER"),(5,"10"),(330,"2"),(100,"AcDbSymbolTableRecord"),(100,"AcDbLayerTableRecord"),(2,"0"),(70,"0"),(62,"7"),(0,"ENDTAB")]) \
      + sec("BLOCKS", [(0,"BLOCK"),(5,"20"),(330,"1F"),(100,"AcDbEntity"),(8,"0"),(100,"AcDbBlockBegin"),(2,"CUBE_SIDE"),(70,"0"),(10,"0"),(20,"0"),(30,"0"),(3,"CUBE_SIDE"),(1,"")]
                      + [(0,"3DFACE"),(5,"22"),(330,"1F"),(100,"AcDbEntity"),(8,"SIDES"),(100,"AcDbFace"),(10,"0"),(20,"0"),(30,"0"),(11,"1"),(21,"0"),(31,"0"),(12,"1"),(22,"1"),(32,"0"),(13,"0"),(23,"1"),(33,"0")]
                      + [(0,"ENDBLK"),(5,"21"),(330,"1F"),(100,"AcDbEntity"),(8,"0"),(100,"AcDbBlockEnd")]) \
      + sec("ENTITIES", [(0,"INSERT"),(5,"30"),(330,"1F"),(100,"AcDbEntity"),(8,"SIDES"),(100,"AcDbBlockReference"),(2,"CUBE_SIDE"),(10,"5"),(20,"0"),(30,"0")]
                        + face("TOP",(0,0,1),(1,0,1),(1,1,1),(0,1,1))) \
      + sec("OBJECTS", [(0,"DICTIONARY"),(5,"C"),(330,"0"),(100,"AcDbDictionary"),(281,"1"),(3,"ACAD_GROUP"),(350,"D")]) \
      + [(0,"SECTION"),(2,"ACDSDATA"),(70,"2"),(71,"6"),(0,"ACDSSCHEMA"),(90,"0"),(1,"AcDb3DSolid_ASM_Data"),(0,"ENDSEC")] \
      + EOFG
W("R2000", r2000, crlf=True)
# 5. layer names unconverted (-l)
W("NOCONVERT", sec("ENTITIES", face("WALL_PAINT",(0,0,0),(1,0,0),(1,1,0),(1,1,0)) + circ("My_Layer",(0,0,0),1)) + EOFG)
open(CASES + "/NOCONVERT.ARGS","w").write("-layer\n")
# 6. a drawing cut inside an entity: what was written stays, the run ends with status 1
trunc = "".join("%3d\n%s\n"%(c,v) for c,v in sec("ENTITIES", face("WALL_PAINT",(0,0,0),(1,0,0),(1,1,0),(1,1,0)))[:-1] + [(0,"3DFACE"),(8,"WALL_PAINT"),(10,"0")])
trunc = trunc + " 20\n0.5"
open(CASES + "/TRUNCATED.DXF","w").write(trunc)
open(CASES + "/TRUNCATED.STATUS","w").write("1\n")
# 7. views: line types and layers before the VIEW table, UCS after it; the second view
#    without group 41 keeps the first one's; the third has an empty name
def view(name, g):
    return [(0,"VIEW"),(2,name),(70,"0")] + g
tables = [(0,"TABLE"),(2,"LTYPE"),(70,"1"),(0,"LTYPE"),(2,"CONTINUOUS"),(70,"0"),(3,"Solid line"),(72,"65"),(73,"0"),(40,"0"),(0,"ENDTAB")] \
       + [(0,"TABLE"),(2,"LAYER"),(70,"2"),(0,"LAYER"),(2,"0"),(70,"0"),(62,"7"),(6,"CONTINUOUS"),(0,"LAYER"),(2,"WALLS"),(70,"0"),(62,"1"),(6,"CONTINUOUS"),(0,"ENDTAB")] \
       + [(0,"TABLE"),(2,"VIEW"),(70,"3")] \
       + view("FRONT", [(40,"10"),(10,"5"),(20,"5"),(41,"20"),(11,"1"),(21,"2"),(31,"3"),(12,"0"),(22,"0"),(32,"0"),(42,"50"),(43,"0"),(44,"0"),(50,"0"),(71,"0")]) \
       + view("ISO_NE", [(40,"0.1"),(11,"-10"),(21,"-10"),(31,"10"),(12,"123.456"),(22,"1"),(32,"2"),(50,"30")]) \
       + view("", [(11,"0"),(21,"0"),(31,"100")]) \
       + [(0,"ENDTAB")] \
       + [(0,"TABLE"),(2,"UCS"),(70,"1"),(0,"UCS"),(2,"VIEW"),(70,"0"),(10,"0"),(20,"0"),(30,"0"),(0,"ENDTAB")]
views = sec("HEADER",[(9,"$ACADVER"),(1,"AC1009")]) + sec("TABLES", tables) + sec("ENTITIES", face("WALLS",(0,0,0),(1,0,0),(1,1,0),(0,1,0))) + EOFG
W("VIEWS", views)
W("NOCAMERA", views)
open(CASES + "/NOCAMERA.ARGS","w").write("-c\n")
# an R2000 VIEW table: handle, owner and subclass groups after its name; a layer named VIEW before it
r2000_tables = [(0,"TABLE"),(2,"LAYER"),(5,"2"),(330,"0"),(100,"AcDbSymbolTable"),(70,"1"),
                (0,"LAYER"),(5,"10"),(330,"2"),(100,"AcDbSymbolTableRecord"),(100,"AcDbLayerTableRecord"),(2,"0"),(70,"0"),(62,"7"),(0,"ENDTAB"),
                (0,"TABLE"),(2,"VIEW"),(5,"6"),(330,"0"),(100,"AcDbSymbolTable"),(70,"1"),
                (0,"VIEW"),(5,"40"),(330,"6"),(100,"AcDbSymbolTableRecord"),(100,"AcDbViewTableRecord"),(2,"TOP"),(70,"0"),(40,"8"),(10,"4"),(20,"4"),(41,"12"),
                (11,"0"),(21,"0"),(31,"1"),(12,"2"),(22,"3"),(32,"0"),(42,"50"),(43,"0"),(44,"0"),(50,"0"),(71,"0"),(281,"0"),(72,"0"),(0,"ENDTAB")]
W("VIEWS_R2000", [(999,"R2000 tables")] + sec("HEADER",[(9,"$ACADVER"),(1,"AC1015")]) + sec("TABLES", r2000_tables) + sec("ENTITIES", face("0",(0,0,0),(1,0,0),(1,1,0),(0,1,0))) + EOFG, crlf=True)
layer_view = [(0,"TABLE"),(2,"LAYER"),(70,"1"),(0,"LAYER"),(2,"VIEW"),(70,"0"),(62,"7"),(6,"CONTINUOUS"),(0,"ENDTAB")] \
           + [(0,"TABLE"),(2,"VIEW"),(70,"1")] + view("LOST", [(11,"1"),(21,"1"),(31,"1")]) + [(0,"ENDTAB")]
W("LAYER_VIEW", sec("TABLES", layer_view) + sec("ENTITIES", face("VIEW",(0,0,0),(1,0,0),(1,1,0),(1,1,0))) + EOFG)
# 8. meshes
def pline(layer, flags, m, n, verts, faces=(), follow=True):
    g=[(0,"POLYLINE"),(8,layer)]
    if follow: g.append((66,"1"))
    g += [(10,"0"),(20,"0"),(30,"0"),(70,str(flags)),(71,str(m)),(72,str(n))]
    for v in verts:
        g += [(0,"VERTEX"),(8,layer),(10,v[0]),(20,v[1]),(30,v[2]),(70,"192" if flags & 64 and not flags & 16 else "64")]
    for f in faces:
        g += [(0,"VERTEX"),(8,layer),(10,"0"),(20,"0"),(30,"0"),(70,"128")] + [(71+min(i,3),str(k)) for i,k in enumerate(f)]
    return g + [(0,"SEQEND"),(8,layer)]
pyramid = pline("STONE", 64, 5, 5, [(0,0,0),(2,0,0),(2,2,0),(0,2,0),(1,1,2)], [(1,2,5),(2,3,5),(3,4,5),(4,1,-5),(-1,4,3,2)])
triangle = pline("GLASS", 64, 3, 1, [(0,0,0),(1,0,0),(0,1,0)], [(1,2,3),(1,2,3,0),()])
grid34 = pline("SURFACE", 16, 3, 4, [(j,i,(i*j)%3*0.5) for i in range(3) for j in range(4)])
tube = pline("TUBE", 16+32, 2, 4, [(1,0,0),(0,1,0),(-1,0,0),(0,-1,0),(1,0,2),(0,1,2),(-1,0,2),(0,-1,2)])
ring = pline("RING", 16+1, 3, 2, [(1,0,0),(1,0,1),(0,1,0),(0,1,1),(-1,-1,0),(-1,-1,1)])
line3d = [(0,"POLYLINE"),(8,"LINES"),(66,"1"),(70,"8"),(0,"VERTEX"),(8,"LINES"),(10,"0"),(20,"0"),(30,"0"),(70,"32"),(0,"VERTEX"),(8,"LINES"),(10,"1"),(20,"1"),(30,"1"),(70,"32"),(0,"SEQEND"),(8,"LINES")]
nofollow = pline("STONE", 64, 3, 1, [(0,0,0),(0,0,1),(0,1,0)], [(1,2,3)], follow=False)
meshes = pyramid + triangle + grid34 + tube + ring + line3d + nofollow
W("MESHES", sec("ENTITIES", meshes) + EOFG)
W("MESHES_FLAT", sec("ENTITIES", meshes) + EOFG)
open(CASES + "/MESHES_FLAT.ARGS","w").write("-smooth\n")
blk = [(0,"BLOCK"),(8,"PARTS"),(2,"PARTS"),(70,"0"),(10,"0"),(20,"0"),(30,"0"),(3,"PARTS")] + pyramid + grid34 + [(0,"ENDBLK"),(5,"30"),(8,"PARTS")]
W("MESH_BLOCK", sec("BLOCKS", blk) + sec("ENTITIES", [(0,"INSERT"),(8,"PARTS"),(2,"PARTS"),(10,"1"),(20,"2"),(30,"3")]) + EOFG)
# a mesh past the old 349-vertex, 350-face limit, and faces that name missing vertices
big = pline("BIG", 64, 400, 361, [(j,i,((i*7+j*3)%5)*0.25) for i in range(20) for j in range(20)],
            [((i-1)*20+j, (i-1)*20+j+1, i*20+j+1, i*20+j) for i in range(1,20) for j in range(1,20)])
bad = pline("BAD", 64, 3, 2, [(0,0,0),(1,0,0),(0,1,0)], [(1,2,9),(1,2,3),(1,2,3,3,2)]) \
    + pline("BAD", 16, 3, 3, [(0,0,0),(1,0,0),(2,0,0),(0,1,0),(1,1,0)])
W("BIGMESH", sec("ENTITIES", big) + EOFG)
open(CASES + "/BIGMESH.ARGS","w").write("-s\n")
W("BADMESH", sec("ENTITIES", bad) + EOFG)
# what today's writers give: a byte-order mark first, triangles whose face record ends
# with 74 = 0, a face of two corners once the zeros are gone, and a face with a 0 in between
tent = pline("TENT", 64, 4, 3, [(1,0,0),(0,1,0),(-1,0,0),(0,0,1)], [(1,2,4,0),(2,3,4,0),(1,0,3,0),(3,0,1,4)])
W("MENDED", sec("HEADER",[(9,"$ACADVER"),(1,"AC1009")]) + sec("ENTITIES", tent) + EOFG, bom=True)
# 9. mesh2 (+m): a polyface mesh (its unused vertex left out, a face of two corners dropped
#    with the warning), an open polygon mesh, one closed in N and one closed in M; runs of
#    3DFACEs cut at a layer change and at a circle, with a corner at -0 merged with one at 0,
#    a face that loses both triangles, one that loses its second, and a degenerate one
spare = pline("STONE", 64, 6, 6, [(0,0,0),(2,0,0),(2,2,0),(0,2,0),(1,1,2),(9,9,9)], [(1,2,5),(2,3,5),(3,4,5),(4,1,-5),(-1,4,3,2),(1,2)])
run = face("WALL_PAINT",(0,0,0),(1,0,0),(1,1,0),(0,1,0)) + face("WALL_PAINT",(1,0,"-0"),(2,0,0),(2,1,0),(1,1,0)) \
    + face("WALL_PAINT",(0,0,0),(1,0,0),(0,0,0),(5,5,5)) + face("WALL_PAINT",(2,0,0),(3,0,0),(3,1,0),(3,1,0)) \
    + face("GLASS",(0,0,1),(1,0,1),(1,1,1),(0,1,1)) + face("GLASS",(0,0,2),(1,0,2),(1,1,2),(0,1,2)) \
    + circ("PIPES",(1,2,0),0.5) + face("GLASS",(0,0,3),(1,1,3),(2,2,3),(2,2,3))
mesh2 = sec("ENTITIES", spare + grid34 + tube + ring + line3d + run) + EOFG
W("MESH2", mesh2)
open(CASES + "/MESH2.ARGS","w").write("+m\n")
W("MESH2_FLAT", mesh2)
open(CASES + "/MESH2_FLAT.ARGS","w").write("+mesh2 -smooth\n")
# a polyface and a polygon mesh and a run of 3DFACEs in a block: bare, under the block's texture
blk2 = [(0,"BLOCK"),(8,"PARTS"),(2,"PARTS"),(70,"0"),(10,"0"),(20,"0"),(30,"0"),(3,"PARTS")] + pyramid + grid34 \
     + face("SEAT",(0,0,1),(1,0,1),(1,1,1),(0,1,1)) + face("SEAT",(1,0,1),(2,0,1),(2,1,1),(1,1,1)) + [(0,"ENDBLK"),(5,"30"),(8,"PARTS")]
W("MESH2_BLOCK", sec("BLOCKS", blk2) + sec("ENTITIES", [(0,"INSERT"),(8,"PARTS"),(2,"PARTS"),(10,"1"),(20,"2"),(30,"3")]) + EOFG)
open(CASES + "/MESH2_BLOCK.ARGS","w").write("+m\n")
# a run cut by the end of the file: the faces read are written as one mesh2, status 1
trunc2 = "".join("%3d\n%s\n"%(c,v) for c,v in sec("ENTITIES", face("WALL_PAINT",(0,0,0),(1,0,0),(1,1,0),(0,1,0)) + face("WALL_PAINT",(1,0,0),(2,0,0),(2,1,0),(1,1,0)))[:-1] + [(0,"3DFACE"),(8,"WALL_PAINT"),(10,"0")])
open(CASES + "/MESH2_TRUNCATED.DXF","w").write(trunc2 + " 20\n0.5")
open(CASES + "/MESH2_TRUNCATED.STATUS","w").write("1\n")
open(CASES + "/MESH2_TRUNCATED.ARGS","w").write("+m\n")
# full geometry (+f). Inserts: a block with a base point, placed turned, mirrored, upside
# down (extrusion 0,0,-1), tilted, as a 3 x 2 array, and once plainly (the text of the default)
def arg(name, text): open(CASES + "/" + name + ".ARGS","w").write(text + "\n")
def ins(layer, name, at=(0,0,0), scale=None, rot=None, normal=None, array=None):
    g=[(0,"INSERT"),(8,layer),(2,name),(10,at[0]),(20,at[1]),(30,at[2])]
    if scale: g += [(41,scale[0]),(42,scale[1]),(43,scale[2])]
    if rot is not None: g.append((50,rot))
    if array: g += [(70,array[0]),(71,array[1]),(44,array[2]),(45,array[3])]
    if normal: g += [(210,normal[0]),(220,normal[1]),(230,normal[2])]
    return g
def based(name, layer, base, body):
    return [(0,"BLOCK"),(8,layer),(2,name),(70,"0"),(10,base[0]),(20,base[1]),(30,base[2]),(3,name)] + body + [(0,"ENDBLK"),(8,layer)]
flag = face("FLAG",(1,1,0),(3,1,0),(3,2,0),(1,2,0)) + circ("FLAG",(1,1,0),0.25)
blocks = based("FLAG","FLAG",(1,1,0), flag) + based("PLAIN","0",(0,0,0), face("FLAG",(0,0,0),(1,0,0),(1,1,0),(0,1,0))) \
       + based("POLE","0",(0,0,0), ins("0","FLAG",(0,0,2),rot=45))
ents = ins("FLAG","FLAG",(10,0,0),rot=90) + ins("FLAG","FLAG",(0,10,0),scale=(-1,1,1)) \
     + ins("FLAG","FLAG",(5,5,1),normal=(0,0,-1)) + ins("FLAG","FLAG",(0,0,0),scale=(2,2,2),rot=30,normal=(0.6,0,0.8)) \
     + ins("FLAG","FLAG",(20,0,0),array=(3,2,4,3)) + ins("FLAG","FLAG",(20,20,0),rot=90,array=(2,1,5,0)) \
     + ins("PLAIN","PLAIN",(1,2,3),scale=(1,1,2)) + ins("0","POLE",(30,0,0),rot=-90)
W("FULL_INSERT", sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
arg("FULL_INSERT", "+full")
# SOLID and TRACE: a quad (corners 1 2 4 3), a triangle, a prism, one upside down at an
# elevation, one inside a block
def solid(kind, layer, pts, t=None, normal=None):
    g=[(0,kind),(8,layer)]
    for i,p in enumerate(pts):
        for k,v in enumerate(p): g.append((10+i+10*k, v))
    if t is not None: g.append((39,t))
    if normal: g += [(210,normal[0]),(220,normal[1]),(230,normal[2])]
    return g
sol = solid("SOLID","FILL",[(0,0,0),(2,0,0),(0,1,0),(2,1,0)]) + solid("SOLID","FILL",[(3,0,0),(4,0,0),(3,1,0),(3,1,0)]) \
    + solid("TRACE","ROAD",[(0,2,0),(4,2,0),(0,3,0),(4,3,0)],0.5) + solid("SOLID","FILL",[(1,1,2),(2,1,2),(1,2,2),(2,2,2)],None,(0,0,-1)) \
    + solid("SOLID","FILL",[(0,0,0),(1,0,0),(0,1,0),(0,1,0)],1) + ins("FILL","WEDGE",(0,5,0))
W("SOLIDS", sec("BLOCKS", based("WEDGE","FILL",(0,0,0), solid("SOLID","FILL",[(0,0,0),(1,0,0),(0,1,0),(0,1,0)],2))) + sec("ENTITIES", sol) + EOFG)
arg("SOLIDS", "+f")
# the same with wires: the flat ones drawn, those with a thickness passed over; with +w +f
# exactly as +f writes them
W("SOLIDS_W", sec("BLOCKS", based("WEDGE","FILL",(0,0,0), solid("SOLID","FILL",[(0,0,0),(1,0,0),(0,1,0),(0,1,0)],2))) + sec("ENTITIES", sol) + EOFG)
arg("SOLIDS_W", "+w")
W("SOLIDS_WF", sec("BLOCKS", based("WEDGE","FILL",(0,0,0), solid("SOLID","FILL",[(0,0,0),(1,0,0),(0,1,0),(0,1,0)],2))) + sec("ENTITIES", sol) + EOFG)
arg("SOLIDS_WF", "+w +f")
# walls: a LINE, an ARC of a quarter turn, a closed LWPOLYLINE with a bulge, a 2-D POLYLINE
# with a bulge, and what stays without a wall: a thin LINE, a thick 3-D polyline
def lw(layer, pts, closed, t, elev=None, normal=None):
    g=[(0,"LWPOLYLINE"),(100,"AcDbEntity"),(8,layer),(100,"AcDbPolyline"),(90,len(pts)),(70,"1" if closed else "0")]
    if elev is not None: g.append((38,elev))
    g.append((39,t))
    for x,y,b in pts:
        g += [(10,x),(20,y)] + ([(42,b)] if b else [])
    if normal: g += [(210,normal[0]),(220,normal[1]),(230,normal[2])]
    return g
def pl2d(layer, pts, closed, t, flags=0):
    g=[(0,"POLYLINE"),(8,layer),(66,"1"),(10,"0"),(20,"0"),(30,"0.5"),(39,t),(70,str(flags|(1 if closed else 0)))]
    for x,y,b in pts:
        g += [(0,"VERTEX"),(8,layer),(10,x),(20,y),(30,"0")] + ([(42,b)] if b else [])
    return g + [(0,"SEQEND"),(8,layer)]
walls = [(0,"LINE"),(8,"WALL"),(10,"0"),(20,"0"),(30,"0"),(11,"3"),(21,"0"),(31,"0"),(39,"2.5")] \
      + [(0,"ARC"),(8,"WALL"),(10,"0"),(20,"0"),(30,"0"),(40,"2"),(50,"0"),(51,"90"),(39,"1")] \
      + lw("FENCE",[(0,0,0),(4,0,0.5),(4,3,0),(0,3,0)],True,1.5,0.25) \
      + lw("FENCE",[(0,0,0),(1,0,0)],False,-1,None,(0,0,-1)) \
      + pl2d("KERB",[(10,0,-1),(12,0,0),(12,2,0)],False,0.3) \
      + [(0,"LINE"),(8,"WALL"),(10,"5"),(20,"5"),(30,"0"),(11,"6"),(21,"5"),(31,"0")] \
      + pl2d("KERB",[(0,0,0),(1,1,1)],False,2,8)
R2000HEADER = sec("HEADER",[(9,"$ACADVER"),(1,"AC1015")])
W("WALLS", R2000HEADER + sec("ENTITIES", walls) + EOFG)
arg("WALLS", "+f")
# the subdivision mesh: a cube of six quads and a pentagonal roof cut into a fan, smooth and flat
def subd(layer, verts, faces):
    g=[(0,"MESH"),(8,layer),(100,"AcDbEntity"),(100,"AcDbSubDMesh"),(71,"2"),(72,"0"),(91,"0"),(92,len(verts))]
    for v in verts: g += [(10,v[0]),(20,v[1]),(30,v[2])]
    n = sum(len(f)+1 for f in faces)
    g.append((93,n))
    for f in faces: g += [(90,len(f))] + [(90,i) for i in f]
    return g + [(94,"0"),(95,"0"),(90,"0")]
cube = subd("BOX",[(0,0,0),(1,0,0),(1,1,0),(0,1,0),(0,0,1),(1,0,1),(1,1,1),(0,1,1)],
            [(0,3,2,1),(4,5,6,7),(0,1,5,4),(1,2,6,5),(2,3,7,6),(3,0,4,7)])
roof = subd("ROOF",[(0,0,0),(2,0,0),(3,1,0),(1,2,1),(-1,1,0),(9,9,9)],[(0,1,2,3,4),(0,1),(0,1,7)])
W("SUBDMESH", R2000HEADER + sec("ENTITIES", cube + roof) + EOFG)
W("SUBDMESH_FLAT", R2000HEADER + sec("ENTITIES", cube + roof) + EOFG)
arg("SUBDMESH", "+f")
arg("SUBDMESH_FLAT", "+f -s")
# what is still passed over, named at the end; a TEXT on the layer LINE is no LINE
acis = [(0,"3DSOLID"),(100,"AcDbEntity"),(8,"0"),(100,"AcDbModelerGeometry"),(70,"1"),(1,"ACIS data"),(100,"AcDb3dSolid")]
region = [(0,"REGION"),(100,"AcDbEntity"),(8,"0"),(100,"AcDbModelerGeometry"),(70,"1"),(1,"ACIS data")]
text = [(0,"TEXT"),(100,"AcDbEntity"),(8,"LINE"),(100,"AcDbText"),(10,"0"),(20,"0"),(30,"0"),(11,"5"),(21,"0"),(31,"0"),(39,"3"),(40,"1"),(1,"LINE"),(100,"AcDbText")]
W("PASSED_OVER", R2000HEADER + sec("ENTITIES", acis + acis + region + text
   + face("0",(0,0,0),(1,0,0),(1,1,0),(0,1,0))) + EOFG)
arg("PASSED_OVER", "+f")
# 10. names that are no identifiers: a $, blanks, hyphens, a leading digit, a keyword, UTF-8,
#     two layers alike once made identifiers; a block named alike where declared and inserted
def utf8(text): return text.encode("utf-8").decode("latin-1")
def insert(layer, name, more=()): return [(0,"INSERT"),(8,layer),(2,name)] + list(more)
blocks = block("$TCHSYS$DOOR2D","DOORS", face("GLASS-2",(0,0,0),(1,0,0),(1,1,0),(1,1,0)), [(8,"DOORS")]) \
       + block("111","0", insert("DOORS","$TCHSYS$DOOR2D",[(10,"2"),(20,"0"),(30,"0")]), [(8,"0")])
ents = insert("A-WALL-FULL","$TCHSYS$DOOR2D",[(10,"5"),(20,"0"),(30,"0")]) \
     + insert("box","111",[(10,"0"),(20,"0"),(30,"0"),(41,"2"),(42,"2"),(43,"2")]) \
     + face("A WALL FULL",(0,0,0),(1,0,0),(1,1,0),(1,1,0)) \
     + face(utf8("GRÖSSE"),(0,0,0),(1,0,0),(1,1,0),(1,1,0)) \
     + circ("finger proximal",(0,0,0),1) \
     + insert("A-WALL-FULL","$TCHSYS$DOOR2D",[(10,"7"),(20,"0"),(30,"0")])
W("NAMES", sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
# anonymous blocks and DIMENSIONs (+f, +w): a dimension's *D block with its arrowheads, line
# and text, placed at the origin and moved by group 12 in a frame upside down (its defpoint
# 10 moves nothing); a *U block inserted; the layouts and the five reserved names stay out
dim_block = solid("SOLID","DIMS",[(0,0,0),(0.5,0.125,0),(0.5,-0.125,0),(0.5,-0.125,0)]) \
          + solid("SOLID","DIMS",[(4,0,0),(3.5,0.125,0),(3.5,-0.125,0),(3.5,-0.125,0)]) \
          + [(0,"LINE"),(8,"DIMS"),(10,"0"),(20,"0"),(30,"0"),(11,"4"),(21,"0"),(31,"0")] \
          + [(0,"TEXT"),(8,"DIMS"),(10,"1.75"),(20,"0.25"),(30,"0"),(40,"0.5"),(1,"4")]
def dimension(name, more=()):
    return [(0,"DIMENSION"),(8,"DIMS"),(2,name),(10,"4"),(20,"0"),(30,"0"),(11,"2"),(21,"0.5"),(31,"0"),(70,"32"),(1,"")] + list(more)
blocks = block("*U2","0", face("PANEL",(0,0,0),(1,0,0),(1,1,0),(0,1,0)), [(8,"0")]) \
       + block("*D1","DIMS", dim_block, [(8,"DIMS")]) \
       + block("*Model_Space","0", [], [(8,"0")]) \
       + block("AME_SOL","0", face("PANEL",(7,7,7),(8,7,7),(8,8,7),(7,8,7)), [(8,"0")])
ents = dimension("*D1") + dimension("*D1",[(12,"1"),(22,"2"),(32,"0"),(210,"0"),(220,"0"),(230,"-1")]) \
     + dimension("AME_SOL") + dimension("") + insert("PANEL","*U2",[(10,"5"),(20,"0"),(30,"0")]) \
     + insert("0","*Model_Space") + insert("0","AME_SOL")
W("DIMENSION", R2000HEADER + sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
arg("DIMENSION", "+f")
W("DIMENSION_W", R2000HEADER + sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
arg("DIMENSION_W", "+w")
# 11. the note of what was not converted, by default: line work and texts in runs and apart, a
#     3-D polyline, a block member; then a drawing with nothing converted but a camera
line = lambda x: [(0,"LINE"),(8,"0"),(10,x),(20,"0"),(30,"0"),(11,x),(21,"1"),(31,"0")]
note_text = [(0,"TEXT"),(8,"0"),(10,"0"),(20,"0"),(30,"0"),(40,"1"),(1,"LINE")]
poly3d = [(0,"POLYLINE"),(8,"0"),(66,"1"),(70,"8"),(0,"VERTEX"),(8,"0"),(10,"0"),(20,"0"),(30,"0"),(70,"32"),
          (0,"VERTEX"),(8,"0"),(10,"1"),(20,"1"),(30,"1"),(70,"32"),(0,"SEQEND"),(8,"0")]
W("NOTE", sec("BLOCKS", block("MARK","0", line("0") + note_text, [(8,"0")]))
   + sec("ENTITIES", line("1") + line("2") + note_text + line("3") + poly3d
   + face("0",(0,0,0),(1,0,0),(1,1,0),(0,1,0)) + [(0,"ARC"),(8,"0"),(10,"0"),(20,"0"),(30,"0"),(40,"1"),(50,"0"),(51,"90")]) + EOFG)
W("NOTHING", sec("TABLES", [(0,"TABLE"),(2,"VIEW"),(70,"1")] + view("TOP",[(40,"10"),(10,"0"),(20,"0"),(41,"10"),(11,"0"),(21,"0"),(31,"1"),(12,"0"),(22,"0"),(32,"0")]) + [(0,"ENDTAB")])
   + sec("ENTITIES", line("1") + note_text + line("2")) + EOFG)
# Binary drawings: each value in the form its group code gives (two-byte codes,
# or one-byte ones with 255 before a longer code when r12).
import struct
def WB(name, groups, r12=False):
    b = bytearray(b"AutoCAD Binary DXF\r\n\x1a\x00")
    for c, v in groups:
        if r12:
            b += bytes([c]) if c < 255 else b"\xff" + struct.pack("<H", c)
        else:
            b += struct.pack("<H", c)
        if c < 10 or 100 <= c <= 109 or 300 <= c <= 309 or c == 999:
            b += (v.encode("latin-1") if isinstance(v, str) else v) + b"\x00"
        elif 10 <= c <= 59 or 210 <= c <= 239:
            b += struct.pack("<d", float(v))
        elif 60 <= c <= 79 or 170 <= c <= 179:
            b += struct.pack("<h", int(v))
        elif 90 <= c <= 99:
            b += struct.pack("<i", int(v))
        else:
            raise ValueError(c)
    open(os.path.join(CASES, name + ".DXF"), "wb").write(bytes(b))
# 20. names that try to become scene code: a view's name holding a line feed or a lone CR
#     and POV-Ray directives behind it (only binary DXF can hold them), a layer name with
#     a terminal's escape sequences and a bell, rendered with +r (povray_inject.sh)
directives = '#debug "INJECTED\\n"\n#fopen Injected "injected.txt" write\n#write (Injected, "x")\n#fclose Injected\n'
views = [(0,"TABLE"),(2,"VIEW"),(70,2)] \
      + [(0,"VIEW"),(2,"TOP\n" + directives + "// end"),(70,0),(11,0),(21,0),(31,10),(12,0),(22,0),(32,0)] \
      + [(0,"VIEW"),(2,"SIDE\r" + directives.replace("\n", "\r") + "\x7f\x1b[2J"),(70,0),(11,10),(21,-10),(31,5),(12,0),(22,0),(32,0)] \
      + [(0,"ENDTAB")]
ents = face("WALL\x1b]0;title\x07\x1b[31m", (0,0,0),(1,0,0),(1,1,0),(0,1,0)) + face('Q"\\\r\x9b1m', (0,0,1),(1,0,1),(1,1,1),(0,1,1))
WB("INJECT", sec("TABLES", views) + sec("ENTITIES", ents) + EOFG, r12=True)
arg("INJECT", "+r")
# 12. value lines longer than 255 characters, as today's DXF writes them: a comment, an MTEXT of
#     300 characters and its chunk of 250, a layer name of 260 (its first 255 name the texture);
#     the drawing goes on after each
R2007HEADER = sec("HEADER",[(9,"$ACADVER"),(1,"AC1021")])
mtext = [(0,"MTEXT"),(100,"AcDbEntity"),(8,"NOTES"),(100,"AcDbMText"),(10,"0"),(20,"0"),(30,"0"),(40,"2.5"),
         (3,"Part of a long note. "*11 + "1234567890123456789"),(1,"\\A1;" + "A long paragraph of an architectural detail, " * 6 + "x" * 26)]
W("LONG_VALUES", [(999,"c" * 400)] + R2007HEADER + sec("ENTITIES", mtext
   + face("WALL_" + "A" * 255,(0,0,0),(1,0,0),(1,1,0),(0,1,0)) + face("0",(0,0,1),(1,0,1),(1,1,1),(0,1,1))) + EOFG, crlf=True)
# text (+w): TEXT with each justification (72/73), the two points of aligned and fitted text,
# rotation, width factor, oblique angle, mirrors, an upside-down frame at an elevation, the %%
# codes, quotes and backslashes that must stay inside the string, a code-page byte, \U+,
# and what draws nothing (blanks, no height)
def text(value, at, h="1", more=()):
    return [(0,"TEXT"),(8,"NOTES"),(10,at[0]),(20,at[1]),(30,at[2] if len(at) > 2 else "0"),(40,h),(1,value)] + list(more)
def al(x, y): return [(11,x),(21,y),(31,"0")]
texts = text("Left",(0,0)) + text("Center",(0,0),more=[(72,"1")] + al(10,0)) + text("Right",(0,0),more=[(72,"2")] + al(20,0)) \
      + text("Aligned",(0,-5),more=[(72,"3")] + al(8,-5)) + text("Middle",(0,0),more=[(72,"4")] + al(10,-5)) \
      + text("Fit",(12,-5),more=[(72,"5")] + al(20,-5)) \
      + text("Bottom",(0,0),more=[(73,"1")] + al(0,-10)) + text("VMiddle",(0,0),more=[(72,"1"),(73,"2")] + al(10,-10)) \
      + text("Top",(0,0),more=[(72,"2"),(73,"3")] + al(20,-10)) \
      + text("Turned",(0,-15),"0.5",[(50,"30"),(41,"0.5"),(51,"15")]) \
      + text("Backwards",(10,-15),"1",[(71,"2")]) + text("Upside down",(20,-15),"1",[(71,"4")]) \
      + text("Below",(5,-20,"2"),"1",[(210,"0"),(220,"0"),(230,"-1")]) \
      + text('45%%d %%p0.1 %%c8 100%%% %%uunder%%u',(0,-25)) \
      + text('"} sphere { 0, 1 } #declare A = text { "\\',(0,-30)) \
      + text("caf\xe9 \\U+00C4 \\U+2205 \\X",(0,-35)) \
      + text("   ",(0,-40)) + text("no height",(0,-40),"0")
W("TEXTS", sec("ENTITIES", texts) + EOFG)
arg("TEXTS", "+w")
# MTEXT (+w): inline codes stripped, \P lines with a spacing factor, the pieces of groups 3
# and 1, a direction (11) turning it upright, attachment by the nine points, a frame tilted
# by its extrusion direction, and one inside a block
def mtext(value, at, attach, more=()):
    g=[(0,"MTEXT"),(100,"AcDbEntity"),(8,"NOTES"),(100,"AcDbMText"),(10,at[0]),(20,at[1]),(30,"0"),(40,"1"),(41,"20"),(71,attach)]
    pieces=[value[i:i+250] for i in range(0,len(value),250)]
    for p in pieces[:-1]: g.append((3,p))
    return g + [(1,pieces[-1])] + list(more)
mtexts = mtext("{\\fArial|b1|i0|c0|p34;Title}\\PSecond \\Lline\\l \\S1/2; m\\U+00B2\\P\\P{\\H2x;\\C1;after} a gap\\~and \\\\ \\{braces\\}", (0,0), "1", [(44,"1.5")]) \
       + mtext("centre\\Pof two", (20,0), "5") + mtext("bottom right", (40,0), "9") \
       + mtext("up the page", (0,-10), "7", [(11,"0"),(21,"1"),(31,"0")]) \
       + mtext("turned 45", (10,-10), "1", [(50,"45")]) \
       + mtext("tilted", (20,-10), "1", [(210,"0"),(220,"-1"),(230,"0")]) \
       + mtext("A"*260 + "\\Pshort", (0,-20), "4") \
       + insert("NOTES","LABEL",[(10,"5"),(20,"-30"),(30,"0")])
label = block("LABEL","NOTES", mtext("in a block",(0,0),"1"), [(8,"NOTES")])
W("MTEXT", R2000HEADER + sec("BLOCKS", label) + sec("ENTITIES", mtexts) + EOFG)
arg("MTEXT", "+w")
# ATTRIB (+w): the attributes follow their INSERT, at the top level and inside a block; an
# ATTDEF in the block is not drawn, nor an invisible ATTRIB; the vertical alignment of an
# attribute is its group 74 (73 is a field length); the SEQEND with its handle and layer
def attrib(kind, value, at, more=()):
    return [(0,kind),(8,"TAGS"),(10,at[0]),(20,at[1]),(30,"0"),(40,"0.5"),(1,value),(2,"NUMBER"),(70,"0"),(73,"3")] + list(more)
door = face("DOOR",(0,0,0),(1,0,0),(1,2,0),(0,2,0)) + attrib("ATTDEF","?",(0.5,2.2),[(3,"Door number")])
blocks = block("DOOR","0", door, [(8,"0")]) \
       + block("ROOM","0", insert("WALLS","DOOR",[(66,"1"),(10,"3"),(20,"0"),(30,"0")]) + attrib("ATTRIB","R-1",(3.5,2.2),[(72,"1"),(11,"3.5"),(21,"2.2"),(31,"0")]) + [(0,"SEQEND"),(8,"0")], [(8,"0")])
ents = insert("WALLS","DOOR",[(66,"1"),(10,"10"),(20,"0"),(30,"0")]) \
     + attrib("ATTRIB","D-101",(10.5,2.2),[(72,"1"),(74,"2"),(11,"10.5"),(21,"2.2"),(31,"0")]) \
     + attrib("ATTRIB","secret",(10,3),[(70,"1")]) + [(0,"SEQEND"),(5,"2F"),(8,"WALLS")] \
     + insert("WALLS","ROOM",[(10,"20"),(20,"0"),(30,"0")]) + text("after",(0,-2))
W("ATTRIB", sec("HEADER",[(9,"$ACADVER"),(1,"AC1009")]) + sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
arg("ATTRIB", "+w")
# UTF-8 text of an R2007 drawing (+w): accented letters, a superscript, Cyrillic, a character
# past U+FFFF, \U+ in a TEXT, and a byte that is no UTF-8 (taken from the code page)
uni = text(utf8("Größe 20 m² ½ Жук ☺ \U0001F600 \\U+00B1"),(0,0)) + mtext(utf8("Überschrift\\Pçà et là"),(0,-5),"1") \
    + text("bad \xc3 byte \x80",(0,-10))
W("UTF8TEXT", sec("HEADER",[(9,"$ACADVER"),(1,"AC1021")]) + sec("ENTITIES", uni) + EOFG)
arg("UTF8TEXT", "+w")
# text seen from above (+w), checked by tests/text_render.py on the picture: capitals of known
# height at each kind of alignment, turned, fitted, and MTEXT lines, given and wrapped at the box width
hh = text("HEH",(0,0),"2") + text("HEH",(0,0),"1",[(72,"1"),(73,"3")] + al(15,0)) \
   + text("HEH",(0,0),"1",[(72,"2"),(73,"2")] + al(30,0)) + text("HEH",(40,-10),"1",[(50,"90")]) \
   + text("HEH",(10,-15),"1",[(72,"5")] + al(30,-15)) \
   + mtext("HEH\\PHEH",(0,-8),"1") + mtext("HEH",(30,-8),"6") + mtext("HEH HEH HEH",(15,-8),"1",[(41,"5")])
W("TEXT_RENDER", R2000HEADER + sec("ENTITIES", hh) + EOFG)
arg("TEXT_RENDER", "+w")
# text in blocks written out of their order (+w): OUTER places INNER, defined after it, so
# OUTER is held and declared after INNER; each declares the glyphs it uses under guards
tb = block("OUTER","NOTES", text("AB",(0,0)) + ins("NOTES","INNER",(0,-2,0)), [(8,"NOTES")]) \
   + block("INNER","NOTES", text("ABC",(0,0)) + text("AV",(0,-1),more=[(72,"1")] + al(1,-1)), [(8,"NOTES")])
W("TEXT_BLOCKS", R2000HEADER + sec("BLOCKS", tb) + sec("ENTITIES", ins("NOTES","OUTER",(5,5,0)) + text("CAB",(0,0))) + EOFG)
arg("TEXT_BLOCKS", "+w")
# 21. a binary drawing of two-byte codes whose $ACADVER stands after 1,200 bytes of other header
#     variables: read with two-byte codes all the same
header = []
for k in range(60): header += [(9, "$USERVAR%02d" % k), (1, "value %02d" % k)]
header += [(9, "$ACADVER"), (1, "AC1015")]
WB("LATE_VERSION", sec("HEADER", header) + sec("ENTITIES", face("WALL", (0,0,0),(1,0,0),(1,1,0),(0,1,0))) + EOFG)
# Wires (+w). Every kind of line work once, and each bulge and width case.
def ent(kind, layer, *groups): return [(0,kind),(8,layer)] + list(groups)
def pts(code, *ps):
    g=[]
    for p in ps:
        g += [(code, p[0]), (code+10, p[1])] + ([(code+20, p[2])] if len(p) > 2 else [])
    return g
hdr = sec("HEADER",[(9,"$ACADVER"),(1,"AC1015"),(9,"$EXTMIN"),(10,"0"),(20,"0"),(30,"0"),(9,"$EXTMAX"),(10,"100"),(20,"50"),(30,"0")])
ents = ent("LINE","WALLS",(10,"0"),(20,"0"),(30,"0"),(11,"10"),(21,"0"),(31,"0")) \
     + ent("LINE","WALLS",(10,"5"),(20,"5"),(30,"0"),(11,"5"),(21,"5"),(31,"0")) \
     + ent("LINE","WALLS",(10,"0"),(20,"0"),(30,"0"),(11,"0"),(21,"10"),(31,"0"),(39,"3")) \
     + ent("LINE","WALLS",(10,"1"),(20,"1"),(30,"0"),(11,"1.0000001"),(21,"1"),(31,"0")) \
     + ent("ARC","DOORS",(10,"10"),(20,"0"),(30,"0"),(40,"2"),(50,"0"),(51,"90")) \
     + ent("ARC","DOORS",(10,"0"),(20,"0"),(30,"1"),(40,"1"),(50,"350"),(51,"10"),(210,"0"),(220,"0"),(230,"-1")) \
     + ent("CIRCLE","COLUMNS",(10,"20"),(20,"20"),(30,"0"),(40,"0.5")) \
     + ent("ELLIPSE","TABLES",(100,"AcDbEllipse"),(10,"30"),(20,"10"),(30,"0"),(11,"4"),(21,"3"),(31,"0"),(40,"0.5"),(41,"0.5"),(42,"4")) \
     + ent("ELLIPSE","TABLES",(100,"AcDbEllipse"),(10,"40"),(20,"10"),(30,"2"),(11,"0"),(21,"0"),(31,"3"),(210,"1"),(220,"0"),(230,"0"),(40,"0.25"),(41,"0"),(42,"6.283185307179586")) \
     + ent("POINT","MARKS",(10,"50"),(20,"25"),(30,"0")) \
     + ent("POLYLINE","PIPES",(66,"1"),(70,"9"),(10,"0"),(20,"0"),(30,"0")) \
     + ent("VERTEX","PIPES",(10,"60"),(20,"0"),(30,"0"),(70,"32")) + ent("VERTEX","PIPES",(10,"60"),(20,"10"),(30,"5"),(70,"32")) \
     + ent("VERTEX","PIPES",(10,"70"),(20,"10"),(30,"5"),(70,"32")) + [(0,"SEQEND")]
W("WIRES", hdr + sec("ENTITIES", ents) + EOFG)
def lw(layer, vs, closed=0, extra=()):
    g=[(0,"LWPOLYLINE"),(100,"AcDbEntity"),(8,layer),(100,"AcDbPolyline"),(90,str(len(vs))),(70,str(closed))] + list(extra)
    for v in vs:
        g += [(10,v[0]),(20,v[1])]
        for code, val in zip((42, 40, 41), v[2:]):
            if val is not None: g.append((code, val))
    return g
ents = lw("BULGES",[("0","0","0.5"),("10","0","1"),("10","10","-1"),("20","10","2.5"),("20","0")]) \
     + lw("BULGES",[("30","0","-3"),("32","0","0.2"),("32","4")],1) \
     + lw("BULGES",[("40","0"),("44","0","1e-6"),("48","0")],0,[(38,"2"),(210,"0"),(220,"0"),(230,"-1")]) \
     + lw("WIDE",[("0","20"),("10","20","0.5"),("10","30")],0,[(43,"0.4")]) \
     + lw("WIDE",[("20","20",None,"1","0"),("30","20")]) \
     + ent("POLYLINE","OLD",(66,"1"),(70,"1"),(10,"0"),(20,"0"),(30,"3"),(40,"0"),(41,"0")) \
     + ent("VERTEX","OLD",(10,"50"),(20,"0"),(30,"0"),(42,"-0.4142135623730951")) + ent("VERTEX","OLD",(10,"55"),(20,"5"),(30,"0")) \
     + ent("VERTEX","OLD",(10,"50"),(20,"5"),(30,"0"),(42,"1")) + [(0,"SEQEND")] \
     + ent("POLYLINE","OLD",(66,"1"),(70,"0"),(10,"0"),(20,"0"),(30,"0"),(40,"0.2"),(41,"0.2")) \
     + ent("VERTEX","OLD",(10,"60"),(20,"0"),(30,"0")) + ent("VERTEX","OLD",(10,"65"),(20,"0"),(30,"0"),(40,"1"),(41,"0")) \
     + ent("VERTEX","OLD",(10,"70"),(20,"0"),(30,"0")) + [(0,"SEQEND")]
W("WIRE_BULGES", sec("HEADER",[(9,"$ACADVER"),(1,"AC1015")]) + sec("ENTITIES", ents) + EOFG)
def spline(layer, degree, knots, ctrl=(), weights=(), fit=(), tangents=(), flags=8):
    g=[(0,"SPLINE"),(100,"AcDbEntity"),(8,layer),(100,"AcDbSpline"),(70,str(flags)),(71,str(degree)),(72,str(len(knots))),(73,str(len(ctrl))),(74,str(len(fit)))]
    g += [(40,k) for k in knots] + [(41,w) for w in weights] + pts(10,*ctrl) + pts(11,*fit)
    if tangents: g += pts(12,tangents[0]) + pts(13,tangents[1])
    return g
ents = spline("CURVES",3,["0","0","0","0","1","2","2","2","2"],[("0","0","0"),("2","5","0"),("6","6","0"),("9","1","0"),("12","4","0")]) \
     + spline("CURVES",2,["0","0","0","1","1","2","2","2"],[("20","0","0"),("20","5","0"),("15","5","0"),("10","5","0"),("10","0","0")],["1","0.7071067811865476","1","0.7071067811865476","1"],flags=12) \
     + spline("CURVES",3,[],fit=[("30","0","0"),("33","2","0"),("35","-1","0"),("39","0","1")],tangents=[("1","1","0"),("0","1","0")]) \
     + spline("CURVES",3,[],fit=[("40","0","0"),("42","3","0"),("45","0","0")]) \
     + spline("CURVES",3,["0","0","1"],[("0","0","0"),("1","1","0")])
W("WIRE_SPLINES", sec("HEADER",[(9,"$ACADVER"),(1,"AC1015")]) + sec("ENTITIES", ents) + EOFG)
blocks = block("DESK","0", ent("LINE","0",(10,"0"),(20,"0"),(30,"0"),(11,"2"),(21,"0"),(31,"0")) + ent("CIRCLE","LAMPS",(10,"1"),(20,"1"),(30,"0"),(40,"0.25")) + lw("0",[("0","0"),("2","0"),("2","1"),("0","1")],1), [(8,"0")])
ents = [(0,"INSERT"),(8,"FURNITURE"),(2,"DESK"),(10,"0"),(20,"0"),(30,"0")] + [(0,"INSERT"),(8,"FURNITURE"),(2,"DESK"),(10,"5"),(20,"0"),(30,"0"),(41,"2"),(42,"2"),(43,"2")]
W("WIRE_BLOCK", sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
# HATCH (+w): solid fills of polyline paths with a bulge and islands, by the three styles, one
# upside down at an elevation; an edge path of lines, a counter-clockwise and a clockwise arc,
# an elliptic arc and a spline of control points; a pattern fill, its pattern lines and seed
# points after the paths, drawn as a lighter solid
def hatch(layer, paths, solid=True, style=0, elevation="0", normal=None, tail=()):
    g=[(0,"HATCH"),(100,"AcDbEntity"),(8,layer),(100,"AcDbHatch"),(10,"0"),(20,"0"),(30,elevation)]
    n = normal or (0,0,1)
    g += [(210,n[0]),(220,n[1]),(230,n[2]),(2,"SOLID" if solid else "ANSI31"),(70,"1" if solid else "0"),(71,"0"),(91,len(paths))]
    for p in paths: g += p
    g += [(75,style),(76,"1")] + list(tail) + [(98,"1"),(10,"1"),(20,"1")]
    return g
def ppath(pts, flags=3):
    bulges = any(b for _,_,b in pts)
    g=[(92,flags),(72,"1" if bulges else "0"),(73,"1"),(93,len(pts))]
    for x,y,b in pts:
        g += [(10,x),(20,y)] + ([(42,b)] if bulges else [])
    return g + [(97,"0")]
def epath(edges, flags=1):
    g=[(92,flags),(93,len(edges))]
    for e in edges: g += e
    return g + [(97,"1"),(330,"2F")]
def eline(a, b): return [(72,"1"),(10,a[0]),(20,a[1]),(11,b[0]),(21,b[1])]
def earc(c, r, a0, a1, ccw): return [(72,"2"),(10,c[0]),(20,c[1]),(40,r),(50,a0),(51,a1),(73,ccw)]
def eellipse(c, major, ratio, a0, a1, ccw): return [(72,"3"),(10,c[0]),(20,c[1]),(11,major[0]),(21,major[1]),(40,ratio),(50,a0),(51,a1),(73,ccw)]
def espline(degree, knots, ctrl): return [(72,"4"),(94,degree),(73,"0"),(74,"0"),(95,len(knots)),(96,len(ctrl))] + [(40,k) for k in knots] + sum([[(10,x),(20,y)] for x,y in ctrl], [])
outer = ppath([(0,0,0),(10,0,1),(10,10,0),(0,10,0)])   # a half circle out past x = 10
island = ppath([(3,3,0),(7,3,0),(7,7,0),(3,7,0)], 2)
inner = ppath([(4,4,0),(6,4,0),(6,6,0),(4,6,0)], 2)
solids = hatch("FILL",[outer, island, inner]) + hatch("FILL",[outer, island, inner], style=1) \
       + hatch("FILL",[outer, island, inner], style=2) + hatch("FILL",[island], elevation="2", normal=(0,0,-1))
W("HATCH_SOLID", R2000HEADER + sec("ENTITIES", solids) + EOFG)
arg("HATCH_SOLID", "+w")
edges = epath([eline((0,0),(10,0)), earc((10,5),5,270,90,1), eline((10,10),(6,10)),
               espline(3,[0,0,0,0,1,1,1,1],[(6,10),(5,13),(1,13),(0,10)]), eline((0,10),(0,0))])
cw = epath([eline((20,0),(30,0)), earc((30,5),5,90,270,0), eline((30,10),(20,10)),
            eellipse((20,5),(0,5),0.4,0,180,1)])   # the arc clockwise, inwards; the half ellipse out
W("HATCH_EDGES", R2000HEADER + sec("ENTITIES", hatch("FILL",[edges]) + hatch("FILL",[cw])) + EOFG)
arg("HATCH_EDGES", "+w")
pattern_lines = [(52,"0"),(41,"1"),(77,"0"),(78,"1"),(53,"45"),(43,"0"),(44,"0"),(45,"-2.2"),(46,"2.2"),(79,"0")]
W("HATCH_PATTERN", R2000HEADER + sec("ENTITIES", hatch("BRICK",[outer, island], solid=False, tail=pattern_lines)) + EOFG)
arg("HATCH_PATTERN", "+w")
# pattern hatches bare in a block, taking the colour of the INSERT (layer 0, by layer): drawn
# bare under two veils of the tint, along the normal of each (one turned over); a solid
# hatch beside them needs none; the same hatch at the top level, and a solid one, to
# compare with in tint_render.py. With +r a member in a colour of its own keeps the
# layered tint
sq = lambda x0: ppath([(x0,0,0),(x0+4,0,0),(x0+4,4,0),(x0,4,0)])
own = hatch("OWN",[sq(-9)], solid=False, tail=pattern_lines)
tint_blocks = block("TILE","0", hatch("0",[sq(0)], solid=False, tail=pattern_lines) + hatch("0",[sq(5)]), [(8,"0")]) \
            + block("TILE_DOWN","0", hatch("0",[sq(0)], solid=False, normal=(0,0,-1), tail=pattern_lines)
                    + own[:3] + [(62,"5")] + own[3:], [(8,"0")])
tint_ents = hatch("BRICK",[sq(0)], solid=False, tail=pattern_lines) + ins("BRICK","TILE",(10,0,0)) \
          + ins("BRICK","TILE_DOWN",(34,0,0)) + hatch("BRICK",[sq(40)])
W("HATCH_TINT", R2000HEADER + sec("BLOCKS", tint_blocks) + sec("ENTITIES", tint_ents) + EOFG)
arg("HATCH_TINT", "+w")
W("HATCH_TINT_R", R2000HEADER + sec("BLOCKS", tint_blocks) + sec("ENTITIES", tint_ents) + EOFG)
arg("HATCH_TINT_R", "+w +r")
# and with +m +f, where a block's solid fills join its mesh2 but the veiled fill stays declared
W("HATCH_TINT_M", R2000HEADER + sec("BLOCKS", tint_blocks) + sec("ENTITIES", tint_ents) + EOFG)
arg("HATCH_TINT_M", "+w +m +f")
# MPOLYGON (+w, +r for the colours), its groups in the order ezdxf writes them: a solid one
# upside down at an elevation, moved by its offset, the boundary in its own colour and the
# area in the fill colour; a pattern one drawn lighter; one of neither, its boundary alone; a
# solid one whose true colour is kept as a gradient of one colour. A HATCH with a gradient
# of two colours, filled in their mean
def mpolygon(layer, paths, solid, pattern, fill=None, own=None, elevation="0", normal=None, offset=(0,0), gradient=()):
    g=[(0,"MPOLYGON"),(100,"AcDbEntity"),(8,layer)] + ([(62,own)] if own else []) + [(100,"AcDbMPolygon"),(70,"1"),(10,"0"),(20,"0"),(30,elevation)]
    n = normal or (0,0,1)
    g += [(210,n[0]),(220,n[1]),(230,n[2]),(2,pattern),(71,"1" if solid else "0"),(91,len(paths))]
    for pts in paths:
        bulges = any(b for _,_,b in pts)
        g += [(92,"2"),(73,"1"),(72,"1" if bulges else "0"),(93,len(pts))]
        for x,y,b in pts: g += [(10,x),(20,y)] + ([(42,b)] if bulges else [])
    g += [(76,"1")] + ([] if solid else [(52,"0"),(41,"1"),(77,"0")]) + [(73,"0")]
    g += [] if solid else [(78,"1"),(53,"45"),(43,"0"),(44,"0"),(45,"-2.2"),(46,"2.2"),(79,"0")]
    g += ([(63,fill)] if fill else []) + [(11,offset[0]),(21,offset[1]),(99,"0")] + list(gradient)
    return g
def gradient(kind, colours):
    g=[(450,kind),(451,"0"),(460,"0"),(461,"0"),(452,"0"),(462,"0"),(453,len(colours))]
    for k,c in enumerate(colours): g += [(463,k),(421,c)]
    return g + [(470,"LINEAR")]
square = [(0,0,0),(10,0,1),(10,10,0),(0,10,0)]
hole = [(3,3,0),(7,3,0),(7,7,0),(3,7,0)]
mp = mpolygon("AREA",[square, hole], True, "SOLID", fill="3", own="1", elevation="2", normal=(0,0,-1), offset=(1,0)) \
   + mpolygon("AREA",[hole], False, "ANSI31", offset=(20,0)) + mpolygon("AREA",[hole], False, "", offset=(30,0)) \
   + mpolygon("AREA",[hole], True, "SOLID", offset=(40,0), gradient=gradient("0",[str(0xFF8000)])) \
   + hatch("FILL",[ppath([(50,3,0),(54,3,0),(54,7,0),(50,7,0)])], tail=gradient("1",[str(0x0000FF),str(0xFFFFFF)]))
W("MPOLYGON", sec("HEADER",[(9,"$ACADVER"),(1,"AC1018")]) + sec("ENTITIES", mp) + EOFG)
arg("MPOLYGON", "+w +r")
# 22. statements POV-Ray would refuse: circles with a thickness whose cylinder ends meet (an
#     extrusion of no length, NaN, 1e-30, a thickness lost at survey coordinates) and a view
#     that looks from its own target; binary, so that the NaN can be written
nan = float("nan")
def bcirc(c, t, n):
    return [(0,"CIRCLE"),(8,"PIPES"),(10,c[0]),(20,c[1]),(30,c[2]),(40,1),(39,t),(210,n[0]),(220,n[1]),(230,n[2])]
ents = bcirc((0,0,0),1,(0,0,0)) + bcirc((0,0,0),1,(nan,nan,nan)) + bcirc((0,0,0),1,(0,0,1e-30)) \
     + bcirc((1,2,5e6),0.1,(0,0,1)) + bcirc((0,0,0),2,(0,0,1))
views = [(0,"TABLE"),(2,"VIEW"),(70,1),(0,"VIEW"),(2,"STUCK"),(70,0),(11,3),(21,4),(31,5),(12,3),(22,4),(32,5),(0,"ENDTAB")]
WB("DEGENERATE", sec("TABLES", views) + sec("ENTITIES", ents) + EOFG, r12=True)
# 13. smooth meshes whose vertex normals POV-Ray would drop triangles for: two faces wound
#     against each other, whose shared corners' normals sum to zero, beside a sound face; a
#     flat plate of four quads wound alternately; each also as mesh2
zero = pline("PLATE", 64, 7, 3, [(0,0,0),(1,1,0),(1,0,0),(0,1,0),(3,0,0),(4,0,0),(3,1,1)], [(1,3,2),(1,4,2),(5,6,7)])
wound = pline("PLATE", 64, 9, 4, [(j,i,0) for i in range(3) for j in range(3)], [(1,2,5,4),(2,5,6,3),(4,7,8,5),(5,6,9,8)])
for name, mesh in (("SMOOTH_ZERO", zero), ("SMOOTH_WOUND", wound)):
    W(name, sec("ENTITIES", mesh) + EOFG)
    W(name + "_M", sec("ENTITIES", mesh) + EOFG)
    arg(name + "_M", "+m")
# 23. a layer and a block of one valid name: the block, met first, keeps it, the layer gets
#     DOOR_2, and POV-Ray parses the include (-l keeps the layer's name as it is)
blocks = block("DOOR","0", face("DOOR",(0,0,0),(1,0,0),(1,1,0),(0,1,0)), [(8,"0")])
ents = [(0,"INSERT"),(8,"DOOR"),(2,"DOOR"),(10,"2"),(20,"0"),(30,"0")] + face("DOOR",(0,0,1),(1,0,1),(1,1,1),(0,1,1))
W("LAYER_BLOCK", sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
arg("LAYER_BLOCK", "-layer")
# 24. +m merges a block's meshes: 3DFACEs of two layers in runs cut by a circle and by a
#     mesh, a polyface pyramid and the same pyramid upside down on its base corners (their
#     own normals there), a smooth mesh that needs mended normals, a polygon mesh, a face of
#     colour 1 and one on layer 0; each layer's flat and smooth pieces one mesh2 each, in the
#     order first met (with +r the colour and layer 0 apart as well)
def relayer(groups, layer): return [(c, layer if c == 8 else v) for c, v in groups]
flip = pline("STONE", 64, 5, 4, [(0,0,0),(2,0,0),(2,2,0),(0,2,0),(1,1,-2)], [(2,1,5),(3,2,5),(4,3,5),(1,4,5)])
kit = face("DECK",(0,0,3),(1,0,3),(1,1,3),(0,1,3)) + pyramid + face("STONE",(3,0,0),(4,0,0),(4,1,0),(3,1,0)) \
    + face("DECK",(1,0,3),(2,0,3),(2,1,3),(1,1,3)) + circ("DECK",(5,5,0),0.5) + face("DECK",(0,1,3),(1,1,3),(1,2,3),(0,2,3)) \
    + flip + relayer(zero, "STONE") + relayer(grid34, "DECK") \
    + face("STONE",(4,0,0),(5,0,0),(5,1,0),(4,1,0)) + face("DECK",(1,1,3),(2,1,3),(2,2,3),(1,2,3))[:2] + [(62,"1")] \
    + face("DECK",(1,1,3),(2,1,3),(2,2,3),(1,2,3))[2:] + face("0",(0,3,0),(1,3,0),(1,4,1),(0,4,1))
W("MESH2_MERGE", sec("BLOCKS", block("KIT","KIT", kit, [(8,"KIT")])) + sec("ENTITIES", ins("KIT","KIT") + ins("KIT","KIT",(0,10,0),scale=(2,2,2))) + EOFG)
arg("MESH2_MERGE", "+m")
# 25. +f +m: a block's SOLIDs (flat, a triangle, a prism), a TRACE, a wall and 3DFACEs join
#     its layers' flat mesh2
solids = face("DECK",(0,0,0),(1,0,0),(1,1,0),(0,1,0)) + solid("SOLID","DECK",[(2,0,0),(3,0,0),(2,1,0),(3,1,0)]) \
       + solid("SOLID","DECK",[(4,0,0),(5,0,0),(4,1,0),(4,1,0)]) + solid("SOLID","STONE",[(0,2,0),(1,2,0),(0,3,0),(1,3,0)],1) \
       + solid("TRACE","STONE",[(2,2,0),(4,2,0),(2,2.5,0),(4,2.5,0)],0.5) + face("STONE",(5,2,0),(6,2,0),(6,3,1),(5,3,1)) \
       + [(0,"LINE"),(8,"DECK"),(10,"0"),(20,"4"),(30,"0"),(11,"3"),(21,"4"),(31,"0"),(39,"1.5")] \
       + face("DECK",(1,0,0),(2,0,0),(2,1,0),(1,1,0))
W("MESH2_SOLIDS", sec("BLOCKS", based("PAD","PAD",(0,0,0), solids)) + sec("ENTITIES", ins("PAD","PAD") + ins("PAD","PAD",(0,8,0),rot=30)) + EOFG)
arg("MESH2_SOLIDS", "+f +m")
# 26. blocks out of order, as DXF allows: each is declared after the blocks it places. TOP
#     places MID, MID places LEAF, both declared later; PLAIN, in between, waits for nothing
#     and keeps its place; the entities place TOP
sq = lambda layer, z: face(layer,(0,0,z),(1,0,z),(1,1,z),(0,1,z))
blocks = block("TOP","0", ins("0","MID",(0,0,1)) + sq("ROOF",2), [(8,"0")]) \
       + block("PLAIN","0", sq("FLOOR",0), [(8,"0")]) \
       + block("MID","0", sq("WALL",1) + ins("0","LEAF",(1,0,0)) + ins("0","PLAIN"), [(8,"0")]) \
       + block("LEAF","0", circ("PIPES",(0,0,0),0.5), [(8,"0")])
W("BLOCK_FORWARD", sec("BLOCKS", blocks) + sec("ENTITIES", ins("0","TOP",(5,0,0)) + ins("0","MID")) + EOFG)
# 27. placements POV-Ray could never resolve, each left out with a warning: SELF places itself;
#     PING and PONG, and RED, GREEN, BLUE place each other round (the placement read last of
#     each ring closes it); USER places PING. GHOST is never defined: placed in HOLDER and in
#     the entities, which also place PHANTOM, defined nowhere
blocks = block("SELF","0", sq("A",0) + ins("0","SELF",(1,0,0)), [(8,"0")]) \
       + block("PING","0", sq("A",0) + ins("0","PONG",(1,0,0)), [(8,"0")]) \
       + block("PONG","0", ins("0","PING",(0,1,0)) + sq("B",1), [(8,"0")]) \
       + block("RED","0", ins("0","GREEN"), [(8,"0")]) \
       + block("GREEN","0", ins("0","BLUE") + sq("B",2), [(8,"0")]) \
       + block("USER","0", ins("0","PING",(0,0,3)), [(8,"0")]) \
       + block("BLUE","0", ins("0","RED") + ins("0","GREEN") + sq("C",3), [(8,"0")]) \
       + block("HOLDER","0", ins("0","GHOST") + sq("C",4) + ins("0","SELF"), [(8,"0")])
ents = ins("0","SELF") + ins("0","GHOST",(1,1,1)) + ins("0","PHANTOM") + ins("0","USER") + ins("0","HOLDER") + ins("0","RED")
W("BLOCK_CYCLES", sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
# 28. the same under +f and +w, where anonymous blocks are declared: *U1 places *U2 and, as
#     an array of three, *U3, both declared later, and a DIMENSION in *U1 places *D1, also
#     later; *U3 places *U1 back as an array (a cycle, left out whole), and *U4 places a block
#     never defined. With wires *U1's lines come first: *U2, declared before it, declares the
#     wires' radius again
wire = lambda a, b: [(0,"LINE"),(8,"LINES"),(10,a[0]),(20,a[1]),(30,"0"),(11,b[0]),(21,b[1]),(31,"0")]
blocks = block("*U1","0", wire((0,0),(1,0)) + ins("0","*U2",(0,1,0)) + ins("0","*U3",(0,2,0),array=(3,1,"2","0")) + dimension("*D1"), [(8,"0")]) \
       + block("*U2","0", wire((0,0),(0,1)) + sq("PANEL",0), [(8,"0")]) \
       + block("*D1","DIMS", dim_block, [(8,"DIMS")]) \
       + block("*U3","0", sq("PANEL",1) + ins("0","*U1",array=(2,2,"5","5")), [(8,"0")]) \
       + block("*U4","0", ins("0","*U9") + sq("PANEL",2), [(8,"0")])
ents = ins("0","*U1") + ins("0","*U4",(9,0,0))
for name, option in (("BLOCK_ANONYMOUS_F", "+f"), ("BLOCK_ANONYMOUS_W", "+w")):
    W(name, R2000HEADER + sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
    arg(name, option)
# 29. a layer and a block named as the wires' radius, TRIVEX_WIRE, which the program declares
#     itself with +w: both get a suffix (-l keeps the layer's name as it is)
blocks = block("TRIVEX_WIRE","0", wire((0,0),(1,0)), [(8,"0")])
ents = ent("LINE","TRIVEX_WIRE",(10,"0"),(20,"1"),(30,"0"),(11,"1"),(21,"1"),(31,"0")) + ins("TRIVEX_WIRE","TRIVEX_WIRE",(0,2,0))
W("WIRE_NAME", sec("BLOCKS", blocks) + sec("ENTITIES", ents) + EOFG)
arg("WIRE_NAME", "-layer +wires")
