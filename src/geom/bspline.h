// B-spline curves: evaluation by de Boor's algorithm in homogeneous
// coordinates (so rational splines are exact), their points by the chord
// rule, adaptively in each knot span, and the cubic spline through fit
// points (chord-length parameters, the end tangents given or estimated).
#pragma once
#include <vector>

#include "geom/chord.h"

namespace Trivex {

struct BSplineCurve {
    int degree = 0;
    std::vector<long double> knots;       // control count + degree + 1 of them, not decreasing
    std::vector<CurvePoint> control;
    std::vector<long double> weights;     // empty, or one per control point, each > 0
};

// 1 when the curve can be evaluated: a degree of 1 or more, enough control
// points and knots, knots that never decrease and span something, weights
// that are positive numbers.
int BSplineIsSound(const BSplineCurve& s);

// The point at u, within [knots[degree], knots[control count]].
CurvePoint BSplinePoint(const BSplineCurve& s, long double u);

// Appends the points from the curve's start to its end, both included:
// each knot span is halved until its chords stray less than the chord
// rule's tolerance for half the diagonal of the control points' box, at
// most MaxChordSegments to a span. 0 for a curve that is not sound. With
// params, the parameter of each point is appended there.
int AppendBSplinePoints(const BSplineCurve& s, std::vector<CurvePoint>& out,
                        std::vector<long double>* params = nullptr);

// The cubic through the fit points, in their order: parameters by chord
// length, interior knots at the parameters of the inner fit points, end
// derivatives along the given tangents (or, where one is zero, the tangent
// of the parabola through the three points at that end) of the length of
// the fit polygon. Repeated points are taken once. 0 with fewer than two
// distinct points.
int FitPointSpline(const std::vector<CurvePoint>& fit, CurvePoint start_tangent, CurvePoint end_tangent,
                   BSplineCurve& out);

}  // namespace Trivex
