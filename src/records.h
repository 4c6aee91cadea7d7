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

// A corner's vertex number without its sign (the invisible-edge mark), wide
// enough for -32768.
inline std::int64_t CornerVertex(std::int16_t v) { return v < 0 ? -std::int64_t{v} : std::int64_t{v}; }

// 1 when the first Corners entries of a face record (four at most: a record
// with more is dropped by the triangle writers) all name vertices.
inline int FaceInMesh(const std::int16_t Face[4], std::int32_t Corners, std::int32_t Vertex_Count) {
    for (std::int32_t k = 0; k < Corners && k < 4; ++k)
        if (!VertexInMesh(CornerVertex(Face[k]), Vertex_Count)) return 0;
    return 1;
}

// Vertex number of row m, column n of a polygon mesh N vertices wide; wide,
// since M x N may pass 16 bits.
inline std::int64_t GridVertex(std::int64_t m, std::int64_t n, std::int64_t N) { return m * N + n + 1; }

// The corners of grid cell (i, j), 1 <= i < N + N_wrap, 1 <= j < M + M_wrap:
// (j mod M, i mod N), (j - 1, i mod N), (j - 1, i - 1), (j mod M, i - 1) as
// (row, column). They fit 32 bits: M and N are 16-bit counts.
inline void GridCell(std::int32_t i, std::int32_t j, std::int32_t M, std::int32_t N, std::int32_t Corner[4]) {
    Corner[0] = static_cast<std::int32_t>(GridVertex(j % M, i % N, N));
    Corner[1] = static_cast<std::int32_t>(GridVertex(j - 1, i % N, N));
    Corner[2] = static_cast<std::int32_t>(GridVertex(j - 1, i - 1, N));
    Corner[3] = static_cast<std::int32_t>(GridVertex(j % M, i - 1, N));
}

// 1 when all four corners of a grid cell name vertices.
inline int CellInMesh(const std::int32_t Corner[4], std::int32_t Vertex_Count) {
    return VertexInMesh(Corner[0], Vertex_Count) && VertexInMesh(Corner[1], Vertex_Count) &&
           VertexInMesh(Corner[2], Vertex_Count) && VertexInMesh(Corner[3], Vertex_Count);
}

// Zeroes every record and the mesh storage, as at program start (tests).
void ResetRecords();

}  // namespace Trivex
