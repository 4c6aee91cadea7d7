// The annotation records and their storage: the characters of one text,
// the points and rings of one hatch. Each array grows by doubling to the
// largest entity seen and is reused from one entity to the next.
#include "annotation.h"

#include <cstdlib>
#include <iostream>

#include "exit.h"
#include "progress.h"

namespace Trivex {

Text_Type Text;
char* TextChars = nullptr;
std::int32_t TextSlots = 0;

Hatch_Type Hatch;
HatchPoint_Type* HatchPoints = nullptr;
std::int32_t HatchPointSlots = 0;
std::int32_t* HatchRingEnds = nullptr;
std::int32_t* HatchRingFlags = nullptr;
std::int32_t HatchRingSlots = 0;
CurvePoints HatchCurve, HatchKnots, HatchWeights, HatchControl, HatchFit;
SplineStore HatchSpline;
TriangleList HatchTriangles = {};

namespace {

// Makes array hold slot wanted; slots is its count, kept.
template <typename T>
void Grow(T*& array, std::int32_t& slots, std::int32_t wanted) {
    if (wanted < slots) return;
    std::int64_t n = slots > 0 ? slots : 256;
    while (n <= wanted) n *= 2;
    if (n > INT32_MAX) n = INT32_MAX;
    void* grown = std::realloc(array, static_cast<std::size_t>(n) * sizeof(T));
    if (!grown) {
        EraseProgress();
        std::cerr << "\nOut of memory for an entity of " << wanted << " parts\n";
        ExitProgram(1);
    }
    array = static_cast<T*>(grown);
    slots = static_cast<std::int32_t>(n);
}

}  // namespace

void ReserveTextSlot(std::int32_t n) { Grow(TextChars, TextSlots, n); }

void ReserveHatchPointSlot(std::int32_t n) { Grow(HatchPoints, HatchPointSlots, n); }

void ReserveHatchRingSlot(std::int32_t n) {
    if (n < HatchRingSlots) return;
    std::int32_t slots = HatchRingSlots;
    Grow(HatchRingEnds, slots, n);
    slots = HatchRingSlots;
    Grow(HatchRingFlags, slots, n);
    HatchRingSlots = slots;
}

void ResetAnnotation() {
    Text = {};
    Hatch = {};
    std::free(TextChars);
    std::free(HatchPoints);
    std::free(HatchRingEnds);
    std::free(HatchRingFlags);
    TextChars = nullptr;
    HatchPoints = nullptr;
    HatchRingEnds = HatchRingFlags = nullptr;
    TextSlots = HatchPointSlots = HatchRingSlots = 0;
    for (CurvePoints* list : {&HatchCurve, &HatchKnots, &HatchWeights, &HatchControl, &HatchFit}) FreeCurvePoints(*list);
    FreeSplineStore(HatchSpline);
    FreeTriangles(HatchTriangles);
}

}  // namespace Trivex
