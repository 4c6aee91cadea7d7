// B-spline curves: evaluation by de Boor's algorithm in homogeneous
// coordinates (so rational splines are exact), their points by the chord
// rule, adaptively in each knot span, and the cubic spline through fit
// points (chord-length parameters, the end tangents given or estimated).
#pragma once
#include <cstdint>

#include "geom/chord.h"

namespace Trivex {

// The arrays are the caller's.
struct BSplineCurve {
    int degree = 0;
    std::int32_t count = 0;                  // control points
    const long double* knots = nullptr;      // count + degree + 1 of them, not decreasing
    const CurvePoint* control = nullptr;
    const long double* weights = nullptr;    // one per control point, each > 0; none: all 1
};

// The arrays of a spline made here (FitPointSpline) and its solver's
// rows, grown as needed; kept by the caller, given back by FreeSplineStore.
struct SplineStore {
    long double* knots = nullptr;
    CurvePoint* control = nullptr;
    CurvePoint* fit = nullptr;
    CurvePoint* rhs = nullptr;
    long double* t = nullptr;
    long double* a = nullptr;
    long double* b = nullptr;
    long double* c = nullptr;
    std::int32_t Slots = 0;
};
void FreeSplineStore(SplineStore& store);

// 1 when the curve can be evaluated: a degree of 1 or more, enough control
// points and knots, knots that never decrease and span something, weights
// that are positive numbers.
int BSplineIsSound(const BSplineCurve& s);

// The point at u, within [knots[degree], knots[control count]].
CurvePoint BSplinePoint(const BSplineCurve& s, long double u);

// Appends the points from the curve's start to its end, both included:
// each knot span is halved until its chords stray less than the chord
// rule's tolerance for half the diagonal of the control points' box, at
// most MaxChordSegments to a span. 0 for a curve that is not sound.
// Each point's parameter stands beside it.
int AppendBSplinePoints(const BSplineCurve& s, CurvePoints& out);

// The cubic through the fit points, in their order: parameters by chord
// length, interior knots at the parameters of the inner fit points, end
// derivatives along the given tangents (or, where one is zero, the tangent
// of the parabola through the three points at that end) of the length of
// the fit polygon. Repeated points are taken once. 0 with fewer than two
// distinct points. The spline's arrays are those of the store.
int FitPointSpline(const CurvePoint* fit, std::int32_t count, CurvePoint start_tangent, CurvePoint end_tangent,
                   SplineStore& store, BSplineCurve& out);

}  // namespace Trivex
