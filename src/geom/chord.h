// The one chord rule by which every curve is cut into straight segments:
// wires, the walls of +f, hatch edges and solid edges. A chord strays from
// its curve by less than ChordFraction of the curve's own size (an arc's
// radius, an ellipse's major radius, a spline's control box), and a curve
// piece (one arc, one ellipse, one knot span) has at most MaxChordSegments.
#pragma once
#include <cstdint>

namespace Trivex {

constexpr long double ChordFraction = 1.0L / 1000;
constexpr int MaxChordSegments = 256;

// A point of a curve, in whatever frame its caller works in.
struct CurvePoint {
    long double x, y, z;
};

// A growing list of points, with a parameter beside each (0 where the
// curve has none to give). Plain storage, for the run's no-destructor
// rule: the caller keeps it, empties it by setting Count to 0, and gives it
// back with FreeCurvePoints.
struct CurvePoints {
    CurvePoint* p = nullptr;
    long double* u = nullptr;
    std::int32_t Count = 0;
    std::int32_t Slots = 0;
};

// Appends one point; ends the run when memory is out.
void AddCurvePoint(CurvePoints& list, const CurvePoint& p, long double u = 0);
void FreeCurvePoints(CurvePoints& list);

// Segments for an arc of the given sweep (radians, either sign) whose
// chords stray less than ChordFraction of its radius: the count depends on
// the sweep alone, 71 for a whole turn. At least 1, at most the cap; a
// sweep that is no number gets the cap.
int ArcSegments(long double sweep);

// The same for an absolute error: chords of an arc of this radius stray
// less than tolerance. A tolerance of the radius or more gives one segment
// a half turn.
int ArcSegments(long double radius, long double sweep, long double tolerance);

// The largest chord error allowed on a curve of this size.
inline long double ChordTolerance(long double size) { return size * ChordFraction; }

// How far p lies from the segment a-b.
long double DistanceToSegment(const CurvePoint& p, const CurvePoint& a, const CurvePoint& b);

}  // namespace Trivex
