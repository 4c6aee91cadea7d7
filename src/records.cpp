// The global records and the growing mesh storage.
#include "records.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "exit.h"
#include "geometry.h"
#include "progress.h"

namespace Trivex {

// Holds the records and arrays a drawing is read into, and grows the arrays on demand. The array
// pointers start at static blocks of InitialSlots; a Reserve function compares the slot number it
// is given with the capacity and lets Grow move the array to the heap when it does not fit.
// Growing may move an array, so a pointer into it taken earlier must not be used after a Reserve
// call. ResetRecords frees the heap blocks and goes back to the static ones.
ViewPort_Type View;
Vertex_Type Vertex;
Circle_Type Circle;
Face3D_Type Face3D;
PolyLine_Type PolyLine;
Block_Type Block;
Insert_Type Insert;
Solid_Type Solid;
Line_Type Line;
Arc_Type Arc;
Outline_Type Outline;
PolyLine_Type SubDMesh;

static point MeshStore[InitialSlots];
static point NormalStore[InitialSlots];
static std::int32_t FaceStore[InitialSlots][4];
static std::int32_t VCountStore[InitialSlots];

point* Mesh = MeshStore;
point* Normals = NormalStore;
std::int32_t (*Faces)[4] = FaceStore;
std::int32_t* VCount = VCountStore;
std::int32_t Fc[4];
std::int32_t MeshSlots = InitialSlots;
std::int32_t FaceSlots = InitialSlots;

static OutlineVertex_Type OutlineStore[InitialSlots];
OutlineVertex_Type* OutlineVertices = OutlineStore;
std::int32_t OutlineSlots = InitialSlots;

static CornerSet_Type ShapeStore[InitialSlots];
CornerSet_Type* ShapeSets = ShapeStore;
std::int32_t ShapeSlots = InitialSlots;

// Grows a slot array to hold `wanted`, doubling; the static first block is
// left for the heap the first time round.
template <typename T>
static void Grow(T*& array, T* first, std::int32_t& slots, std::int32_t wanted, std::int32_t size_of) {
    // wanted is a slot number, not a count, so n must end up above it: from 350 slots, slot 350
    // gives 700 and slot 1500 gives 2800. The 64-bit n can pass INT32_MAX without overflow before
    // it is cut back.
    std::int64_t n = slots;
    while (n <= wanted) n *= 2;
    if (n > INT32_MAX) n = INT32_MAX;
    void* grown = array == first ? std::malloc(static_cast<std::size_t>(n) * size_of)
                                 : std::realloc(array, static_cast<std::size_t>(n) * size_of);
    if (!grown) {
        EraseProgress();
        std::cerr << "\nOut of memory for a mesh of " << wanted << " slots\n";
        // Must not return: the code below would use the null block.
        ExitProgram(1);  // what was written so far stays in the file
    }
    // A static block cannot go to realloc, so its contents are copied by hand; the slots added are
    // not zeroed.
    if (array == first) std::memcpy(grown, first, static_cast<std::size_t>(slots) * size_of);
    array = static_cast<T*>(grown);
    slots = static_cast<std::int32_t>(n);
}

void ReserveVertexSlot(std::int32_t v) {
    if (v < MeshSlots) return;
    std::int32_t slots = MeshSlots;
    Grow(Mesh, MeshStore, slots, v, sizeof(point));
    // Mesh and Normals share one capacity, so the second Grow must start again from the old count.
    // With the count the first one left, say 700, it would copy 700 slots out of the static block
    // of 350.
    slots = MeshSlots;
    Grow(Normals, NormalStore, slots, v, sizeof(point));
    MeshSlots = slots;
}

void ReserveFaceSlot(std::int32_t f) {
    if (f < FaceSlots) return;
    std::int32_t slots = FaceSlots;
    Grow(Faces, FaceStore, slots, f, sizeof(Faces[0]));
    slots = FaceSlots;
    Grow(VCount, VCountStore, slots, f, sizeof(VCount[0]));
    FaceSlots = slots;
}

void ReserveOutlineSlot(std::int32_t v) {
    if (v < OutlineSlots) return;
    Grow(OutlineVertices, OutlineStore, OutlineSlots, v, sizeof(OutlineVertex_Type));
}

void ReserveShapeSlot(std::int32_t s) {
    if (s < ShapeSlots) return;
    Grow(ShapeSets, ShapeStore, ShapeSlots, s, sizeof(CornerSet_Type));
}

// A grown array is given back and the first block taken up again.
template <typename T>
static void Release(T*& array, T* first) {
    // Leaves the capacity alone: the caller must set it back to InitialSlots, or a Reserve call
    // would take the static block for a larger one.
    if (array != first) std::free(array);
    array = first;
}

Ellipse_Type Ellipse;
Spline_Type Spline;
Point_Type PointEntity;

static float KnotStore[InitialSlots];
static float WeightStore[InitialSlots];
static point ControlStore[InitialSlots];
static point FitStore[InitialSlots];
float* SplineKnots = KnotStore;
float* SplineWeights = WeightStore;
point* SplineControl = ControlStore;
point* SplineFit = FitStore;
// One capacity each, unlike Mesh and Normals, so the four arrays grow independently of one
// another.
static std::int32_t KnotSlots = InitialSlots, WeightSlots = InitialSlots, ControlSlots = InitialSlots,
                    FitSlots = InitialSlots;

void ReserveSplineKnot(std::int32_t v) {
    if (v >= KnotSlots) Grow(SplineKnots, KnotStore, KnotSlots, v, sizeof(float));
}
void ReserveSplineWeight(std::int32_t v) {
    if (v >= WeightSlots) Grow(SplineWeights, WeightStore, WeightSlots, v, sizeof(float));
}
void ReserveSplineControl(std::int32_t v) {
    if (v >= ControlSlots) Grow(SplineControl, ControlStore, ControlSlots, v, sizeof(point));
}
void ReserveSplineFit(std::int32_t v) {
    if (v >= FitSlots) Grow(SplineFit, FitStore, FitSlots, v, sizeof(point));
}

void ResetRecords() {
    View = {};
    Vertex = {};
    Circle = {};
    Face3D = {};
    PolyLine = {};
    Block = {};
    Insert = {};
    Solid = {};
    Line = {};
    Arc = {};
    Outline = {};
    SubDMesh = {};
    ResetAnnotation();
    Ellipse = {};
    Spline = {};
    PointEntity = {};
    Release(SplineKnots, KnotStore);
    Release(SplineWeights, WeightStore);
    Release(SplineControl, ControlStore);
    Release(SplineFit, FitStore);
    KnotSlots = WeightSlots = ControlSlots = FitSlots = InitialSlots;
    Release(OutlineVertices, OutlineStore);
    Release(ShapeSets, ShapeStore);
    OutlineSlots = ShapeSlots = InitialSlots;
    // The static block may still hold data from before the first growth, since Grow copies it and
    // does not clear it.
    std::memset(OutlineStore, 0, sizeof OutlineStore);
    std::memset(ShapeStore, 0, sizeof ShapeStore);
    Release(Mesh, MeshStore);
    Release(Normals, NormalStore);
    Release(Faces, FaceStore);
    Release(VCount, VCountStore);
    MeshSlots = FaceSlots = InitialSlots;
    std::memset(MeshStore, 0, sizeof MeshStore);
    std::memset(NormalStore, 0, sizeof NormalStore);
    std::memset(FaceStore, 0, sizeof FaceStore);
    std::memset(VCountStore, 0, sizeof VCountStore);
    std::memset(Fc, 0, sizeof Fc);
}

}  // namespace Trivex
