// The triangle writers: a corner set of three or four corners becomes up to
// two triangle or smooth_triangle statements, split on the diagonal from
// corner 0 to corner 2, and a 3DFACE becomes one entity wrapped with the
// texture of its layer at the top level. Reads and moves index; writes to
// Out, warnings to std::cerr.
#include <iostream>

#include "output.h"
#include "povout.h"

namespace Trivex {

enum { FirstTriangle = 1, SecondTriangle = 2 };

// Which triangles of the corner set stand: a triangle with two equal
// corners is left out; the two are tested on their own. 0 after a warning.
static int TrianglesOf(const Face3D_Type& Face, int Vertices) {
    if (Vertices < 3) {
        std::cerr << "Warning : Too few vertices in Smooth Polgon. Ignored.\n";
        return 0;
    }
    if (Vertices > 4) {
        std::cerr << "Warning : Too many vertices in Smooth Polygon. Ignored.\n";
        return 0;
    }
    const point* p = Face.p;
    int which = 0;
    if (!(p[0] == p[1] || p[1] == p[2] || p[2] == p[0])) which |= FirstTriangle;
    if (Vertices == 4 && !(p[0] == p[2] || p[2] == p[3] || p[3] == p[0])) which |= SecondTriangle;
    return which;
}

static void PutTriangle(point a, point b, point c) {
    Put(Indent(index));
    Put("triangle { ");
    WriteVector(a);
    Put(", ");
    WriteVector(b);
    Put(", ");
    WriteVector(c);
    Put("}\n");
}

static void PutSmoothTriangle(const Face3D_Type& Face, const Face3D_Type& Normal, int i, int j, int k) {
    Put(Indent(index));
    Put("smooth_triangle { ");
    WriteVector(Face.p[i]);
    Put(", ");
    WriteVector(Normal.p[i]);
    Put(", ");
    WriteVector(Face.p[j]);
    Put(", ");
    WriteVector(Normal.p[j]);
    Put(", ");
    WriteVector(Face.p[k]);
    Put(", ");
    WriteVector(Normal.p[k]);
    Put("}\n");
}

void WriteTriangle(Face3D_Type Face, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which & FirstTriangle) PutTriangle(Face.p[0], Face.p[1], Face.p[2]);
    if (which & SecondTriangle) PutTriangle(Face.p[0], Face.p[2], Face.p[3]);
}

void WriteSmoothTriangle(Face3D_Type Face, Face3D_Type Normal, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which & FirstTriangle) PutSmoothTriangle(Face, Normal, 0, 1, 2);
    if (which & SecondTriangle) PutSmoothTriangle(Face, Normal, 0, 2, 3);
}

void WriteTriangleEntity(Face3D_Type Face3D, WriteMode Mode) {
    if (Mode != Single) {
        WriteTriangle(Face3D, 4);
        return;
    }
    // POV-Ray takes exactly one shape in an object: two triangles need a
    // union, and a face with none would leave an object it refuses.
    int which = TrianglesOf(Face3D, 4);
    if (which == 0) return;
    const int L = index;
    Put(Indent(L));
    Put(which == (FirstTriangle | SecondTriangle) ? "union {\n" : "object {\n");
    index = static_cast<std::int16_t>(L + 1);
    WriteTriangle(Face3D, 4);
    WriteTexture(Face3D.Layer);
    index = static_cast<std::int16_t>(L);
    Put(Indent(L));
    Put("}\n\n");
}

}  // namespace Trivex
