// The polyline mesh reader: one POLYLINE with its VERTEX records and SEQEND
// into PolyLine, Vertex and the mesh arrays Mesh, Normals, Faces, VCount
// (records.h), with one unit normal per vertex when SmoothTriangles is set;
// Fc holds the grid cell looked at last. Reads In into Group; hands the
// mesh to the preview when GraphicsOn is set. With FullGeometry the
// vertices of a 2-D polyline with a thickness go to the outline storage.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <type_traits>

#include "geometry.h"
#include "group_quick.h"
#include "options.h"
#include "preview/graphics.h"
#include "progress.h"
#include "readers.h"
#include "vector4.h"

namespace Trivex {

// What ReadVertex does with a code: 0 to 2 the coordinate of the location
// (x, y, z), 3 to 6 the face record's corners (71 to 74), or one of these.
enum VertexField { VertexType = 7, VertexLayer, VertexEnd, VertexOther };
static int VertexFieldOf(int code) {
    if (code == 10 || code == 20 || code == 30) return code / 10 - 1;
    if (code >= 71 && code <= 74) return code - 71 + 3;
    return code == 70 ? VertexType : code == 8 ? VertexLayer : code == 0 ? VertexEnd : VertexOther;
}

// Its numbers are read where they stand in the input buffer. Wide: by the
// vector unit's way, in the copy made for AVX2.
static CodeOrder_Type VertexOrder;
// A vertex before its groups are read, from its look on (the layer and the
// handle stay as they were): set by one block copy, a few wide moves, rather
// than field by field.
static const Vertex_Type BlankVertex = [] {
    Vertex_Type v{};
    v.Look = DefaultLook;
    v.StartWidth = v.EndWidth = -1.0f;
    return v;
}();
constexpr std::size_t BlankFrom = offsetof(Vertex_Type, Look);

// The vertices of a mesh come written alike, so the layout of the last one
// read group by group is tried on the next as a whole. Each step is the run
// of bytes that stands before a number read anew (code lines, and the
// layer, the flag and the closing group, which come the same each time),
// told by one compare, and that number's field; the last step ends with the
// closing group. At the first byte that differs the vertex is read on group
// by group from there, as if it had been so all along.
enum LayoutFixed { FixedLayer = 1, FixedType = 2 };
struct LayoutStep_Type {
    alignas(32) unsigned char bytes[32];
    std::uint32_t mask;  // a bit for each of length bytes
    std::uint8_t length;
    std::uint8_t field;          // of the number after the bytes, or VertexEnd
    std::uint8_t groupsBefore;   // groups read before the bytes
    std::uint8_t groupsThrough;  // and once their code lines are read too
    std::uint8_t fixedBefore;    // LayoutFixed values read before the bytes
    std::uint8_t fixedThrough;   // and with them
    std::int16_t codeBefore;     // the last code before the bytes
    std::int16_t code;           // the last code in them
    // A coordinate's line as the last vertex had it, through its LF, and
    // its number: a row of a mesh repeats one, a face record all three.
    // The mask has a bit no compare sets until a number is kept. One that
    // came anew four times running is neither looked at nor kept for the
    // next 32 vertices (seenWait), as a column's and a random one never
    // come again.
    alignas(16) unsigned char seen[16];
    std::uint32_t seenMask;
    std::uint8_t seenLength;
    std::uint8_t seenMisses;
    std::uint8_t seenWait;
    float seenValue;
};
constexpr int MostLayoutSteps = 8;  // 10, 20, 30, 71 to 74, and the end
struct VertexLayout_Type {
    LayoutStep_Type step[MostLayoutSteps];
    int steps = 0;   // 0: none known
    int relearn = 0;  // the last try failed part way: learn from the next
    std::int16_t type = 0;
    std::uint8_t endAt = 0;  // the closing value's start in the last step
    alignas(16) char layer[32];  // Vertex.Layer's first bytes, as the layer's read leaves them
    alignas(16) char end[32];    // Group.value's, as the closing group's read leaves them
};
static VertexLayout_Type VertexLayout;

// Where a group the general way read stood.
struct PlacedGroup_Type {
    const unsigned char* at;  // its code line
    const unsigned char* v;   // its value line, nullptr when operator>> read it
    std::int16_t code;
};
constexpr int MostLearnedGroups = 10;

// A value line from v to its LF just before next, that the quick ways of
// ReadPlacedValue and ReadPlacedText take: LF within 32 bytes, a CR only
// right before it.
static int QuickTextLine(const unsigned char* v, const unsigned char* next) {
    const std::ptrdiff_t n = next - 1 - v;
    if (n < 0 || n >= 32 || next[-1] != '\n') return 0;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (v[i] == '\n' || (v[i] == '\r' && i != n - 1)) return 0;
    return 1;
}

// The layout of the vertex just read group by group, the groups g[0] to
// g[n - 1], the last its closing group, whose value ended at end. Learnt
// only where every group went the quick way and each code came once; the
// layout known is kept otherwise.
static void LearnVertexLayout(const PlacedGroup_Type* g, int n, const unsigned char* end) {
    VertexLayout_Type L;
    std::memcpy(L.layer, Vertex.Layer, sizeof L.layer);
    std::memcpy(L.end, Group.value, sizeof L.end);
    L.type = Vertex.Type;
    unsigned seen = 0;
    int steps = 0, groups = 0, fixed = 0;
    std::int16_t last = 0;
    LayoutStep_Type* s = &L.step[0];
    auto open = [&] {
        s->length = 0;
        s->groupsBefore = static_cast<std::uint8_t>(groups);
        s->fixedBefore = static_cast<std::uint8_t>(fixed);
        s->codeBefore = last;
    };
    auto append = [&](const unsigned char* from, const unsigned char* to) {
        if (to - from > 32 - s->length) return 0;
        std::memcpy(s->bytes + s->length, from, static_cast<std::size_t>(to - from));
        s->length = static_cast<std::uint8_t>(s->length + (to - from));
        return 1;
    };
    open();
    for (int i = 0; i < n; ++i) {
        const unsigned char* v = g[i].v;
        const unsigned char* next = i + 1 < n ? g[i + 1].at : end;
        const int code = g[i].code, field = VertexFieldOf(code);
        const unsigned bit = field == VertexOther ? 0 : 1u << field;
        if (!v || bit == 0 || (seen & bit) || !append(g[i].at, v)) return;
        seen |= bit;
        ++groups;
        last = g[i].code;
        if (field < VertexType) {
            s->field = static_cast<std::uint8_t>(field);
        } else if (field == VertexType) {
            std::int32_t flag;
            if (UsualIntegerLine(flag, v) != next || !append(v, next)) return;
            fixed |= FixedType;
            continue;
        } else {
            if (!QuickTextLine(v, next)) return;
            if (field == VertexEnd) L.endAt = s->length;
            if (!append(v, next)) return;
            if (field == VertexLayer) {
                fixed |= FixedLayer;
                continue;
            }
            if (i != n - 1) return;
            s->field = VertexEnd;
        }
        s->groupsThrough = static_cast<std::uint8_t>(groups);
        s->fixedThrough = static_cast<std::uint8_t>(fixed);
        s->code = last;
        s->mask = s->length == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << s->length) - 1;
        s->seenMask = std::uint32_t{1} << 16;
        s->seenMisses = s->seenWait = 0;
        ++steps;
        if (s->field == VertexEnd) break;
        if (steps == MostLayoutSteps) return;
        ++s;
        open();
    }
    if (steps == 0 || L.step[steps - 1].field != VertexEnd) return;
    L.steps = steps;
    VertexLayout = L;
}

// The values the bytes of the steps told so far stood for.
static inline void SetFixed(const VertexLayout_Type& L, int fixed) {
    if (fixed & FixedLayer) std::memcpy(Vertex.Layer, L.layer, sizeof L.layer);
    if (fixed & FixedType) Vertex.Type = L.type;
}

// The vertex read on group by group from where the reading in place stands
// (next, limit), guess the entry for the code before; from the value line
// v of field when AtValue, its code line read. While learning, from the
// vertex's start, the groups are kept and the layout learnt from them.
template <int Wide>
__attribute__((always_inline)) static inline void ReadVertexGroupsIn(const unsigned char* next, std::uintptr_t limit,
                                                                     const CodeGuess_Type* guess, int field,
                                                                     const unsigned char* v, int AtValue, int learning) {
    PlacedInput_Type input{next, limit};
    PlacedGroup_Type learnt[MostLearnedGroups];
    int groups = 0;
    if (AtValue) goto Value;
    for (;;) {
        {
            const unsigned char* at = input.next;
            v = ReadPlacedCode<VertexFieldOf>(input, VertexOrder, guess, field);
            if (learning) {
                if (groups < MostLearnedGroups)
                    learnt[groups++] = {at, v, Group.code};
                else
                    learning = 0;
            }
        }
    Value:
        if (field < 3) {
            ReadPlacedFloat<Wide>(input, v, PointCoordinateAt(&Vertex.Location, field));
            continue;
        }
        if (field < VertexType) {
            // At the width the text gives; a binary file gives 16 bits.
            const int face = field - 3;
            ReadPlacedInteger<Wide>(input, v, Vertex.Face[face]);
            if (Group.hasnumber == 2) Vertex.Narrow |= static_cast<std::uint8_t>(1 << face);
            // Held below the top so that no run of repeated groups
            // can wrap it back to a count the writers would accept.
            if (Vertex.VCount < INT32_MAX) ++Vertex.VCount;
            continue;
        }
        if (field == VertexType) {
            ReadPlacedInteger<Wide>(input, v, Vertex.Type);
            continue;
        }
        if (field == VertexLayer) {
            ReadPlacedText(input, v, Vertex.Layer);
            continue;
        }
        ReadPlacedValue(input, v);
        if (field == VertexEnd) break;
        switch (Group.code) {
            case 5: Assign(Vertex.Handle, Group); break;
            case 42: Assign(Vertex.Bulge, Group); break;
            case 40: Assign(Vertex.StartWidth, Group); break;
            case 41: Assign(Vertex.EndWidth, Group); break;
            default: ReadLookGroup(Vertex.Look); break;
        }
    }
    if (learning) LearnVertexLayout(learnt, groups, input.next);
    GivePlacedInput(input);
}

// Out of line, so that the vertices read by their layout need none of its
// room.
__attribute__((noinline)) static void ReadVertexGroups(const unsigned char* next, std::uintptr_t limit,
                                                       const CodeGuess_Type* guess, int field, const unsigned char* v,
                                                       int AtValue, int learning) {
    ReadVertexGroupsIn<0>(next, limit, guess, field, v, AtValue, learning);
}
#if defined(TRIVEX_WIDE_FLOATS)
__attribute__((target("avx2,bmi,bmi2"), flatten, noinline)) static void ReadVertexGroupsWide(
    const unsigned char* next, std::uintptr_t limit, const CodeGuess_Type* guess, int field, const unsigned char* v,
    int AtValue, int learning) {
    ReadVertexGroupsIn<1>(next, limit, guess, field, v, AtValue, learning);
}
#endif

// Bit k for Face[k] of 0.
static inline unsigned ZeroCorners(const std::int32_t Face[4]) {
#if defined(__SSE2__)
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Face));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(f, _mm_setzero_si128()))));
#else
    return unsigned{Face[0] == 0} | unsigned{Face[1] == 0} << 1 | unsigned{Face[2] == 0} << 2 | unsigned{Face[3] == 0} << 3;
#endif
}

template <int Wide>
__attribute__((always_inline)) static inline void ReadVertexIn() {
    std::memcpy(reinterpret_cast<char*>(&Vertex) + BlankFrom, reinterpret_cast<const char*>(&BlankVertex) + BlankFrom,
                sizeof(Vertex_Type) - BlankFrom);
    PlacedInput_Type input;
    TakePlacedInput(input);
    auto groups = [](const unsigned char* next, std::uintptr_t limit, const CodeGuess_Type* guess, int field,
                     const unsigned char* v, int AtValue, int learning) {
#if defined(TRIVEX_WIDE_FLOATS)
        if constexpr (Wide) {
            ReadVertexGroupsWide(next, limit, guess, field, v, AtValue, learning);
            return;
        }
#endif
        ReadVertexGroups(next, limit, guess, field, v, AtValue, learning);
    };
    VertexLayout_Type& L = VertexLayout;
    if (input.limit == 0 || L.steps == 0 || L.relearn) {
        L.relearn = 0;
        groups(input.next, input.limit, GuessAfter(VertexOrder, 0), 0, nullptr, 0, input.limit != 0);
    } else {
#if defined(TRIVEX_WIDE_FLOATS)
        WideConstants_Type c;
        if constexpr (Wide) c = WideConstants();
#endif
        // Room for the 32 bytes told and the number after them, as a
        // group at the limit has.
        const unsigned char* const last = reinterpret_cast<const unsigned char*>(input.limit) + 15;
        const unsigned char* p = input.next;
        LayoutStep_Type* s = L.step;
        for (;; ++s) {
            if (p + s->length > last) goto Differs;
#if defined(TRIVEX_WIDE_FLOATS)
            const std::uint32_t same = Wide ? SameBytes32Wide(p, s->bytes) : SameBytes32(p, s->bytes);
#else
            const std::uint32_t same = SameBytes32(p, s->bytes);
#endif
            if ((same & s->mask) != s->mask) goto Differs;
            const unsigned char* v = p + s->length;
            const int field = s->field;
            if (field < 3) {
                float& coordinate = PointCoordinateAt(&Vertex.Location, field);
                const int wait = s->seenWait;
                if (wait == 0 && (SameBytes16(v, s->seen) & s->seenMask) == s->seenMask) {
                    coordinate = s->seenValue;
                    p = v + s->seenLength;
                    s->seenMisses = 0;
                    continue;
                }
#if defined(TRIVEX_WIDE_FLOATS)
                if constexpr (Wide)
                    p = FloatLineWide(coordinate, v, c);
                else
                    p = UsualFloatLine(coordinate, v);
#else
                p = UsualFloatLine(coordinate, v);
#endif
                if (p) {
                    if (wait != 0) {
                        s->seenWait = static_cast<std::uint8_t>(wait - 1);
                        continue;
                    }
                    // A line past the 16 bytes sets a mask bit no compare
                    // gives, and is never taken so.
                    std::memcpy(s->seen, v, sizeof s->seen);
                    s->seenLength = static_cast<std::uint8_t>(p - v);
                    s->seenMask = (std::uint32_t{1} << (p - v)) - 1;
                    s->seenValue = coordinate;
                    if (++s->seenMisses >= 4) {
                        s->seenMisses = 3;
                        s->seenWait = 32;
                    }
                    continue;
                }
            } else if (field < VertexType) {
                const int face = field - 3;
#if defined(TRIVEX_WIDE_FLOATS)
                if constexpr (Wide) {
                    p = IntegerLineWide(Vertex.Face[face], v, c);
                    if (!p) p = UsualIntegerLine(Vertex.Face[face], v);
                } else {
                    p = UsualIntegerLine(Vertex.Face[face], v);
                }
#else
                p = UsualIntegerLine(Vertex.Face[face], v);
#endif
                if (p) {
                    if (Group.hasnumber == 2) Vertex.Narrow |= static_cast<std::uint8_t>(1 << face);
                    ++Vertex.VCount;
                    continue;
                }
            } else {
                // The closing group.
                SetFixed(L, s->fixedThrough);
                Group.line += 2 * s->groupsThrough;
                Group.code = 0;
                std::memcpy(Group.value, L.end, sizeof L.end);
                Group.text = reinterpret_cast<const char*>(v - s->length + L.endAt);
                In.next = v;
                goto Done;
            }
            // Its code line told, the number not the usual one.
            SetFixed(L, s->fixedThrough);
            Group.line += 2 * s->groupsThrough;
            Group.code = s->code;
            L.relearn = 1;
            groups(v, input.limit, GuessAfter(VertexOrder, s->code), field, v, 1, 0);
            goto Done;
        }
    Differs:
        // The bytes at p differ: group by group from there, learning
        // where that is the vertex's start.
        SetFixed(L, s->fixedBefore);
        Group.line += 2 * s->groupsBefore;
        Group.code = s->codeBefore;
        if (s != L.step) L.relearn = 1;
        groups(p, input.limit, GuessAfter(VertexOrder, s->codeBefore), 0, nullptr, 0, s == L.step);
    }
Done:
    // An index of 0 names no vertex: writers end a triangle's record with
    // 74 = 0. The corners are the non-zero indices in group order. A record
    // of repeated groups keeps its count, which the writers refuse. Nothing
    // moves when the count's first corners are the non-zero ones, as a
    // record's 71 to 7n in order leave them.
    if (Vertex.VCount != 0 && Vertex.VCount <= 4 &&
        ZeroCorners(Vertex.Face) != ((0xFu << Vertex.VCount) & 0xFu)) {
        std::int32_t corners = 0;
        std::uint8_t narrow = 0;
        for (int k = 0; k < 4; ++k)
            if (Vertex.Face[k] != 0) {
                narrow |= static_cast<std::uint8_t>(((Vertex.Narrow >> k) & 1) << corners);
                Vertex.Face[corners++] = Vertex.Face[k];
            }
        Vertex.Narrow = narrow;
        for (int k = corners; k < 4; ++k) Vertex.Face[k] = 0;
        Vertex.VCount = corners;
    }
    Group.lastread = 1;
}

#if defined(TRIVEX_WIDE_FLOATS)
// Flattened, so that the vector unit's parse is inlined here.
__attribute__((target("avx2,bmi,bmi2"), flatten, noinline)) static void ReadVertexWide() { ReadVertexIn<1>(); }
#else
static void ReadVertexWide() { ReadVertexIn<0>(); }
constexpr int WideBits = 0;
#endif

void ReadVertex() {
    if (WideFloats && WideBits)
        ReadVertexWide();
    else
        ReadVertexIn<0>();
}

// A face record's vertex number. One of binary DXF has 16 bits, which
// cannot hold both the sign (an invisible edge) and a vertex past 32767:
// a negative one is taken as unsigned when that names a vertex the mesh
// has (which needs more than 32767), as signed otherwise. The vertices of a
// polyface mesh come before its faces, so their count is known here.
static std::int32_t FaceVertexNumber(std::int32_t v, int narrow, std::int32_t Vertex_Count) {
    if (narrow && v < 0 && v + 65536 < Vertex_Count) return v + 65536;
    return v;
}

// The new normal is the unit sum of the contribution and the old normal, so
// every contribution is renormalised at once and later ones weigh more.
static inline void AddNormal(std::int64_t v, point contribution) { Normals[v] = Unit(contribution + Normals[v]); }

// Corners run counter-clockwise seen from the side the normal points to.
static void AddFaceNormals(const std::int32_t Face[4], std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        std::int64_t v = CornerVertex(Face[i]);
        point p = Mesh[v];
        point p1 = Mesh[CornerVertex(Face[i == 0 ? n - 1 : i - 1])];
        point p2 = Mesh[CornerVertex(Face[i + 1 == n ? 0 : i + 1])];
        point nold = Normals[v];
        point p3 = Unit((p1 - p) * (p - p2));
        Normals[v] = Unit(p3 + nold);
    }
}

// Cells are turned the other way round from face records. A cell collapsed
// to a triangle takes its fourth corner in place of the one that coincides.
// Out of line, as AddFaceNormals is, so that a profile shows the normals
// apart from the reading.
__attribute__((noinline)) static void AddCellNormals(const std::int32_t Corner[4]) {
    point p = Mesh[Corner[1]], p1 = Mesh[Corner[0]], p2 = Mesh[Corner[2]];
    if (p == p1)
        p1 = Mesh[Corner[3]];
    else if (p == p2)
        p2 = Mesh[Corner[3]];
    point p3 = Unit((p2 - p) * (p - p1));
    for (int k = 0; k < 4; ++k) AddNormal(Corner[k], p3);
}

// Up to four cells whose normals wait to be added, in walk order: corner k
// of cell s is Corner[k][s], so that each corner's four vertices are at hand
// for the lanes.
struct CellQueue {
    std::int32_t Corner[4][4];
    int Count;
};

// Up to four faces the same way, each face's four corners side by side:
// written as one store and read back as one load, a face never waits for
// narrower stores to land.
struct FaceQueue {
    alignas(16) std::int32_t Set[4][4];
    int Count;
};

#if defined(__SSE2__)
// Lane s of the vertices v (four ints), the lanes below D holding -1, which
// names no vertex.
template <int D>
static inline __m128i ShiftedUp(__m128i v) {
    return _mm_or_si128(_mm_slli_si128(v, 4 * D), _mm_srli_si128(_mm_set1_epi32(-1), 16 - 4 * D));
}

// 1 when the corner vectors v[0] to v[3], lane s of each a vertex of set s
// of a queue, can be summed vector by vector in this order with every
// vertex's sums in the order of its sets: a vertex met twice is met in a
// lower lane in an earlier vector, never twice in one set or one vector.
// Then no sum waits for the one before it unless they share a vertex, so
// the sums of several sets are under way at once.
__attribute__((always_inline)) static inline int InSetOrder(const __m128i v[4]) {
    __m128i clash = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(v[0], v[1]), _mm_cmpeq_epi32(v[0], v[2])), _mm_cmpeq_epi32(v[0], v[3])),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(v[1], v[2]), _mm_cmpeq_epi32(v[1], v[3])), _mm_cmpeq_epi32(v[2], v[3])));
    // Lane s of vector a against lane s - D of vector b: a clash unless a
    // comes before b.
    auto later = [&](auto d) {
        constexpr int D = decltype(d)::value;
        const __m128i b0 = ShiftedUp<D>(v[0]), b1 = ShiftedUp<D>(v[1]), b2 = ShiftedUp<D>(v[2]), b3 = ShiftedUp<D>(v[3]);
        clash = _mm_or_si128(clash, _mm_or_si128(_mm_cmpeq_epi32(v[0], b0), _mm_cmpeq_epi32(v[1], b1)));
        clash = _mm_or_si128(clash, _mm_or_si128(_mm_cmpeq_epi32(v[0], b1), _mm_cmpeq_epi32(v[2], b2)));
        clash = _mm_or_si128(clash, _mm_or_si128(_mm_cmpeq_epi32(v[0], b2), _mm_cmpeq_epi32(v[1], b2)));
        clash = _mm_or_si128(clash, _mm_or_si128(_mm_cmpeq_epi32(v[0], b3), _mm_cmpeq_epi32(v[1], b3)));
        clash = _mm_or_si128(clash, _mm_or_si128(_mm_cmpeq_epi32(v[2], b3), _mm_cmpeq_epi32(v[3], b3)));
    };
    later(std::integral_constant<int, 1>());
    later(std::integral_constant<int, 2>());
    later(std::integral_constant<int, 3>());
    return _mm_movemask_ps(_mm_castsi128_ps(clash)) == 0;
}

// The queue's corners by corner: lane s of c[k] is corner k of face s.
static inline void CornersOf(const FaceQueue& q, __m128i c[4]) {
    __m128 r0 = _mm_load_ps(reinterpret_cast<const float*>(q.Set[0])),
           r1 = _mm_load_ps(reinterpret_cast<const float*>(q.Set[1])),
           r2 = _mm_load_ps(reinterpret_cast<const float*>(q.Set[2])),
           r3 = _mm_load_ps(reinterpret_cast<const float*>(q.Set[3]));
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    c[0] = _mm_castps_si128(r0), c[1] = _mm_castps_si128(r1), c[2] = _mm_castps_si128(r2), c[3] = _mm_castps_si128(r3);
}

// AddNormal of the four different vertices v (every Stride-th int), the
// contribution c lane by lane.
template <class Lanes, int Stride>
__attribute__((always_inline)) static inline void AddNormals4(const std::int32_t* v, Points4 c) {
    Points4 sum;
    if (Lanes::Unit(c + Gather4<Stride>(Normals, v), sum)) {
        Scatter4<Stride>(Normals, v, sum);
        return;
    }
    alignas(16) float x[4], y[4], z[4];
    _mm_store_ps(x, c.x);
    _mm_store_ps(y, c.y);
    _mm_store_ps(z, c.z);
    for (int s = 0; s < 4; ++s) AddNormal(v[Stride * s], {x[s], y[s], z[s]});
}

// AddFaceNormals of a four-cornered face whose corners are the different
// vertices v, all corners at once: no corner's sum sees another's. 0 when
// it must be done one by one, nothing stored.
template <class Lanes>
__attribute__((always_inline)) static inline int FaceNormals4(const std::int32_t v[4]) {
    const Points4 p = Gather4(Mesh, v);
    // Each corner's neighbours before and after it: the lanes turned.
    const Points4 before = {_mm_shuffle_ps(p.x, p.x, _MM_SHUFFLE(2, 1, 0, 3)),
                            _mm_shuffle_ps(p.y, p.y, _MM_SHUFFLE(2, 1, 0, 3)),
                            _mm_shuffle_ps(p.z, p.z, _MM_SHUFFLE(2, 1, 0, 3))};
    const Points4 after = {_mm_shuffle_ps(p.x, p.x, _MM_SHUFFLE(0, 3, 2, 1)),
                           _mm_shuffle_ps(p.y, p.y, _MM_SHUFFLE(0, 3, 2, 1)),
                           _mm_shuffle_ps(p.z, p.z, _MM_SHUFFLE(0, 3, 2, 1))};
    Points4 cross, unit, sum;
    if (!Lanes::Cross(before - p, p - after, cross) || !Lanes::Unit(cross, unit) ||
        !Lanes::Unit(unit + Gather4(Normals, v), sum))
        return 0;
    Scatter4(Normals, v, sum);
    return 1;
}

// Four four-cornered faces of different vertices in turn, each as
// AddFaceNormals does it: corner by corner over the four faces where
// InSetOrder allows, face by face otherwise.
template <class Lanes>
__attribute__((always_inline)) static inline void FacesNormals4(const FaceQueue& q) {
    __m128i c[4];
    CornersOf(q, c);
    // A face after its neighbour along a row shares the neighbour's
    // corners 1 and 2 as its 0 and 3: those come first.
    const __m128i order[4] = {c[1], c[2], c[0], c[3]};
    if (InSetOrder(order)) {
        const Points4 p[4] = {Gather4<4>(Mesh, &q.Set[0][0]), Gather4<4>(Mesh, &q.Set[0][1]),
                              Gather4<4>(Mesh, &q.Set[0][2]), Gather4<4>(Mesh, &q.Set[0][3])};
        Points4 u[4];
        int ok = 1;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            Points4 cross;
            ok &= Lanes::Cross(p[(k + 3) % 4] - p[k], p[k] - p[(k + 1) % 4], cross);
            ok &= Lanes::Unit(cross, u[k]);
        }
        if (ok) {
            AddNormals4<Lanes, 4>(&q.Set[0][1], u[1]);
            AddNormals4<Lanes, 4>(&q.Set[0][2], u[2]);
            AddNormals4<Lanes, 4>(&q.Set[0][0], u[0]);
            AddNormals4<Lanes, 4>(&q.Set[0][3], u[3]);
            return;
        }
    }
    for (int s = 0; s < 4; ++s)
        if (!FaceNormals4<Lanes>(q.Set[s])) AddFaceNormals(q.Set[s], 4);
}

// AddCellNormals of four cells in turn: their contributions side by side,
// which read only the vertices, then the sums, corner by corner over the
// four cells where InSetOrder allows, else cell by cell, side by side where
// the cell's corners are different vertices. One by one where a value may
// need the extended way.
template <class Lanes>
__attribute__((always_inline)) static inline void CellNormals4(const CellQueue& q) {
    // The corners' loads wait for the queue's narrower stores, which only
    // the check of the order needs.
    const __m128i c[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(q.Corner[0])),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(q.Corner[1])),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(q.Corner[2])),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(q.Corner[3]))};
    const Points4 p = Gather4(Mesh, q.Corner[1]), p0 = Gather4(Mesh, q.Corner[0]), p2 = Gather4(Mesh, q.Corner[2]),
                  p3 = Gather4(Mesh, q.Corner[3]);
    auto same = [](Points4 a, Points4 b) {
        return _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(a.x, b.x), _mm_cmpeq_ps(a.y, b.y)), _mm_cmpeq_ps(a.z, b.z));
    };
    auto pick = [](__m128 which, Points4 a, Points4 b) {  // a where set, else b
        return Points4{_mm_or_ps(_mm_and_ps(which, a.x), _mm_andnot_ps(which, b.x)),
                       _mm_or_ps(_mm_and_ps(which, a.y), _mm_andnot_ps(which, b.y)),
                       _mm_or_ps(_mm_and_ps(which, a.z), _mm_andnot_ps(which, b.z))};
    };
    const __m128 onFirst = same(p, p0), onSecond = _mm_andnot_ps(onFirst, same(p, p2));
    const Points4 q1 = pick(onFirst, p3, p0), q2 = pick(onSecond, p3, p2);
    Points4 cross, unit;
    if (!Lanes::Cross(q2 - p, p - q1, cross) || !Lanes::Unit(cross, unit)) {
        for (int s = 0; s < 4; ++s) {
            const std::int32_t v[4] = {q.Corner[0][s], q.Corner[1][s], q.Corner[2][s], q.Corner[3][s]};
            AddCellNormals(v);
        }
        return;
    }
    // A cell after its neighbour down a column shares the neighbour's
    // corners 0 and 3 as its 1 and 2: those come first.
    const __m128i order[4] = {c[0], c[3], c[1], c[2]};
    if (InSetOrder(order)) {
        AddNormals4<Lanes, 1>(q.Corner[0], unit);
        AddNormals4<Lanes, 1>(q.Corner[3], unit);
        AddNormals4<Lanes, 1>(q.Corner[1], unit);
        AddNormals4<Lanes, 1>(q.Corner[2], unit);
        return;
    }
    const __m128i repeats =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(c[0], c[1]), _mm_cmpeq_epi32(c[0], c[2])),
                                  _mm_cmpeq_epi32(c[0], c[3])),
                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(c[1], c[2]), _mm_cmpeq_epi32(c[1], c[3])),
                                  _mm_cmpeq_epi32(c[2], c[3])));
    const int repeated = _mm_movemask_ps(_mm_castsi128_ps(repeats));
    alignas(16) float x[4], y[4], z[4];
    _mm_store_ps(x, unit.x);
    _mm_store_ps(y, unit.y);
    _mm_store_ps(z, unit.z);
    for (int s = 0; s < 4; ++s) {
        const std::int32_t v[4] = {q.Corner[0][s], q.Corner[1][s], q.Corner[2][s], q.Corner[3][s]};
        const point c = {x[s], y[s], z[s]};
        Points4 sum;
        if (!((repeated >> s) & 1) &&
            Lanes::Unit(Points4{_mm_set1_ps(c.x), _mm_set1_ps(c.y), _mm_set1_ps(c.z)} + Gather4(Normals, v), sum)) {
            Scatter4(Normals, v, sum);
            continue;
        }
        for (int k = 0; k < 4; ++k) AddNormal(v[k], c);
    }
}

__attribute__((noinline)) static int AddFaceNormals4(const std::int32_t Vertex[4]) {
    return FaceNormals4<NarrowLanes>(Vertex);
}
__attribute__((noinline)) static void AddFacesNormals4(const FaceQueue& q) { FacesNormals4<NarrowLanes>(q); }
__attribute__((noinline)) static void AddCellNormals4(const CellQueue& q) { CellNormals4<NarrowLanes>(q); }
#if defined(TRIVEX_WIDE_LANES)
TRIVEX_WIDE __attribute__((noinline)) static int AddFaceNormals4Wide(const std::int32_t Vertex[4]) {
    return FaceNormals4<WideLanes>(Vertex);
}
TRIVEX_WIDE __attribute__((noinline)) static void AddFacesNormals4Wide(const FaceQueue& q) {
    FacesNormals4<WideLanes>(q);
}
TRIVEX_WIDE __attribute__((noinline)) static void AddCellNormals4Wide(const CellQueue& q) {
    CellNormals4<WideLanes>(q);
}
int WideNormals = HasWideLanes();
#else
static inline int AddFaceNormals4Wide(const std::int32_t Vertex[4]) { return AddFaceNormals4(Vertex); }
static inline void AddFacesNormals4Wide(const FaceQueue& q) { AddFacesNormals4(q); }
static inline void AddCellNormals4Wide(const CellQueue& q) { AddCellNormals4(q); }
int WideNormals = 0;
#endif
#else
static inline int AddFaceNormals4(const std::int32_t*) { return 0; }
static inline void AddFacesNormals4(const FaceQueue& q) {
    for (int s = 0; s < 4; ++s) AddFaceNormals(q.Set[s], 4);
}
static inline void AddCellNormals4(const CellQueue& q) {
    for (int s = 0; s < 4; ++s) {
        const std::int32_t v[4] = {q.Corner[0][s], q.Corner[1][s], q.Corner[2][s], q.Corner[3][s]};
        AddCellNormals(v);
    }
}
static inline int AddFaceNormals4Wide(const std::int32_t* Face) { return AddFaceNormals4(Face); }
static inline void AddFacesNormals4Wide(const FaceQueue& q) { AddFacesNormals4(q); }
static inline void AddCellNormals4Wide(const CellQueue& q) { AddCellNormals4(q); }
int WideNormals = 0;
#endif

static inline void QueueCell(CellQueue& q, const std::int32_t Corner[4]) {
    for (int k = 0; k < 4; ++k) q.Corner[k][q.Count] = Corner[k];
    if (++q.Count < 4) return;
    if (WideNormals)
        AddCellNormals4Wide(q);
    else
        AddCellNormals4(q);
    q.Count = 0;
}

static void AddQueuedCells(CellQueue& q) {
    for (int s = 0; s < q.Count; ++s) {
        const std::int32_t v[4] = {q.Corner[0][s], q.Corner[1][s], q.Corner[2][s], q.Corner[3][s]};
        AddCellNormals(v);
    }
    q.Count = 0;
}

// ForEachCell's walk over the grid, the cells' normals queued. A grid whose
// vertices all came is walked without the checks: its last vertex, row
// M - 1 and column N - 1, is the largest any cell names.
static int AddGridNormals(const PolyLine_Type& Grid, std::int32_t Vertex_Count) {
    const std::int32_t M = Grid.M_Count, N = Grid.N_Count;
    const std::int32_t Columns = N + ((Grid.Type & PolyLineFlag::ClosedInN) ? 1 : 0),
                       Rows = M + ((Grid.Type & PolyLineFlag::ClosedInM) ? 1 : 0);
    CellQueue queue;
    queue.Count = 0;
    if (Columns <= 1 || Rows <= 1) return 0;  // no cell
    if (std::int64_t{M} * N >= Vertex_Count) {
        const int skipped = ForEachCell(Grid, Vertex_Count, Fc, [&queue](const std::int32_t Corner[4]) {
            if (SmoothTriangles) QueueCell(queue, Corner);
        });
        AddQueuedCells(queue);
        return skipped;
    }
    if (SmoothTriangles) {
        // GridCell(i, j): rows j mod M and j - 1, columns i mod N and i - 1.
        for (std::int32_t i = 1; i < Columns; ++i) {
            const std::int32_t a = (i == N ? 0 : i) + 1, b = i;
            for (std::int32_t j = 1; j < Rows; ++j) {
                const std::int32_t row0 = (j == M ? 0 : j) * N, row1 = (j - 1) * N;
                const std::int32_t corner[4] = {row0 + a, row1 + a, row1 + b, row0 + b};
                QueueCell(queue, corner);
            }
        }
        AddQueuedCells(queue);
    }
    GridCell(Columns - 1, Rows - 1, M, N, Fc);
    return 0;
}

// 1 when the four vertices are different ones.
static inline int Different4(const std::int32_t v[4]) {
#if defined(__SSE2__)
    // Each against the next and the one after: all six pairs.
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    const __m128i repeats = _mm_or_si128(_mm_cmpeq_epi32(w, _mm_shuffle_epi32(w, _MM_SHUFFLE(0, 3, 2, 1))),
                                         _mm_cmpeq_epi32(w, _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 3, 2))));
    return _mm_movemask_ps(_mm_castsi128_ps(repeats)) == 0;
#else
    return v[0] != v[1] && v[0] != v[2] && v[0] != v[3] && v[1] != v[2] && v[1] != v[3] && v[2] != v[3];
#endif
}

// Four-cornered faces of different vertices wait in a queue of four, so
// that their sums go side by side; any other face that adds normals takes
// the queued ones first.
static void AddQueuedFaces(FaceQueue& q) {
    for (int s = 0; s < q.Count; ++s)
        if (!(WideNormals ? AddFaceNormals4Wide(q.Set[s]) : AddFaceNormals4(q.Set[s]))) AddFaceNormals(q.Set[s], 4);
    q.Count = 0;
}

static inline void QueueFace(FaceQueue& q, const std::int32_t Vertex[4]) {
    std::memcpy(q.Set[q.Count], Vertex, sizeof q.Set[0]);
    if (++q.Count < 4) return;
    if (WideNormals)
        AddFacesNormals4Wide(q);
    else
        AddFacesNormals4(q);
    q.Count = 0;
}

// ForEachFace's walk, four-cornered faces judged at once.
int AddFaceRecordNormals(std::int32_t Vertex_Count, std::int32_t Face_Count) {
    int skipped = 0;
    FaceQueue queue;
    queue.Count = 0;
    for (std::int32_t f = 0; f < Face_Count; ++f) {
        const std::int32_t* face = Faces[f];
        const std::int32_t n = VCount[f];
        if (n == 4) {
            std::int32_t vertex[4];
            if (!QuadVertices(face, Vertex_Count, vertex)) {
                skipped = 1;
                continue;
            }
            if (!SmoothTriangles) continue;
            if (Different4(vertex)) {
                QueueFace(queue, vertex);
                continue;
            }
            AddQueuedFaces(queue);
            AddFaceNormals(face, 4);
            continue;
        }
        if (!FaceInMesh(face, n, Vertex_Count)) {
            skipped = 1;
            continue;
        }
        // Fewer than three corners or more than four: the writer drops the
        // face, so it shades nothing.
        if (SmoothTriangles && n == 3) {
            AddQueuedFaces(queue);
            AddFaceNormals(face, 3);
        }
    }
    AddQueuedFaces(queue);
    return skipped;
}

void WarnFacesSkipped() {
    EraseProgress();
    std::cerr << "Warning : Mesh refers to vertices it does not have. Faces skipped.\n";
}

// What the walk over a polyline's vertices counts and needs.
struct VertexWalk_Type {
    std::int32_t Vertex_Count, Face_Count;
    int Wall, Is3D;
    float StartWidth, EndWidth;  // of the vertices that give none
};

// The vertices up to SEQEND, each into the mesh, the face records or the
// outline by its flag. One function with the vertex reader inlined, so
// that a vertex read by its layout costs no call.
template <int Wide>
__attribute__((always_inline)) static inline void ReadVerticesIn(VertexWalk_Type& walk) {
    std::int32_t Vertex_Count = walk.Vertex_Count, Face_Count = walk.Face_Count;
    const int Wall = walk.Wall, Is3D = walk.Is3D;
    const float StartWidth = walk.StartWidth, EndWidth = walk.EndWidth;
#if defined(__SSE2__)
    // The bounds in lanes while the vertices come: the minimum of q and
    // lo is q only where q < lo, as the compare field by field takes it.
    auto load3 = [](const point& p) {
        double xy;
        std::memcpy(&xy, &p.x, sizeof xy);
        return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_load_ss(&p.z));
    };
    __m128 lo = load3(PolyLine.min), hi = load3(PolyLine.max);
#endif
    while (!ValueIs("SEQEND")) {
        ReadVertexIn<Wide>();
        // The code-0 group ReadVertex handed back names the next record
        // (VERTEX or SEQEND): taken here, so the next ReadVertex reads
        // on after it, and SEQEND ends the polyline consumed.
        Group.lastread = 0;
        if (Vertex.Type & VertexFlag::MeshVertex) {
            if (Vertex_Count >= MeshSlots) ReserveVertexSlot(Vertex_Count);
            point q = Vertex.Location;
            Mesh[Vertex_Count] = q;
            Normals[Vertex_Count] = ZeroVector;
#if defined(__SSE2__)
            const __m128 q4 = load3(q);
            lo = _mm_min_ps(q4, lo);
            hi = _mm_max_ps(q4, hi);
#else
            point& lo = PolyLine.min;
            point& hi = PolyLine.max;
            if (q.x < lo.x) lo.x = q.x;
            if (q.y < lo.y) lo.y = q.y;
            if (q.z < lo.z) lo.z = q.z;
            if (q.x > hi.x) hi.x = q.x;
            if (q.y > hi.y) hi.y = q.y;
            if (q.z > hi.z) hi.z = q.z;
#endif
            ++Vertex_Count;
        } else if (Vertex.Type & VertexFlag::FaceRecord) {
            if (Face_Count >= FaceSlots) ReserveFaceSlot(Face_Count);
            for (std::int32_t k = 0; k < Vertex.VCount && k < 4; ++k)
                Faces[Face_Count][k] = FaceVertexNumber(Vertex.Face[k], (Vertex.Narrow >> k) & 1, Vertex_Count);
            VCount[Face_Count] = Vertex.VCount;
            ++Face_Count;
        } else if (Wall && !(Vertex.Type & VertexFlag::FrameControlPoint) && Outline.Count < INT32_MAX) {
            // A spline's frame is no part of the curve drawn.
            ReserveOutlineSlot(Outline.Count);
            OutlineVertices[Outline.Count++] = {Vertex.Location.x,
                                                Vertex.Location.y,
                                                Is3D ? 0.0f : Vertex.Bulge,
                                                Is3D ? Vertex.Location.z : 0.0f,
                                                Is3D ? 0.0f : Vertex.StartWidth < 0 ? StartWidth : Vertex.StartWidth,
                                                Is3D ? 0.0f : Vertex.EndWidth < 0 ? EndWidth : Vertex.EndWidth};
        }
    }
#if defined(__SSE2__)
    auto store3 = [](point& p, __m128 v) {
        const double xy = _mm_cvtsd_f64(_mm_castps_pd(v));
        std::memcpy(&p.x, &xy, sizeof xy);
        _mm_store_ss(&p.z, _mm_movehl_ps(v, v));
    };
    store3(PolyLine.min, lo);
    store3(PolyLine.max, hi);
#endif
    walk.Vertex_Count = Vertex_Count;
    walk.Face_Count = Face_Count;
}

__attribute__((noinline)) static void ReadVertices(VertexWalk_Type& walk) { ReadVerticesIn<0>(walk); }
#if defined(TRIVEX_WIDE_FLOATS)
__attribute__((target("avx2,bmi,bmi2"), flatten, noinline)) static void ReadVerticesWide(VertexWalk_Type& walk) {
    ReadVerticesIn<1>(walk);
}
#else
static void ReadVerticesWide(VertexWalk_Type& walk) { ReadVerticesIn<0>(walk); }
#endif

void ReadPolyLine() {
    PolyLine.Look = DefaultLook;
    PolyLine.Type = 0;
    PolyLine.M_Count = 0;
    PolyLine.N_Count = 0;
    PolyLine.V_Count = 0;
    PolyLine.F_Count = 0;
    PolyLine.min = MaxVector;
    PolyLine.max = MinVector;
    PolyLine.Elevation = PolyLine.Thickness = 0.0f;
    PolyLine.Normal = ZUnit;
    std::int16_t VerticesFollow = 0;
    int FollowGiven = 0;
    std::int32_t Vertex_Count = 0;
    std::int32_t Face_Count = 0;
    // The widths of vertices that give none.
    float StartWidth = 0.0f, EndWidth = 0.0f;

    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 5: Assign(PolyLine.Handle, Group); break;
            case 8: Assign(PolyLine.Layer, Group); break;
            case 30: Assign(PolyLine.Elevation, Group); break;
            case 39: Assign(PolyLine.Thickness, Group); break;
            case 40: Assign(StartWidth, Group); break;
            case 41: Assign(EndWidth, Group); break;
            case 66:
                Assign(VerticesFollow, Group);
                FollowGiven = 1;
                break;
            case 70: Assign(PolyLine.Type, Group); break;
            case 71: Assign(PolyLine.M_Count, Group); break;
            case 72: Assign(PolyLine.N_Count, Group); break;
            case 210: Assign(PolyLine.Normal.x, Group); break;
            case 220: Assign(PolyLine.Normal.y, Group); break;
            case 230: Assign(PolyLine.Normal.z, Group); break;
            default: ReadLookGroup(PolyLine.Look); break;
        }
        In >> Group;
    }

    Mesh[0] = ZeroVector;

    // With full geometry a 2-D polyline with a thickness keeps its vertices
    // for its wall, with wires a 2-D or 3-D one without for its wire; every
    // other polyline leaves the outline empty.
    const int Mesh_ = PolyLine.Type & (PolyLineFlag::PolygonMesh | PolyLineFlag::PolyfaceMesh);
    const int Is3D = (PolyLine.Type & PolyLineFlag::Polyline3D) != 0;
    const int Wall = (FullGeometry && PolyLine.Thickness != 0.0f && !Mesh_ && !Is3D) ||
                     (WiresOn && !Mesh_ && (Is3D || PolyLine.Thickness == 0.0f));
    Outline.Count = 0;

    // Group 66 became optional in later DXF versions: without it, the
    // group that ended the header tells whether vertices follow.
    if (!FollowGiven) VerticesFollow = ValueIs("VERTEX");

    if (VerticesFollow == 0) {
        Group.lastread = 1;  // the group after the header is the next entity's
    } else {
        VertexWalk_Type walk{1, 0, Wall, Is3D, StartWidth, EndWidth};
        if (WideFloats && WideBits)
            ReadVerticesWide(walk);
        else
            ReadVertices(walk);
        Vertex_Count = walk.Vertex_Count;
        Face_Count = walk.Face_Count;
    }

    // A face or cell that names a vertex the polyline did not give is left
    // out here and by the writers and the preview, which walk the mesh the
    // same way. The face normals wait for the last vertex so that both
    // passes judge a face by the same vertex count. A polyface mesh lists
    // its vertices before its faces, so the normals come out as if
    // accumulated while the faces were read.
    int skipped = AddFaceRecordNormals(Vertex_Count, Face_Count);
    if (PolyLine.Type & PolyLineFlag::PolygonMesh) {
        skipped |= AddGridNormals(PolyLine, Vertex_Count);
    }
    if (skipped) WarnFacesSkipped();

    PolyLine.V_Count = Vertex_Count;
    PolyLine.F_Count = Face_Count;
    if (Wall) {
        std::memcpy(Outline.Layer, PolyLine.Layer, sizeof Outline.Layer);
        std::memcpy(Outline.Handle, PolyLine.Handle, sizeof Outline.Handle);
        Outline.Look = PolyLine.Look;
        Outline.Closed = (PolyLine.Type & PolyLineFlag::ClosedInM) ? 1 : 0;
        Outline.Elevation = PolyLine.Elevation;
        Outline.Thickness = PolyLine.Thickness;
        Outline.Normal = PolyLine.Normal;
        Outline.Is3D = static_cast<std::int16_t>(Is3D);
    }

    if (GraphicsOn)
        PreviewPolyLine(Vertex_Count, Face_Count, PolyLine.M_Count, PolyLine.N_Count,
                        (PolyLine.Type & PolyLineFlag::ClosedInM) ? 1 : 0,
                        (PolyLine.Type & PolyLineFlag::ClosedInN) ? 1 : 0);
}

}  // namespace Trivex
