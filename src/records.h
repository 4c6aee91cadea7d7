// The drawing records that the readers fill and the writers and the preview
// read, their one global instance each, and the storage of one mesh. The
// mesh arrays grow to the largest mesh seen and are reused from one polyline
// to the next.
#pragma once
#include <cstdint>

#include "vector.h"

namespace Trivex {

constexpr int TextSize = 256;

struct Vertex_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    std::int16_t Colour;
    std::int16_t Type;            // vertex flags: 64 mesh vertex, 128 face record
    point Location;
    std::int16_t Face[4];         // vertex numbers of a face record
    std::int32_t VCount;          // index groups the record gave (may pass 4)
};

struct Face3D_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    std::int16_t Colour;
    point p[4];
};

struct Circle_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    std::int16_t Colour;
    point Center;
    float Radius;
    point Normal;
    float Thickness;
};

struct Insert_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    std::int16_t Colour;
    std::int16_t Attributes;
    char Name[TextSize];
    point Insertion;
    point Scale;
    point Normal;
    float Rotation;
    std::int16_t ColumnCount;
    std::int16_t RowCount;
    float ColumnSpacing;
    float RowSpacing;
};

struct Block_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    std::int16_t Colour;
    char Name[TextSize];
    std::int16_t Type;
};

struct PolyLine_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    std::int16_t Colour;
    std::int16_t Type;            // 1 closed in M, 16 polygon mesh, 32 closed in N, 64 polyface
    std::int16_t M_Count;
    std::int16_t N_Count;
    std::int32_t V_Count;         // 1 + mesh-vertex records read, 0 when none follow
    std::int32_t F_Count;         // face records read
    point min;
    point max;
};

struct ViewPort_Type {
    char Name[TextSize];
    point Shift;
    point LookAt;
    point Location;
    float TwistAngle;
    float Lens;
};

enum WriteMode { Single = 0, Multiple = 1 };
enum EndMode { Open = 0, Closed = 1 };

extern ViewPort_Type View;
extern Vertex_Type Vertex;
extern Circle_Type Circle;
extern Face3D_Type Face3D;
extern PolyLine_Type PolyLine;
extern Block_Type Block;
extern Insert_Type Insert;

// One mesh. Slot 0 of Mesh is the origin; vertex number v is Mesh[v].
// MeshSlots is the capacity of Mesh and Normals, FaceSlots that of Faces
// and VCount; both start at 350 and only grow.
constexpr std::int32_t InitialSlots = 350;
extern point* Mesh;
extern point* Normals;
extern std::int16_t (*Faces)[4];
extern std::int32_t* VCount;
extern std::int32_t Fc[4];
extern std::int32_t MeshSlots;
extern std::int32_t FaceSlots;

// Makes Mesh and Normals hold slot v, Faces and VCount slot f. Existing
// contents are kept.
void ReserveVertexSlot(std::int32_t v);
void ReserveFaceSlot(std::int32_t f);

// 1 when vertex number v names a vertex the current polyline gave (0 is the
// origin). Vertex_Count is PolyLine.V_Count: every vertex read is stored.
inline int VertexInMesh(std::int64_t v, std::int32_t Vertex_Count) { return v >= 0 && v < Vertex_Count; }

// Zeroes every record and the indentation level, as at program start (tests).
void ResetRecords();

}  // namespace Trivex
