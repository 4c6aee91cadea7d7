// The run of 3DFACEs gathered for one mesh2: the corners of the triangles
// that stand, each distinct corner once (found through a hash table of
// their bits), and the triangles as indices into them. Owns FaceRun and its
// storage, which grows to the largest run chunk and is reused; writes
// through WriteMesh2.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "keyed_hash.h"
#include "mesh2.h"
#include "options.h"
#include "povout.h"

namespace Trivex {

namespace {
struct CornerHash_Type {
    std::uint32_t home;  // the slot the look starts at
    std::int32_t check;  // the hash bits kept in the slot, in place
};

struct FaceRun_Type {
    char Layer[TextSize];
    Look_Type Look;
    WriteMode Mode;
    std::int32_t Faces;  // faces that gave a triangle
    point* Vertices;
    std::int32_t VertexCount, VertexSlots;
    std::int32_t* Slot;  // where in Table each vertex stands; VertexSlots long
    std::int32_t (*Triangles)[3];
    std::int32_t TriangleCount, TriangleSlots;
    std::int32_t* Table;  // -1 for an empty slot, else a vertex index and hash bits (below)
    std::int32_t TableSlots;  // a power of two, at least twice VertexCount
    // The face read last, added with the next one (or at the run's end):
    // its home slots, looked up for TableSlots - 1, have been fetched
    // meanwhile. PendingWhich is 0 when there is none.
    point Pending[4];
    int PendingWhich;
    CornerHash_Type PendingHash[4];
    std::uint32_t PendingMask;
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
// The table holds at most twice the corners of a run, so its slot bits
// and the check bits stay within the hash's top 32.
static_assert(std::bit_width(std::uint32_t{8} * RunFaceLimit - 1) + CheckBits <= 32, "slot and check bits fit");


// The same hash for corners that operator== finds equal: -0 is taken as 0.
// Keyed (keyed_hash.h): corners made to meet on one slot under a fixed hash
// would make each look walk them all.
static inline CornerHash_Type CornerHash(point p, std::uint32_t mask) {
    const std::uint64_t h = HashTriple(std::bit_cast<std::uint32_t>(p.x == 0 ? 0.0f : p.x),
                                       std::bit_cast<std::uint32_t>(p.y == 0 ? 0.0f : p.y),
                                       std::bit_cast<std::uint32_t>(p.z == 0 ? 0.0f : p.z));
    // The slot from the top bits, the check from the next ones: at most 19
    // and 13, within the 32 that are universal.
    const int bits = std::bit_width(mask);
    const std::uint32_t top = static_cast<std::uint32_t>(h >> 32);
    return {top >> (32 - bits),
            static_cast<std::int32_t>(((top << bits) >> (32 - CheckBits)) << IndexBits)};
}

static void Place(std::int32_t k) {
    const std::uint32_t mask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    const CornerHash_Type h = CornerHash(FaceRun.Vertices[k], mask);
    std::uint32_t s = h.home;
    while (FaceRun.Table[s] >= 0) s = (s + 1) & mask;
    FaceRun.Table[s] = h.check | k;
    FaceRun.Slot[k] = static_cast<std::int32_t>(s);
}

// Room for the corners and triangles of two more faces, the one held and
// the one read. Nothing of the run changes until all of it is there, so an
// error exit finds it whole.
static void Reserve() {
    const std::int64_t corners = std::int64_t{FaceRun.VertexCount} + 8;
    if (corners > FaceRun.VertexSlots) {
        // Slot grows with Vertices, to as many slots.
        std::int32_t slots = FaceRun.VertexSlots;
        void* p = FaceRun.Slot;
        GrowSlots(p, slots, corners - 1, sizeof(std::int32_t));
        FaceRun.Slot = static_cast<std::int32_t*>(p);
        p = FaceRun.Vertices;
        GrowSlots(p, FaceRun.VertexSlots, corners - 1, sizeof(point));
        FaceRun.Vertices = static_cast<point*>(p);
    }
    const std::int64_t triangles = std::int64_t{FaceRun.TriangleCount} + 4;
    if (triangles > FaceRun.TriangleSlots) {
        void* p = FaceRun.Triangles;
        GrowSlots(p, FaceRun.TriangleSlots, triangles - 1, sizeof(FaceRun.Triangles[0]));
        FaceRun.Triangles = static_cast<std::int32_t(*)[3]>(p);
    }
    if (2 * corners > FaceRun.TableSlots) {
        void* p = nullptr;
        std::int32_t slots = FaceRun.TableSlots;
        GrowSlots(p, slots, 2 * corners - 1, sizeof(std::int32_t));
        std::free(FaceRun.Table);
        FaceRun.Table = static_cast<std::int32_t*>(p);
        FaceRun.TableSlots = slots;
        std::memset(FaceRun.Table, 0xff, sizeof(std::int32_t) * static_cast<std::size_t>(slots));
        for (std::int32_t k = 0; k < FaceRun.VertexCount; ++k) Place(k);
    }
}

// The index of corner p, whose hash is h, added when no equal corner is
// there yet (in the empty slot the look ended at, where Place puts it).
static std::int32_t CornerIndex(point p, CornerHash_Type h) {
    const std::uint32_t mask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    std::uint32_t s = h.home;
    for (;; s = (s + 1) & mask) {
        const std::int32_t e = FaceRun.Table[s];
        if (e < 0) break;
        if ((e & ~IndexMask) == h.check && FaceRun.Vertices[e & IndexMask] == p) return e & IndexMask;
    }
    const std::int32_t k = FaceRun.VertexCount++;
    FaceRun.Vertices[k] = p;
    FaceRun.Table[s] = h.check | k;
    FaceRun.Slot[k] = static_cast<std::int32_t>(s);
    return k;
}

// The hashes of the corners a face's triangles use, their home slots
// fetched: the processor brings them while it reads the next face.
static void HashCorners(const point* p, int which, CornerHash_Type h[4]) {
    const std::uint32_t mask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    const int used = (which & FirstTriangle ? 0x7 : 0) | (which & SecondTriangle ? 0xD : 0);
    for (int k = 0; k < 4; ++k)
        if (used & (1 << k)) {
            h[k] = CornerHash(p[k], mask);
            __builtin_prefetch(&FaceRun.Table[h[k].home]);
        }
}

// The triangles of a face into the run, their corners looked up in the
// order (0, 1, 2), (0, 2, 3); corners 0 and 2 of the second triangle are
// the first's, unless a corner equals no corner (a NaN), which each look
// adds anew.
static void AddTriangles(const point* p, int which, const CornerHash_Type h[4]) {
    std::int32_t index[4];
    if (which & FirstTriangle) {
        std::int32_t* t = FaceRun.Triangles[FaceRun.TriangleCount++];
        for (int k = 0; k < 3; ++k) t[k] = index[k] = CornerIndex(p[k], h[k]);
    }
    if (which & SecondTriangle) {
        std::int32_t* t = FaceRun.Triangles[FaceRun.TriangleCount++];
        const int corner[3] = {0, 2, 3};
        for (int c = 0; c < 3; ++c) {
            const int k = corner[c];
            const int known = k != 3 && (which & FirstTriangle) && p[k] == p[k];
            t[c] = known ? index[k] : CornerIndex(p[k], h[k]);
        }
    }
}

// The held face into the run, its hashes made again if the table has grown
// since.
static void AddPendingFace() {
    if (FaceRun.PendingWhich == 0) return;
    if (FaceRun.PendingMask != static_cast<std::uint32_t>(FaceRun.TableSlots) - 1)
        HashCorners(FaceRun.Pending, FaceRun.PendingWhich, FaceRun.PendingHash);
    AddTriangles(FaceRun.Pending, FaceRun.PendingWhich, FaceRun.PendingHash);
    FaceRun.PendingWhich = 0;
}

// With the ready scene a face of another look (colour or transparency)
// ends the run too: a mesh2 has one texture.
static inline int SameLook(const Look_Type& a, const Look_Type& b) {
    return !ReadyScene || (a.Colour == b.Colour && a.TrueColour == b.TrueColour && a.Transparency == b.Transparency);
}

void AddFaceToRun(const Face3D_Type& Face3D, WriteMode Mode) {
    if (FaceRun.Faces != 0 && (std::strcmp(FaceRun.Layer, Face3D.Layer) != 0 || FaceRun.Mode != Mode ||
                               !SameLook(FaceRun.Look, Face3D.Look)))
        EndFaceRun();
    const int which = TrianglesOf(Face3D, 4);
    if (which == 0) return;
    Reserve();
    if (FaceRun.Faces == 0) {
        std::memcpy(FaceRun.Layer, Face3D.Layer, TextSize);
        FaceRun.Look = Face3D.Look;
        FaceRun.Mode = Mode;
    }
    // This face is held, and the one held before added: the corner table,
    // larger than the cache in a long run, is then mostly met where it was
    // fetched a face ago. The vertices come out in the same order.
    CornerHash_Type h[4];
    HashCorners(Face3D.p, which, h);
    AddPendingFace();
    std::memcpy(FaceRun.Pending, Face3D.p, sizeof FaceRun.Pending);
    std::memcpy(FaceRun.PendingHash, h, sizeof h);
    FaceRun.PendingWhich = which;
    FaceRun.PendingMask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    if (++FaceRun.Faces == RunFaceLimit) EndFaceRun();
}

void EndFaceRun() {
    if (FaceRun.Faces == 0) return;
    AddPendingFace();
    // Emptied before it is written: should the writing end the run, the
    // exit must not write it again.
    const std::int32_t vertices = FaceRun.VertexCount, triangles = FaceRun.TriangleCount;
    FaceRun.Faces = 0;
    FaceRun.VertexCount = 0;
    FaceRun.TriangleCount = 0;
    for (std::int32_t k = 0; k < vertices; ++k) FaceRun.Table[FaceRun.Slot[k]] = -1;
    WriteMesh2({FaceRun.Vertices, nullptr, nullptr, vertices, FaceRun.Triangles, triangles}, FaceRun.Layer,
               FaceRun.Look, FaceRun.Mode);
}

void ResetFaceRun() {
    std::free(FaceRun.Vertices);
    std::free(FaceRun.Slot);
    std::free(FaceRun.Triangles);
    std::free(FaceRun.Table);
    FaceRun = {};
}

}  // namespace Trivex
