// The wires of +w: line work without thickness as tubes of one radius for
// the whole drawing. Each entity's curve is cut by the chord rule
// (geom/chord.h) into a path of world points, written as a cylinder for
// each segment and a sphere at each vertex, so that corners join without a
// gap and free ends are round. A polyline with a width is a flat ribbon of
// triangles instead (the shape writer), a POINT a sphere. The radius is the
// identifier WireRadiusName, declared before the first wire when the
// including scene has not declared it. Writes to Out; adds to the box.
#include <cmath>
#include <cstdio>

#include "bounds.h"
#include "geom/bspline.h"
#include "geom/bulge.h"
#include "geom/chord.h"
#include "geom/ellipse.h"
#include "look.h"
#include "ocs.h"
#include "options.h"
#include "output.h"
#include "povout.h"
#include "wire.h"

namespace Trivex {

namespace {

const long double Pi = 3.141592653589793238462643383279502884L;

CurvePoints Path;           // the entity's curve, in its frame, then the world
SplineStore SplineArrays;   // a fit-point spline's control points and knots
long double* KnotArray = nullptr;
long double* WeightArray = nullptr;
CurvePoint* ControlArray = nullptr;
std::int32_t SplineSlots = 0;

int RadiusDeclared = 0;
// The default radius, found at the first wire: a declaration written again
// gives the same.
int RadiusFound = 0;
float Radius = 0;
// The drawing's extent from the header, when it gave a sound one.
int HaveExtent = 0;
point ExtentMin, ExtentMax;

long double Diagonal(point a, point b) {
    const long double dx = static_cast<long double>(b.x) - a.x, dy = static_cast<long double>(b.y) - a.y,
                      dz = static_cast<long double>(b.z) - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The default radius: WireFraction of the header's extent, or of the first
// wire's own box when the header gave none.
void FindRadius(const CurvePoint* p, std::int32_t n) {
    RadiusFound = 1;
    long double size = 0;
    if (HaveExtent) {
        size = Diagonal(ExtentMin, ExtentMax);
    } else if (n > 0) {
        point lo = {static_cast<float>(p[0].x), static_cast<float>(p[0].y), static_cast<float>(p[0].z)}, hi = lo;
        for (std::int32_t i = 1; i < n; ++i) {
            lo = {std::fmin(lo.x, static_cast<float>(p[i].x)), std::fmin(lo.y, static_cast<float>(p[i].y)),
                  std::fmin(lo.z, static_cast<float>(p[i].z))};
            hi = {std::fmax(hi.x, static_cast<float>(p[i].x)), std::fmax(hi.y, static_cast<float>(p[i].y)),
                  std::fmax(hi.z, static_cast<float>(p[i].z))};
        }
        size = Diagonal(lo, hi);
    }
    Radius = WireRadiusFor(size);
}

// Before the first wire: the radius, unless the scene that includes this
// file declared one first (the ready scene does, from the box of all that
// was written).
void DeclareRadius(const CurvePoint* p, std::int32_t n) {
    if (RadiusDeclared) return;
    RadiusDeclared = 1;
    if (!RadiusFound) FindRadius(p, n);
    Put(Indent(index));
    Put("#ifndef (" WireRadiusName ") #declare " WireRadiusName " = ");
    WriteNumber(Radius);
    Put("; #end\n");
}

point Rounded(const CurvePoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Two points POV-Ray would take for one, as their texts give them: a
// cylinder between them is degenerate, which it refuses.
constexpr double ShortestSegment = 1e-9;
int SamePlace(point a, point b) {
    char ta[VectorTextSize], tb[VectorTextSize];
    FormatVector(a, ta);
    FormatVector(b, tb);
    return !(WrittenDistance(ta, tb) >= ShortestSegment);
}

void PutSphere(point p) {
    Put(Indent(index));
    Put("sphere { ");
    WriteVector(p);
    Put(", " WireRadiusName " }\n");
}

void PutCylinder(point a, point b) {
    Put(Indent(index));
    Put("cylinder { ");
    WriteVector(a);
    Put(", ");
    WriteVector(b);
    Put(", " WireRadiusName " }\n");
}

// The path's points as floats, repeats (and, closed, a last point back on
// the first) left out, in place; returns how many stand.
std::int32_t StandingPoints(CurvePoints& path, int closed, point* out) {
    std::int32_t m = 0;
    for (std::int32_t i = 0; i < path.Count; ++i) {
        const point q = Rounded(path.p[i]);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) continue;
        if (m > 0 && SamePlace(q, out[m - 1])) continue;
        out[m++] = q;
    }
    if (closed && m > 2 && SamePlace(out[m - 1], out[0])) --m;
    return m;
}

// The floats of the path, reused from one entity to the next.
point* Standing = nullptr;
std::int32_t StandingSlots = 0;

}  // namespace

float WireRadiusFor(long double size) {
    const long double r = size * WireFraction;
    // A drawing of one point, or none measurable, still shows its wires.
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(static_cast<float>(r))) return 1.0f;
    return static_cast<float>(r);
}

void NoteHeaderExtent(point min, point max) {
    const long double d = Diagonal(min, max);
    // CAD writes +-1e20 for a drawing with nothing in it.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z) || !(d > 0) || !std::isfinite(d) || d > 1e18L) return;
    HaveExtent = 1;
    ExtentMin = min;
    ExtentMax = max;
}

void ResetWires() {
    FreeCurvePoints(Path);
    FreeSplineStore(SplineArrays);
    std::free(KnotArray);
    std::free(WeightArray);
    std::free(ControlArray);
    std::free(Standing);
    KnotArray = WeightArray = nullptr;
    ControlArray = nullptr;
    Standing = nullptr;
    SplineSlots = StandingSlots = 0;
    RadiusDeclared = RadiusFound = HaveExtent = 0;
    Radius = 0;
}

int WireRadiusWritten() { return RadiusDeclared; }
void WireRadiusAgain() { RadiusDeclared = 0; }

void WriteWirePath(const CurvePoints& world, int closed, char* Layer, const Look_Type& Look, WriteMode Mode) {
    if (world.Count > StandingSlots) {
        void* grown = std::realloc(Standing, static_cast<std::size_t>(world.Count) * sizeof(point));
        if (!grown) return;
        Standing = static_cast<point*>(grown);
        StandingSlots = world.Count;
    }
    CurvePoints& path = const_cast<CurvePoints&>(world);
    const std::int32_t m = StandingPoints(path, closed, Standing);
    if (m == 0) return;
    DeclareRadius(world.p, world.Count);
    if (ReadyScene) {
        for (std::int32_t i = 0; i < m; ++i) AddDrawn(Standing[i]);
    }
    const int L = index;
    if (Mode == Single) {
        CountObject(L);
        Put(Indent(L));
        Put(m == 1 ? "object {\n" : "union {\n");
        index = static_cast<std::int16_t>(L + 1);
    }
    for (std::int32_t i = 0; i < m; ++i) {
        PutSphere(Standing[i]);
        if (i + 1 < m) PutCylinder(Standing[i], Standing[i + 1]);
    }
    if (closed && m > 2) PutCylinder(Standing[m - 1], Standing[0]);
    if (Mode == Single) {
        WriteTexture(Layer, Look, Mode);
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n\n");
    }
}

namespace {

// The path's points from the frame of an extrusion direction to the world.
void PathToWorld(point Normal) {
    const Ocs_Type ocs = OcsOf(Normal);
    for (std::int32_t i = 0; i < Path.Count; ++i) {
        const long double a[3] = {Path.p[i].x, Path.p[i].y, Path.p[i].z};
        long double w[3];
        OcsToWorld(ocs, a, w);
        Path.p[i] = {w[0], w[1], w[2]};
    }
}

// An arc of the frame about c, from start over sweep (radians).
void AddArc(point c, long double r, long double start, long double sweep) {
    const int n = ArcSegments(sweep);
    for (int k = 0; k <= n; ++k) {
        const long double t = start + sweep * k / n;
        AddCurvePoint(Path, {c.x + r * std::cos(t), c.y + r * std::sin(t), c.z});
    }
}

}  // namespace

void WriteLineWire(Line_Type Line, WriteMode Mode) {
    Path.Count = 0;
    AddCurvePoint(Path, {Line.Start.x, Line.Start.y, Line.Start.z});
    AddCurvePoint(Path, {Line.End.x, Line.End.y, Line.End.z});
    WriteWirePath(Path, 0, Line.Layer, Line.Look, Mode);
}

void WriteArcWire(Arc_Type Arc, WriteMode Mode) {
    if (!(Arc.Radius > 0.0f) || Arc.StartAngle == Arc.EndAngle) return;
    long double sweep = std::fmod(static_cast<long double>(Arc.EndAngle) - Arc.StartAngle, 360.0L);
    if (sweep < 0) sweep += 360;
    if (sweep == 0) sweep = 360;
    if (!std::isfinite(sweep)) return;
    Path.Count = 0;
    AddArc(Arc.Center, Arc.Radius, Arc.StartAngle * Pi / 180, sweep * Pi / 180);
    PathToWorld(Arc.Normal);
    WriteWirePath(Path, 0, Arc.Layer, Arc.Look, Mode);
}

void WriteCircleWire(Circle_Type Circle, WriteMode Mode) {
    if (!(Circle.Radius > 0.0f)) return;
    Path.Count = 0;
    AddArc(Circle.Center, Circle.Radius, 0, 2 * Pi);
    PathToWorld(Circle.Normal);
    WriteWirePath(Path, 1, Circle.Layer, Circle.Look, Mode);
}

void WriteEllipseWire(Ellipse_Type Ellipse, WriteMode Mode) {
    EllipseCurve e;
    e.centre = {Ellipse.Center.x, Ellipse.Center.y, Ellipse.Center.z};
    e.major = {Ellipse.Major.x, Ellipse.Major.y, Ellipse.Major.z};
    e.normal = {Ellipse.Normal.x, Ellipse.Normal.y, Ellipse.Normal.z};
    e.ratio = Ellipse.Ratio;
    e.start = Ellipse.Start;
    e.end = Ellipse.End;
    Path.Count = 0;
    if (!AppendEllipsePoints(e, Path)) return;
    const int whole = EllipseSweep(e.start, e.end) == 2 * 3.141592653589793238462643383279502884L;
    WriteWirePath(Path, whole, Ellipse.Layer, Ellipse.Look, Mode);
}

namespace {

template <typename T>
int GrowTo(T*& array, std::int32_t n) {
    void* grown = std::realloc(array, static_cast<std::size_t>(n) * sizeof(T));
    if (!grown) return 0;
    array = static_cast<T*>(grown);
    return 1;
}

}  // namespace

int SplinePath(const Spline_Type& Spline, CurvePoints& out) {
    const std::int32_t n = Spline.ControlCount > Spline.FitCount ? Spline.ControlCount : Spline.FitCount;
    const std::int32_t k = Spline.KnotCount > n ? Spline.KnotCount : n;
    if (k >= INT32_MAX - 1) return 0;
    if (k + 1 > SplineSlots) {
        if (!GrowTo(KnotArray, k + 1) || !GrowTo(WeightArray, k + 1) || !GrowTo(ControlArray, k + 1)) return 0;
        SplineSlots = k + 1;
    }
    BSplineCurve s;
    if (Spline.ControlCount > 0) {
        // Control points: the knots must be as many as the points and the
        // degree and one more; the weights count only when all are given.
        if (static_cast<std::int64_t>(Spline.KnotCount) !=
            static_cast<std::int64_t>(Spline.ControlCount) + Spline.Degree + 1)
            return 0;
        for (std::int32_t i = 0; i < Spline.KnotCount; ++i) KnotArray[i] = SplineKnots[i];
        for (std::int32_t i = 0; i < Spline.ControlCount; ++i) {
            ControlArray[i] = {SplineControl[i].x, SplineControl[i].y, SplineControl[i].z};
            if (Spline.WeightCount == Spline.ControlCount) WeightArray[i] = SplineWeights[i];
        }
        s.degree = Spline.Degree;
        s.count = Spline.ControlCount;
        s.knots = KnotArray;
        s.control = ControlArray;
        s.weights = Spline.WeightCount == Spline.ControlCount ? WeightArray : nullptr;
    } else {
        // Fit points only: the cubic through them.
        for (std::int32_t i = 0; i < Spline.FitCount; ++i)
            ControlArray[i] = {SplineFit[i].x, SplineFit[i].y, SplineFit[i].z};
        const point& a = Spline.StartTangent;
        const point& b = Spline.EndTangent;
        if (!FitPointSpline(ControlArray, Spline.FitCount, {a.x, a.y, a.z}, {b.x, b.y, b.z}, SplineArrays, s))
            return 0;
    }
    return AppendBSplinePoints(s, out);
}

void WriteSplineWire(Spline_Type Spline, WriteMode Mode) {
    Path.Count = 0;
    if (!SplinePath(Spline, Path)) return;
    WriteWirePath(Path, 0, Spline.Layer, Spline.Look, Mode);
}

void WritePointWire(Point_Type Point, WriteMode Mode) {
    Path.Count = 0;
    AddCurvePoint(Path, {Point.Location.x, Point.Location.y, Point.Location.z});
    WriteWirePath(Path, 0, Point.Layer, Point.Look, Mode);
}

void WriteOutlineWire(Outline_Type Outline, WriteMode Mode) {
    if (Outline.Count < 1) return;
    Path.Count = 0;
    const std::int32_t count = Outline.Count;
    const std::int32_t segments = Outline.Closed ? count : count - 1;
    if (Outline.Is3D) {
        for (std::int32_t i = 0; i < count; ++i) {
            const OutlineVertex_Type& v = OutlineVertices[i];
            AddCurvePoint(Path, {v.x, v.y, v.z});
        }
        WriteWirePath(Path, Outline.Closed, Outline.Layer, Outline.Look, Mode);
        return;
    }
    int wide = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (OutlineVertices[i].StartWidth != 0.0f || OutlineVertices[i].EndWidth != 0.0f) wide = 1;
    }
    if (wide) {
        WriteRibbon(Outline, Mode);
        return;
    }
    const long double z = Outline.Elevation;
    AddCurvePoint(Path, {OutlineVertices[0].x, OutlineVertices[0].y, z});
    for (std::int32_t i = 0; i < segments; ++i) {
        const OutlineVertex_Type& v = OutlineVertices[i];
        const OutlineVertex_Type& w = OutlineVertices[(i + 1) % count];
        AppendBulgePoints({v.x, v.y, z}, {w.x, w.y, z}, v.Bulge, Path);
    }
    PathToWorld(Outline.Normal);
    WriteWirePath(Path, Outline.Closed && segments > 1, Outline.Layer, Outline.Look, Mode);
}

void WriteRibbon(Outline_Type Outline, WriteMode Mode) {
    // Each segment of the path a quadrilateral of its ends' widths across
    // it, the width running from the vertex's start width to its end width
    // over its segment; where two quadrilaterals meet at an angle, the
    // wedge between them is filled by two triangles about the joint (a
    // bevel).
    const Ocs_Type ocs = OcsOf(Outline.Normal);
    const long double z = Outline.Elevation;
    auto world = [&](long double x, long double y) {
        const long double a[3] = {x, y, z};
        long double w[3];
        OcsToWorld(ocs, a, w);
        return point{static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2])};
    };
    const std::int32_t count = Outline.Count;
    const std::int32_t segments = Outline.Closed ? count : count - 1;
    BeginShape();
    point lastLeft{}, lastRight{};
    int haveLast = 0;
    for (std::int32_t i = 0; i < segments; ++i) {
        const OutlineVertex_Type& v = OutlineVertices[i];
        const OutlineVertex_Type& w = OutlineVertices[(i + 1) % count];
        Path.Count = 0;
        AddCurvePoint(Path, {v.x, v.y, z});
        AppendBulgePoints({v.x, v.y, z}, {w.x, w.y, z}, v.Bulge, Path);
        const std::int32_t n = Path.Count - 1;
        for (std::int32_t k = 0; k < n; ++k) {
            const CurvePoint& a = Path.p[k];
            const CurvePoint& b = Path.p[k + 1];
            const long double dx = b.x - a.x, dy = b.y - a.y, l = std::sqrt(dx * dx + dy * dy);
            if (!(l > 0) || !std::isfinite(l)) continue;
            const long double ws = v.StartWidth, we = v.EndWidth;
            const long double wa = (ws + (we - ws) * k / n) / 2, wb = (ws + (we - ws) * (k + 1) / n) / 2;
            const long double nx = -dy / l, ny = dx / l;
            const point al = world(a.x + nx * wa, a.y + ny * wa), ar = world(a.x - nx * wa, a.y - ny * wa);
            const point bl = world(b.x + nx * wb, b.y + ny * wb), br = world(b.x - nx * wb, b.y - ny * wb);
            if (haveLast) {
                const point c = world(a.x, a.y);
                AddShapeSet(c, lastLeft, al, al);
                AddShapeSet(c, ar, lastRight, lastRight);
            }
            AddShapeSet(ar, br, bl, al);
            if (ReadyScene) {
                AddDrawn(al);
                AddDrawn(ar);
                AddDrawn(bl);
                AddDrawn(br);
            }
            lastLeft = bl;
            lastRight = br;
            haveLast = 1;
        }
    }
    WriteShape(Outline.Layer, Outline.Look, Mode);
}

}  // namespace Trivex
