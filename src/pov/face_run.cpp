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
struct PendingFace_Type {
    point p[4];
    std::uint32_t hash[4];  // also the float after the last corner
    int which;              // the triangles that stand, never 0
    int ordered;            // 1 when no corner is a NaN
};
constexpr int PendingDepth = 8;
struct FaceRun_Type {
    char Layer[TextSize];
    Look_Type Look;
    WriteMode Mode;
    std::int32_t Faces;  // faces that gave a triangle
    point* Vertices;
    std::uint32_t* Hash;  // each vertex's hash (CornerHash), to place it again when Table grows
    std::int32_t VertexCount, VertexSlots;  // Hash is VertexSlots long too
    std::int32_t (*Triangles)[3];
    std::int32_t TriangleCount, TriangleSlots;
    std::int32_t* Table;  // -1 for an empty slot, else a vertex index and hash bits (below)
    std::int32_t TableSlots;  // a power of two, at least twice VertexCount
    int Shift;                // 32 less the bits of a slot number: a hash's home is hash >> Shift
    // The faces read last, each added PendingDepth faces later (or at the
    // run's end): its home slots have been fetched meanwhile. PendingCount
    // of them from PendingFirst on, round.
    PendingFace_Type Pending[PendingDepth];
    int PendingFirst, PendingCount;
};
FaceRun_Type FaceRun;
}  // namespace

// A slot of Table: -1 when empty, else the vertex's index in the low
// IndexBits and some bits of its hash above them, so that a look passes
// over an occupied slot of another corner without reading the vertex, which
// in a large run stands far off in memory.
constexpr int IndexBits = 18;
static_assert(std::int64_t{4} * RunFaceLimit <= std::int64_t{1} << IndexBits, "a run's corners fit the index bits");
constexpr std::int32_t IndexMask = (std::int32_t{1} << IndexBits) - 1;
constexpr int CheckBits = 31 - IndexBits;
// A run has at most RunCorners corners, so Table at most twice as many
// slots: a home (the hash's top bits) and a check (its low CheckBits) that
// never share a bit.
constexpr std::int32_t RunCorners = 4 * RunFaceLimit;
static_assert(std::bit_width(std::uint32_t{2} * RunCorners - 1) + CheckBits <= 32, "home and check bits apart");

// 32 bits of the keyed hash (keyed_hash.h) of a corner's coordinate bits,
// -0 taken as 0 (Face_Type), so that corners operator== finds equal meet.
// Keyed: corners made to meet on one slot under a fixed hash would make
// each look walk them all.
static inline std::uint32_t CornerHash(const std::uint32_t* bits) {
    return static_cast<std::uint32_t>(HashTriple(bits[0], bits[1], bits[2]) >> 32);
}

static inline std::int32_t Check(std::uint32_t hash) {
    return static_cast<std::int32_t>((hash << IndexBits) & 0x7fffffffu);
}

static void Place(std::int32_t k) {
    const std::uint32_t mask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    const std::uint32_t hash = FaceRun.Hash[k];
    std::uint32_t s = (hash >> FaceRun.Shift) & ~3u;
    while (FaceRun.Table[s] >= 0) s = (s + 1) & mask;
    FaceRun.Table[s] = Check(hash) | k;
}

// Every slot of the table empty, sixteen bytes a store.
static void EmptyTable() {
#if defined(__SSE2__)
    const __m128i empty = _mm_set1_epi32(-1);
    for (std::int32_t s = 0; s < FaceRun.TableSlots; s += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(FaceRun.Table + s), empty);
#else
    for (std::int32_t s = 0; s < FaceRun.TableSlots; ++s) FaceRun.Table[s] = -1;
#endif
}

// The slots of the first count vertices emptied: all at once when they are
// many, else each found again from its home on, where its entry is.
static void ForgetVertices(std::int32_t count) {
    if (count >= FaceRun.TableSlots / 16) {
        EmptyTable();
        return;
    }
    const std::uint32_t mask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint32_t hash = FaceRun.Hash[k];
        const std::int32_t entry = Check(hash) | k;
        std::uint32_t s = (hash >> FaceRun.Shift) & ~3u;
        while (FaceRun.Table[s] != entry) s = (s + 1) & mask;
        FaceRun.Table[s] = -1;
    }
}

// Room for the corners and triangles of the faces held and the one read.
// Nothing of the run changes until all of it is there, so an
// error exit finds it whole.
static void Reserve() {
    // The slot after the last corner too, which its store reaches.
    const std::int64_t corners = std::int64_t{FaceRun.VertexCount} + 4 * (PendingDepth + 1) + 1;
    if (corners > FaceRun.VertexSlots) {
        // Hash grows with Vertices, to as many slots.
        void* p = FaceRun.Hash;
        std::int32_t slots = FaceRun.VertexSlots;
        GrowSlots(p, slots, corners - 1, sizeof(std::uint32_t));
        FaceRun.Hash = static_cast<std::uint32_t*>(p);
        p = FaceRun.Vertices;
        GrowSlots(p, FaceRun.VertexSlots, corners - 1, sizeof(point));
        FaceRun.Vertices = static_cast<point*>(p);
    }
    const std::int64_t triangles = std::int64_t{FaceRun.TriangleCount} + 2 * (PendingDepth + 1);
    if (triangles > FaceRun.TriangleSlots) {
        void* p = FaceRun.Triangles;
        GrowSlots(p, FaceRun.TriangleSlots, triangles - 1, sizeof(FaceRun.Triangles[0]));
        FaceRun.Triangles = static_cast<std::int32_t(*)[3]>(p);
    }
    const std::int64_t most = corners < RunCorners ? corners : RunCorners;
    if (2 * most > FaceRun.TableSlots) {
        // Eight times as large at once, up to the most a run needs: each
        // vertex is then placed again a seventh of a time, not once.
        std::int64_t wanted = 8 * std::int64_t{FaceRun.TableSlots};
        if (wanted < 2 * most) wanted = 2 * most;
        if (wanted > 2 * RunCorners) wanted = 2 * RunCorners;
        void* p = nullptr;
        std::int32_t slots = FaceRun.TableSlots;
        GrowSlots(p, slots, wanted - 1, sizeof(std::int32_t));
        std::free(FaceRun.Table);
        FaceRun.Table = static_cast<std::int32_t*>(p);
        FaceRun.TableSlots = slots;
        FaceRun.Shift = 32 - std::countr_zero(static_cast<std::uint32_t>(slots));
        EmptyTable();
        for (std::int32_t k = 0; k < FaceRun.VertexCount; ++k) Place(k);
    }
}

// The run's table as a face is added, in locals: the stores into its
// arrays cannot then change FaceRun's counts under the compiler's eyes.
namespace {
struct Corners_Type {
    point* Vertices;
    std::uint32_t* Hash;
    std::int32_t* Table;
    std::uint32_t mask;
    int shift;
    std::int32_t count;
};
}  // namespace

// The index of corner p, whose hash is given, added when no equal corner
// is there yet. Table's slots are looked at in buckets of four from the
// bucket of the home on: a corner stands in the first bucket that had an
// empty slot when it came, at the first empty one (as Place puts it), so
// the look ends at a bucket with an empty slot. Four slots in one compare:
// a new corner costs no guess at each occupied slot.
static inline std::int32_t CornerIndex(Corners_Type& c, const point& p, std::uint32_t hash) {
    const std::int32_t check = Check(hash);
    std::uint32_t s = (hash >> c.shift) & ~3u;
#if defined(__SSE2__)
    const __m128 lanes = _mm_loadu_ps(&p.x);  // p is followed by a float, not looked at
    const __m128i checks = _mm_set1_epi32(check), high = _mm_set1_epi32(~IndexMask);
    for (;; s = (s + 4) & c.mask) {
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.Table + s));
        unsigned match = static_cast<unsigned>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(e, high), checks))));
        for (; match != 0; match &= match - 1) {
            const std::int32_t k = c.Table[s + static_cast<unsigned>(std::countr_zero(match))] & IndexMask;
            if ((_mm_movemask_ps(_mm_cmpeq_ps(PointLanes(c.Vertices[k]), lanes)) & 7) == 7) return k;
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
#if defined(__SSE2__)
    _mm_storeu_ps(&c.Vertices[k].x, lanes);  // lane 3 on the slot after, which Reserve keeps
#else
    c.Vertices[k] = p;
#endif
    c.Hash[k] = hash;
    c.Table[s] = check | k;
    return k;
}

// A face read: which triangles stand by the triangle writers' rule
// (TrianglesOf: none with two equal corners), whether every coordinate
// equals itself (no NaN), and the bits of the coordinates with -0 taken as
// 0 (-0 + 0 is 0), which the hash reads.
namespace {
struct Face_Type {
    std::uint32_t bits[12];
    int which;
    int ordered;
};
}  // namespace

static inline void ShapeOf(const point* p, Face_Type& f) {
#if defined(__SSE2__)
    // The twelve coordinates as three loads, and each corner in lanes 0 to
    // 2 of a load of its own; the last from its predecessor's z on, so as
    // not to read past the corners.
    const float* q = &p[0].x;
    const __m128 first = _mm_loadu_ps(q), middle = _mm_loadu_ps(q + 4), last = _mm_loadu_ps(q + 8);
    const __m128 all = _mm_and_ps(_mm_and_ps(_mm_cmpord_ps(first, first), _mm_cmpord_ps(middle, middle)),
                                  _mm_cmpord_ps(last, last));
    f.ordered = _mm_movemask_ps(all) == 0xF;
    const __m128 zero = _mm_setzero_ps();
    _mm_storeu_ps(reinterpret_cast<float*>(f.bits), _mm_add_ps(first, zero));
    _mm_storeu_ps(reinterpret_cast<float*>(f.bits + 4), _mm_add_ps(middle, zero));
    _mm_storeu_ps(reinterpret_cast<float*>(f.bits + 8), _mm_add_ps(last, zero));
    const __m128 d = _mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 3, 2, 1));
    f.which = FourCornerTriangles(first, _mm_loadu_ps(q + 3), _mm_loadu_ps(q + 6), d);
#else
    f.ordered = p[0] == p[0] && p[1] == p[1] && p[2] == p[2] && p[3] == p[3];
    const float* q = &p[0].x;
    for (int k = 0; k < 12; ++k) f.bits[k] = std::bit_cast<std::uint32_t>(q[k] + 0.0f);
    f.which = FourCornerTriangles(p[0], p[1], p[2], p[3]);
#endif
}

// The hashes of a face's corners, their home slots fetched: the processor
// brings them while it reads the next face.
static inline void HashCorners(const Face_Type& f, std::uint32_t hash[4]) {
    for (int k = 0; k < 4; ++k) {
        hash[k] = CornerHash(f.bits + 3 * k);
        __builtin_prefetch(&FaceRun.Table[(hash[k] >> FaceRun.Shift) & ~3u]);
    }
}

// The oldest held face's triangles into the run, their corners looked up in the
// order (0, 1, 2), (0, 2, 3); corners 0 and 2 of the second triangle are
// the first's, unless a corner equals no corner (a NaN), which each look
// adds anew.
[[gnu::always_inline]] static inline void AddPendingFace() {
    const PendingFace_Type& f = FaceRun.Pending[FaceRun.PendingFirst];
    FaceRun.PendingFirst = (FaceRun.PendingFirst + 1) % PendingDepth;
    --FaceRun.PendingCount;
    const int which = f.which;
    const point* p = f.p;
    const std::uint32_t* hash = f.hash;
    Corners_Type c = {FaceRun.Vertices, FaceRun.Hash, FaceRun.Table,
                      static_cast<std::uint32_t>(FaceRun.TableSlots) - 1, FaceRun.Shift, FaceRun.VertexCount};
    std::int32_t* t = FaceRun.Triangles[FaceRun.TriangleCount];
    std::int32_t count = FaceRun.TriangleCount;
    if (which == (FirstTriangle | SecondTriangle) && f.ordered) {
        const std::int32_t a = CornerIndex(c, p[0], hash[0]);
        const std::int32_t b = CornerIndex(c, p[1], hash[1]);
        const std::int32_t d = CornerIndex(c, p[2], hash[2]);
        const std::int32_t e = CornerIndex(c, p[3], hash[3]);
        t[0] = a, t[1] = b, t[2] = d, t[3] = a, t[4] = d, t[5] = e;
        count += 2;
    } else {
        std::int32_t a = -1, d = -1;
        if (which & FirstTriangle) {
            a = t[0] = CornerIndex(c, p[0], hash[0]);
            t[1] = CornerIndex(c, p[1], hash[1]);
            d = t[2] = CornerIndex(c, p[2], hash[2]);
            t += 3;
            count += 1;
        }
        if (which & SecondTriangle) {
            const int first = which & FirstTriangle;
            t[0] = first && p[0] == p[0] ? a : CornerIndex(c, p[0], hash[0]);
            t[1] = first && p[2] == p[2] ? d : CornerIndex(c, p[2], hash[2]);
            t[2] = CornerIndex(c, p[3], hash[3]);
            count += 1;
        }
    }
    FaceRun.VertexCount = c.count;
    FaceRun.TriangleCount = count;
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
    Face_Type face;
    ShapeOf(Face3D.p, face);
    if (face.which == 0) return;
    Reserve();
    if (FaceRun.Faces == 0) {
        std::memcpy(FaceRun.Layer, Face3D.Layer, TextSize);
        FaceRun.Look = Face3D.Look;
        FaceRun.Mode = Mode;
    }
    // This face is held, and when the queue is full the oldest held added:
    // the corner table, larger than the cache in a long run, is then met
    // where it was fetched PendingDepth faces ago (one face ago was too
    // close once the reading got quicker). The vertices come out in the
    // same order.
    std::uint32_t hash[4];
    HashCorners(face, hash);
    if (FaceRun.PendingCount == PendingDepth) AddPendingFace();
    PendingFace_Type& f = FaceRun.Pending[(FaceRun.PendingFirst + FaceRun.PendingCount++) % PendingDepth];
    std::memcpy(f.p, Face3D.p, sizeof f.p);
    std::memcpy(f.hash, hash, sizeof hash);
    f.which = face.which;
    f.ordered = face.ordered;
    if (++FaceRun.Faces == RunFaceLimit) EndFaceRun();
}

void EndFaceRun() {
    if (FaceRun.Faces == 0) return;
    while (FaceRun.PendingCount != 0) AddPendingFace();
    // Emptied before it is written: should the writing end the run, the
    // exit must not write it again.
    const std::int32_t vertices = FaceRun.VertexCount, triangles = FaceRun.TriangleCount;
    FaceRun.Faces = 0;
    FaceRun.VertexCount = 0;
    FaceRun.TriangleCount = 0;
    ForgetVertices(vertices);
    WriteMesh2({FaceRun.Vertices, nullptr, nullptr, vertices, FaceRun.Triangles, triangles}, FaceRun.Layer,
               FaceRun.Look, FaceRun.Mode);
}

void ResetFaceRun() {
    std::free(FaceRun.Vertices);
    std::free(FaceRun.Hash);
    std::free(FaceRun.Triangles);
    std::free(FaceRun.Table);
    FaceRun = {};
}

}  // namespace Trivex
