// The section walker: HEADER passed over, each block definition of BLOCKS
// declared as a union, and every entity of a block or of ENTITIES routed to
// the reader and then the writer of its kind. Owns ExcludeList; fills Block,
// reads Group from In. Words are matched on the group value alone, never on
// its code.
#include <cstring>

#include "annotation.h"
#include "geometry.h"
#include "options.h"
#include "pov/block_order.h"
#include "pov/look.h"
#include "pov/mesh2.h"
#include "pov/povout.h"
#include "census.h"
#include "pov/wire.h"
#include "readers.h"

namespace Trivex {

// Blocks the solid modeller and the renderer keep for themselves.
extern const char* const ExcludeList[5];
const char* const ExcludeList[5] = {"AME_SOL", "AME_NIL", "AME_FRZ", "AVE_RENDER", "AME_JNK"};

void SkipToEndSec() {
    while (!ValueIs("ENDSEC")) In >> Group;
}

// With wires the drawing's extent is read ($EXTMIN, $EXTMAX), for the
// wires' radius; everything else in the header is passed over.
void HeaderSection() {
    if (!WiresOn) {
        SkipToEndSec();
        return;
    }
    point extent[2] = {ZeroVector, ZeroVector};
    int given[2] = {0, 0};
    int which = -1;
    while (!ValueIs("ENDSEC")) {
        In >> Group;
        if (Group.code == 9) {
            which = ValueIs("$EXTMIN") ? 0 : ValueIs("$EXTMAX") ? 1 : -1;
        } else if (which >= 0 && (Group.code == 10 || Group.code == 20 || Group.code == 30)) {
            float* axis = Group.code == 10 ? &extent[which].x : Group.code == 20 ? &extent[which].y : &extent[which].z;
            Assign(*axis, Group);
            given[which] |= 1 << (Group.code / 10 - 1);
        }
    }
    if ((given[0] & 3) == 3 && (given[1] & 3) == 3) NoteHeaderExtent(extent[0], extent[1]);
}

// The kinds that wires convert, read and written; 0 for any other, which
// the walker then takes on. A LINE, ARC or LWPOLYLINE with a thickness is
// a wall of +f, and a SOLID or TRACE with one a prism of +f: without +f
// they are passed over.
static int ReadWireEntity(WriteMode Mode) {
    if (ValueIs("LINE")) {
        ReadLine();
        if (!Shown(Line)) return 1;
        if (Line.Thickness == 0.0f)
            WriteLineWire(Line, MemberMode(Line, Mode));
        else if (FullGeometry)
            WriteLineEntity(Line, MemberMode(Line, Mode));
        else
            CountPassedOver("LINE");
    } else if (ValueIs("ARC")) {
        ReadArc();
        if (!Shown(Arc)) return 1;
        if (Arc.Thickness == 0.0f)
            WriteArcWire(Arc, MemberMode(Arc, Mode));
        else if (FullGeometry)
            WriteArcEntity(Arc, MemberMode(Arc, Mode));
        else
            CountPassedOver("ARC");
    } else if (ValueIs("LWPOLYLINE")) {
        ReadLwPolyline();
        if (!Shown(Outline)) return 1;
        if (Outline.Thickness == 0.0f)
            WriteOutlineWire(Outline, MemberMode(Outline, Mode));
        else if (FullGeometry)
            WriteOutlineEntity(Outline, MemberMode(Outline, Mode));
        else
            CountPassedOver("LWPOLYLINE");
    } else if (ValueIs("ELLIPSE")) {
        ReadEllipse();
        if (Shown(Ellipse)) WriteEllipseWire(Ellipse, MemberMode(Ellipse, Mode));
    } else if (ValueIs("SPLINE")) {
        ReadSpline();
        if (Shown(Spline)) WriteSplineWire(Spline, MemberMode(Spline, Mode));
    } else if (ValueIs("POINT")) {
        ReadPoint();
        if (Shown(PointEntity)) WritePointWire(PointEntity, MemberMode(PointEntity, Mode));
    } else if (ValueIs("SOLID") || ValueIs("TRACE")) {
        // A flat one is a fill of the plan (a dimension's arrowhead), drawn
        // as a solid hatch is; one with a thickness is a prism of +f.
        const char* kind = ValueIs("SOLID") ? "SOLID" : "TRACE";
        ReadSolid();
        if (!Shown(Solid)) return 1;
        if (Solid.Thickness == 0.0f || FullGeometry)
            WriteSolidEntity(Solid, MemberMode(Solid, Mode));
        else
            CountPassedOver(kind);
    } else {
        return 0;
    }
    return 1;
}

void BlocksSection() { ReadBlocks(); }

void EntitiesSection() { ReadEntities("ENDSEC", Single); }

// With full geometry or wires the anonymous blocks are declared and placed
// like any other: they hold the hatches, dimensions and mirrored copies that
// those options draw. The layouts (*Model_Space, *Paper_Space...) are never
// inserted and stay out.
static int AnonymousBlocksOn() { return FullGeometry || WiresOn; }

static inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

static int IsLayoutBlock(const char* Name) {
    static const char* const Layouts[2] = {"*MODEL_SPACE", "*PAPER_SPACE"};
    for (const char* layout : Layouts) {
        std::size_t k = 0;
        while (layout[k] && Upper(Name[k]) == layout[k]) ++k;
        if (!layout[k]) return 1;
    }
    return 0;
}

int InExcludeList(const char* Name) {
    if (Name[0] == '*' && (!AnonymousBlocksOn() || IsLayoutBlock(Name))) return 1;
    for (const char* excluded : ExcludeList) {
        if (std::strcmp(Name, excluded) == 0) return 1;
    }
    return 0;
}

// The block header up to its first group with code 0. Block is not cleared:
// a header without a layer keeps the previous block's.
static void ReadBlockHeader() {
    // The base point, which only full geometry uses, is the block's own,
    // and so is its look (a paper-space block says so in group 67).
    Block.Base = ZeroVector;
    Block.Look = DefaultLook;
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 8: Assign(Block.Layer, Group); break;
            case 5: Assign(Block.Handle, Group); break;
            case 2: Assign(Block.Name, Group); break;
            case 70: Assign(Block.Type, Group); break;
            case 10: Assign(Block.Base.x, Group); break;
            case 20: Assign(Block.Base.y, Group); break;
            case 30: Assign(Block.Base.z, Group); break;
            default: ReadLookGroup(Block.Look); break;
        }
        In >> Group;
    }
}

void ReadBlocks() {
    for (;;) {
        In >> Group;
        if (ValueIs("ENDSEC")) {
            // Blocks that wait for one never defined, or in a cycle.
            WriteHeldBlocks();
            return;
        }
        // This group opens a block; nothing else about it matters.
        ReadBlockHeader();
        if (!InExcludeList(Block.Name)) {
            StartBlockText(NameNumber(Block.Name, AsBlock));
            WriteBlockStart(Block);
            Group.lastread = 1;
            ReadEntities("ENDBLK", Multiple);
            WriteBlockEnd(Block);
            EndBlockText();
        } else {
            while (!ValueIs("ENDBLK")) In >> Group;
        }
        // An ENDBLK carries from none to six groups of its own, by DXF
        // version: pass over them all and leave the next code-0 group, a
        // BLOCK or the ENDSEC, to be read again.
        do In >> Group; while (Group.code != 0);
        Group.lastread = 1;
    }
}

// An INSERT, or the block of a DIMENSION, in Insert: written when its block
// is declared before it or can be; left out when it would place a block in
// itself, or names none.
static void PlaceBlock(WriteMode Mode, int dimension) {
    const WriteMode m = MemberMode(Insert, Mode);
    if (!StartPlacement(Insert.Name, dimension)) return;
    WriteInsertEntity(Insert, m);
    EndPlacement();
}

void ReadEntities(const char* Terminate, WriteMode Mode) {
    // Each entity read is asked whether it shows and, in a block, whether it
    // stands with a texture of its own (pov/look.h); both are plain answers
    // without the ready scene.
    for (;;) {
        In >> Group;
        // A run of 3DFACEs ends at the first group that opens no 3DFACE:
        // another entity, or the end of the block or section.
        if (Mesh2Output && !ValueIs("3DFACE")) EndFaceRun();
        if (ValueIsText(Terminate)) return;
        if (ValueIs("CIRCLE")) {
            ReadCircle();
            // With wires a circle without thickness is a ring, not a disc.
            if (!Shown(Circle)) continue;
            if (WiresOn && Circle.Thickness == 0.0f)
                WriteCircleWire(Circle, MemberMode(Circle, Mode));
            else
                WriteCircleEntity(Circle, MemberMode(Circle, Mode));
        } else if (ValueIs("3DFACE")) {
            Read3DFace();
            if (!Shown(Face3D)) continue;
            if (Mesh2Output)
                AddFaceToRun(Face3D, MemberMode(Face3D, Mode));
            else
                WriteTriangleEntity(Face3D, MemberMode(Face3D, Mode));
        } else if (ValueIs("POLYLINE")) {
            ReadPolyLine();
            if (!Shown(PolyLine)) continue;
            const WriteMode m = MemberMode(PolyLine, Mode);
            if (Mesh2Output)
                WritePolyLineMesh2(PolyLine, Mesh, Normals, Faces, VCount, m);
            else
                WriteMesh(PolyLine, Mesh, Normals, Faces, VCount, m);
            // A 2-D polyline with a thickness left its outline (+f only).
            if (FullGeometry) WriteOutlineEntity(Outline, m);
            // A 2-D one without, or a 3-D one, left its wire (+w only).
            if (WiresOn && !(PolyLine.Type & (PolyLineFlag::PolygonMesh | PolyLineFlag::PolyfaceMesh)) &&
                ((PolyLine.Type & PolyLineFlag::Polyline3D) || PolyLine.Thickness == 0.0f))
                WriteOutlineWire(Outline, m);
            if (const char* kind = PolyLineNotConverted(PolyLine.Type, PolyLine.Thickness)) CountPassedOver(kind);
        } else if (ValueIs("INSERT")) {
            ReadInsert();
            if (!InExcludeList(Insert.Name) && Shown(Insert)) PlaceBlock(Mode, 0);
        } else if (Group.code == 0 && AnonymousBlocksOn() && ValueIs("DIMENSION")) {
            // Its anonymous block holds what CAD draws for it.
            ReadDimension();
            if (Insert.Name[0] && !InExcludeList(Insert.Name) && Shown(Insert)) PlaceBlock(Mode, 1);
        } else if (Group.code == 0 && WiresOn && (ValueIs("TEXT") || ValueIs("ATTRIB") || ValueIs("ATTDEF"))) {
            // An ATTDEF only defines the ATTRIBs of the INSERTs: CAD does
            // not draw it.
            const int definition = ValueIs("ATTDEF");
            ReadText();
            if (!definition && Shown(Text)) WriteTextEntity(Text, MemberMode(Text, Mode));
        } else if (Group.code == 0 && WiresOn && ValueIs("MTEXT")) {
            ReadMText();
            if (Shown(Text)) WriteTextEntity(Text, MemberMode(Text, Mode));
        } else if (Group.code == 0 && WiresOn && (ValueIs("HATCH") || ValueIs("MPOLYGON"))) {
            if (ValueIs("HATCH")) ReadHatch();
            else ReadMPolygon();
            if (!Shown(Hatch)) continue;
            if (Hatch.Outlined) WriteHatchOutline(Hatch, MemberMode(Hatch.Layer, Hatch.LineLook, Mode));
            if (Hatch.Filled) WriteHatchEntity(Hatch, MemberMode(Hatch, Mode));
        } else if (Group.code == 0 && WiresOn && ValueIs("SEQEND")) {
            // The end of an INSERT's attributes, which wires read one by one.
        } else if (Group.code == 0 && WiresOn && ReadWireEntity(Mode)) {
            // Read and written there.
        } else if (Group.code != 0) {
            // Any other group, of any other entity, is passed over. The
            // kinds below are matched on code 0 as well: a layer may well
            // be called LINE or MESH.
        } else if (!FullGeometry) {
            CountPassedOver(ValueText(Group));
        } else if (ValueIs("SOLID") || ValueIs("TRACE")) {
            ReadSolid();
            if (Shown(Solid)) WriteSolidEntity(Solid, MemberMode(Solid, Mode));
        } else if (ValueIs("LINE")) {
            ReadLine();
            if (!Shown(Line)) continue;
            // Without a thickness a line has no surface to write.
            if (Line.Thickness == 0.0f) CountPassedOver("LINE");
            WriteLineEntity(Line, MemberMode(Line, Mode));
        } else if (ValueIs("ARC")) {
            ReadArc();
            if (!Shown(Arc)) continue;
            if (Arc.Thickness == 0.0f) CountPassedOver("ARC");
            WriteArcEntity(Arc, MemberMode(Arc, Mode));
        } else if (ValueIs("LWPOLYLINE")) {
            ReadLwPolyline();
            if (!Shown(Outline)) continue;
            if (Outline.Thickness == 0.0f) CountPassedOver("LWPOLYLINE");
            WriteOutlineEntity(Outline, MemberMode(Outline, Mode));
        } else if (ValueIs("MESH")) {
            ReadSubDMesh();
            if (!Shown(SubDMesh)) continue;
            if (Mesh2Output)
                WritePolyLineMesh2(SubDMesh, Mesh, Normals, Faces, VCount, MemberMode(SubDMesh, Mode));
            else
                WriteMesh(SubDMesh, Mesh, Normals, Faces, VCount, MemberMode(SubDMesh, Mode));
        } else if (IsAcisKind(ValueText(Group))) {
            ReadAcisEntity();
            if (!Shown(AcisEntity)) continue;
            if (MakeAcisMesh()) WriteAcisEntity(AcisEntity, MemberMode(AcisEntity, Mode));
        } else {
            CountPassedOver(ValueText(Group));
        }
    }
}

}  // namespace Trivex
