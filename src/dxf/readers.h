// The section routines and the entity and table readers. Each reads In into
// Group and fills its global record (records.h).
//
// How Group is handed on. Every routine is entered with the group that
// named its entity or section current (already read). It returns in one of
// two ways:
// - pushed back: the group that ended it (the next code 0) is in Group with
//   lastread = 1, so the caller's next read delivers it again;
// - consumed: the closing word (ENDSEC, ENDBLK, SEQEND) is current and
//   lastread = 0, so the caller's next read gives the group after it.
// Each declaration below says which.
#pragma once
#include <cstddef>
#include <cstdint>

#include "group.h"
#include "records.h"

namespace Trivex {

// --- sections (sections.cpp, read_tables.cpp) ---
// Entered with the section name current; each returns with "ENDSEC"
// current, consumed.
void HeaderSection();
void TablesSection();
void BlocksSection();
void EntitiesSection();
// Reads groups until one whose value is "ENDSEC" is current (consumed).
void SkipToEndSec();
// Every block of BLOCKS, declared or skipped; returns with ENDSEC consumed.
void ReadBlocks();
// The entities up to the group whose value is Terminate ("ENDSEC" or
// "ENDBLK"), each read and written in Mode; returns with it consumed.
void ReadEntities(const char* Terminate, WriteMode Mode);
// 1 for the five excluded names, and for an anonymous block (name starting
// with '*') unless full geometry or wires are on; the layouts *Model_Space
// and *Paper_Space... always.
int InExcludeList(const char* Name);

// --- entity readers (read_entities.cpp, read_polyline.cpp) ---
// Each is entered with its entity's name group current, reads the entity's
// own groups and returns with the next code-0 group pushed back.
void ReadCircle();
void Read3DFace();
// After a SEQEND of attributes with a handle the current group (its layer)
// is no code 0 and is not pushed back: the walker reads on from there.
// With wires the attributes are not skipped: the first ATTRIB is pushed
// back, and the walker draws them as entities of their own.
void ReadInsert();
// A DIMENSION into Insert: its block (group 2) placed at the origin of the
// dimension's frame, moved by group 12 where that is given.
void ReadDimension();
// Reads the VERTEX records up to SEQEND and returns with SEQEND consumed;
// with no vertices following, the next code-0 group is pushed back instead.
void ReadPolyLine();
// One VERTEX record; the next code-0 group pushed back.
void ReadVertex();

// --- full geometry (+f): geometry.h records; each entered with its name
// group current, each returns with the next code-0 group pushed back ---
void ReadSolid();       // SOLID and TRACE (read_solid.cpp)
void ReadLine();        // read_wall.cpp
void ReadArc();         // read_wall.cpp
void ReadLwPolyline();  // read_lwpolyline.cpp
void ReadSubDMesh();    // MESH (read_subdmesh.cpp)
// --- wires (+w), read_wire.cpp ---
void ReadEllipse();
void ReadSpline();
void ReadPoint();

// 3DSOLID, REGION, BODY and the SURFACE kinds into AcisEntity, SAT lines
// decoded into AcisData (read_acis.cpp).
int IsAcisKind(const char* Name);
void ReadAcisEntity();
// The SAB bytes that the ACDSDATA section holds for the handle; the first
// call looks ahead over the input once. 0 when there are none, or when the
// input cannot be read a second time (a pipe).
int FindAcisBinary(const char* Handle, const unsigned char** Data, std::size_t* Length);
// AcisEntity's data read, its bodies taken into faces and tessellated
// into SolidMesh (geom/tessellate.h): 1 when that went through. Else the
// entity is counted as passed over with a warning that names it; faces
// left out of a converted one are counted too.
int MakeAcisMesh();
// What the conversion met of ACIS entities, for the measurements.
struct AcisCensus_Type {
    std::int64_t Converted, PassedOver;
    std::int64_t FacesOf[6];  // by AcisSurfaceKind
    std::int64_t FacesDrawn, FacesLeft;
    std::int64_t StraightEdges;  // on curves the reader does not know
};
extern AcisCensus_Type AcisCensus;
// Frees the data, forgets the look ahead and the census (ResetProgram, and
// each conversion's start).
void ResetAcisEntities();

// --- wires (+w): annotation.h records; each entered with its name group
// current, each returns with the next code-0 group pushed back ---
void ReadText();        // TEXT, ATTRIB and ATTDEF (read_text.cpp)
void ReadMText();       // read_text.cpp
void ReadHatch();       // its boundary paths as rings (read_hatch.cpp)
void ReadMPolygon();    // into Hatch, as a hatch with its boundary outlined

// The polyface normal pass over the face records 0 .. Face_Count - 1 of the
// mesh storage, when SmoothTriangles is set (read_polyline.cpp). Returns 1
// when a face named a vertex the mesh does not have and was left out.
int AddFaceRecordNormals(std::int32_t Vertex_Count, std::int32_t Face_Count);
// 1 when the normal sums use four doubles a register (AVX2, where the
// processor has it), 0 for two; both give the same bits.
extern int WideNormals;
// The one warning, on standard error, for a mesh whose faces or cells named
// vertices it does not have (read_polyline.cpp).
void WarnFacesSkipped();

// The look groups (records.h) of any entity: each reader hands every group
// its own switch does not take to this, having set the record's Look to
// DefaultLook before its first group. Any other code is left alone.
inline void ReadLookGroup(Look_Type& Look) {
    switch (Group.code) {
        case 60: Assign(Look.Invisible, Group); break;
        case 62: Assign(Look.Colour, Group); break;
        case 67: Assign(Look.PaperSpace, Group); break;
        case 420: Assign(Look.TrueColour, Group); break;
        case 440: Assign(Look.Transparency, Group); break;
        default: break;
    }
}

// The coordinate that a point group names among `corners` points: codes 10
// to 13, 20 to 23 and 30 to 33 are x, y and z of points 0 to 3; nullptr for
// any other code. Looked up, not switched on: the hot readers take nearly
// all their groups here, and a switch would jump through its table to a
// target that changes with every group, which the processor keeps guessing
// wrong. The table holds, for codes 10 to 39, the corner and the byte offset
// of the coordinate in an array of points (corner * 12 + axis * 4).
struct PointField {
    std::uint8_t corner;  // 4 and more: none
    std::uint8_t offset;
};
static_assert(sizeof(point) == 12 && offsetof(point, y) == 4 && offsetof(point, z) == 8);
constexpr struct PointFields_Type {
    PointField of[30];
    constexpr PointFields_Type() : of{} {
        for (int c = 0; c < 30; ++c) of[c] = {static_cast<std::uint8_t>(c % 10), static_cast<std::uint8_t>(c % 10 * 12 + c / 10 * 4)};
    }
} PointFields;
// Coordinate `index` (corner * 3 + axis) of an array of points.
inline float& PointCoordinateAt(point* p, int index) {
    return *reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(p) + 4 * index);
}
inline float* PointCoordinate(point* p, int corners, int code) {
    const unsigned c = static_cast<unsigned>(code - 10);
    if (c >= 30) return nullptr;
    const PointField f = PointFields.of[c];
    if (f.corner >= static_cast<unsigned>(corners)) return nullptr;
    return reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(p) + f.offset);
}

}  // namespace Trivex
