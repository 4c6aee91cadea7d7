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
    std::int32_t* Table;  // vertex index, or -1 for an empty slot
    std::int32_t TableSlots;  // a power of two, at least twice VertexCount
};
FaceRun_Type FaceRun;
}  // namespace

// The same hash for corners that operator== finds equal: -0 is taken as 0.
// Keyed (keyed_hash.h): corners made to meet on one slot under a fixed hash
// would make each look walk them all.
static inline std::uint32_t CornerHome(point p, std::uint32_t mask) {
    const std::uint32_t w[3] = {std::bit_cast<std::uint32_t>(p.x == 0 ? 0.0f : p.x),
                                std::bit_cast<std::uint32_t>(p.y == 0 ? 0.0f : p.y),
                                std::bit_cast<std::uint32_t>(p.z == 0 ? 0.0f : p.z)};
    return HomeSlot(HashWords(w, 3), mask);
}

static void Place(std::int32_t k) {
    const std::uint32_t mask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    std::uint32_t s = CornerHome(FaceRun.Vertices[k], mask);
    while (FaceRun.Table[s] >= 0) s = (s + 1) & mask;
    FaceRun.Table[s] = k;
    FaceRun.Slot[k] = static_cast<std::int32_t>(s);
}

// Room for four more corners and two more triangles. Nothing of the run
// changes until all of it is there, so an error exit finds it whole.
static void Reserve() {
    const std::int64_t corners = std::int64_t{FaceRun.VertexCount} + 4;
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
    const std::int64_t triangles = std::int64_t{FaceRun.TriangleCount} + 2;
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

// The index of corner p, added when no equal corner is there yet.
static std::int32_t CornerIndex(point p) {
    const std::uint32_t mask = static_cast<std::uint32_t>(FaceRun.TableSlots) - 1;
    for (std::uint32_t s = CornerHome(p, mask);; s = (s + 1) & mask) {
        std::int32_t k = FaceRun.Table[s];
        if (k < 0) break;
        if (FaceRun.Vertices[k] == p) return k;
    }
    std::int32_t k = FaceRun.VertexCount++;
    FaceRun.Vertices[k] = p;
    Place(k);
    return k;
}

static void AddTriangle(const point* p, int i, int j, int k) {
    std::int32_t* t = FaceRun.Triangles[FaceRun.TriangleCount++];
    t[0] = CornerIndex(p[i]);
    t[1] = CornerIndex(p[j]);
    t[2] = CornerIndex(p[k]);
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
    if (which & FirstTriangle) AddTriangle(Face3D.p, 0, 1, 2);
    if (which & SecondTriangle) AddTriangle(Face3D.p, 0, 2, 3);
    if (++FaceRun.Faces == RunFaceLimit) EndFaceRun();
}

void EndFaceRun() {
    if (FaceRun.Faces == 0) return;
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
