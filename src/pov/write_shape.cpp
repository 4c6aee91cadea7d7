// The triangles of one full-geometry entity (a SOLID's prism, a wall),
// gathered as corner sets before any is written, so that the wrapper can
// be chosen as for a 3DFACE: an entity that keeps no triangle writes
// nothing, one triangle stands in an object, more in a union; in a block
// with +m they join its mesh2 (block_mesh2.cpp). Fills ShapeSets
// (geometry.h); writes to Out.
#include "look.h"
#include "mesh2.h"
#include "output.h"
#include "povout.h"

namespace Trivex {

static std::int32_t SetCount = 0;

void BeginShape() { SetCount = 0; }

void AddShapeSet(point a, point b, point c, point d) {
    ReserveShapeSlot(SetCount);
    ShapeSets[SetCount++] = {{a, b, c, d}};
}

std::int64_t StandingShapeTriangles() {
    std::int64_t triangles = 0;
    for (std::int32_t k = 0; k < SetCount; ++k) triangles += StandingTriangles(ShapeSets[k].p);
    return triangles;
}

void WriteShape(char* Layer, const Look_Type& Look, WriteMode Mode, const char* Overlay) {
    // With +m a block holds them for its mesh2; an overlay needs its own object.
    if (!Overlay && HoldShape(ShapeSets, SetCount, Layer, Look, Mode)) return;
    Face3D_Type Face{};
    std::int64_t triangles = 0;
    if (Mode == Single) {
        triangles = StandingShapeTriangles();
        if (triangles == 0) return;
    }
    const int L = index;
    if (Mode == Single) {
        CountObject(L);
        Put(Indent(L));
        Put(triangles == 1 ? "object {\n" : "union {\n");
        index = static_cast<std::int16_t>(L + 1);
    }
    for (std::int32_t k = 0; k < SetCount; ++k) {
        for (int c = 0; c < 4; ++c) Face.p[c] = ShapeSets[k].p[c];
        WriteTriangle(Face, 4);
    }
    if (Mode == Single) {
        WriteTexture(Layer, Look, Mode);
        if (Overlay) {
            Put(Indent(index));
            Put(Overlay);
        }
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n\n");
    }
}

}  // namespace Trivex
