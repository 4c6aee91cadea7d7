// The drawing records that the readers fill and the writers and the preview
// read, their one global instance each, and the storage of one mesh. The
// mesh arrays grow to the largest mesh seen and are reused from one polyline
// to the next.
#pragma once
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vector.h"

namespace Trivex {

constexpr int TextSize = 256;

// How an entity looks and whether it shows: the groups every entity may
// carry, read by ReadLookGroup (readers.h) and handed with the layer name to
// WriteTexture and the walker's visibility test (pov/look.h). Only the ready
// scene (+r) reads them; without it they change no output.
namespace ColourNumber {
constexpr std::int16_t ByBlock = 0, ByLayer = 256;
}
struct Look_Type {
    std::int16_t Colour;          // 62: 1 to 255 the colour index, ByBlock, ByLayer
    std::int16_t Invisible;       // 60: 1 hides the entity
    std::int16_t PaperSpace;      // 67: 1 on the sheet layout, not in the model
    std::int32_t TrueColour;      // 420: 0x00RRGGBB, or -1 when not given
    std::int32_t Transparency;    // 440: 0x02000000 | alpha (0 clear, 255 opaque), 0 when not given
};
// An entity's look before its groups are read: by layer, shown.
constexpr Look_Type DefaultLook = {ColourNumber::ByLayer, 0, 0, -1, 0};

struct Vertex_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    std::int16_t Type;            // VertexFlag bits
    point Location;
    std::int32_t Face[4];         // vertex numbers of a face record, the sign the edge's visibility
    std::uint8_t Narrow;          // bit k: Face[k] came as a 16-bit number of binary DXF
    float Bulge;                  // of the segment to the next vertex (2-D polylines, +f)
    float StartWidth, EndWidth;   // 40, 41 (2-D polylines, +w); -1 when not given
    std::int32_t VCount;          // corners: the non-zero indices, or the index groups when they pass 4
};

struct Face3D_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    point p[4];
};

struct Circle_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    point Center;
    float Radius;
    point Normal;
    float Thickness;
};

struct Insert_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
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
    Look_Type Look;
    char Name[TextSize];
    std::int16_t Type;
    point Base;                   // the base point, subtracted from the members by +f
};

// The bits of group 70 that this program reads, of a POLYLINE and of a
// VERTEX. A polyline that is neither kind of mesh is read and written as
// nothing.
namespace PolyLineFlag {
constexpr std::int16_t ClosedInM = 1, Polyline3D = 8, PolygonMesh = 16, ClosedInN = 32, PolyfaceMesh = 64;
}
namespace VertexFlag {
constexpr std::int16_t FrameControlPoint = 16, MeshVertex = 64, FaceRecord = 128;
}

struct PolyLine_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    std::int16_t Type;            // PolyLineFlag bits
    std::int16_t M_Count;
    std::int16_t N_Count;
    std::int32_t V_Count;         // 1 + mesh-vertex records read, 0 when none follow
    std::int32_t F_Count;         // face records read
    point min;
    point max;
    // What a 2-D polyline's wall needs (+f); the mesh paths do not read them.
    float Elevation;              // z of group 10/20/30
    float Thickness;
    point Normal;                 // extrusion direction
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
extern std::int32_t (*Faces)[4];
extern std::int32_t* VCount;
extern std::int32_t Fc[4];     // the grid cell the normal pass looked at last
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
// enough for INT32_MIN.
inline std::int64_t CornerVertex(std::int32_t v) { return v < 0 ? -std::int64_t{v} : std::int64_t{v}; }

// 1 when the first Corners entries of a face record (four at most: a record
// with more is dropped by the triangle writers) all name vertices.
inline int FaceInMesh(const std::int32_t Face[4], std::int32_t Corners, std::int32_t Vertex_Count) {
    for (std::int32_t k = 0; k < Corners && k < 4; ++k)
        if (!VertexInMesh(CornerVertex(Face[k]), Vertex_Count)) return 0;
    return 1;
}

// The vertex numbers of a face record of four corners (CornerVertex) into
// v, and 1, when all four name vertices of the mesh (FaceInMesh); 0 with
// v untouched otherwise. -2^31 keeps its sign as its own magnitude, and is
// refused so.
inline int QuadVertices(const std::int32_t Face[4], std::int32_t Vertex_Count, std::int32_t v[4]) {
#if defined(__SSE2__)
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Face)), sign = _mm_srai_epi32(c, 31);
    const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(c, sign), sign);
    const __m128i in = _mm_and_si128(_mm_cmpgt_epi32(magnitude, _mm_set1_epi32(-1)),
                                     _mm_cmpgt_epi32(_mm_set1_epi32(Vertex_Count), magnitude));
    if (_mm_movemask_ps(_mm_castsi128_ps(in)) != 0xf) return 0;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(v), magnitude);
    return 1;
#else
    if (!FaceInMesh(Face, 4, Vertex_Count)) return 0;
    for (int k = 0; k < 4; ++k) v[k] = static_cast<std::int32_t>(CornerVertex(Face[k]));
    return 1;
#endif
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

// The one walk over a mesh, for the normal pass, the mesh writers and the
// preview: each calls back for every face record or grid cell whose corners
// all name vertices of the mesh, and returns 1 when it left any out (the
// reader warns once). Templates, so that the callback is inlined.

// Calls Face(Faces[f], VCount[f]) for f = 0 .. Face_Count - 1. A record of
// more than four corners is handed on with its count; only four are kept.
template <class OnFace>
inline int ForEachFace(const std::int32_t (*Faces)[4], const std::int32_t* VCount, std::int32_t Face_Count,
                       std::int32_t Vertex_Count, OnFace&& Face) {
    int skipped = 0;
    for (std::int32_t f = 0; f < Face_Count; ++f) {
        if (!FaceInMesh(Faces[f], VCount[f], Vertex_Count)) {
            skipped = 1;
            continue;
        }
        Face(Faces[f], VCount[f]);
    }
    return skipped;
}

// Fills Corner with each grid cell in turn, column by column, and calls
// Cell(Corner) for those in the mesh. Corner 2 only grows down a column, so
// once it names no vertex the rest of the column is out as well: a huge
// M x N over a few vertices costs no time. Corner is the caller's, and
// holds the last cell looked at on return.
template <class OnCell>
inline int ForEachCell(std::int32_t M, std::int32_t N, int M_wrap, int N_wrap, std::int32_t Vertex_Count,
                       std::int32_t Corner[4], OnCell&& Cell) {
    int skipped = 0;
    for (std::int32_t i = 1; i < N + N_wrap; ++i) {
        for (std::int32_t j = 1; j < M + M_wrap; ++j) {
            GridCell(i, j, M, N, Corner);
            if (!CellInMesh(Corner, Vertex_Count)) {
                skipped = 1;
                if (Corner[2] >= Vertex_Count) break;
                continue;
            }
            Cell(static_cast<const std::int32_t*>(Corner));
        }
    }
    return skipped;
}

// The same over a polyline's grid: M_Count by N_Count, closed in M or N by
// its flags.
template <class OnCell>
inline int ForEachCell(const PolyLine_Type& Grid, std::int32_t Vertex_Count, std::int32_t Corner[4], OnCell&& Cell) {
    return ForEachCell(Grid.M_Count, Grid.N_Count, (Grid.Type & PolyLineFlag::ClosedInM) ? 1 : 0,
                       (Grid.Type & PolyLineFlag::ClosedInN) ? 1 : 0, Vertex_Count, Corner, Cell);
}

// The annotation records and their storage, emptied (annotation.h).
void ResetAnnotation();

// Zeroes every record and the mesh storage and gives grown storage back, as
// at program start (ResetProgram).
void ResetRecords();

}  // namespace Trivex
