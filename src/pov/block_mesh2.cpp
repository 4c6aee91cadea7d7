// A block's mesh2 with +m, held while the block is declared and merged: the
// pieces (runs of 3DFACEs, polyface and polygon meshes, SubD and ACIS
// meshes, the shape writer's triangles) of one layer and look, all flat or
// all smooth, become one mesh2, which every object placing the block shares
// in POV-Ray, where each member of a union is copied. A smooth piece keeps
// its own vertices and normals; equal flat corners are stored once. Holds
// at most HeldMesh2Limit vertices and triangles in all.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "bounds.h"
#include "geometry.h"
#include "keyed_hash.h"
#include "mesh2.h"
#include "options.h"
#include "povout.h"

namespace Trivex {

namespace {
// What a held mesh2 will stand with: its wrapper and texture, and normals;
// and the vertices it holds so far.
struct HeldGroup_Type {
    char Layer[TextSize];
    Look_Type Look;
    WriteMode Mode;
    int Smooth;
    std::int32_t VertexCount;
};
// One mesh2 handed in: the vertices it added to the store, and its
// triangles, which name vertices of its group by their number there.
struct HeldPiece_Type {
    std::int32_t Group;
    std::int32_t FirstVertex, VertexCount;
    std::int32_t FirstTriangle, TriangleCount;
};
struct HeldMesh2_Type {
    int Open;     // a block is being declared with +m
    int Writing;  // the held mesh2 are being written: WriteMesh2 writes them
    HeldGroup_Type Groups[HeldGroupLimit];
    std::int32_t GroupCount;
    HeldPiece_Type* Pieces;
    std::int32_t PieceCount, PieceSlots;
    // The store, VertexSlots long each: a vertex, its normal (smooth ones),
    // its group, its number in the group, and its slot in Table (-1 for a
    // smooth one, which is never shared).
    point* Vertices;
    point* Normals;
    std::int32_t *Group, *Local, *Slot;
    std::int32_t VertexCount, VertexSlots;
    std::int32_t (*Triangles)[3];
    std::int32_t TriangleCount, TriangleSlots;
    // The flat vertices by group and corner bits (keyed: crafted corners
    // cannot crowd one slot): store numbers, or -1. A power of two, at
    // least twice the store.
    std::int32_t* Table;
    std::int32_t TableSlots;
    // A piece's vertices as numbers in its group.
    std::int32_t* Map;
    std::int32_t MapSlots;
    // One entity's corner sets as a piece (HoldShape).
    point* ShapeVertices;
    std::int32_t ShapeVertexSlots;
    std::int32_t (*ShapeTriangles)[3];
    std::int32_t ShapeTriangleSlots;
    // One group's pieces gathered, when several groups are held.
    point* GatheredVertices;
    point* GatheredNormals;
    std::int32_t GatheredVertexSlots;
    std::int32_t (*GatheredTriangles)[3];
    std::int32_t GatheredTriangleSlots;
};
HeldMesh2_Type Held;
}  // namespace

// Pieces alike in these stand as one: a layer's, of one look with the
// ready scene (its texture), as a run of 3DFACEs is. Split by layer even
// where the block's texture covers them all, so that the ready scene's
// include holds the same mesh2 where the looks do not differ.
static int SameGroup(const HeldGroup_Type& g, int smooth, const char* Layer, const Look_Type& Look, WriteMode Mode) {
    if (g.Smooth != smooth || g.Mode != Mode || std::strcmp(g.Layer, Layer) != 0) return 0;
    return !ReadyScene || (g.Look.Colour == Look.Colour && g.Look.TrueColour == Look.TrueColour &&
                           g.Look.Transparency == Look.Transparency);
}

// Grows an array to hold slot wanted; slots is the count it had, the one it
// gets is returned through it.
template <typename T>
static void Grow(T*& a, std::int32_t& slots, std::int64_t wanted) {
    void* p = a;
    GrowSlots(p, slots, wanted, sizeof(T));
    a = static_cast<T*>(p);
}

static void GrowPoints(point*& a, point*& b, std::int32_t& slots, std::int64_t wanted) {
    std::int32_t other = slots;
    Grow(a, other, wanted);
    Grow(b, slots, wanted);
}

static void GrowTriangles(std::int32_t (*&t)[3], std::int32_t& slots, std::int64_t wanted) {
    void* p = t;
    GrowSlots(p, slots, wanted, sizeof(t[0]));
    t = static_cast<std::int32_t(*)[3]>(p);
}

// The same home for corners that operator== finds equal: -0 is taken as 0.
static inline std::uint32_t HomeOf(std::int32_t group, point p, std::uint32_t mask) {
    const std::uint32_t w[4] = {static_cast<std::uint32_t>(group),
                                std::bit_cast<std::uint32_t>(p.x == 0 ? 0.0f : p.x),
                                std::bit_cast<std::uint32_t>(p.y == 0 ? 0.0f : p.y),
                                std::bit_cast<std::uint32_t>(p.z == 0 ? 0.0f : p.z)};
    return HomeSlot(HashWords(w, 4), mask);
}

static void Place(std::int32_t s) {
    const std::uint32_t mask = static_cast<std::uint32_t>(Held.TableSlots) - 1;
    std::uint32_t k = HomeOf(Held.Group[s], Held.Vertices[s], mask);
    while (Held.Table[k] >= 0) k = (k + 1) & mask;
    Held.Table[k] = s;
    Held.Slot[s] = static_cast<std::int32_t>(k);
}

// The store number of flat vertex p of group g, or -1.
static std::int32_t Find(std::int32_t g, point p) {
    const std::uint32_t mask = static_cast<std::uint32_t>(Held.TableSlots) - 1;
    for (std::uint32_t k = HomeOf(g, p, mask);; k = (k + 1) & mask) {
        const std::int32_t s = Held.Table[k];
        if (s < 0) return -1;
        if (Held.Group[s] == g && Held.Vertices[s] == p) return s;
    }
}

int WritingHeldMesh2() { return Held.Writing; }

void StartBlockMesh2() {
    Held.Open = Mesh2Output != 0;
    Held.Writing = 0;
}

void WriteHeldMesh2() {
    if (Held.PieceCount == 0) return;
    // Emptied before it is written: should the writing end the run, the
    // exit must not write it again. The store stays as it is until then.
    const std::int32_t pieces = Held.PieceCount, groups = Held.GroupCount;
    for (std::int32_t s = 0; s < Held.VertexCount; ++s)
        if (Held.Slot[s] >= 0) Held.Table[Held.Slot[s]] = -1;
    Held.PieceCount = Held.GroupCount = Held.VertexCount = Held.TriangleCount = 0;
    Held.Writing = 1;
    for (std::int32_t g = 0; g < groups; ++g) {
        const HeldGroup_Type& group = Held.Groups[g];
        const point* vertices = Held.Vertices;
        const point* normals = Held.Normals;
        const std::int32_t(*triangles)[3] = Held.Triangles;
        std::int32_t vertexCount = 0, triangleCount = 0;
        if (groups == 1) {
            // The store itself is the mesh2.
            const HeldPiece_Type& last = Held.Pieces[pieces - 1];
            vertexCount = last.FirstVertex + last.VertexCount;
            triangleCount = last.FirstTriangle + last.TriangleCount;
        } else {
            // The group's vertices stand in the store in their order.
            for (std::int32_t k = 0; k < pieces; ++k) {
                const HeldPiece_Type& piece = Held.Pieces[k];
                if (piece.Group != g) continue;
                const std::int64_t v = std::int64_t{vertexCount} + piece.VertexCount;
                const std::int64_t t = std::int64_t{triangleCount} + piece.TriangleCount;
                if (v > Held.GatheredVertexSlots)
                    GrowPoints(Held.GatheredVertices, Held.GatheredNormals, Held.GatheredVertexSlots, v - 1);
                if (t > Held.GatheredTriangleSlots) GrowTriangles(Held.GatheredTriangles, Held.GatheredTriangleSlots, t - 1);
                std::memcpy(Held.GatheredVertices + vertexCount, Held.Vertices + piece.FirstVertex,
                            sizeof(point) * static_cast<std::size_t>(piece.VertexCount));
                if (group.Smooth)
                    std::memcpy(Held.GatheredNormals + vertexCount, Held.Normals + piece.FirstVertex,
                                sizeof(point) * static_cast<std::size_t>(piece.VertexCount));
                std::memcpy(Held.GatheredTriangles + triangleCount, Held.Triangles + piece.FirstTriangle,
                            sizeof(Held.Triangles[0]) * static_cast<std::size_t>(piece.TriangleCount));
                vertexCount += piece.VertexCount;
                triangleCount += piece.TriangleCount;
            }
            vertices = Held.GatheredVertices;
            normals = Held.GatheredNormals;
            triangles = Held.GatheredTriangles;
        }
        WriteMesh2({vertices, group.Smooth ? normals : nullptr, nullptr, vertexCount, triangles, triangleCount},
                   group.Layer, group.Look, group.Mode);
    }
    Held.Writing = 0;
}

void EndBlockMesh2() {
    WriteHeldMesh2();
    Held.Open = 0;
}

int HoldMesh2(const Mesh2_Type& Mesh2, const char* Layer, const Look_Type& Look, WriteMode Mode) {
    if (!Held.Open || Held.Writing) return 0;
    // A piece larger than all that may be held is written as it comes.
    const std::int64_t size = std::int64_t{Mesh2.VertexCount} + Mesh2.TriangleCount;
    if (size > HeldMesh2Limit) return 0;
    if (Held.VertexCount + Held.TriangleCount + size > HeldMesh2Limit) WriteHeldMesh2();
    const int smooth = Mesh2.Normals != nullptr;
    std::int32_t g = 0;
    while (g < Held.GroupCount && !SameGroup(Held.Groups[g], smooth, Layer, Look, Mode)) ++g;
    if (g == HeldGroupLimit) {
        WriteHeldMesh2();
        g = 0;
    }

    // Room for all of it before anything held changes, so that an error
    // exit finds what is held whole.
    const std::int64_t vertices = std::int64_t{Held.VertexCount} + Mesh2.VertexCount;
    const std::int64_t triangles = std::int64_t{Held.TriangleCount} + Mesh2.TriangleCount;
    if (vertices > Held.VertexSlots) {
        std::int32_t slots = Held.VertexSlots;
        Grow(Held.Group, slots, vertices - 1);
        slots = Held.VertexSlots;
        Grow(Held.Local, slots, vertices - 1);
        slots = Held.VertexSlots;
        Grow(Held.Slot, slots, vertices - 1);
        GrowPoints(Held.Vertices, Held.Normals, Held.VertexSlots, vertices - 1);
    }
    if (triangles > Held.TriangleSlots) GrowTriangles(Held.Triangles, Held.TriangleSlots, triangles - 1);
    if (Held.PieceCount + 1 > Held.PieceSlots) Grow(Held.Pieces, Held.PieceSlots, Held.PieceCount);
    if (Mesh2.VertexCount > Held.MapSlots) Grow(Held.Map, Held.MapSlots, Mesh2.VertexCount - 1);
    if (!smooth && 2 * vertices > Held.TableSlots) {
        std::int32_t* table = nullptr;
        std::int32_t slots = Held.TableSlots;
        Grow(table, slots, 2 * vertices - 1);
        std::free(Held.Table);
        Held.Table = table;
        Held.TableSlots = slots;
        std::memset(Held.Table, 0xff, sizeof(std::int32_t) * static_cast<std::size_t>(slots));
        for (std::int32_t s = 0; s < Held.VertexCount; ++s)
            if (Held.Slot[s] >= 0) Place(s);
    }

    if (g == Held.GroupCount) {
        HeldGroup_Type& group = Held.Groups[Held.GroupCount++];
        std::strncpy(group.Layer, Layer, TextSize - 1);
        group.Layer[TextSize - 1] = '\0';
        group.Look = Look;
        group.Mode = Mode;
        group.Smooth = smooth;
        group.VertexCount = 0;
    }
    HeldGroup_Type& group = Held.Groups[g];
    const std::int32_t first = Held.VertexCount;
    for (std::int32_t k = 0; k < Mesh2.VertexCount; ++k) {
        const std::int32_t v = Mesh2.Order ? Mesh2.Order[k] : k;
        const point p = Mesh2.Vertices[v];
        // Drawn now, as WriteMesh2 would draw it, so that the ready scene
        // samples the same objects.
        if (ReadyScene) AddDrawn(p);
        std::int32_t s = smooth ? -1 : Find(g, p);
        if (s < 0) {
            s = Held.VertexCount++;
            Held.Vertices[s] = p;
            if (smooth) Held.Normals[s] = Mesh2.Normals[v];
            Held.Group[s] = g;
            Held.Local[s] = group.VertexCount++;
            Held.Slot[s] = -1;
            if (!smooth) Place(s);
        }
        Held.Map[k] = Held.Local[s];
    }
    for (std::int32_t t = 0; t < Mesh2.TriangleCount; ++t)
        for (int c = 0; c < 3; ++c) Held.Triangles[Held.TriangleCount + t][c] = Held.Map[Mesh2.Triangles[t][c]];
    Held.Pieces[Held.PieceCount++] = {g, first, Held.VertexCount - first, Held.TriangleCount, Mesh2.TriangleCount};
    Held.TriangleCount += Mesh2.TriangleCount;
    return 1;
}

int HoldShape(const CornerSet_Type* Sets, std::int32_t Count, const char* Layer, const Look_Type& Look,
              WriteMode Mode) {
    if (!Held.Open || Held.Writing || Count <= 0) return 0;
    const std::int64_t corners = 4 * std::int64_t{Count}, triangles = 2 * std::int64_t{Count};
    if (corners + triangles > HeldMesh2Limit) return 0;
    if (corners > Held.ShapeVertexSlots) {
        void* p = Held.ShapeVertices;
        GrowSlots(p, Held.ShapeVertexSlots, corners - 1, sizeof(point));
        Held.ShapeVertices = static_cast<point*>(p);
    }
    if (triangles > Held.ShapeTriangleSlots) GrowTriangles(Held.ShapeTriangles, Held.ShapeTriangleSlots, triangles - 1);
    // The triangles the triangle writer would write of each set, and the
    // corners it draws: the first three, and the fourth with the second.
    Face3D_Type face{};
    std::int32_t v = 0, t = 0;
    for (std::int32_t k = 0; k < Count; ++k) {
        for (int c = 0; c < 4; ++c) face.p[c] = Sets[k].p[c];
        const int which = TrianglesOf(face, 4);
        if (which == 0) continue;
        for (int c = 0; c < 3; ++c) Held.ShapeVertices[v + c] = face.p[c];
        if (which & FirstTriangle) {
            std::int32_t* r = Held.ShapeTriangles[t++];
            r[0] = v, r[1] = v + 1, r[2] = v + 2;
        }
        if (which & SecondTriangle) {
            Held.ShapeVertices[v + 3] = face.p[3];
            std::int32_t* r = Held.ShapeTriangles[t++];
            r[0] = v, r[1] = v + 2, r[2] = v + 3;
        }
        v += which & SecondTriangle ? 4 : 3;
    }
    // Nothing stands: nothing to write, as the triangle writer writes none.
    if (t == 0) return 1;
    return HoldMesh2({Held.ShapeVertices, nullptr, nullptr, v, Held.ShapeTriangles, t}, Layer, Look, Mode);
}

void ResetBlockMesh2() {
    std::free(Held.Pieces);
    std::free(Held.Vertices);
    std::free(Held.Normals);
    std::free(Held.Group);
    std::free(Held.Local);
    std::free(Held.Slot);
    std::free(Held.Table);
    std::free(Held.Map);
    std::free(Held.Triangles);
    std::free(Held.ShapeVertices);
    std::free(Held.ShapeTriangles);
    std::free(Held.GatheredVertices);
    std::free(Held.GatheredNormals);
    std::free(Held.GatheredTriangles);
    Held = {};
}

}  // namespace Trivex
