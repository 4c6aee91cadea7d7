// The arc of a polyline segment with a bulge: the tangent of a quarter of
// its included angle, positive counter-clockwise in the polyline's frame,
// a half turn at 1 and more beyond. Its centre, radius and angles, and its
// points cut by the chord rule.
#pragma once
#include "geom/chord.h"

namespace Trivex {

struct BulgeArc {
    long double cx, cy;   // centre
    long double r;
    long double start;    // angle of the first end about the centre, radians
    long double sweep;    // from there to the second end; negative clockwise
};

// 0 when the segment is straight: a bulge of 0 or no finite number, or the
// two ends at one place.
int ArcOfBulge(long double ax, long double ay, long double bx, long double by, long double bulge, BulgeArc& arc);

// Appends the points of the segment from a to b after a: b alone when it
// is straight, else the arc's inner points and then b as given, so that
// consecutive segments meet exactly. The height of every point is a.z.
void AppendBulgePoints(const CurvePoint& a, const CurvePoint& b, long double bulge, CurvePoints& out);

}  // namespace Trivex
