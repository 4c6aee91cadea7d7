// The kinds of entity that hold 3-D geometry but are not converted even
// with full geometry: ACIS solids, regions and surfaces, whose shape is in
// a modeller's own format. They are counted while the walker passes over
// them, so that a drawing made of them does not come out empty in silence.
// Owns the counts.
#include <cstdint>
#include <cstring>
#include <iostream>

#include "progress.h"
#include "readers.h"

namespace Trivex {

namespace {
const char* const SolidKinds[] = {"3DSOLID",        "REGION",          "BODY",           "SURFACE",
                                  "PLANESURFACE",   "EXTRUDEDSURFACE", "LOFTEDSURFACE",  "REVOLVEDSURFACE",
                                  "SWEPTSURFACE",   "NURBSURFACE"};
constexpr int KindCount = sizeof SolidKinds / sizeof SolidKinds[0];
std::int64_t Passed[KindCount];
}  // namespace

void ResetPassedOver() {
    for (auto& n : Passed) n = 0;
}

void CountPassedOver(const char* Kind) {
    for (int k = 0; k < KindCount; ++k)
        if (std::strcmp(Kind, SolidKinds[k]) == 0) {
            ++Passed[k];
            return;
        }
}

void ReportPassedOver() {
    int any = 0;
    for (int k = 0; k < KindCount; ++k) {
        if (Passed[k] == 0) continue;
        // Once the progress line is erased it stays so: no input is read here.
        EraseProgress();
        std::cerr << (any ? ", " : "Not converted, passed over : ") << Passed[k] << " " << SolidKinds[k];
        any = 1;
    }
    if (any) {
        EraseProgress();
        std::cerr << "\n";
    }
}

}  // namespace Trivex
