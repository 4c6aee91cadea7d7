// The triangles of an ACIS entity's bodies (+f), from SolidMesh: flat
// triangles on planar faces, smooth_triangles with the surface's normals on
// curved ones (triangles when SmoothTriangles is off), wrapped as a 3DFACE
// is: one triangle in an object, more in a union, with the layer's
// texture; under Mesh2Output one mesh2. Reads SolidMesh; writes to Out.
#include <cstdlib>

#include "geom/tessellate.h"
#include "geometry.h"
#include "look.h"
#include "mesh2.h"
#include "options.h"
#include "output.h"
#include "povout.h"

namespace Trivex {

namespace {

// The mesh2's float copy of SolidMesh.
point* Vertices = nullptr;
std::int32_t VertexSlots = 0;
point* VertexNormals = nullptr;
std::int32_t NormalSlots = 0;
std::int32_t (*Triangles)[3] = nullptr;
std::int32_t TriangleSlots = 0;

point Float(const double p[3]) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

void WriteAcisMesh2(const AcisEntity_Type& Entity, WriteMode Mode) {
    const std::int32_t n = SolidMesh.PointCount, t = SolidMesh.TriangleCount;
    if (n == 0 || t == 0) return;
    void* v = Vertices;
    GrowSlots(v, VertexSlots, n, sizeof(point));
    Vertices = static_cast<point*>(v);
    void* m = VertexNormals;
    GrowSlots(m, NormalSlots, n, sizeof(point));
    VertexNormals = static_cast<point*>(m);
    void* f = Triangles;
    GrowSlots(f, TriangleSlots, t, sizeof(std::int32_t[3]));
    Triangles = static_cast<std::int32_t(*)[3]>(f);
    for (std::int32_t i = 0; i < n; ++i) {
        Vertices[i] = Float(SolidMesh.Points[i]);
        VertexNormals[i] = Float(SolidMesh.Normals[i]);
    }
    for (std::int32_t i = 0; i < t; ++i)
        for (int k = 0; k < 3; ++k) Triangles[i][k] = SolidMesh.Triangles[i].v[k];
    const Mesh2_Type mesh{Vertices, SmoothTriangles ? VertexNormals : nullptr, nullptr, n, Triangles, t};
    WriteMesh2(mesh, Entity.Layer, Entity.Look, Mode);
}

// The corners of triangle i, the third repeated as a corner set's fourth.
void CornersOf(std::int32_t i, Face3D_Type& Face, Face3D_Type& Normal) {
    for (int k = 0; k < 3; ++k) {
        const std::int32_t v = SolidMesh.Triangles[i].v[k];
        Face.p[k] = Float(SolidMesh.Points[v]);
        Normal.p[k] = Float(SolidMesh.Normals[v]);
    }
    Face.p[3] = Face.p[2];
    Normal.p[3] = Normal.p[2];
}

}  // namespace

void WriteAcisEntity(AcisEntity_Type Entity, WriteMode Mode) {
    if (Mesh2Output) {
        WriteAcisMesh2(Entity, Mode);
        return;
    }
    Face3D_Type Face{}, Normal{};
    std::int64_t standing = 0;
    for (std::int32_t i = 0; i < SolidMesh.TriangleCount; ++i) {
        CornersOf(i, Face, Normal);
        standing += StandingTriangles(Face.p);
    }
    if (standing == 0) return;
    const int L = index;
    if (Mode == Single) {
        CountObject(L);
        Put(Indent(L));
        Put(standing == 1 ? "object {\n" : "union {\n");
        index = static_cast<std::int16_t>(L + 1);
    }
    for (std::int32_t i = 0; i < SolidMesh.TriangleCount; ++i) {
        CornersOf(i, Face, Normal);
        if (SmoothTriangles && SolidMesh.Triangles[i].Smooth) WriteSmoothTriangle(Face, Normal, 3);
        else WriteTriangle(Face, 3);
    }
    if (Mode == Single) {
        WriteTexture(Entity.Layer, Entity.Look, Mode);
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n\n");
    }
}

void ResetAcisWriter() {
    std::free(Vertices);
    std::free(VertexNormals);
    std::free(Triangles);
    Vertices = VertexNormals = nullptr;
    Triangles = nullptr;
    VertexSlots = NormalSlots = TriangleSlots = 0;
}

}  // namespace Trivex
