// A polyface or polygon mesh as one mesh2: the faces or grid cells walked
// and split into triangles as WriteMesh does, the vertices they use written
// once each in vertex-number order, with their normals when smooth. Owns
// the triangle and index storage, which grows to the largest mesh; reads
// the mesh arrays it is given and SmoothTriangles.
#include <cstdlib>

#include "mesh2.h"
#include "options.h"
#include "povout.h"

namespace Trivex {

namespace {
struct PolyMesh2_Type {
    std::int32_t (*Triangles)[3];  // vertex numbers, then indices
    std::int32_t TriangleCount, TriangleSlots;
    std::int32_t* Index;  // by vertex number: its index in the mesh2, or -1
    std::int32_t IndexSlots;
    std::int32_t* Order;  // by index: the vertex number
    std::int32_t OrderSlots;
};
PolyMesh2_Type PolyMesh2;
}  // namespace

// The triangles of one corner set, given by vertex numbers, as the
// triangle writers would split it (and warn), each corner stored as its
// vertex number less one (below) and marked used in Index. Room for two
// triangles more is made first.
static void Reserve() {
    const std::int64_t wanted = std::int64_t{PolyMesh2.TriangleCount} + 2;
    if (wanted > PolyMesh2.TriangleSlots) {
        void* p = PolyMesh2.Triangles;
        GrowSlots(p, PolyMesh2.TriangleSlots, wanted - 1, sizeof(PolyMesh2.Triangles[0]));
        PolyMesh2.Triangles = static_cast<std::int32_t(*)[3]>(p);
    }
}

static inline void AddTriangles(int which, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    std::int32_t* Index = PolyMesh2.Index;
    std::int32_t (*t)[3] = PolyMesh2.Triangles + PolyMesh2.TriangleCount;
    if (which & FirstTriangle) {
        (*t)[0] = a - 1, (*t)[1] = b - 1, (*t)[2] = c - 1;
        Index[a] = Index[b] = Index[c] = 0;
        ++t;
    }
    if (which & SecondTriangle) {
        (*t)[0] = a - 1, (*t)[1] = c - 1, (*t)[2] = d - 1;
        Index[a] = Index[c] = Index[d] = 0;
        ++t;
    }
    PolyMesh2.TriangleCount = static_cast<std::int32_t>(t - PolyMesh2.Triangles);
}

// Four corners, nearly every set: judged here, as TrianglesOf would.
static inline void AddFourCorners(const point* Mesh, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    const int which = FourCornerTriangles(Mesh[a], Mesh[b], Mesh[c], Mesh[d]);
    if (which == 0) return;
    Reserve();
    AddTriangles(which, a, b, c, d);
}

static void AddCornerSet(const point* Mesh, const std::int32_t* v, std::int32_t n) {
    Face3D_Type Face;
    for (std::int32_t k = 0; k < n && k < 4; ++k) Face.p[k] = Mesh[v[k]];
    const int which = TrianglesOf(Face, n);
    if (which == 0) return;
    Reserve();
    AddTriangles(which, v[0], v[1], v[2], n > 3 ? v[3] : 0);
}

void WritePolyLineMesh2(PolyLine_Type PolyLine, const point* Mesh, const point* Normals,
                        const std::int32_t (*Faces)[4], const std::int32_t* VCount, WriteMode Mode) {
    if (!(PolyLine.Type & (PolyLineFlag::PolygonMesh | PolyLineFlag::PolyfaceMesh))) return;
    const std::int32_t Vertex_Count = PolyLine.V_Count;
    PolyMesh2.TriangleCount = 0;
    if (Vertex_Count <= 0) return;

    // Vertex numbers name vertices the polyline gave, so V_Count bounds them.
    if (Vertex_Count > PolyMesh2.IndexSlots) {
        void* p = PolyMesh2.Index;
        GrowSlots(p, PolyMesh2.IndexSlots, Vertex_Count - 1, sizeof(std::int32_t));
        PolyMesh2.Index = static_cast<std::int32_t*>(p);
    }
    if (Vertex_Count > PolyMesh2.OrderSlots) {
        void* p = PolyMesh2.Order;
        GrowSlots(p, PolyMesh2.OrderSlots, Vertex_Count - 1, sizeof(std::int32_t));
        PolyMesh2.Order = static_cast<std::int32_t*>(p);
    }
    for (std::int32_t k = 0; k < Vertex_Count; ++k) PolyMesh2.Index[k] = -1;

    // The same walk as WriteMesh: what it leaves out (the reader warns) is
    // left out here.
    // Vertex numbers in the mesh fit 32 bits: they are below V_Count.
    if (PolyLine.Type & PolyLineFlag::PolygonMesh) {
        const std::int32_t M = PolyLine.M_Count, N = PolyLine.N_Count;
        if (std::int64_t{M} * N < Vertex_Count) {
            // Every vertex came, so every cell stands in the mesh: ForEachCell's
            // walk without its checks, GridCell's corners by rows and columns.
            const std::int32_t Columns = N + ((PolyLine.Type & PolyLineFlag::ClosedInN) ? 1 : 0),
                               Rows = M + ((PolyLine.Type & PolyLineFlag::ClosedInM) ? 1 : 0);
            for (std::int32_t i = 1; i < Columns; ++i) {
                const std::int32_t a = (i == N ? 0 : i) + 1, b = i;
                for (std::int32_t j = 1; j < Rows; ++j) {
                    const std::int32_t row0 = (j == M ? 0 : j) * N, row1 = (j - 1) * N;
                    AddFourCorners(Mesh, row0 + a, row1 + a, row1 + b, row0 + b);
                }
            }
        } else {
            std::int32_t C[4];
            ForEachCell(PolyLine, Vertex_Count, C, [&](const std::int32_t Corner[4]) {
                AddFourCorners(Mesh, Corner[0], Corner[1], Corner[2], Corner[3]);
            });
        }
    } else {
        // ForEachFace's walk, a face of four corners, nearly every one,
        // judged in the mesh at once.
        for (std::int32_t f = 0; f < PolyLine.F_Count; ++f) {
            const std::int32_t* Corners = Faces[f];
            const std::int32_t n = VCount[f];
            std::int32_t v[4] = {};
            if (n == 4 && QuadVertices(Corners, Vertex_Count, v)) {
                AddFourCorners(Mesh, v[0], v[1], v[2], v[3]);
                continue;
            }
            if (!FaceInMesh(Corners, n, Vertex_Count)) continue;
            for (std::int32_t k = 0; k < n && k < 4; ++k) v[k] = static_cast<std::int32_t>(CornerVertex(Corners[k]));
            AddCornerSet(Mesh, v, n);
        }
    }
    if (PolyMesh2.TriangleCount == 0) return;

    // The vertices used, in vertex-number order. When they are all but the
    // origin (slot 0), nearly always, vertex number k is index k - 1, as
    // the triangles hold it already.
    std::int32_t used = 0;
    for (std::int32_t k = 0; k < Vertex_Count; ++k) {
        if (PolyMesh2.Index[k] < 0) continue;
        PolyMesh2.Order[used] = k;
        PolyMesh2.Index[k] = used++;
    }
    const point* Vertices = Mesh;
    const point* VertexNormals = SmoothTriangles ? Normals : nullptr;
    const std::int32_t* Order = PolyMesh2.Order;
    if (used == Vertex_Count - 1 && PolyMesh2.Index[0] < 0) {
        Vertices = Mesh + 1;
        if (VertexNormals) VertexNormals = Normals + 1;
        Order = nullptr;
    } else {
        for (std::int32_t t = 0; t < PolyMesh2.TriangleCount; ++t)
            for (int c = 0; c < 3; ++c) PolyMesh2.Triangles[t][c] = PolyMesh2.Index[PolyMesh2.Triangles[t][c] + 1];
    }

    WriteMesh2({Vertices, VertexNormals, Order, used, PolyMesh2.Triangles, PolyMesh2.TriangleCount}, PolyLine.Layer,
               PolyLine.Look, Mode);
}

void ResetPolyLineMesh2() {
    std::free(PolyMesh2.Triangles);
    std::free(PolyMesh2.Index);
    std::free(PolyMesh2.Order);
    PolyMesh2 = {};
}

}  // namespace Trivex
