// The points of an ELLIPSE in its own frame: the centre, the end of the
// major axis from it, the ratio of minor to major, and the start and end
// parameters. The minor axis is the extrusion direction crossed with the
// major one, scaled by the ratio (not the arbitrary axis rule of ARC).
#pragma once
#include "geom/chord.h"

namespace Trivex {

struct EllipseCurve {
    CurvePoint centre;
    CurvePoint major;      // the major axis's end, from the centre
    CurvePoint normal;     // the extrusion direction
    long double ratio;
    long double start, end;  // parameters, radians
};

// The sweep from start to end, counter-clockwise about the normal: in
// (0, 2 pi], a whole turn when they are equal or a turn apart (to within
// 1e-6, a float's rounding of 2 pi). 0 when it is no number.
long double EllipseSweep(long double start, long double end);

// The point at parameter t: centre + cos t major + sin t minor.
CurvePoint EllipsePoint(const EllipseCurve& e, long double t);

// Appends the points from start to end, both included, cut by the chord
// rule of a circle of the major radius (the ellipse is such a circle
// pressed along its minor axis, which only shortens the chords' errors).
// 0 when it has no shape: a zero axis, normal or ratio, or a sweep that is
// no number.
int AppendEllipsePoints(const EllipseCurve& e, CurvePoints& out);

}  // namespace Trivex
