// The HATCH and MPOLYGON reader (+w): the header into Hatch and each
// boundary path as a closed ring of points in the frame into HatchPoints
// and HatchRingEnds (annotation.h). Polyline paths with their bulges, and
// edge paths of lines, arcs, elliptic arcs and splines, are cut into points
// by the chord rule of src/geom. Reads In into Group from the group after
// the name up to the next code 0, which it leaves pushed back. The same
// codes mean different things in the header, in a path, in an edge and in
// the pattern, seed points and gradient after the paths: the reader
// follows where it is.
#include <cmath>
#include <cstring>

#include "annotation.h"
#include "geom/bspline.h"
#include "geom/bulge.h"
#include "geom/chord.h"
#include "geom/ellipse.h"
#include "readers.h"

namespace Trivex {

namespace {

constexpr long double Pi = 3.14159265358979323846L;
// So many points at most for one hatch: a damaged count cannot take the
// memory; the rest of its paths is left out.
constexpr std::int32_t HatchPointMost = 1 << 24;

enum Edge { NoEdge = 0, LineEdge = 1, ArcEdge = 2, EllipseEdge = 3, SplineEdge = 4 };

// The edge being read, and the scratch lists of its spline (annotation.h).
struct EdgeData {
    int kind;
    long double x, y, x2, y2;     // 10/20 and 11/21
    long double radius;           // 40: an arc's radius, an ellipse's ratio
    long double start, end;       // 50/51, degrees
    int ccw;                      // 73 (arcs, ellipses): 0 clockwise
    int degree, rational;         // 94, 73 (splines)
    int x_pending, fit_pending;   // a 10 or 11 waits for its 20 or 21
    CurvePoint start_tangent, end_tangent;
};

void AddPoint2(long double x, long double y) {
    if (Hatch.PointCount >= HatchPointMost) return;
    ReserveHatchPointSlot(Hatch.PointCount);
    HatchPoints[Hatch.PointCount++] = {static_cast<double>(x), static_cast<double>(y)};
}

void AddCurve(const CurvePoints& list) {
    for (std::int32_t k = 0; k < list.Count; ++k) AddPoint2(list.p[k].x, list.p[k].y);
}

// An arc or an elliptic arc of an edge path: the angles run clockwise when
// 73 is 0, which is the counter-clockwise arc about the turned-over normal.
// An ellipse's angles are angles from its major axis, not parameters.
void AddArc(const EdgeData& e, int ellipse) {
    EllipseCurve c;
    c.centre = {e.x, e.y, 0};
    const long double ratio = ellipse ? e.radius : 1;
    c.major = ellipse ? CurvePoint{e.x2, e.y2, 0} : CurvePoint{e.radius, 0, 0};
    c.normal = {0, 0, e.ccw ? 1.0L : -1.0L};
    c.ratio = ratio;
    long double a0 = e.start * Pi / 180, a1 = e.end * Pi / 180;
    if (ellipse && ratio > 0) {
        // A whole turn stays one, as the parameters of 0 and 360 degrees.
        const long double turns = std::floor((a1 - a0) / (2 * Pi));
        a0 = std::atan2(std::sin(a0) / ratio, std::cos(a0));
        long double t1 = std::atan2(std::sin(a1) / ratio, std::cos(a1));
        if (turns >= 1 || e.end - e.start >= 360) t1 = a0 + 2 * Pi;
        a1 = t1;
    }
    c.start = a0;
    c.end = a1;
    HatchCurve.Count = 0;
    if (AppendEllipsePoints(c, HatchCurve)) AddCurve(HatchCurve);
}

void AddSpline(const EdgeData& e) {
    HatchCurve.Count = 0;
    BSplineCurve s;
    if (HatchControl.Count > 0) {
        s.degree = e.degree;
        s.count = HatchControl.Count;
        s.control = HatchControl.p;
        s.knots = HatchKnots.u;
        // The knots must be as many as the curve needs, the weights one a point.
        if (HatchKnots.Count != s.count + s.degree + 1) return;
        s.weights = e.rational && HatchWeights.Count == s.count ? HatchWeights.u : nullptr;
        if (!BSplineIsSound(s)) return;
    } else if (!FitPointSpline(HatchFit.p, HatchFit.Count, e.start_tangent, e.end_tangent, HatchSpline, s)) {
        return;
    }
    if (AppendBSplinePoints(s, HatchCurve)) AddCurve(HatchCurve);
}

// Ends the edge being read: its points after those of the edges before.
// An edge drawn the other way round from the one before it is turned, so
// that the ring runs on.
void EndEdge(EdgeData& e, std::int32_t ring_start) {
    const std::int32_t first = Hatch.PointCount;
    switch (e.kind) {
        case LineEdge: AddPoint2(e.x, e.y); AddPoint2(e.x2, e.y2); break;
        case ArcEdge: if (e.radius > 0) AddArc(e, 0); break;
        case EllipseEdge: if (e.radius > 0) AddArc(e, 1); break;
        case SplineEdge: AddSpline(e); break;
        default: break;
    }
    e.kind = NoEdge;
    const std::int32_t last = Hatch.PointCount - 1;
    if (first > ring_start && last > first) {
        const HatchPoint_Type before = HatchPoints[first - 1];
        const double to_start = std::hypot(HatchPoints[first].x - before.x, HatchPoints[first].y - before.y);
        const double to_end = std::hypot(HatchPoints[last].x - before.x, HatchPoints[last].y - before.y);
        if (to_end < to_start) {
            for (std::int32_t i = first, j = last; i < j; ++i, --j) {
                const HatchPoint_Type t = HatchPoints[i];
                HatchPoints[i] = HatchPoints[j];
                HatchPoints[j] = t;
            }
        }
    }
}

void StartEdge(EdgeData& e, int kind) {
    e = {};
    e.kind = kind;
    e.end = 360;
    e.ccw = 1;
    e.degree = 3;
    HatchKnots.Count = HatchWeights.Count = HatchControl.Count = HatchFit.Count = 0;
}

void EndRing(std::int32_t ring_start) {
    if (Hatch.PointCount == ring_start) return;
    ReserveHatchRingSlot(Hatch.RingCount);
    HatchRingEnds[Hatch.RingCount++] = Hatch.PointCount;
}

// A polyline path's last vertex and its bulge to the next (or first).
struct PolylineState {
    int bulges, closed;
    std::int32_t vertices;        // read so far
    long double x, y, bulge;      // the vertex waiting for its segment
    long double x0, y0;           // the first vertex
    long double next_x;           // a 10 waiting for its 20
    int y_pending;
};

void PolylineSegment(PolylineState& p, long double x, long double y) {
    // The segment from the waiting vertex to (x, y), its bulge's arc
    // included; the waiting vertex itself is in the ring already.
    HatchCurve.Count = 0;
    AppendBulgePoints({p.x, p.y, 0}, {x, y, 0}, p.bulge, HatchCurve);
    AddCurve(HatchCurve);
}

// What the groups after the paths give of the fill's colour: an MPOLYGON's
// fill colour, and a gradient's kind and first two colours.
struct FillColour {
    std::int16_t aci = ColourNumber::ByLayer;  // 63 before any gradient
    std::int32_t gradient = -1;                 // 450: 0 solid, 1 gradient; -1 none
    std::int32_t rgb[2] = {0, 0};               // 421
    int colours = 0;                            // 421s read
    float offset_x = 0, offset_y = 0;           // 11, 21: an MPOLYGON's offset
};

// A gradient is drawn in the mean of its two colours, as it looks from
// afar; a gradient of one colour (and the true colour of a solid MPOLYGON,
// which is kept as one) in that colour.
std::int32_t GradientColour(const FillColour& f) {
    if (f.colours < 2) return f.rgb[0];
    std::int32_t mean = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (f.rgb[0] >> shift) & 0xFF, b = (f.rgb[1] >> shift) & 0xFF;
        mean |= ((a + b + 1) / 2) << shift;
    }
    return mean;
}

// 1 when the name is a pattern's: neither empty nor SOLID.
int NamesPattern(const char* name) {
    static const char Solid[] = "SOLID";
    int k = 0;
    while (Solid[k] && (name[k] == Solid[k] || name[k] == Solid[k] - 'A' + 'a')) ++k;
    return name[0] != '\0' && !(Solid[k] == '\0' && name[k] == '\0');
}

void ReadFill(int mpolygon) {
    std::strcpy(Hatch.Layer, "0");
    Hatch.Handle[0] = '\0';
    Hatch.Look = DefaultLook;
    Hatch.Solid = 0;
    Hatch.Style = 0;
    Hatch.Elevation = 0.0f;
    Hatch.Normal = ZUnit;
    Hatch.RingCount = Hatch.PointCount = 0;
    enum { Head, Path, Tail } where = Head;
    int polyline = 0, pattern = 0;
    std::int32_t ring_start = 0, flags = 0;
    PolylineState p{};
    EdgeData e{};
    e.kind = NoEdge;
    FillColour fill;
    float value = 0;
    // Ends the path being read, whichever kind.
    auto end_path = [&]() {
        if (polyline) {
            // An open path closes with a straight segment.
            if (!p.closed) p.bulge = 0;
            if (p.vertices > 1) PolylineSegment(p, p.x0, p.y0);
        } else {
            EndEdge(e, ring_start);
        }
        EndRing(ring_start);
        ReserveHatchRingSlot(Hatch.RingCount);
        if (Hatch.RingCount > 0) HatchRingFlags[Hatch.RingCount - 1] = flags;
    };
    In >> Group;
    while (Group.code != 0) {
        const int code = Group.code;
        if (where == Head) {
            switch (code) {
                case 5: Assign(Hatch.Handle, Group); break;
                case 8: Assign(Hatch.Layer, Group); break;
                case 2: {
                    char name[TextSize];
                    Assign(name, Group);
                    pattern = NamesPattern(name);
                    break;
                }
                case 30: Assign(Hatch.Elevation, Group); break;
                // An MPOLYGON's 70 is its version, its 71 the fill flag.
                case 70: if (!mpolygon) Assign(Hatch.Solid, Group); break;
                case 71: if (mpolygon) Assign(Hatch.Solid, Group); break;
                case 210: Assign(Hatch.Normal.x, Group); break;
                case 220: Assign(Hatch.Normal.y, Group); break;
                case 230: Assign(Hatch.Normal.z, Group); break;
                case 91: where = Path; break;
                default: ReadLookGroup(Hatch.Look); break;
            }
        } else if (code == 92 && where == Path) {
            // A new path: the one before it ends.
            if (ring_start != Hatch.PointCount || e.kind != NoEdge || (polyline && p.vertices > 0)) end_path();
            ring_start = Hatch.PointCount;
            Assign(flags, Group);
            polyline = (flags & 2) != 0;
            p = {};
            e = {};
            e.kind = NoEdge;
        } else if (where == Tail || code == 75 || code == 76 || code == 52 || code == 41 || code == 47 ||
                   code == 98 || code == 450) {
            // The paths are over: the style, the pattern, the seed points
            // and the gradient. Of the pattern lines and the seed points
            // nothing is filled.
            if (where == Path) end_path();
            where = Tail;
            switch (code) {
                case 75: Assign(Hatch.Style, Group); break;
                case 450: Assign(fill.gradient, Group); break;
                case 63: if (fill.gradient < 0) Assign(fill.aci, Group); break;
                case 421:
                    if (fill.gradient >= 0 && fill.colours < 2) Assign(fill.rgb[fill.colours++], Group);
                    break;
                case 11: if (mpolygon) Assign(fill.offset_x, Group); break;
                case 21: if (mpolygon) Assign(fill.offset_y, Group); break;
                default: break;
            }
        } else if (polyline) {
            switch (code) {
                case 72: Assign(value, Group), p.bulges = value != 0; break;
                case 73: Assign(value, Group), p.closed = value != 0; break;
                case 10:
                    Assign(value, Group);
                    p.next_x = value;
                    p.y_pending = 1;
                    break;
                case 20: {
                    if (!p.y_pending) break;
                    Assign(value, Group);
                    p.y_pending = 0;
                    if (p.vertices == 0) {
                        p.x0 = p.next_x;
                        p.y0 = value;
                        AddPoint2(p.x0, p.y0);
                    } else {
                        PolylineSegment(p, p.next_x, value);
                    }
                    p.x = p.next_x;
                    p.y = value;
                    p.bulge = 0;
                    ++p.vertices;
                    break;
                }
                case 42: Assign(value, Group), p.bulge = value; break;
                default: break;
            }
        } else {
            switch (code) {
                case 72:
                    EndEdge(e, ring_start);
                    Assign(value, Group);
                    StartEdge(e, static_cast<int>(value));
                    break;
                case 10:
                    Assign(value, Group);
                    if (e.kind == SplineEdge) e.x = value, e.x_pending = 1;
                    else e.x = value;
                    break;
                case 20:
                    Assign(value, Group);
                    if (e.kind == SplineEdge) {
                        if (e.x_pending) AddCurvePoint(HatchControl, {e.x, value, 0});
                        e.x_pending = 0;
                    } else {
                        e.y = value;
                    }
                    break;
                case 11:
                    Assign(value, Group);
                    e.x2 = value;
                    e.fit_pending = 1;
                    break;
                case 21:
                    Assign(value, Group);
                    if (e.kind == SplineEdge) {
                        if (e.fit_pending) AddCurvePoint(HatchFit, {e.x2, value, 0});
                        e.fit_pending = 0;
                    } else {
                        e.y2 = value;
                    }
                    break;
                case 12: Assign(value, Group), e.start_tangent.x = value; break;
                case 22: Assign(value, Group), e.start_tangent.y = value; break;
                case 13: Assign(value, Group), e.end_tangent.x = value; break;
                case 23: Assign(value, Group), e.end_tangent.y = value; break;
                case 40:
                    Assign(value, Group);
                    if (e.kind == SplineEdge) AddCurvePoint(HatchKnots, {0, 0, 0}, value);
                    else e.radius = value;
                    break;
                case 42:
                    Assign(value, Group);
                    if (e.kind == SplineEdge) AddCurvePoint(HatchWeights, {0, 0, 0}, value);
                    break;
                case 50: Assign(value, Group), e.start = value; break;
                case 51: Assign(value, Group), e.end = value; break;
                case 73:
                    Assign(value, Group);
                    if (e.kind == SplineEdge) e.rational = value != 0;
                    else e.ccw = value != 0;
                    break;
                case 94: Assign(value, Group), e.degree = static_cast<int>(value); break;
                default: break;
            }
        }
        In >> Group;
    }
    if (where == Path) end_path();
    Hatch.LineLook = Hatch.Look;
    Hatch.Filled = 1;
    Hatch.Outlined = 0;
    if (mpolygon) {
        // Its boundary is drawn in its own colour, the area in the fill
        // colour when it is filled; it knows no styles, and its paths are
        // moved by the offset.
        Hatch.Outlined = 1;
        Hatch.Filled = Hatch.Solid || pattern;
        Hatch.Look.Colour = fill.aci;
        Hatch.Look.TrueColour = -1;
        Hatch.Style = 0;
        for (std::int32_t k = 0; k < Hatch.PointCount; ++k) {
            HatchPoints[k].x += fill.offset_x;
            HatchPoints[k].y += fill.offset_y;
        }
    }
    if (fill.colours > 0 && (fill.gradient == 1 || (mpolygon && Hatch.Solid))) {
        Hatch.Look.TrueColour = GradientColour(fill) & 0xFFFFFF;
        Hatch.Solid = 1;
    }
    Group.lastread = 1;
}

}  // namespace

void ReadHatch() { ReadFill(0); }

void ReadMPolygon() { ReadFill(1); }

}  // namespace Trivex
