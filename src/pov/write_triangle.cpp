// The triangle writers: a corner set of three or four corners becomes up to
// two triangle or smooth_triangle statements, split on the diagonal from
// corner 0 to corner 2, and a 3DFACE becomes one entity wrapped with the
// texture of its layer at the top level. Reads and moves index; writes to
// Out, warnings to std::cerr. With ReadyScene the corners of the triangles
// written are added to the box in use (bounds.h).
#include <bit>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "bounds.h"
#include "options.h"
#include "output.h"
#include "look.h"
#include "povout.h"
#include "progress.h"
#include "smooth_rule.h"

namespace Trivex {

// Which triangles of a set of three or four corners stand: a triangle with
// two equal corners is left out; the two are tested on their own.
static inline int TriangleMask(const point* p, int Vertices) {
    int which = 0;
    if (!(p[0] == p[1] || p[1] == p[2] || p[2] == p[0])) which |= FirstTriangle;
    if (Vertices == 4 && !(p[0] == p[2] || p[2] == p[3] || p[3] == p[0])) which |= SecondTriangle;
    return which;
}

static int TrianglesOfCorners(const point* p, int Vertices) {
    if (Vertices < 3) {
        EraseProgress();
        std::cerr << "Warning : Too few vertices in Smooth Polgon. Ignored.\n";
        return 0;
    }
    if (Vertices > 4) {
        EraseProgress();
        std::cerr << "Warning : Too many vertices in Smooth Polygon. Ignored.\n";
        return 0;
    }
    return TriangleMask(p, Vertices);
}

int TrianglesOf(const Face3D_Type& Face, int Vertices) { return TrianglesOfCorners(Face.p, Vertices); }

int StandingTriangles(const point p[4]) {
    const int which = TriangleMask(p, 4);
    return (which & FirstTriangle ? 1 : 0) + (which & SecondTriangle ? 1 : 0);
}

// The texts of recent vectors by their bits: the corners and normals of a
// mesh come round again in the cells and faces next to each other. A text
// depends on nothing but the bits, so a hit is the text formatting gives.
// One slot is one cache line, and the table (64 KB) stays in the second
// level cache beside the input and output buffers streaming through it: a
// larger one missed there on most looks, costing more than the texts it
// kept, and the vectors of a mesh come round within a row or two of its
// cells anyway. Texts longer than a slot holds (every coordinate long,
// rare) are not kept.
constexpr int SlotTextSize = 48;
struct alignas(64) RecentVector {
    char text[SlotTextSize];
    std::uint32_t key[3];
    int length;  // 0: the slot is empty
};
static_assert(sizeof(RecentVector) == 64);
constexpr int RecentVectorBits = 10;
static RecentVector Recent[1 << RecentVectorBits];

static inline RecentVector& RecentSlot(point p) { return Recent[BitsHash(p) & ((1u << RecentVectorBits) - 1)]; }

// The texts of the mesh being written, by vertex number, positions and
// normals apart: the cells and faces of a mesh name each vertex several
// times, and a look here is cheaper than the recent texts' hash and
// compare. Only the first MeshTextSlots vertices of a mesh are kept, so the
// table stays small whatever the mesh; the others go by the recent texts.
// A text is the current mesh's when it carries its number.
constexpr int MeshTextSlots = 1024;
struct alignas(64) MeshText {
    char text[SlotTextSize];
    std::uint32_t mesh;
    int length;
};
static MeshText MeshTexts[2][MeshTextSlots];
static std::uint32_t MeshNumber = 0;  // 0 stands for no mesh

void ResetRecentVectors() {
    std::memset(Recent, 0, sizeof Recent);
    std::memset(MeshTexts, 0, sizeof MeshTexts);
    MeshNumber = 0;
}

// The text of p into its slot, when it fits one.
static void Keep(MeshText& kept, point p) {
    char text[VectorTextSize];
    const int length = FormatVector(p, text);
    if (length > SlotTextSize) return;
    std::memcpy(kept.text, text, SlotTextSize);
    kept.length = length;
    kept.mesh = MeshNumber;
}

// All the texts a mesh keeps are formatted before its first triangle, in
// one pass: a text copied out right after it was formatted waits for its
// bytes to leave the store queue, one formatted a while ago is in the cache.
// Each depends on nothing but the vector's bits, so the triangles come out
// as they would with texts formatted on first use.
void StartMeshTexts(const point* Mesh, const point* Normals, std::int32_t Count) {
    if (++MeshNumber == 0) {  // after 2^32 meshes: forget them all
        std::memset(MeshTexts, 0, sizeof MeshTexts);
        MeshNumber = 1;
    }
    const std::int32_t kept = Count < MeshTextSlots ? Count : MeshTextSlots;
    for (std::int32_t v = 0; v < kept; ++v) {
        Keep(MeshTexts[0][v], Mesh[v]);
        if (Normals) Keep(MeshTexts[1][v], Normals[v]);
    }
}

// The texts of one corner set: positions in slots 0 to 3, normals in 4 to
// 7. A text stands in a slot of Recent (held) or in local. Either has at
// least SlotTextSize bytes behind the text's start, so a text that fits a
// slot is copied as one block of that size.
struct CornerTexts {
    const char* text[8];
    int length[8];
    const RecentVector* held[8];
    char local[8][VectorTextSize];
};

// Formats the used corners of p into slots first to first + 3. The corners
// that both triangles share are formatted once, and so is a coordinate that
// an earlier corner of the set has as well (a face on an axis plane, or a
// grid, repeats them).
static void FormatCorners(const point* p, int used, CornerTexts& t, int first) {
    const char* start[4][3];
    int length[4][3];
    int spelled = 0;  // corners whose coordinates start and length hold
    for (int k = 0; k < 4; ++k) {
        const int slot = first + k;
        t.held[slot] = nullptr;
        if ((used & (1 << k)) == 0) continue;
        const std::uint32_t key[3] = {std::bit_cast<std::uint32_t>(p[k].x), std::bit_cast<std::uint32_t>(p[k].y),
                                      std::bit_cast<std::uint32_t>(p[k].z)};
        RecentVector* recent = &RecentSlot(p[k]);
        if (recent->length != 0 && std::memcmp(recent->key, key, sizeof key) == 0) {
            t.text[slot] = recent->text;
            t.length[slot] = recent->length;
            t.held[slot] = recent;
            continue;
        }
        const float value[3] = {p[k].x, p[k].y, p[k].z};
        char* s = t.local[slot];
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
        spelled |= 1 << k;
        t.text[slot] = t.local[slot];
        t.length[slot] = static_cast<int>(s - t.local[slot]);
        if (t.length[slot] > SlotTextSize) continue;
        // Kept for the sets to come, unless a text of this set stands there.
        int busy = 0;
        for (int j = 0; j < slot; ++j) busy |= t.held[j] == recent;
        if (!busy) {
            std::memcpy(recent->key, key, sizeof key);
            recent->length = t.length[slot];
            std::memcpy(recent->text, t.local[slot], SlotTextSize);
        }
    }
}

// The corners each set of triangles uses.
static inline int CornersUsed(int which) {
    return (which & FirstTriangle ? 0x7 : 0) | (which & SecondTriangle ? 0xD : 0);
}

// A statement is put together in the output buffer, with room made once for
// the longest it can be, and for the bytes a block copy of the last text
// writes past its end. It holds one line end, stored as CR LF.
constexpr std::size_t StatementSize = 4 + 18 + 6 * VectorTextSize + 5 * 2 + 3 + SlotTextSize;

// A vector's text: one fixed-size block when it fits one (a few moves, no
// call); the bytes past its end are overwritten by what follows.
static inline char* AppendText(char* s, const char* text, int n) {
    if (n <= SlotTextSize)
        std::memcpy(s, text, SlotTextSize);
    else
        std::memcpy(s, text, static_cast<std::size_t>(n));
    return s + n;
}

// The triangle on corners i, j, k; with normals, each corner's normal
// follows it. The indentation is blanks, two a level.
static void PutTriangle(const CornerTexts& t, int smooth, int i, int j, int k) {
    ++Written.Triangles;
    if (Out.used + StatementSize > OutputBufferSize) FlushOutput();
    char* s = Out.buffer + Out.used;
    std::memcpy(s, "    ", 4);
    s += IndentLength(index);
    if (smooth) {
        std::memcpy(s, "smooth_triangle { ", 18);
        s += 18;
    } else {
        std::memcpy(s, "triangle { ", 11);
        s += 11;
    }
    const int corner[3] = {i, j, k};
    for (int c = 0; c < 3; ++c) {
        if (c != 0) {
            std::memcpy(s, ", ", 2);
            s += 2;
        }
        s = AppendText(s, t.text[corner[c]], t.length[corner[c]]);
        if (smooth) {
            std::memcpy(s, ", ", 2);
            s = AppendText(s + 2, t.text[4 + corner[c]], t.length[4 + corner[c]]);
        }
    }
    std::memcpy(s, "}\r\n", 3);
    Out.used = static_cast<std::size_t>(s + 3 - Out.buffer);
}

// A smooth triangle that POV-Ray would drop for its normals, mended
// (smooth_rule.h): its zero normals replaced by the face's own, or, where
// that is not enough, written flat. Its normal texts are made here, apart
// from the set's: the other triangle of the set keeps its own.
__attribute__((noinline)) static void PutMendedTriangle(const CornerTexts& t, const point* p, const point* n,
                                                        int i, int j, int k) {
    const int corner[3] = {i, j, k};
    const point q[3] = {p[i], p[j], p[k]};
    point m[3] = {n[i], n[j], n[k]};
    const int smooth = MendCornerNormals(q, m);
    CornerTexts u = t;
    if (smooth) {
        for (int c = 0; c < 3; ++c) {
            const int slot = 4 + corner[c];
            u.length[slot] = FormatVector(m[c], u.local[slot]);
            u.text[slot] = u.local[slot];
        }
    }
    PutTriangle(u, smooth, i, j, k);
}

// The triangle on corners i, j, k of a set, smooth when normals are given
// and POV-Ray takes them; clear when the quick judgement found they do.
static inline void PutSetTriangle(const CornerTexts& t, const point* p, const point* n, int clear, int i, int j,
                                  int k) {
    if (n && !clear && NormalsDropTriangleExactly(p[i], p[j], p[k], n[i], n[j], n[k]))
        PutMendedTriangle(t, p, n, i, j, k);
    else
        PutTriangle(t, n != nullptr, i, j, k);
}

static_assert(FirstTriangle == 1 && SecondTriangle == 2, "the bits of SetNormalsClearlyStand");

// The triangles of which whose normals clearly stand (smooth_rule.h): both
// of a set of four at once, as nearly every face of a mesh has them.
static inline int ClearlyStanding(const point* p, const point* n, int which) {
    if (which == (FirstTriangle | SecondTriangle)) return SetNormalsClearlyStand(p, n);
    if (which & FirstTriangle) return NormalsClearlyStand(p[0], p[1], p[2], n[0], n[1], n[2]);
    return NormalsClearlyStand(p[0], p[2], p[3], n[0], n[2], n[3]) << 1;
}

// The triangles that stand of a corner set, with normals when given.
static void PutTriangles(const point* p, const point* n, int which, const std::int64_t* vertex = nullptr) {
    if (ReadyScene) {
        // Corners 0 and 2 stand in both triangles; corner 1 of a triangle
        // that was left out equals corner 0 or 2, so it adds nothing new.
        // Corner 3 counts only with the second triangle: a set of three has
        // no corner 3.
        AddDrawn(p[0]);
        AddDrawn(p[1]);
        AddDrawn(p[2]);
        if (which & SecondTriangle) AddDrawn(p[3]);
    }
    CornerTexts t;
    for (auto& held : t.held) held = nullptr;
    int used = CornersUsed(which), normals = n ? used : 0;
    if (vertex) {
        // The texts kept for this mesh first, in a loop of its own: nearly
        // every corner of a mesh finds its texts there.
        for (int k = 0; k < 4; ++k) {
            if ((used & (1 << k)) == 0 || vertex[k] >= MeshTextSlots) continue;
            const MeshText& position = MeshTexts[0][vertex[k]];
            if (position.mesh == MeshNumber) {
                t.text[k] = position.text;
                t.length[k] = position.length;
                used &= ~(1 << k);
            }
            const MeshText& normal = MeshTexts[1][vertex[k]];
            if ((normals & (1 << k)) != 0 && normal.mesh == MeshNumber) {
                t.text[4 + k] = normal.text;
                t.length[4 + k] = normal.length;
                normals &= ~(1 << k);
            }
        }
    }
    if (used) FormatCorners(p, used, t, 0);
    if (normals) FormatCorners(n, normals, t, 4);
    const int clear = n ? ClearlyStanding(p, n, which) : 0;
    if (which & FirstTriangle) PutSetTriangle(t, p, n, clear & FirstTriangle, 0, 1, 2);
    if (which & SecondTriangle) PutSetTriangle(t, p, n, clear & SecondTriangle, 0, 2, 3);
}

void WriteTriangle(const Face3D_Type& Face, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which != 0) PutTriangles(Face.p, nullptr, which);
}

void WriteSmoothTriangle(const Face3D_Type& Face, const Face3D_Type& Normal, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which != 0) PutTriangles(Face.p, Normal.p, which);
}

void WriteMeshCorners(const point* Mesh, const point* Normals, const std::int64_t* Vertex, int Vertices,
                      int smooth) {
    point p[4], n[4];
    for (int k = 0; k < Vertices && k < 4; ++k) {
        p[k] = Mesh[Vertex[k]];
        n[k] = Normals[Vertex[k]];
    }
    int which = TrianglesOfCorners(p, Vertices);
    if (which != 0) PutTriangles(p, smooth ? n : nullptr, which, Vertex);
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
    CountObject(L);
    PutBytes(Indent(L), static_cast<std::size_t>(IndentLength(L)));
    if (which == (FirstTriangle | SecondTriangle))
        PutBytes("union {\r\n", 9);
    else
        PutBytes("object {\r\n", 10);
    index = static_cast<std::int16_t>(L + 1);
    PutTriangles(Face3D.p, nullptr, which);
    WriteTexture(Face3D.Layer, Face3D.Look, Mode);
    index = static_cast<std::int16_t>(L);
    PutBytes(Indent(L), static_cast<std::size_t>(IndentLength(L)));
    PutBytes("}\r\n\r\n", 5);
}

}  // namespace Trivex
