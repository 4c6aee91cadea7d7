// The chord rule: how many segments an arc needs, and the distance of a
// point from a chord, which the adaptive curves (splines) test against it;
// the growing point lists every curve appends to.
#include "geom/chord.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "exit.h"
#include "progress.h"

namespace Trivex {

namespace {

// A chord over the angle a strays r (1 - cos(a / 2)) from its arc: at most
// this angle keeps that under r * ChordFraction.
const long double RelativeStep = 2 * std::acos(1.0L - ChordFraction);

int SegmentsOfStep(long double sweep, long double step) {
    const long double n = std::floor(std::fabs(sweep) / step) + 1;
    return !(n < MaxChordSegments) ? MaxChordSegments : static_cast<int>(n);
}

}  // namespace

int ArcSegments(long double sweep) { return SegmentsOfStep(sweep, RelativeStep); }

int ArcSegments(long double radius, long double sweep, long double tolerance) {
    radius = std::fabs(radius);
    if (!(tolerance > 0) || !(radius > 0)) return SegmentsOfStep(sweep, RelativeStep);
    const long double step = tolerance < radius ? 2 * std::acos(1.0L - tolerance / radius) : 3.141592653589793238L;
    return SegmentsOfStep(sweep, step);
}

void AddCurvePoint(CurvePoints& list, const CurvePoint& p, long double u) {
    if (list.Count >= list.Slots) {
        const std::int64_t n = list.Slots < 64 ? 64 : 2 * static_cast<std::int64_t>(list.Slots);
        void* points = n > INT32_MAX ? nullptr : std::realloc(list.p, static_cast<std::size_t>(n) * sizeof(CurvePoint));
        if (points) list.p = static_cast<CurvePoint*>(points);
        void* params = points ? std::realloc(list.u, static_cast<std::size_t>(n) * sizeof(long double)) : nullptr;
        if (!params) {
            EraseProgress();
            std::cerr << "\nOut of memory for a curve of " << list.Count << " points\n";
            ExitProgram(1);
        }
        list.u = static_cast<long double*>(params);
        list.Slots = static_cast<std::int32_t>(n);
    }
    list.p[list.Count] = p;
    list.u[list.Count] = u;
    ++list.Count;
}

void FreeCurvePoints(CurvePoints& list) {
    std::free(list.p);
    std::free(list.u);
    list = {};
}

long double DistanceToSegment(const CurvePoint& p, const CurvePoint& a, const CurvePoint& b) {
    const long double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const long double px = p.x - a.x, py = p.y - a.y, pz = p.z - a.z;
    const long double len2 = dx * dx + dy * dy + dz * dz;
    long double t = len2 > 0 ? (px * dx + py * dy + pz * dz) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const long double ex = px - t * dx, ey = py - t * dy, ez = pz - t * dz;
    return std::sqrt(ex * ex + ey * ey + ez * ez);
}

}  // namespace Trivex
