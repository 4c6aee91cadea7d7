// The triangle writers: a corner set of three or four corners becomes up to
// two triangle or smooth_triangle statements, split on the diagonal from
// corner 0 to corner 2, and a 3DFACE becomes one entity wrapped with the
// texture of its layer at the top level. Reads and moves index; writes to
// Out, warnings to std::cerr. With ReadyScene the corners of the triangles
// written are added to the box in use (bounds.h).
#include <algorithm>
#include <bit>
#include <emmintrin.h>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>

#include "bounds.h"
#include "fixed_form.h"
#include "options.h"
#include "output.h"
#include "look.h"
#include "povout.h"
#include "progress.h"
#include "mesh_cells.h"
#include "smooth_rule.h"

namespace Trivex {

// Which triangles of a set of three or four corners stand: a triangle with
// two equal corners is left out; the two are tested on their own.
// Corners compare in the vector unit as == does: -0 meets 0, NaN nothing.
// Corner k below 3 is loaded with the next float in its last lane, corner
// 3 from the float before it, so no load reads past the four.
static inline __m128 CornerLanes(const point* p, int k) { return _mm_loadu_ps(&p[k].x); }
static inline __m128 LastCornerLanes(const point* p) {
    const __m128 w = _mm_loadu_ps(&p[2].z);
    return _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 3, 2, 1));
}
// A point on its own, its last lane 0.
static inline __m128 PointLanes(const point& q) {
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&q.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&q.z));
}
static inline int SameCorner(__m128 a, __m128 b) { return (_mm_movemask_ps(_mm_cmpeq_ps(a, b)) & 7) == 7; }

static inline int FirstStands(__m128 a, __m128 b, __m128 c) {
    return !(SameCorner(a, b) | SameCorner(b, c) | SameCorner(c, a));
}
static inline int SecondStands(__m128 a, __m128 c, __m128 d) {
    return !(SameCorner(a, c) | SameCorner(c, d) | SameCorner(d, a));
}

static inline int TriangleMask(const point* p, int Vertices) {
    const __m128 a = CornerLanes(p, 0), b = CornerLanes(p, 1), c = CornerLanes(p, 2);
    int which = FirstStands(a, b, c) ? FirstTriangle : 0;
    if (Vertices == 4 && SecondStands(a, c, LastCornerLanes(p))) which |= SecondTriangle;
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
struct MeshTextTables {
    MeshText slot[2][MeshTextSlots];
    MeshText after;  // room for the last slot's text to run on
};
static MeshTextTables KeptMeshTexts;
static MeshText (&MeshTexts)[2][MeshTextSlots] = KeptMeshTexts.slot;
static std::uint32_t MeshNumber = 0;  // 0 stands for no mesh
// Below these vertex numbers every position, and with it every normal, of
// the mesh being written is kept: one compare tells a cell whose texts are
// all there.
static std::uint64_t AllPositionsBelow = 0, AllNormalsBelow = 0;

// Where corners do not come round again (3DFACEs scattered over a
// drawing), every look in Recent misses and every text kept there is
// lost: after RecentTrial sets in a row that found none, the looks pause
// for RecentPause sets, then resume to see whether corners recur by now.
// Each trial that finds none doubles the pause, up to LongestPause: a
// trial's looks all miss a table gone cold, so they cost more than the
// sets they try, and a drawing that scatters its corners goes on so.
constexpr int RecentTrial = 256;
constexpr int RecentPause = 4096, LongestPause = 1 << 16;
static int RecentMisses = 0;  // sets in a row whose looks all missed
static int RecentPaused = 0;  // sets still to go without looks
static int NextPause = RecentPause;

void ResetRecentVectors() {
    std::memset(Recent, 0, sizeof Recent);
    std::memset(&KeptMeshTexts, 0, sizeof KeptMeshTexts);
    MeshNumber = 0;
    AllPositionsBelow = AllNormalsBelow = 0;
    RecentMisses = RecentPaused = 0;
    NextPause = RecentPause;
}

// The texts of a table's first count vectors formatted straight into
// their slots, several at once (FormatVectors): one formatted aside and
// copied in would be loaded in blocks that wait on the bytes' stores. A
// text of VectorTextSize runs into the next slot's text, never further
// (a slot of the second table has one after it too); the slots are
// written in order, so a text run over is written again or not the mesh's.
// 0 when a text does not fit its slot, which then holds none.
static_assert(VectorTextSize + 1 <= sizeof(MeshText) + SlotTextSize);
static int Keep(MeshText* kept, const point* p, std::int32_t count) {
    FormatVectors(p, count, kept[0].text, sizeof(MeshText), &kept[0].length);
    int fit = 1;
    for (std::int32_t v = 0; v < count; ++v) {
        const int fits = kept[v].length <= SlotTextSize;
        kept[v].mesh = fits ? MeshNumber : 0;
        fit &= fits;
    }
    return fit;
}

// All the texts a mesh keeps are formatted before its first triangle, in
// one pass: a text copied out right after it was formatted waits for its
// bytes to leave the store queue, one formatted a while ago is in the cache.
// Each depends on nothing but the vector's bits, so the triangles come out
// as they would with texts formatted on first use.
void StartMeshTexts(const point* Mesh, const point* Normals, std::int32_t Count) {
    if (++MeshNumber == 0) {  // after 2^32 meshes: forget them all
        std::memset(&KeptMeshTexts, 0, sizeof KeptMeshTexts);
        MeshNumber = 1;
    }
    const std::int32_t kept = Count < MeshTextSlots ? Count : MeshTextSlots;
    const int positions = Keep(MeshTexts[0], Mesh, kept);
    const int normals = Normals != nullptr && Keep(MeshTexts[1], Normals, kept);
    AllPositionsBelow = positions && kept > 0 ? static_cast<std::uint64_t>(kept) : 0;
    AllNormalsBelow = normals ? AllPositionsBelow : 0;
}

// The texts of one corner set as they become known: positions in slots 0
// to 3, normals in 4 to 7. A text stands in a kept slot (Recent or
// MeshTexts) or in the output buffer, where the set's first use of it
// formatted it; either way at least SlotTextSize bytes follow its start,
// so a text that fits a slot is moved as one block of that size.
struct SetTexts {
    const char* text[8];
    int length[8];
    int known;    // slots whose text is known
    int spelled;  // slots formatted in this set, kept in Recent after it
    RecentVector* recent[8];  // each slot's place in Recent, when looked up
    // The coordinates formatted so far, positions and normals apart, by
    // axis: a coordinate that an earlier corner of the set has as well (a
    // face on an axis plane, or a grid, repeats them) is copied, not
    // formatted again. An entry not yet filled is NaN, which meets nothing.
    int count[2];
    alignas(16) float value[2][3][4];
    alignas(16) const char* start[2][3][4];
    alignas(16) int size[2][3][4];
};

// Blocks of 32 and 48 bytes moved through registers, all loaded before
// any is stored: the source may run on into the target when both are in
// the output buffer.
static inline __m128i Load16(const char* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); }
static inline void Store16(char* to, __m128i w) { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), w); }
static inline void Move32(char* to, const char* from) {
    const __m128i a = Load16(from), b = Load16(from + 16);
    Store16(to, a);
    Store16(to + 16, b);
}
static inline void Move48(char* to, const char* from) {
    const __m128i a = Load16(from), b = Load16(from + 16), c = Load16(from + 32);
    Store16(to, a);
    Store16(to + 16, b);
    Store16(to + 32, c);
}
static_assert(SlotTextSize == 48, "a slot's text is moved as three words");

// A known text at s; the bytes a block move writes past its end are
// overwritten by what follows, or lie past the end of the output.
static inline char* AppendText(char* s, const char* text, int n) {
    if (n <= SlotTextSize)
        Move48(s, text);
    else
        std::memmove(s, text, static_cast<std::size_t>(n));
    return s + n;
}

// Formats v at s as the text of slot, each coordinate copied where an
// earlier corner of the set has it; returns the text's end.
__attribute__((always_inline)) static inline char* Spell(SetTexts& t, int slot, point v, char* s) {
    const int g = slot >> 2;
    const int m = t.count[g]++;  // below 4: each slot is formatted once
    if (m == 0) {
        for (auto& axis : t.value[g]) _mm_store_ps(axis, _mm_set1_ps(std::numeric_limits<float>::quiet_NaN()));
        std::memset(t.size[g], 0, sizeof t.size[g]);
        std::memset(t.start[g], 0, sizeof t.start[g]);
    }
    t.text[slot] = s;
    t.known |= 1 << slot;
    t.spelled |= 1 << slot;
    const float value[3] = {v.x, v.y, v.z};
    *s++ = '<';
    for (int c = 0; c < 3; ++c) {
        if (c != 0) *s++ = ',';
        // -0 meets 0 here, and both are written "0".
        const unsigned same =
            static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(_mm_load_ps(t.value[g][c]), _mm_set1_ps(value[c]))));
        int n;
        if (same != 0) {
            const int j = std::countr_zero(same);
            n = t.size[g][c][j];
            if (n <= 32)
                Move32(s, t.start[g][c][j]);
            else
                std::memmove(s, t.start[g][c][j], static_cast<std::size_t>(n));
        } else {
            n = FormatCoordinate(value[c], s);
        }
        t.value[g][c][m] = value[c];
        t.start[g][c][m] = s;
        t.size[g][c][m] = n;
        s += n;
    }
    *s++ = '>';
    t.length[slot] = static_cast<int>(s - t.text[slot]);
    return s;
}

// Spell out of line, where nearly every text is known (a mesh's).
__attribute__((noinline)) static char* SpellApart(SetTexts& t, int slot, point v, char* s) {
    return Spell(t, slot, v, s);
}

// The text of slot at s, the point v's; formatted here on first use.
// Kept: every text of the set stands in a kept slot, and fits it.
template <int Apart, int Kept>
__attribute__((always_inline)) static inline char* PutText(SetTexts& t, int slot, const point& v, char* s) {
    if (Kept) {
        Move48(s, t.text[slot]);
        return s + t.length[slot];
    }
    if (t.known & (1 << slot)) return AppendText(s, t.text[slot], t.length[slot]);
    return Apart ? SpellApart(t, slot, v, s) : Spell(t, slot, v, s);
}

// The start of a statement by level (0 to 2, two blanks a level), each in
// a block moved whole.
struct StatementHead {
    char text[32];
    int length;
};
static const StatementHead FlatHeads[3] = {{"triangle { ", 11}, {"  triangle { ", 13}, {"    triangle { ", 15}};
static const StatementHead SmoothHeads[3] = {
    {"smooth_triangle { ", 18}, {"  smooth_triangle { ", 20}, {"    smooth_triangle { ", 22}};

// A statement's start at s, counted as written; returns its end.
template <int Smooth>
__attribute__((always_inline)) static inline char* PutStatementHead(char* s) {
    ++Written.Triangles;
    const StatementHead& head = (Smooth ? SmoothHeads : FlatHeads)[IndentLength(index) >> 1];
    std::memcpy(s, head.text, sizeof head.text);
    return s + head.length;
}

// The longest a statement can be, and the bytes a block move of its last
// text writes past its end. It holds one line end, stored as CR LF.
constexpr std::size_t StatementSize = 22 + 6 * VectorTextSize + 5 * 2 + 3 + SlotTextSize;

// The statement of the triangle on corners i, j, k at s; with normals,
// each corner's normal follows it: the set's, or (mended not null) the
// mended triangle's own, formatted here and kept apart from the set's.
// Returns its end.
template <int Smooth, int Kept>
__attribute__((always_inline)) static inline char* PutStatement(SetTexts& t, const point* p, const point* n,
                                                                const point* mended, int i, int j, int k, char* s) {
    s = PutStatementHead<Smooth>(s);
    const int corner[3] = {i, j, k};
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) {
        if (c != 0) {
            std::memcpy(s, ", ", 2);
            s += 2;
        }
        s = PutText<Smooth, Kept>(t, corner[c], p[corner[c]], s);
        if (Smooth) {
            std::memcpy(s, ", ", 2);
            s += 2;
            if (mended)
                s += FormatVector(mended[c], s);
            else
                s = PutText<Smooth, Kept>(t, 4 + corner[c], n[corner[c]], s);
        }
    }
    std::memcpy(s, "}\r\n", 3);
    return s + 3;
}

// A smooth triangle that POV-Ray would drop for its normals, mended
// (smooth_rule.h): its zero normals replaced by the face's own, or, where
// that is not enough, written flat.
__attribute__((noinline)) static char* PutMendedTriangle(SetTexts& t, const point* p, const point* n, int i, int j,
                                                         int k, char* s) {
    const point q[3] = {p[i], p[j], p[k]};
    point m[3] = {n[i], n[j], n[k]};
    if (MendCornerNormals(q, m)) return PutStatement<1, 0>(t, p, n, m, i, j, k, s);
    return PutStatement<0, 0>(t, p, n, nullptr, i, j, k, s);
}

// The triangle on corners i, j, k of a set, smooth when normals are given
// and POV-Ray takes them; clear when the quick judgement found they do.
template <int Kept>
__attribute__((always_inline)) static inline char* PutSetTriangle(SetTexts& t, const point* p, const point* n,
                                                                  int clear, int i, int j, int k, char* s) {
    if (!n) return PutStatement<0, Kept>(t, p, n, nullptr, i, j, k, s);
    if (!clear && NormalsDropTriangleExactly(p[i], p[j], p[k], n[i], n[j], n[k]))
        return PutMendedTriangle(t, p, n, i, j, k, s);
    return PutStatement<1, Kept>(t, p, n, nullptr, i, j, k, s);
}

static_assert(FirstTriangle == 1 && SecondTriangle == 2, "the bits of SetNormalsClearlyStand");

// The triangles of which whose normals clearly stand (smooth_rule.h): both
// of a set of four at once, as nearly every face of a mesh has them.
static inline int ClearlyStanding(const point* p, const point* n, int which) {
    if (which == (FirstTriangle | SecondTriangle)) return SetNormalsClearlyStand(p, n);
    if (which & FirstTriangle) return NormalsClearlyStand(p[0], p[1], p[2], n[0], n[1], n[2]);
    return NormalsClearlyStand(p[0], p[2], p[3], n[0], n[2], n[3]) << 1;
}

// Coordinate c of a corner at s: copied from the earlier corner that has
// it (the lowest bit of same names it), else formatted. Its place and
// length are kept for the corners after it.
static inline char* PutNewCoordinate(float value, unsigned same, const char* const* earlier, const int* earlierSize,
                                     const char*& start, int& size, char* s) {
    start = s;
    if (same != 0) {
        const int j = std::countr_zero(same);
        size = earlierSize[j];
        Move32(s, earlier[j]);
    } else {
        size = FormatCoordinate(value, s);
    }
    return s + size;
}

// Corner K of a flat set at s, each coordinate copied from the first
// earlier corner that has it: axis holds the set's coordinates by axis.
// The corner's text is t's slot K.
template <int K>
__attribute__((always_inline)) static inline char* PutNewCorner(SetTexts& t, const __m128* axis, const point* p,
                                                                const char* (*start)[4], int (*size)[4], char* s) {
    const float* q = &p[K].x;
    t.text[K] = s;
    *s++ = '<';
#pragma GCC unroll 3
    for (int x = 0; x < 3; ++x) {
        const __m128 own = _mm_shuffle_ps(axis[x], axis[x], _MM_SHUFFLE(K, K, K, K));
        const unsigned from = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(axis[x], own))) & ((1u << K) - 1);
        s = PutNewCoordinate(q[x], from, start[x], size[x], start[x][K], size[x][K], s);
        *s++ = x < 2 ? ',' : '>';
    }
    t.length[K] = static_cast<int>(s - t.text[K]);
    return s;
}

// Both triangles of a flat set of four corners none of whose texts is kept
// (a 3DFACE's, nearly always), formatted in order as the general way does,
// the corners' equal coordinates found side by side. Returns the end; the
// texts stand in t for Recent.
static char* PutNewFlatSet(SetTexts& t, const point* p, char* s) {
    __m128 axis[4] = {CornerLanes(p, 0), CornerLanes(p, 1), CornerLanes(p, 2), LastCornerLanes(p)};
    _MM_TRANSPOSE4_PS(axis[0], axis[1], axis[2], axis[3]);
    const char* start[3][4];  // by axis, then corner
    int size[3][4];
    const StatementHead& head = FlatHeads[IndentLength(index) >> 1];
    Written.Triangles += 2;
    std::memcpy(s, head.text, sizeof head.text);
    s += head.length;
    s = PutNewCorner<0>(t, axis, p, start, size, s);
    std::memcpy(s, ", ", 2);
    s += 2;
    s = PutNewCorner<1>(t, axis, p, start, size, s);
    std::memcpy(s, ", ", 2);
    s += 2;
    s = PutNewCorner<2>(t, axis, p, start, size, s);
    std::memcpy(s, "}\r\n", 3);
    s += 3;
    std::memcpy(s, head.text, sizeof head.text);
    s += head.length;
    s = AppendText(s, t.text[0], t.length[0]);
    std::memcpy(s, ", ", 2);
    s = AppendText(s + 2, t.text[2], t.length[2]);
    std::memcpy(s, ", ", 2);
    s += 2;
    s = PutNewCorner<3>(t, axis, p, start, size, s);
    std::memcpy(s, "}\r\n", 3);
    t.known |= 0xF;
    t.spelled |= 0xF;
    return s + 3;
}

#if defined(__x86_64__)
// A coordinate's text in two words held in registers, so that a corner
// written twice is stored twice, never read back from the bytes just
// stored narrowly: what goes before the number (Lead, LeadLength bytes of
// it), its minus, the whole digits; then the point and places.
struct CoordinateWords {
    std::uint64_t head, places;
    std::uint64_t headLength, length;
};

// Signed: the minus is written when negative; without, no coordinate of
// the set has one.
template <std::uint64_t Lead, unsigned LeadLength, int Signed>
__attribute__((always_inline)) static inline CoordinateWords Words(std::uint64_t N, unsigned negative) {
    const SmallText text = SmallMillionthsText(N);
    if (!Signed)
        return {Lead | text.whole << (8 * LeadLength), text.places, LeadLength + text.wholeLength,
                LeadLength + text.wholeLength + text.placesLength};
    const std::uint64_t minus = (std::uint64_t{'-'} << (8 * LeadLength)) & (0 - std::uint64_t{negative});
    return {Lead | minus | text.whole << (8 * (LeadLength + negative)), text.places,
            LeadLength + negative + text.wholeLength, LeadLength + negative + text.wholeLength + text.placesLength};
}

static inline char* PutWords(const CoordinateWords& w, char* s) {
    std::memcpy(s, &w.head, 8);
    std::memcpy(s + w.headLength, &w.places, 8);
    return s + w.length;
}

// A corner's three coordinates. The first corner of a statement follows
// its '<'; the others bring the end of the corner before them with them.
struct CornerWords {
    CoordinateWords c[3];
};

constexpr std::uint64_t NextCorner = '>' | ',' << 8 | ' ' << 16 | '<' << 24;  // ">, <"

// Corner K of four whose twelve floats lie in r one after another.
template <int K, int Signed>
__attribute__((always_inline)) static inline CornerWords Corner(const SmallLanes* r, unsigned negative) {
    CornerWords w;
    const unsigned sign = negative >> (3 * K);
    w.c[0] = K == 0 ? Words<0, 0, Signed>(LaneMillionths<3 * K>(r), sign & 1)
                    : Words<NextCorner, 4, Signed>(LaneMillionths<3 * K>(r), sign & 1);
    w.c[1] = Words<',', 1, Signed>(LaneMillionths<3 * K + 1>(r), (sign >> 1) & 1);
    w.c[2] = Words<',', 1, Signed>(LaneMillionths<3 * K + 2>(r), (sign >> 2) & 1);
    return w;
}

static inline char* PutCorner(const CornerWords& w, char* s) {
    return PutWords(w.c[2], PutWords(w.c[1], PutWords(w.c[0], s)));
}

// The start of a statement by level with its first corner's '<', and the
// end with its last corner's '>'.
static const StatementHead FlatCornerHeads[3] = {
    {"triangle { <", 12}, {"  triangle { <", 14}, {"    triangle { <", 16}};
constexpr char StatementEnd[4] = {'>', '}', '\r', '\n'};

// Both triangles of a flat set of four corners none of whose texts is
// kept, from the millionths of its twelve floats (SmallMillionths) in r,
// each corner's words stored where each statement has it. With Keep, the
// texts stand in t for Recent.
template <int Signed>
__attribute__((always_inline)) static inline char* PutSmallFlatSet(SetTexts& t, const SmallLanes* r,
                                                                   unsigned negative, int keep, char* s) {
    const CornerWords c0 = Corner<0, Signed>(r, negative), c1 = Corner<1, Signed>(r, negative),
                      c2 = Corner<2, Signed>(r, negative), c3 = Corner<3, Signed>(r, negative);
    const StatementHead& head = FlatCornerHeads[IndentLength(index) >> 1];
    Written.Triangles += 2;
    std::memcpy(s, head.text, sizeof head.text);
    s += head.length;
    char* const text0 = s - 1;
    s = PutCorner(c0, s);
    char* const text1 = s + 3;
    s = PutCorner(c1, s);
    char* const text2 = s + 3;
    s = PutCorner(c2, s);
    char* const end2 = s;
    std::memcpy(s, StatementEnd, 4);
    s += 4;
    std::memcpy(s, head.text, sizeof head.text);
    s += head.length;
    s = PutCorner(c2, PutCorner(c0, s));
    char* const text3 = s + 3;
    s = PutCorner(c3, s);
    std::memcpy(s, StatementEnd, 4);
    if (keep) {
        // Each text from its '<' to its '>', which the next corner's lead
        // or the statement's end brought.
        t.text[0] = text0;
        t.text[1] = text1;
        t.text[2] = text2;
        t.text[3] = text3;
        t.length[0] = static_cast<int>(text1 - 2 - text0);
        t.length[1] = static_cast<int>(text2 - 2 - text1);
        t.length[2] = static_cast<int>(end2 + 1 - text2);
        t.length[3] = static_cast<int>(s + 1 - text3);
        t.known |= 0xF;
        t.spelled |= 0xF;
    }
    return s + 4;
}

// The same when every coordinate is zero or of the fixed form below 1000
// and none is near a half; nullptr, having written nothing that counts,
// for the general way.
__attribute__((noinline)) static char* PutSmallFlatSet(SetTexts& t, const point* p, int keep, char* s) {
    const float* f = &p[0].x;
    const SmallLanes r[3] = {SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f))),
                             SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 4))),
                             SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 8)))};
    if ((r[0].outside | r[1].outside | r[2].outside) & 0xF) return nullptr;
    const unsigned negative = (r[0].negative | r[1].negative << 4 | r[2].negative << 8) & 0xFFF;
    if (negative) return PutSmallFlatSet<1>(t, r, negative, keep, s);
    return PutSmallFlatSet<0>(t, r, 0, keep, s);
}

// Four new corners of a flat set while the recent texts are paused (a
// 3DFACE's, nearly always): nothing is looked up or kept, so the set
// needs none of the general way's records. 0, having written nothing,
// when its coordinates are not all of the quick form.
static inline int PutPausedFlatSet(const point* p) {
    if (Out.used + 2 * StatementSize > OutputBufferSize) FlushOutput();
    SetTexts unused;
    char* end = PutSmallFlatSet(unused, p, 0, Out.buffer + Out.used);
    if (end == nullptr) return 0;
    --RecentPaused;  // as the general way counts the set
    Out.used = static_cast<std::size_t>(end - Out.buffer);
    return 1;
}
#endif

static inline void Key(std::uint32_t key[3], point v) {
    key[0] = std::bit_cast<std::uint32_t>(v.x);
    key[1] = std::bit_cast<std::uint32_t>(v.y);
    key[2] = std::bit_cast<std::uint32_t>(v.z);
}

// The recent text of v as the text of slot, when one is kept.
static inline void LookRecent(SetTexts& t, int slot, point v) {
    RecentVector& recent = RecentSlot(v);
    t.recent[slot] = &recent;
    std::uint32_t key[3];
    Key(key, v);
    if (recent.length != 0 && std::memcmp(recent.key, key, sizeof key) == 0) {
        t.text[slot] = recent.text;
        t.length[slot] = recent.length;
        t.known |= 1 << slot;
    }
}

// The texts the set formatted, kept for the sets to come. Only after its
// statements are written: a slot taken over may have held one of its texts.
static inline void KeepRecent(const SetTexts& t, const point* p, const point* n) {
    for (unsigned left = static_cast<unsigned>(t.spelled); left != 0; left &= left - 1) {
        const int slot = std::countr_zero(left);
        if (t.length[slot] > SlotTextSize) continue;
        RecentVector& recent = *t.recent[slot];
        Key(recent.key, slot < 4 ? p[slot] : n[slot - 4]);
        recent.length = t.length[slot];
        Move48(recent.text, t.text[slot]);
    }
}

// The corners each set of triangles uses.
static inline int CornersUsed(int which) {
    return (which & FirstTriangle ? 0x7 : 0) | (which & SecondTriangle ? 0xD : 0);
}

// The triangles that stand of a corner set, with normals when given, put
// together in the output buffer with room made once for both.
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
    SetTexts t;
    t.known = 0;
    t.spelled = 0;
    t.count[0] = t.count[1] = 0;
    const int used = CornersUsed(which);
    if (vertex) {
        // The texts kept for this mesh first: nearly every corner of a mesh
        // finds its texts there.
        for (int k = 0; k < 4; ++k) {
            if ((used & (1 << k)) == 0 || vertex[k] >= MeshTextSlots) continue;
            const MeshText& position = MeshTexts[0][vertex[k]];
            if (position.mesh == MeshNumber) {
                t.text[k] = position.text;
                t.length[k] = position.length;
                t.known |= 1 << k;
            }
            const MeshText& normal = MeshTexts[1][vertex[k]];
            if (n && normal.mesh == MeshNumber) {
                t.text[4 + k] = normal.text;
                t.length[4 + k] = normal.length;
                t.known |= 1 << (4 + k);
            }
        }
    }
    const int need = used | (n ? used << 4 : 0);
    const int look = need & ~t.known;
    int looked = 0;  // the slots looked up in Recent
    if (look != 0) {
        if (RecentPaused > 0) {
            --RecentPaused;
        } else {
            looked = look;
            for (unsigned left = static_cast<unsigned>(look); left != 0; left &= left - 1) {
                const int slot = std::countr_zero(left);
                LookRecent(t, slot, slot < 4 ? p[slot] : n[slot - 4]);
            }
            if (t.known & look) {
                RecentMisses = 0;
                NextPause = RecentPause;
            } else if (++RecentMisses == RecentTrial) {
                RecentMisses = 0;
                RecentPaused = NextPause;
                NextPause = std::min(2 * NextPause, LongestPause);
            }
        }
    }
    const int clear = n ? ClearlyStanding(p, n, which) : 0;
    if (Out.used + 2 * StatementSize > OutputBufferSize) FlushOutput();
    char* s = Out.buffer + Out.used;
    // Nearly every set of a mesh finds all its texts kept.
    if ((t.known & need) == need) {
        if (which & FirstTriangle) s = PutSetTriangle<1>(t, p, n, clear & FirstTriangle, 0, 1, 2, s);
        if (which & SecondTriangle) s = PutSetTriangle<1>(t, p, n, clear & SecondTriangle, 0, 2, 3, s);
        Out.used = static_cast<std::size_t>(s - Out.buffer);
        return;  // nothing was formatted that Recent does not hold
    }
    if (!n && which == (FirstTriangle | SecondTriangle) && (t.known & 0xF) == 0) {
#if defined(__x86_64__)
        char* end = PutSmallFlatSet(t, p, looked, s);
        s = end ? end : PutNewFlatSet(t, p, s);
#else
        s = PutNewFlatSet(t, p, s);
#endif
    } else {
        if (which & FirstTriangle) s = PutSetTriangle<0>(t, p, n, clear & FirstTriangle, 0, 1, 2, s);
        if (which & SecondTriangle) s = PutSetTriangle<0>(t, p, n, clear & SecondTriangle, 0, 2, 3, s);
    }
    Out.used = static_cast<std::size_t>(s - Out.buffer);
    t.spelled &= looked;  // a set that did not look keeps nothing
    if (t.spelled) KeepRecent(t, p, n);
}

// The triangles of a flat set, a 3DFACE's.
static inline void PutFlatTriangles(const point* p, int which) {
#if defined(__x86_64__)
    if (which == (FirstTriangle | SecondTriangle) && RecentPaused > 0 && !ReadyScene && PutPausedFlatSet(p)) return;
#endif
    PutTriangles(p, nullptr, which);
}

void WriteTriangle(const Face3D_Type& Face, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which != 0) PutFlatTriangles(Face.p, which);
}

void WriteSmoothTriangle(const Face3D_Type& Face, const Face3D_Type& Normal, int Vertices) {
    int which = TrianglesOf(Face, Vertices);
    if (which != 0) PutTriangles(Face.p, Normal.p, which);
}

// The statement of the triangle on corners i, j, k of a cell whose texts
// the mesh keeps all: positions in P, normals (Smooth) in N.
template <int Smooth>
__attribute__((always_inline)) static inline char* PutKeptStatement(const MeshText* const* P, const MeshText* const* N,
                                                                    int i, int j, int k, char* s) {
    s = PutStatementHead<Smooth>(s);
    const int corner[3] = {i, j, k};
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) {
        if (c != 0) {
            std::memcpy(s, ", ", 2);
            s += 2;
        }
        Move48(s, P[corner[c]]->text);
        s += P[corner[c]]->length;
        if (Smooth) {
            std::memcpy(s, ", ", 2);
            Move48(s + 2, N[corner[c]]->text);
            s += 2 + N[corner[c]]->length;
        }
    }
    std::memcpy(s, "}\r\n", 3);
    return s + 3;
}

// A cell of four corners whose texts the mesh keeps all, and whose normals
// (Smooth) clearly stand, straight from the kept texts; 0 when the cell is
// not one, for the general way.
template <int Smooth>
__attribute__((always_inline)) static inline int PutKeptCell(const point* Mesh, const point* Normals,
                                                             const std::int64_t* Vertex) {
    const std::uint64_t v[4] = {static_cast<std::uint64_t>(Vertex[0]), static_cast<std::uint64_t>(Vertex[1]),
                                static_cast<std::uint64_t>(Vertex[2]), static_cast<std::uint64_t>(Vertex[3])};
    const std::uint64_t top = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
    if (top >= (Smooth ? AllNormalsBelow : AllPositionsBelow)) return 0;
    const MeshText* P[4] = {&MeshTexts[0][v[0]], &MeshTexts[0][v[1]], &MeshTexts[0][v[2]], &MeshTexts[0][v[3]]};
    const MeshText* N[4] = {&MeshTexts[1][v[0]], &MeshTexts[1][v[1]], &MeshTexts[1][v[2]], &MeshTexts[1][v[3]]};
    // Straight into registers: copies of the points read back wide would
    // wait for their stores.
    const __m128 a = PointLanes(Mesh[v[0]]), b = PointLanes(Mesh[v[1]]), c = PointLanes(Mesh[v[2]]),
                 d = PointLanes(Mesh[v[3]]);
    const int which = (FirstStands(a, b, c) ? FirstTriangle : 0) | (SecondStands(a, c, d) ? SecondTriangle : 0);
    if (Smooth && which != 0) {
        const point *n0 = &Normals[v[0]], *n2 = &Normals[v[2]];
        if (which == (FirstTriangle | SecondTriangle)) {
            if (SetNormalsClearlyStand(a, b, c, d, PointLanes(*n0), PointLanes(Normals[v[1]]), PointLanes(*n2),
                                       PointLanes(Normals[v[3]])) != which)
                return 0;
        } else if (which == FirstTriangle) {
            if (!NormalsClearlyStand(Mesh[v[0]], Mesh[v[1]], Mesh[v[2]], *n0, Normals[v[1]], *n2)) return 0;
        } else if (!NormalsClearlyStand(Mesh[v[0]], Mesh[v[2]], Mesh[v[3]], *n0, *n2, Normals[v[3]])) {
            return 0;
        }
    }
    if (which == 0) return 1;
    if (ReadyScene) {
        AddDrawn(Mesh[v[0]]);
        AddDrawn(Mesh[v[1]]);
        AddDrawn(Mesh[v[2]]);
        if (which & SecondTriangle) AddDrawn(Mesh[v[3]]);
    }
    if (Out.used + 2 * StatementSize > OutputBufferSize) FlushOutput();
    char* s = Out.buffer + Out.used;
    if (which & FirstTriangle) s = PutKeptStatement<Smooth>(P, N, 0, 1, 2, s);
    if (which & SecondTriangle) s = PutKeptStatement<Smooth>(P, N, 0, 2, 3, s);
    Out.used = static_cast<std::size_t>(s - Out.buffer);
    return 1;
}

__attribute__((noinline)) static void WriteCornersApart(const point* Mesh, const point* Normals,
                                                        const std::int64_t* Vertex, int Vertices, int smooth) {
    point p[4], n[4];
    for (int k = 0; k < Vertices && k < 4; ++k) {
        p[k] = Mesh[Vertex[k]];
        n[k] = Normals[Vertex[k]];
    }
    // A corner not given is read in the vector unit, never used.
    if (Vertices < 4) p[3] = n[3] = ZeroVector;
    int which = TrianglesOfCorners(p, Vertices);
    if (which != 0) PutTriangles(p, smooth ? n : nullptr, which, Vertex);
}

void WriteMeshCorners(const point* Mesh, const point* Normals, const std::int64_t* Vertex, int Vertices,
                      int smooth) {
    // Nearly every cell of a mesh: its four corners' texts kept.
    if (Vertices == 4 && (smooth ? PutKeptCell<1>(Mesh, Normals, Vertex) : PutKeptCell<0>(Mesh, Normals, Vertex)))
        return;
    WriteCornersApart(Mesh, Normals, Vertex, Vertices, smooth);
}

// The corner texts of a judged mesh by vertex number: the position, then
// (smooth) the normal, each followed by ", " as a statement has them, so
// that a corner is one block move. The statement's last ", " gives way to
// its end.
constexpr int CornerTextSize = 120;
struct alignas(64) CornerText {
    char text[CornerTextSize];
    int length;
    int spare;
};
static_assert(sizeof(CornerText) == 128);
struct CornerTextTable {
    CornerText corner[JudgedGridVertices];
    CornerText after;  // room for a block move from the last corner
};
static CornerTextTable JudgedTexts;
// The bytes a corner's block move takes: each text fits it.
static int CornerMove = 0;

int StartJudgedTexts(const point* Mesh, const point* Normals, std::int32_t Count) {
    if (Count > JudgedGridVertices) return 0;
    // The corner texts take the place of the mesh's kept texts: a cell
    // written the general way formats its own.
    if (++MeshNumber == 0) {
        std::memset(&KeptMeshTexts, 0, sizeof KeptMeshTexts);
        MeshNumber = 1;
    }
    AllPositionsBelow = AllNormalsBelow = 0;
    // A corner's texts run at most into the next corner's, formatted after
    // it (the last has a spare): one too long for the block moves only
    // makes the mesh go the general way.
    static_assert(2 * VectorTextSize + 5 <= 2 * sizeof(CornerText));
    FormatCornerTexts(Mesh, Normals, Count, JudgedTexts.corner[0].text, sizeof(CornerText),
                      &JudgedTexts.corner[0].length);
    int longest = 0;
    for (std::int32_t v = 0; v < Count; ++v) longest = std::max(longest, JudgedTexts.corner[v].length);
    if (longest > CornerTextSize) return 0;
    CornerMove = longest <= 32 ? 32 : longest <= 64 ? 64 : 128;
    return 1;
}

template <int Bytes>
__attribute__((always_inline)) static inline void MoveBlock(char* to, const char* from) {
    __m128i w[Bytes / 16];
    for (int k = 0; k < Bytes / 16; ++k) w[k] = Load16(from + 16 * k);
    for (int k = 0; k < Bytes / 16; ++k) Store16(to + 16 * k, w[k]);
}

// A statement on three corner texts at s, after the head of its level;
// returns its end.
template <int Bytes>
__attribute__((always_inline)) static inline char* PutCornerStatement(const StatementHead& head, const CornerText* a,
                                                                      const CornerText* b, const CornerText* c,
                                                                      char* s) {
    MoveBlock<32>(s, head.text);
    s += head.length;
    MoveBlock<Bytes>(s, a->text);
    s += a->length;
    MoveBlock<Bytes>(s, b->text);
    s += b->length;
    MoveBlock<Bytes>(s, c->text);
    s += c->length - 2;
    std::memcpy(s, "}\r\n", 3);
    return s + 3;
}
static_assert(32 + 3 * 128 <= StatementSize, "two statements of corner texts fit the room made for them");

// Judged cells (mesh_cells.h) from the corner texts; one the quick
// judgement left unclear goes the general way.
template <int Smooth, int Bytes>
static void PutJudgedCells(const point* Mesh, const point* Normals, const std::int32_t (*Corner)[4],
                           const std::int32_t* Judged, std::int32_t Count) {
    const CornerText* T = JudgedTexts.corner;
    // The level stays for the mesh; the statements are counted at its end.
    const StatementHead& head = (Smooth ? SmoothHeads : FlatHeads)[IndentLength(index) >> 1];
    std::uint64_t written = 0;
    for (std::int32_t k = 0; k < Count; ++k) {
        const std::int32_t* v = Corner[k];
        const int which = Judged[k];
        if (which < 0 || (which & CellUnclear)) {
            const std::int64_t Vertex[4] = {v[0], v[1], v[2], v[3]};
            WriteCornersApart(Mesh, Normals, Vertex, which < 0 ? -1 - which : 4, Smooth);
            continue;
        }
        if (which == 0) continue;
        if (ReadyScene) {
            AddDrawn(Mesh[v[0]]);
            AddDrawn(Mesh[v[1]]);
            AddDrawn(Mesh[v[2]]);
            if (which & SecondTriangle) AddDrawn(Mesh[v[3]]);
        }
        if (Out.used + 2 * StatementSize > OutputBufferSize) FlushOutput();
        char* s = Out.buffer + Out.used;
        if (which & FirstTriangle) s = PutCornerStatement<Bytes>(head, &T[v[0]], &T[v[1]], &T[v[2]], s);
        if (which & SecondTriangle) s = PutCornerStatement<Bytes>(head, &T[v[0]], &T[v[2]], &T[v[3]], s);
        written += (which & 1) + (which >> 1);
        Out.used = static_cast<std::size_t>(s - Out.buffer);
    }
    Written.Triangles += written;
}

template <int Smooth>
static void PutJudgedCellsOf(const point* Mesh, const point* Normals, const std::int32_t (*Corner)[4],
                             const std::int32_t* Judged, std::int32_t Count) {
    if (CornerMove == 32)
        PutJudgedCells<Smooth, 32>(Mesh, Normals, Corner, Judged, Count);
    else if (CornerMove == 64)
        PutJudgedCells<Smooth, 64>(Mesh, Normals, Corner, Judged, Count);
    else
        PutJudgedCells<Smooth, 128>(Mesh, Normals, Corner, Judged, Count);
}

void WriteJudgedCells(const point* Mesh, const point* Normals, const std::int32_t (*Corner)[4],
                      const std::int32_t* Judged, std::int32_t Count, int smooth) {
    if (smooth)
        PutJudgedCellsOf<1>(Mesh, Normals, Corner, Judged, Count);
    else
        PutJudgedCellsOf<0>(Mesh, Normals, Corner, Judged, Count);
}

// The lines around a face's triangles by level (0 to 2), each moved as one
// block: the object or union it stands in, and its end.
struct EntityLine {
    char text[16];
    int length;
};
static const EntityLine ObjectLines[3] = {{"object {\r\n", 10}, {"  object {\r\n", 12}, {"    object {\r\n", 14}};
static const EntityLine UnionLines[3] = {{"union {\r\n", 9}, {"  union {\r\n", 11}, {"    union {\r\n", 13}};
static const EntityLine EndLines[3] = {{"}\r\n\r\n", 5}, {"  }\r\n\r\n", 7}, {"    }\r\n\r\n", 9}};

static inline void PutEntityLine(const EntityLine& line) {
    if (Out.used + sizeof line.text > OutputBufferSize) FlushOutput();
    std::memcpy(Out.buffer + Out.used, line.text, sizeof line.text);
    Out.used += static_cast<std::size_t>(line.length);
}

// The texture writer may convert the name in place: the face keeps its
// own, copied only when the line is not the one written last. Apart, so
// that the face's way needs no room for the copy.
__attribute__((noinline)) static void WriteFaceTexture(const Face3D_Type& Face3D, WriteMode Mode) {
    char layer[TextSize];
    std::strcpy(layer, Face3D.Layer);
    WriteTexture(layer, Face3D.Look, Mode);
}

void WriteTriangleEntity(const Face3D_Type& Face3D, WriteMode Mode) {
    if (Mode != Single) {
        WriteTriangle(Face3D, 4);
        return;
    }
    // POV-Ray takes exactly one shape in an object: two triangles need a
    // union, and a face with none would leave an object it refuses.
    int which = TrianglesOf(Face3D, 4);
    if (which == 0) return;
    const int L = index;
    const int level = IndentLength(L) >> 1;
    CountObject(L);
#if defined(__x86_64__)
    // Nearly every face: two triangles of new corners while the recent
    // texts are paused, put after the union line with room made once. A
    // face that is not of the quick form is written the general way over
    // what was put.
    if (which == (FirstTriangle | SecondTriangle) && RecentPaused > 0 && !ReadyScene) {
        if (Out.used + sizeof(EntityLine::text) + 2 * StatementSize > OutputBufferSize) FlushOutput();
        char* s = Out.buffer + Out.used;
        std::memcpy(s, UnionLines[level].text, sizeof UnionLines[level].text);
        index = static_cast<std::int16_t>(L + 1);
        SetTexts unused;
        if (char* end = PutSmallFlatSet(unused, Face3D.p, 0, s + UnionLines[level].length)) {
            --RecentPaused;  // as the general way counts the set
            Out.used = static_cast<std::size_t>(end - Out.buffer);
            if (!PutKeptTexture(Face3D.Layer)) WriteFaceTexture(Face3D, Mode);
            index = static_cast<std::int16_t>(L);
            PutEntityLine(EndLines[level]);
            return;
        }
        index = static_cast<std::int16_t>(L);
    }
#endif
    PutEntityLine(which == (FirstTriangle | SecondTriangle) ? UnionLines[level] : ObjectLines[level]);
    index = static_cast<std::int16_t>(L + 1);
    PutFlatTriangles(Face3D.p, which);
    if (ReadyScene || !PutKeptTexture(Face3D.Layer)) WriteFaceTexture(Face3D, Mode);
    index = static_cast<std::int16_t>(L);
    PutEntityLine(EndLines[level]);
}

}  // namespace Trivex
