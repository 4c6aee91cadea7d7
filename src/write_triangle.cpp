// The triangle writers: a corner set of three or four corners becomes up to
// two triangle or smooth_triangle statements, split on the diagonal from
// corner 0 to corner 2, and a 3DFACE becomes one entity wrapped with the
// texture of its layer at the top level. Reads and moves index; writes to
// Out, warnings to std::cerr.
#include <bit>
#include <cstdint>
#include <cstring>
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

// Vector texts straight into the output buffer: they hold no line end.
static inline void PutText(const char* text, int length) {
    if (Out.used + static_cast<std::size_t>(length) > OutputBufferSize) FlushOutput();
    std::memcpy(Out.buffer + Out.used, text, static_cast<std::size_t>(length));
    Out.used += static_cast<std::size_t>(length);
}

// The corners (and normals) that both triangles share are formatted once,
// and so is a coordinate that an earlier corner of the set has as well (a
// face on an axis plane, or a grid, repeats them).
struct VectorText {
    char text[VectorTextSize];
    int length;
};

// The texts of recent vectors by their bits: the corners and normals of a
// mesh come round again in the cells and faces next to each other. A text
// depends on nothing but the bits, so a hit is the text formatting gives.
struct RecentVector {
    std::uint32_t key[3];
    int filled;
    VectorText text;
};
constexpr int RecentVectorBits = 12;
static RecentVector Recent[1 << RecentVectorBits];

static inline RecentVector& RecentSlot(const std::uint32_t key[3]) {
    std::uint32_t h = key[0] * 0x9E3779B1u ^ key[1] * 0x85EBCA77u ^ key[2] * 0xC2B2AE3Du;
    return Recent[(h ^ (h >> 15)) & ((1u << RecentVectorBits) - 1)];
}

static void FormatCorners(const point* p, int used, VectorText* out) {
    const char* start[4][3];
    int length[4][3];
    int spelled = 0;  // corners whose coordinates start and length hold
    for (int k = 0; k < 4; ++k) {
        if ((used & (1 << k)) == 0) continue;
        const std::uint32_t key[3] = {std::bit_cast<std::uint32_t>(p[k].x), std::bit_cast<std::uint32_t>(p[k].y),
                                      std::bit_cast<std::uint32_t>(p[k].z)};
        RecentVector& recent = RecentSlot(key);
        if (recent.filled && std::memcmp(recent.key, key, sizeof key) == 0) {
            std::memcpy(out[k].text, recent.text.text, static_cast<std::size_t>(recent.text.length));
            out[k].length = recent.text.length;
            continue;
        }
        const float value[3] = {p[k].x, p[k].y, p[k].z};
        char* s = out[k].text;
        *s++ = '<';
        for (int c = 0; c < 3; ++c) {
            if (c != 0) *s++ = ',';
            int from = -1;
            for (int j = 0; j < k && from < 0; ++j) {
                const float earlier[3] = {p[j].x, p[j].y, p[j].z};
                // -0 meets 0 here, and both are written "0".
                if ((spelled & (1 << j)) != 0 && earlier[c] == value[c]) from = j;
            }
            if (from >= 0) {
                length[k][c] = length[from][c];
                std::memcpy(s, start[from][c], static_cast<std::size_t>(length[k][c]));
            } else {
                length[k][c] = FormatCoordinate(value[c], s);
            }
            start[k][c] = s;
            s += length[k][c];
        }
        *s++ = '>';
        out[k].length = static_cast<int>(s - out[k].text);
        spelled |= 1 << k;
        std::memcpy(recent.key, key, sizeof key);
        recent.filled = 1;
        std::memcpy(recent.text.text, out[k].text, static_cast<std::size_t>(out[k].length));
        recent.text.length = out[k].length;
    }
}

// The corners each set of triangles uses.
static inline int CornersUsed(int which) {
    return (which & FirstTriangle ? 0x7 : 0) | (which & SecondTriangle ? 0xD : 0);
}

static void PutTriangle(const VectorText& a, const VectorText& b, const VectorText& c) {
    Put(Indent(index));
    Put("triangle { ");
    PutText(a.text, a.length);
    Put(", ");
    PutText(b.text, b.length);
    Put(", ");
    PutText(c.text, c.length);
    Put("}\n");
}

// Position and normal of three corners, alternately.
static void PutSmoothTriangle(const VectorText* p, const VectorText* n, int i, int j, int k) {
    Put(Indent(index));
    Put("smooth_triangle { ");
    PutText(p[i].text, p[i].length);
    Put(", ");
    PutText(n[i].text, n[i].length);
    Put(", ");
    PutText(p[j].text, p[j].length);
    Put(", ");
    PutText(n[j].text, n[j].length);
    Put(", ");
    PutText(p[k].text, p[k].length);
    Put(", ");
    PutText(n[k].text, n[k].length);
    Put("}\n");
}

void WriteTriangle(Face3D_Type Face, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which == 0) return;
    VectorText p[4];
    FormatCorners(Face.p, CornersUsed(which), p);
    if (which & FirstTriangle) PutTriangle(p[0], p[1], p[2]);
    if (which & SecondTriangle) PutTriangle(p[0], p[2], p[3]);
}

void WriteSmoothTriangle(Face3D_Type Face, Face3D_Type Normal, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which == 0) return;
    VectorText p[4], n[4];
    FormatCorners(Face.p, CornersUsed(which), p);
    FormatCorners(Normal.p, CornersUsed(which), n);
    if (which & FirstTriangle) PutSmoothTriangle(p, n, 0, 1, 2);
    if (which & SecondTriangle) PutSmoothTriangle(p, n, 0, 2, 3);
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
