// The run of 3DFACEs gathered for one mesh2: the corners of the triangles
// that stand, each distinct corner once (found through a hash table of
// their bits), and the triangles as indices into them. Owns FaceRun and its
// storage, which grows to the largest run chunk and is reused; writes
// through WriteMesh2.
#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "keyed_hash.h"
#include "mesh2.h"
#include "options.h"
#include "povout.h"

namespace Trivex {

namespace {
struct FaceRun_Type {
    char Layer[TextSize];
    Look_Type Look;
    WriteMode Mode;
    std::int32_t Faces;  // faces that gave a triangle
    // While the run is read, Vertices holds the corners in the order they
    // are to be looked up (CornerCount of them) and Triangles names them by
    // that number; EndFaceRun then finds the distinct ones, moved down in
    // place, and the triangles' indices into them.
    point* Vertices;
    std::int32_t CornerCount, VertexSlots;
    std::int32_t (*Triangles)[3];
    std::int32_t TriangleCount, TriangleSlots;
    std::int32_t* Table;      // -1 for an empty slot, else a vertex index and hash bits (below)
    std::int32_t TableSlots;  // a power of two, at least twice CornerCount
    std::int32_t Spare;       // the faces there is room for (Reserve)
};
FaceRun_Type FaceRun;
}  // namespace

// A face adds at most six corners: those of both triangles when a corner
// equals no corner (a NaN), which each look adds anew.
constexpr std::int32_t FaceCorners = 6;
constexpr std::int32_t RunCorners = FaceCorners * RunFaceLimit;

// A slot of Table: -1 when empty, else the vertex's index in the low
// IndexBits and some bits of its hash above them, so that a look passes
// over an occupied slot of another corner without reading the vertex, which
// in a large run stands far off in memory.
constexpr int IndexBits = 19;
static_assert(RunCorners <= std::int32_t{1} << IndexBits, "a run's corners fit the index bits");
constexpr std::int32_t IndexMask = (std::int32_t{1} << IndexBits) - 1;
constexpr int CheckBits = 31 - IndexBits;
// Table has at most twice as many slots as a run has corners: a home (the
// hash's top bits) and a check (its low CheckBits) that never share a bit.
constexpr std::int32_t MostTableSlots = static_cast<std::int32_t>(std::bit_ceil(std::uint32_t{2} * RunCorners));
static_assert(std::countr_zero(static_cast<std::uint32_t>(MostTableSlots)) + CheckBits <= 32, "home and check bits apart");

// 32 bits of the keyed hash (keyed_hash.h) of a corner's coordinate bits,
// -0 taken as 0 (-0 + 0 is 0), so that corners operator== finds equal
// meet. Keyed: corners made to meet on one slot under a fixed hash would
// make each look walk them all. The vector unit hashes four at once
// (HashTriples4) the same way; these two serve where there is none.
[[maybe_unused]] static inline std::uint32_t CornerHash(const point& p) {
    return static_cast<std::uint32_t>(HashTriple(std::bit_cast<std::uint32_t>(p.x + 0.0f),
                                                 std::bit_cast<std::uint32_t>(p.y + 0.0f),
                                                 std::bit_cast<std::uint32_t>(p.z + 0.0f)) >> 32);
}

[[maybe_unused]] static inline std::int32_t Check(std::uint32_t hash) {
    return static_cast<std::int32_t>((hash << IndexBits) & 0x7fffffffu);
}

// The first slots of the table empty, sixteen bytes a store.
static void EmptyTable(std::int32_t slots) {
#if defined(__SSE2__)
    const __m128i empty = _mm_set1_epi32(-1);
    for (std::int32_t s = 0; s < slots; s += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(FaceRun.Table + s), empty);
#else
    for (std::int32_t s = 0; s < slots; ++s) FaceRun.Table[s] = -1;
#endif
}

// The slots of the table a run of so many corners uses: twice as many, a
// power of two, sixteen at least.
static inline std::int64_t SlotsFor(std::int64_t corners) {
    const std::int64_t wanted = corners < 8 ? 16 : 2 * corners;
    return static_cast<std::int64_t>(std::bit_ceil(static_cast<std::uint64_t>(wanted)));
}

// Room for the corners and triangles of one more face at least, and the
// table for them; Spare set to the faces there is room for. Nothing of the
// run changes until all of it is there, so an error exit finds it whole,
// and the run's end needs no memory of its own.
static void Reserve() {
    // The slot after the last corner too, which a corner's 16-byte load
    // and store reach.
    const std::int64_t corners = std::int64_t{FaceRun.CornerCount} + FaceCorners + 1;
    if (corners > FaceRun.VertexSlots) {
        void* p = FaceRun.Vertices;
        GrowSlots(p, FaceRun.VertexSlots, corners - 1, sizeof(point));
        FaceRun.Vertices = static_cast<point*>(p);
    }
    const std::int64_t triangles = std::int64_t{FaceRun.TriangleCount} + 2;
    if (triangles > FaceRun.TriangleSlots) {
        void* p = FaceRun.Triangles;
        GrowSlots(p, FaceRun.TriangleSlots, triangles - 1, sizeof(FaceRun.Triangles[0]));
        FaceRun.Triangles = static_cast<std::int32_t(*)[3]>(p);
    }
    const std::int64_t slots = SlotsFor(std::int64_t{FaceRun.CornerCount} + FaceCorners);
    if (slots > FaceRun.TableSlots) {
        // Eight times as large at once, up to the most a run needs. Its
        // content is set at the run's end.
        std::int64_t wanted = 8 * std::int64_t{FaceRun.TableSlots};
        if (wanted < slots) wanted = slots;
        if (wanted > MostTableSlots) wanted = MostTableSlots;
        void* p = nullptr;
        std::int32_t grown = FaceRun.TableSlots;
        GrowSlots(p, grown, wanted - 1, sizeof(std::int32_t));
        std::free(FaceRun.Table);
        FaceRun.Table = static_cast<std::int32_t*>(p);
        FaceRun.TableSlots = grown;
    }
    // Each face adds at most FaceCorners corners and two triangles.
    std::int32_t spare = (FaceRun.VertexSlots - 1 - FaceRun.CornerCount) / FaceCorners;
    const std::int32_t byTriangles = (FaceRun.TriangleSlots - FaceRun.TriangleCount) / 2;
    const std::int32_t byTable = (FaceRun.TableSlots / 2 - FaceRun.CornerCount) / FaceCorners;
    if (byTriangles < spare) spare = byTriangles;
    if (byTable < spare) spare = byTable;
    FaceRun.Spare = spare;
}

// The run's table as its corners are looked up, in locals: the stores
// into its arrays cannot then change FaceRun's counts under the
// compiler's eyes.
namespace {
struct Corners_Type {
    point* Vertices;
    std::int32_t* Table;
    std::uint32_t mask;
    int shift;
    std::int32_t count;
};
}  // namespace

// The index of corner p, whose hash is given, added when no equal corner
// is there yet. Table's slots are looked at in buckets of four from the
// bucket of the home on: a corner stands in the first bucket that had an
// empty slot when it came, at the first empty one, so the look ends at a
// bucket with an empty slot. Four slots in one compare: a new corner costs
// no guess at each occupied slot. p stands at or after the vertex it
// becomes, and is followed by a float.
// Home is the first slot of the hash's home bucket, check its Check.
static inline std::int32_t CornerIndex(Corners_Type& c, const point& p, std::uint32_t home, std::int32_t check) {
    std::uint32_t s = home;
#if defined(__SSE2__)
    const __m128 lanes = _mm_loadu_ps(&p.x);  // the float after p is not looked at
    const __m128i checks = _mm_set1_epi32(check), high = _mm_set1_epi32(~IndexMask);
    for (;; s = (s + 4) & c.mask) {
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.Table + s));
        unsigned match = static_cast<unsigned>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(e, high), checks))));
        for (; match != 0; match &= match - 1) {
            const std::int32_t k = c.Table[s + static_cast<unsigned>(std::countr_zero(match))] & IndexMask;
            // Vertex k stands before p, so its 16 bytes are there.
            if ((_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(&c.Vertices[k].x), lanes)) & 7) == 7) return k;
        }
        const unsigned empty = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(e)));
        if (empty != 0) {
            s += static_cast<unsigned>(std::countr_zero(empty));
            break;
        }
    }
#else
    for (;; s = (s + 1) & c.mask) {
        const std::int32_t e = c.Table[s];
        if (e < 0) break;
        if ((e & ~IndexMask) == check && c.Vertices[e & IndexMask] == p) return e & IndexMask;
    }
#endif
    const std::int32_t k = c.count++;
    // Where every corner before was new, p is in its place already. A
    // store there would also cover the start of the next corner, whose load
    // would then wait for it.
    if (&c.Vertices[k] != &p) {
#if defined(__SSE2__)
        // Lane 3 goes to the vertex after, one still to be written.
        _mm_storeu_ps(&c.Vertices[k].x, lanes);
#else
        c.Vertices[k] = p;
#endif
    }
    c.Table[s] = check | k;
    return k;
}

// How many corners ahead of the one looked up are hashed and their home
// slots fetched: the table, larger than the cache in a long run, is then
// met where it was fetched. They are hashed four at a time; Ring holds
// those hashed and not yet looked up.
constexpr std::uint32_t HashAhead = 32, Ring = 64;

// The first corner number of a face of two triangles and four corners
// without a NaN, the commonest, is marked by this bit: its six indices
// are then set at once.
constexpr std::int32_t FourCorners = INT32_MIN;

// 1 when both triangles (0, 1, 2), (0, 2, 3) of four corners are surely
// off a line by the first test of SurelyOffALine (mesh2.h), the same steps
// on the same doubles, both at once and with corner 2 less corner 0
// shared; 0 leaves them to FlatDegenerate.
static inline int FaceSurelyOffLines(const point* p) {
#if defined(__SSE2__)
    auto xy = [](const point& q) {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&q.x))));
    };
    const __m128d a = xy(p[0]);
    const __m128d u = _mm_sub_pd(xy(p[1]), a), v = _mm_sub_pd(xy(p[2]), a), w = _mm_sub_pd(xy(p[3]), a);
    // (u.x v.y, v.x w.y) against (u.y v.x, v.y w.x)
    const __m128d first = _mm_mul_pd(_mm_unpacklo_pd(u, v), _mm_unpackhi_pd(v, w));
    const __m128d second = _mm_mul_pd(_mm_unpackhi_pd(u, v), _mm_unpacklo_pd(v, w));
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d gap = _mm_andnot_pd(sign, _mm_sub_pd(first, second));
    const __m128d size = _mm_add_pd(_mm_andnot_pd(sign, first), _mm_andnot_pd(sign, second));
    return _mm_movemask_pd(_mm_cmpgt_pd(gap, _mm_mul_pd(_mm_set1_pd(0x1p-40), size))) == 3;
#else
    (void)p;
    return 0;
#endif
}

// The run's corners looked up in order, each becoming the vertex of an
// equal one before or a new one, and the triangles' corner numbers turned
// into vertex indices. A corner's number first meets in the triangles in
// the order of the numbers, and a triangle names only corners of its own
// face, at most FaceCorners back. Returns the count of triangles on a line
// (FlatDegenerate), found on the way: on the corners as read, which equal
// their vertices (-0 and 0 give the same test).
static std::int64_t FindVertices() {
    const std::uint32_t corners = static_cast<std::uint32_t>(FaceRun.CornerCount);
    const std::int32_t slots = static_cast<std::int32_t>(SlotsFor(corners));
    EmptyTable(slots);
    Corners_Type c = {FaceRun.Vertices, FaceRun.Table, static_cast<std::uint32_t>(slots) - 1,
                      32 - std::countr_zero(static_cast<std::uint32_t>(slots)), 0};
    const point* raw = FaceRun.Vertices;
    // The home slots and checks of the corners hashed, by number modulo Ring.
    alignas(16) std::uint32_t home[Ring];
    alignas(16) std::int32_t check[Ring];
    std::uint32_t hashed = 0;
#if defined(__SSE2__)
    const TripleLanes_Type key = TripleLanes();
    const __m128i shift = _mm_cvtsi32_si128(c.shift);
#endif
    // Corners hashed to hashed + 4, their home buckets fetched; past the
    // last corner, zeros stand in.
    auto hashFour = [&] {
        const point* p = raw + hashed;
        point last[4];
        if (corners - hashed < 4) [[unlikely]] {
            std::memset(last, 0, sizeof last);
            std::memcpy(last, p, (corners - hashed) * sizeof(point));
            p = last;
        }
#if defined(__SSE2__)
        const float* q = &p[0].x;
        const __m128 zero = _mm_setzero_ps();  // -0 + 0 is 0
        const __m128i h = HashTriples4(key, _mm_castps_si128(_mm_add_ps(_mm_loadu_ps(q), zero)),
                                       _mm_castps_si128(_mm_add_ps(_mm_loadu_ps(q + 4), zero)),
                                       _mm_castps_si128(_mm_add_ps(_mm_loadu_ps(q + 8), zero)));
        const std::uint32_t at = hashed % Ring;
        _mm_store_si128(reinterpret_cast<__m128i*>(home + at), _mm_and_si128(_mm_srl_epi32(h, shift), _mm_set1_epi32(~3)));
        _mm_store_si128(reinterpret_cast<__m128i*>(check + at),
                        _mm_and_si128(_mm_slli_epi32(h, IndexBits), _mm_set1_epi32(0x7fffffff)));
        for (std::uint32_t k = at; k < at + 4; ++k) __builtin_prefetch(&c.Table[home[k]]);
#else
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint32_t h = CornerHash(p[k]);
            home[(hashed + k) % Ring] = (h >> c.shift) & ~3u;
            check[(hashed + k) % Ring] = Check(h);
            __builtin_prefetch(&c.Table[home[(hashed + k) % Ring]]);
        }
#endif
        hashed += 4;
    };
    while (hashed < HashAhead && hashed < corners) hashFour();
    // The corner numbered n, once its hash is there.
    auto look = [&](std::uint32_t n) { return CornerIndex(c, raw[n], home[n % Ring], check[n % Ring]); };
    std::int64_t degenerate = 0;
    std::int32_t index[8];  // the vertices of the last corners, by number modulo 8
    std::uint32_t next = 0;
    std::int32_t* t = FaceRun.Triangles[0];
    const std::int32_t* end = t + 3 * std::int64_t{FaceRun.TriangleCount};
    while (t != end) {
        // At least one corner is looked up a turn, at most four.
        if (hashed < next + HashAhead + 4 && hashed < corners) hashFour();
        if (t[0] < 0) {
            // Tested before the looks, whose vertices may cover these corners.
            const std::uint32_t n = static_cast<std::uint32_t>(t[0] & ~FourCorners);
            if (!FaceSurelyOffLines(raw + n))
                degenerate += FlatDegenerate(raw[n], raw[n + 1], raw[n + 2]) + FlatDegenerate(raw[n], raw[n + 2], raw[n + 3]);
            const std::int32_t a = look(n), b = look(n + 1), d = look(n + 2), e = look(n + 3);
            t[0] = a, t[1] = b, t[2] = d, t[3] = a, t[4] = d, t[5] = e;
            next = n + 4;
            t += 6;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t n = static_cast<std::uint32_t>(t[k]);
            if (n == next) index[next++ % 8] = look(n);
            t[k] = index[n % 8];
        }
        degenerate += FlatDegenerate(c.Vertices[t[0]], c.Vertices[t[1]], c.Vertices[t[2]]);
        t += 3;
    }
    FaceRun.CornerCount = c.count;
    return degenerate;
}

// Which triangles of a face stand by the triangle writers' rule
// (TrianglesOf: none with two equal corners), and whether every
// coordinate equals itself (no NaN).
namespace {
struct Face_Type {
    int which;
    int ordered;
};
}  // namespace

static inline Face_Type ShapeOf(const point* p) {
    Face_Type f;
#if defined(__SSE2__)
    // The twelve coordinates as three loads, and each corner in lanes 0 to
    // 2 of a load of its own; the last from its predecessor's z on, so as
    // not to read past the corners.
    const float* q = &p[0].x;
    const __m128 first = _mm_loadu_ps(q), middle = _mm_loadu_ps(q + 4), last = _mm_loadu_ps(q + 8);
    const __m128 all = _mm_and_ps(_mm_and_ps(_mm_cmpord_ps(first, first), _mm_cmpord_ps(middle, middle)),
                                  _mm_cmpord_ps(last, last));
    f.ordered = _mm_movemask_ps(all) == 0xF;
    const __m128 d = _mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 3, 2, 1));
    f.which = FourCornerTriangles(first, _mm_loadu_ps(q + 3), _mm_loadu_ps(q + 6), d);
#else
    f.ordered = p[0] == p[0] && p[1] == p[1] && p[2] == p[2] && p[3] == p[3];
    f.which = FourCornerTriangles(p[0], p[1], p[2], p[3]);
#endif
    return f;
}

// The face's triangles into the run, their corners to be looked up in the
// order (0, 1, 2), (0, 2, 3); corners 0 and 2 of the second triangle are
// the first's, unless a corner equals no corner (a NaN), which each look
// adds anew.
[[gnu::noinline]] static void AddOtherTriangles(const point* p, Face_Type face) {
    point* v = FaceRun.Vertices + FaceRun.CornerCount;
    std::int32_t* t = FaceRun.Triangles[FaceRun.TriangleCount];
    std::int32_t m = FaceRun.CornerCount, a = -1, d = -1;
    if (face.which & FirstTriangle) {
        v[0] = p[0], v[1] = p[1], v[2] = p[2];
        a = t[0] = m, t[1] = m + 1, d = t[2] = m + 2;
        m += 3;
        t += 3;
    }
    if (face.which & SecondTriangle) {
        const int first = face.which & FirstTriangle;
        const point* corner[3] = {&p[0], &p[2], &p[3]};
        const std::int32_t known[3] = {first && p[0] == p[0] ? a : -1, first && p[2] == p[2] ? d : -1, -1};
        for (int k = 0; k < 3; ++k) {
            if (known[k] >= 0) {
                t[k] = known[k];
            } else {
                FaceRun.Vertices[m] = *corner[k];
                t[k] = m++;
            }
        }
    }
    FaceRun.CornerCount = m;
    FaceRun.TriangleCount += face.which == (FirstTriangle | SecondTriangle) ? 2 : 1;
}

static inline void AddTriangles(const point* p, Face_Type face) {
    if (face.which != (FirstTriangle | SecondTriangle) || !face.ordered) {
        AddOtherTriangles(p, face);
        return;
    }
    const std::int32_t n = FaceRun.CornerCount;
    std::memcpy(FaceRun.Vertices + n, p, 4 * sizeof(point));
    std::int32_t* t = FaceRun.Triangles[FaceRun.TriangleCount];
    t[0] = n | FourCorners, t[1] = n + 1, t[2] = n + 2, t[3] = n, t[4] = n + 2, t[5] = n + 3;
    FaceRun.CornerCount = n + 4;
    FaceRun.TriangleCount += 2;
}

// With the ready scene a face of another look (colour or transparency)
// ends the run too: a mesh2 has one texture.
static inline int SameLook(const Look_Type& a, const Look_Type& b) {
    return !ReadyScene || (a.Colour == b.Colour && a.TrueColour == b.TrueColour && a.Transparency == b.Transparency);
}

// Whether two layer names (TextSize buffers) are the same: a name shorter
// than 16 characters, nearly every one, by one comparison of 16 bytes up to
// its NUL.
static inline int SameLayer(const char* a, const char* b) {
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const unsigned end = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())));
    if (end != 0) {
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        return (differ & (end ^ (end - 1))) == 0;  // none up to the first NUL
    }
#endif
    return std::strcmp(a, b) == 0;
}

void AddFaceToRun(const Face3D_Type& Face3D, WriteMode Mode) {
    if (FaceRun.Faces != 0 && (!SameLayer(FaceRun.Layer, Face3D.Layer) || FaceRun.Mode != Mode ||
                               !SameLook(FaceRun.Look, Face3D.Look)))
        EndFaceRun();
    const Face_Type face = ShapeOf(Face3D.p);
    if (face.which == 0) return;
    if (FaceRun.Spare == 0) Reserve();
    --FaceRun.Spare;
    if (FaceRun.Faces == 0) {
        std::memcpy(FaceRun.Layer, Face3D.Layer, TextSize);
        FaceRun.Look = Face3D.Look;
        FaceRun.Mode = Mode;
    }
    AddTriangles(Face3D.p, face);
    if (++FaceRun.Faces == RunFaceLimit) EndFaceRun();
}

void EndFaceRun() {
    if (FaceRun.Faces == 0) return;
    const std::int64_t degenerate = FindVertices();
    // Emptied before it is written: should the writing end the run, the
    // exit must not write it again.
    const std::int32_t vertices = FaceRun.CornerCount, triangles = FaceRun.TriangleCount;
    FaceRun.Faces = 0;
    FaceRun.CornerCount = 0;
    FaceRun.TriangleCount = 0;
    FaceRun.Spare = 0;
    WriteMesh2({FaceRun.Vertices, nullptr, nullptr, vertices, FaceRun.Triangles, triangles}, FaceRun.Layer,
               FaceRun.Look, FaceRun.Mode, degenerate);
}

void ResetFaceRun() {
    std::free(FaceRun.Vertices);
    std::free(FaceRun.Triangles);
    std::free(FaceRun.Table);
    FaceRun = {};
}

}  // namespace Trivex
