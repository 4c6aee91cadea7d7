// The wire writers of +w (write_wire.cpp): every curve entity as a path of
// world points cut by the chord rule, written as tubes of one radius
// (cylinders, and spheres at the vertices), a polyline with a width as a
// flat ribbon. The radius is the scene identifier WireRadiusName.
#pragma once
#include "geom/chord.h"
#include "geometry.h"
#include "records.h"

namespace Trivex {

#define WireRadiusName "TRIVEX_WIRE"
// The radius as a share of the drawing's extent (its box's diagonal): a
// tube about 1.5 pixels wide when a plan fills a picture 640 across.
constexpr long double WireFraction = 1.0L / 1000;

// The default radius of a drawing of this extent; 1 when it has none.
float WireRadiusFor(long double size);
// The header's $EXTMIN and $EXTMAX, which the default radius is taken
// from when they are sound (the header comes before every entity).
void NoteHeaderExtent(point min, point max);
// 1 once the radius is declared in what was written. WireRadiusAgain has
// the next wire declare it again (with the same value): a block held back
// (block_order.h) took the first declaration with it.
int WireRadiusWritten();
void WireRadiusAgain();
// Forgets the declared radius, the extent and the storage (ResetProgram).
void ResetWires();

// One path of world points: a sphere at each, a cylinder between each two
// (and from the last to the first when closed). Repeats are left out; a
// path of one point is a sphere.
void WriteWirePath(const CurvePoints& world, int closed, char* Layer, const Look_Type& Look, WriteMode Mode);
// The points of a SPLINE (from its control points, or through its fit
// points); 0 when it has no sound curve.
int SplinePath(const Spline_Type& Spline, CurvePoints& out);

void WriteLineWire(Line_Type Line, WriteMode Mode);
void WriteArcWire(Arc_Type Arc, WriteMode Mode);
void WriteCircleWire(Circle_Type Circle, WriteMode Mode);  // a ring
void WriteEllipseWire(Ellipse_Type Ellipse, WriteMode Mode);
void WriteSplineWire(Spline_Type Spline, WriteMode Mode);
void WritePointWire(Point_Type Point, WriteMode Mode);
// An LWPOLYLINE or a 2-D or 3-D POLYLINE over OutlineVertices.
void WriteOutlineWire(Outline_Type Outline, WriteMode Mode);
// The flat ribbon of a 2-D polyline with a width, as triangles.
void WriteRibbon(Outline_Type Outline, WriteMode Mode);

}  // namespace Trivex
