// The faces of AcisModel as triangles in SolidMesh. A planar face's loops
// are cut by the chord rule into rings of its plane and triangulated with
// their holes. A curved face's loops are taken into the surface's own
// parameters (u about the axis, v along it or across it), where a loop
// either goes once round the axis or closes on itself: two that go round
// bound a band, one with the pole or apex beyond it a cap, loops that close
// on themselves a patch; a sphere or torus with no loop at all is whole.
// Bands, caps and whole surfaces are grids of rows stitched together; a
// patch is triangulated in its parameters and each triangle divided.
// Which side of a loop the face lies on follows the rule of the data: on
// the left of the loop's direction, seen against the face's normal.
#include "tessellate.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geom/chord.h"
#include "geom/triangulate.h"

namespace Trivex {

SolidMesh_Type SolidMesh;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;
// The most a patch's triangle is divided along a side.
constexpr int MaxDivisions = 64;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double a[3], const double b[3], double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

void Normalise(double v[3]) {
    const double n = std::sqrt(Dot(v, v));
    if (n > 0)
        for (int k = 0; k < 3; ++k) v[k] /= n;
}

template <class T>
int Room(T*& array, std::int32_t& slots, std::int64_t wanted) {
    if (wanted < slots) return 1;
    if (wanted >= SolidMeshLimit) return 0;
    std::int64_t n = slots > 0 ? slots : 256;
    while (n <= wanted) n *= 2;
    void* grown = std::realloc(static_cast<void*>(array), static_cast<std::size_t>(n) * sizeof(T));
    if (!grown) return 0;
    array = static_cast<T*>(grown);
    slots = static_cast<std::int32_t>(n);
    return 1;
}

// The scratch of one face: its loops' points in the body's coordinates
// with their parameters, the rows of a grid, the rings of a triangulation.
struct LoopPoint {
    double p[3];
    double u, v;
};
LoopPoint* Points = nullptr;
std::int32_t PointSlots = 0, PointCount = 0;

struct Ring {
    std::int32_t First, Count;
    int Winding;  // turns about the axis: -1, 0 or 1
};
Ring* Rings = nullptr;
std::int32_t RingSlots = 0;

// A row of a grid: points in order of u, each with its mesh index.
struct RowPoint {
    double u, v;
    std::int32_t Index;
};
RowPoint* RowPoints = nullptr;
std::int32_t RowSlots = 0;

Point2* Flat = nullptr;
std::int32_t FlatSlots = 0;
std::int32_t* FlatEnds = nullptr;
std::int32_t FlatEndSlots = 0;

TriangleList Triangles{};  // of the triangulation of one face's rings

int Failed = 0;  // the mesh limit was reached

const AcisBody_Type* Body = nullptr;
std::int32_t FaceNumber = 0;

// A point and normal of the body into the mesh, in the world; its index.
std::int32_t AddPoint(const double p[3], const double n[3]) {
    if (!Room(SolidMesh.Points, SolidMesh.PointSlots, SolidMesh.PointCount) ||
        !Room(SolidMesh.Normals, SolidMesh.NormalSlots, SolidMesh.PointCount)) {
        Failed = 1;
        return -1;
    }
    double* w = SolidMesh.Points[SolidMesh.PointCount];
    double* m = SolidMesh.Normals[SolidMesh.PointCount];
    for (int k = 0; k < 3; ++k) {
        w[k] = (p[0] * Body->Rows[0][k] + p[1] * Body->Rows[1][k] + p[2] * Body->Rows[2][k]) * Body->Scale +
               Body->Rows[3][k];
        m[k] = n[0] * Body->Rows[0][k] + n[1] * Body->Rows[1][k] + n[2] * Body->Rows[2][k];
    }
    Normalise(m);
    return SolidMesh.PointCount++;
}

void AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c, int smooth) {
    if (a < 0 || b < 0 || c < 0 || a == b || b == c || a == c) return;
    if (!Room(SolidMesh.Triangles, SolidMesh.TriangleSlots, SolidMesh.TriangleCount)) {
        Failed = 1;
        return;
    }
    SolidMesh.Triangles[SolidMesh.TriangleCount++] = {{a, b, c}, smooth, FaceNumber};
}

// The frame of a surface: X along its axis of reference, Z its normal or
// axis, Y = Z x X.
void FrameOf(const AcisSurface_Type& s, double X[3], double Y[3], double Z[3]) {
    for (int k = 0; k < 3; ++k) {
        X[k] = s.Axis[k];
        Z[k] = s.Normal[k];
    }
    Normalise(X);
    Cross(Z, X, Y);
}

// The points of one loop, each coedge from its start up to (not with) its
// end, which the next one starts at.
int SampleLoop(const AcisLoop_Type& l) {
    for (std::int32_t k = 0; k < l.Count; ++k) {
        const AcisCoedge_Type& e = AcisModel.Coedges[l.First + k];
        int n = 1;
        double X[3], Y[3], a = 0, b = 0, t0 = 0, sweep = 0;
        if (e.Curve == AcisEllipse) {
            for (int j = 0; j < 3; ++j) X[j] = e.Major[j];
            a = std::sqrt(Dot(X, X));
            Normalise(X);
            Cross(e.Normal, X, Y);
            b = a * e.Ratio;
            double d0[3], d1[3];
            for (int j = 0; j < 3; ++j) {
                d0[j] = e.Start[j] - e.Centre[j];
                d1[j] = e.End[j] - e.Centre[j];
            }
            t0 = std::atan2(Dot(d0, Y) / b, Dot(d0, X) / a);
            const double t1 = std::atan2(Dot(d1, Y) / b, Dot(d1, X) / a);
            sweep = std::fmod(t1 - t0, TwoPi);
            if (e.Forward) {
                if (sweep < 0) sweep += TwoPi;
                if (e.Closed || sweep == 0) sweep = TwoPi;
            } else {
                if (sweep > 0) sweep -= TwoPi;
                if (e.Closed || sweep == 0) sweep = -TwoPi;
            }
            n = SolidArcSegments(sweep);
        }
        if (!Room(Points, PointSlots, static_cast<std::int64_t>(PointCount) + n)) {
            Failed = 1;
            return 0;
        }
        LoopPoint& first = Points[PointCount++];
        for (int j = 0; j < 3; ++j) first.p[j] = e.Start[j];
        for (int i = 1; i < n; ++i) {
            const double t = t0 + sweep * i / n;
            LoopPoint& q = Points[PointCount++];
            for (int j = 0; j < 3; ++j) q.p[j] = e.Centre[j] + a * std::cos(t) * X[j] + b * std::sin(t) * Y[j];
        }
    }
    return 1;
}

// All loops of the face sampled into Points and Rings; the rings' count.
std::int32_t SampleLoops(const AcisFace_Type& f) {
    PointCount = 0;
    if (!Room(Rings, RingSlots, f.LoopCount)) {
        Failed = 1;
        return 0;
    }
    std::int32_t rings = 0;
    for (std::int32_t k = 0; k < f.LoopCount; ++k) {
        const std::int32_t first = PointCount;
        if (!SampleLoop(AcisModel.Loops[f.FirstLoop + k])) return 0;
        if (PointCount - first > 0) Rings[rings++] = {first, PointCount - first, 0};
    }
    return rings;
}

void PlanarFace(const AcisFace_Type& f) {
    const std::int32_t rings = SampleLoops(f);
    if (Failed || rings == 0) return;
    double X[3], Y[3], Z[3];
    FrameOf(f.Surface, X, Y, Z);
    if (!Room(Flat, FlatSlots, PointCount) || !Room(FlatEnds, FlatEndSlots, rings)) {
        Failed = 1;
        return;
    }
    for (std::int32_t i = 0; i < PointCount; ++i) {
        double d[3];
        for (int k = 0; k < 3; ++k) d[k] = Points[i].p[k] - f.Surface.Origin[k];
        Flat[i] = {Dot(d, X), Dot(d, Y)};
    }
    for (std::int32_t r = 0; r < rings; ++r) FlatEnds[r] = Rings[r].First + Rings[r].Count;
    Triangles.Size = 0;
    const std::int32_t count = TriangulateRings(Flat, FlatEnds, rings, Triangles);
    if (count <= 0) return;
    double n[3];
    for (int k = 0; k < 3; ++k) n[k] = f.Reversed ? -Z[k] : Z[k];
    // Each ring point once in the mesh.
    const std::int32_t base = SolidMesh.PointCount;
    for (std::int32_t i = 0; i < PointCount; ++i)
        if (AddPoint(Points[i].p, n) < 0) return;
    for (std::int32_t t = 0; t < count; ++t) {
        const std::int32_t a = base + Triangles.Index[3 * t], b = base + Triangles.Index[3 * t + 1],
                           c = base + Triangles.Index[3 * t + 2];
        if (f.Reversed) AddTriangle(a, c, b, 0);
        else AddTriangle(a, b, c, 0);
    }
    ++SolidMesh.FacesDrawn;
}

// --- curved faces ---

int Periodic(const AcisSurface_Type& s) { return s.Kind == AcisTorus; }

// The parameters of each loop point, u (and a torus's v) unwound along the
// loop, and each loop's turns about the axis. A point on the axis (a
// cone's apex, a sphere's pole) takes the u of the point before it.
void Unwind(const AcisSurface_Type& s, std::int32_t rings) {
    double X[3], Y[3], Z[3];
    FrameOf(s, X, Y, Z);
    for (std::int32_t r = 0; r < rings; ++r) {
        Ring& g = Rings[r];
        int haveU = 0;
        double lastU = 0, lastV = 0;
        for (std::int32_t i = 0; i < g.Count; ++i) {
            LoopPoint& q = Points[g.First + i];
            double u, v;
            SurfaceParameters(s, q.p, &u, &v);
            double d[3];
            for (int k = 0; k < 3; ++k) d[k] = q.p[k] - s.Origin[k];
            const double axial = Dot(d, Z);
            double radial[3];
            for (int k = 0; k < 3; ++k) radial[k] = d[k] - axial * Z[k];
            const double size = s.Radius > 0 ? s.Radius : 1;
            const int onAxis = s.Kind != AcisTorus && std::sqrt(Dot(radial, radial)) < 1e-9 * size;
            if (onAxis) u = haveU ? lastU : 0;
            else if (haveU) u = lastU + std::remainder(u - lastU, TwoPi);
            if (i > 0 && Periodic(s)) v = lastV + std::remainder(v - lastV, TwoPi);
            if (!onAxis) haveU = 1;
            q.u = lastU = u;
            q.v = lastV = v;
        }
        const LoopPoint& a = Points[g.First];
        const LoopPoint& b = Points[g.First + g.Count - 1];
        double u = a.u, last = b.u;
        const double total = last + std::remainder(u - last, TwoPi) - u;
        g.Winding = static_cast<int>(std::lround(total / TwoPi));
        if (g.Winding > 1) g.Winding = 1;
        if (g.Winding < -1) g.Winding = -1;
    }
}

// The surface's point and the face's normal at (u, v) into the mesh.
std::int32_t AddSurfacePoint(const AcisFace_Type& f, double u, double v) {
    double p[3], n[3];
    SurfacePoint(f.Surface, u, v, p, n);
    if (f.Reversed)
        for (double& c : n) c = -c;
    return AddPoint(p, n);
}

// The same at a loop point: its own place, the surface's normal.
std::int32_t AddLoopPoint(const AcisFace_Type& f, const LoopPoint& q) {
    double p[3], n[3];
    SurfacePoint(f.Surface, q.u, q.v, p, n);
    if (f.Reversed)
        for (double& c : n) c = -c;
    return AddPoint(q.p, n);
}

// +1 when the face lies to the left of its loops in (u, v), -1 when to
// the right: the parameters turn as the surface's outward normal does.
int SideOf(const AcisFace_Type& f) { return (f.Reversed ? -1 : 1) * f.Surface.Outward; }

// A triangle of the grid, turned so that its normal is the face's.
void AddGridTriangle(const RowPoint& a, const RowPoint& b, const RowPoint& c, int side) {
    const double o = (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
    if (o * side < 0) AddTriangle(a.Index, c.Index, b.Index, 1);
    else AddTriangle(a.Index, b.Index, c.Index, 1);
}

// Stitches two rows, each in order of u over the same span.
void Stitch(const RowPoint* r1, std::int32_t n1, const RowPoint* r2, std::int32_t n2, int side) {
    std::int32_t i = 0, j = 0;
    while (i < n1 - 1 || j < n2 - 1) {
        if (i == n1 - 1 || (j < n2 - 1 && r2[j + 1].u < r1[i + 1].u)) {
            AddGridTriangle(r1[i], r2[j], r2[j + 1], side);
            ++j;
        } else {
            AddGridTriangle(r1[i], r2[j], r1[i + 1], side);
            ++i;
        }
    }
}

// v of a row at u, between its points (held at its ends).
double RowV(const RowPoint* r, std::int32_t n, double u) {
    if (u <= r[0].u) return r[0].v;
    for (std::int32_t i = 1; i < n; ++i)
        if (u <= r[i].u) {
            const double span = r[i].u - r[i - 1].u;
            const double t = span > 0 ? (u - r[i - 1].u) / span : 0;
            return r[i - 1].v + t * (r[i].v - r[i - 1].v);
        }
    return r[n - 1].v;
}

// Ring g as a row from u0 once round to u0 + 2 pi, in order of u, its
// points into the mesh: rotated so that it starts where u is u0 (mod 2 pi),
// a point put in there between its neighbours. Returns its length in
// RowPoints from start.
std::int32_t LoopRow(const AcisFace_Type& f, const Ring& g, double u0, std::int32_t start) {
    const std::int32_t n = g.Count;
    if (!Room(RowPoints, RowSlots, static_cast<std::int64_t>(start) + n + 3)) {
        Failed = 1;
        return 0;
    }
    // In order of u: backwards when the loop turns the other way.
    auto at = [&](std::int32_t i) -> LoopPoint { return Points[g.First + (g.Winding > 0 ? i % n : (n - i % n) % n)]; };
    // The point whose segment to the next one holds u0 (mod 2 pi).
    std::int32_t from = 0;
    double shift = 0, t = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const LoopPoint a = at(i), b = at(i + 1);
        double bu = b.u;
        if (i == n - 1) bu = a.u + std::remainder(b.u - a.u, TwoPi);
        const double k = std::floor((u0 - a.u) / TwoPi);
        const double target = u0 - k * TwoPi;  // the u0 at or above a.u
        if (target >= a.u && target < bu) {
            from = i;
            shift = -k * TwoPi;
            t = (target - a.u) / (bu - a.u);
            break;
        }
        if (i == n - 1) {
            from = 0;
            shift = 0;
            t = 0;
        }
    }
    std::int32_t m = start;
    const LoopPoint a = at(from), b = at(from + 1);
    LoopPoint s;
    for (int k = 0; k < 3; ++k) s.p[k] = a.p[k] + t * (b.p[k] - a.p[k]);
    s.u = u0;
    s.v = a.v + t * (b.v - a.v);
    const std::int32_t first = AddLoopPoint(f, s);
    RowPoints[m++] = {u0, s.v, first};
    double lastU = u0;
    for (std::int32_t i = 1; i <= n; ++i) {
        LoopPoint q = at(from + i);
        double u = lastU + std::remainder(q.u + shift - lastU, TwoPi);
        if (u < lastU) u = lastU;
        if (u >= u0 + TwoPi) break;
        q.u = u;
        RowPoints[m++] = {u, q.v, AddLoopPoint(f, q)};
        lastU = u;
    }
    // Round to where it started: the same point.
    RowPoints[m++] = {u0 + TwoPi, s.v, first};
    return m - start;
}

// A one-point row: a pole or apex.
std::int32_t PoleRow(const AcisFace_Type& f, double u0, double v, std::int32_t start) {
    if (!Room(RowPoints, RowSlots, start + 1)) {
        Failed = 1;
        return 0;
    }
    double p[3], n[3];
    SurfacePoint(f.Surface, u0, v, p, n);
    if (f.Surface.Kind == AcisSphere)
        for (int k = 0; k < 3; ++k) {
            p[k] = f.Surface.Origin[k] + (v > 0 ? 1 : -1) * f.Surface.Radius * f.Surface.Normal[k];
            n[k] = (v > 0 ? 1 : -1) * f.Surface.Outward * f.Surface.Normal[k];
        }
    if (f.Reversed)
        for (double& c : n) c = -c;
    RowPoints[start] = {u0 + Pi, v, AddPoint(p, n)};
    return 1;
}

// The rows of a grid, each a span of RowPoints, stitched in order.
struct RowSpan {
    std::int32_t First, Count;
};
constexpr int MaxRows = MaxChordSegments + 4;
RowSpan Rows[MaxRows];

// A row at constant v, or between rows a and b (of Rows; b -1 for the
// constant v) at the fraction t, over u0 .. u0 + span; once round (span
// 2 pi) it ends on its first point. Rows are named by number: RowPoints
// may move as it grows.
std::int32_t GridRow(const AcisFace_Type& f, double u0, double span, int a, int b, double t, double v,
                     std::int32_t start) {
    const int segments = SolidArcSegments(span);
    const int round = span == TwoPi;
    if (!Room(RowPoints, RowSlots, static_cast<std::int64_t>(start) + segments + 2)) {
        Failed = 1;
        return 0;
    }
    const RowPoint* r1 = a >= 0 ? RowPoints + Rows[a].First : nullptr;
    const RowPoint* r2 = b >= 0 ? RowPoints + Rows[b].First : nullptr;
    std::int32_t m = start;
    std::int32_t first = -1;
    for (int i = 0; i <= segments; ++i) {
        const double u = u0 + span * i / segments;
        const double w = r1 ? (1 - t) * RowV(r1, Rows[a].Count, u) + t * (r2 ? RowV(r2, Rows[b].Count, u) : v) : v;
        const std::int32_t index = round && i == segments ? first : AddSurfacePoint(f, u, w);
        if (i == 0) first = index;
        RowPoints[m++] = {u, w, index};
    }
    return m - start;
}

void StitchRows(int rows, int side) {
    for (int r = 0; r + 1 < rows; ++r)
        Stitch(RowPoints + Rows[r].First, Rows[r].Count, RowPoints + Rows[r + 1].First, Rows[r + 1].Count, side);
}

std::int32_t RowEnd(int rows) { return rows ? Rows[rows - 1].First + Rows[rows - 1].Count : 0; }

// A whole sphere, pole to pole, or a whole torus, round both ways.
int WholeSurface(const AcisFace_Type& f, int side) {
    int rows = 0;
    if (f.Surface.Kind == AcisSphere) {
        const int m = SolidArcSegments(Pi);
        Rows[rows] = {0, PoleRow(f, 0, -Pi / 2, 0)};
        ++rows;
        for (int i = 1; i < m; ++i, ++rows)
            Rows[rows] = {RowEnd(rows),
                          GridRow(f, 0, TwoPi, -1, -1, 0, -Pi / 2 + Pi * i / m, RowEnd(rows))};
        Rows[rows] = {RowEnd(rows), PoleRow(f, 0, Pi / 2, RowEnd(rows))};
        ++rows;
    } else if (f.Surface.Kind == AcisTorus) {
        const int m = SolidArcSegments(TwoPi);
        for (int i = 0; i < m; ++i, ++rows)
            Rows[rows] = {RowEnd(rows), GridRow(f, 0, TwoPi, -1, -1, 0, TwoPi * i / m, RowEnd(rows))};
        // Round to the first row again; its v one turn on, so that the
        // triangles turn as the others do.
        const std::int32_t start = RowEnd(rows), n = Rows[0].Count;
        if (!Room(RowPoints, RowSlots, static_cast<std::int64_t>(start) + n)) {
            Failed = 1;
            return 0;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            RowPoints[start + i] = RowPoints[Rows[0].First + i];
            RowPoints[start + i].v += TwoPi;
        }
        Rows[rows++] = {start, n};
    } else {
        return 0;
    }
    if (Failed) return 0;
    StitchRows(rows, side);
    return 1;
}

// The mean v of a row.
double MeanV(const RowSpan& r) {
    double sum = 0;
    for (std::int32_t i = 0; i < r.Count; ++i) sum += RowPoints[r.First + i].v;
    return r.Count ? sum / r.Count : 0;
}

// Rows between row a and row b (or the constant end v when b is -1) over
// u0 .. u0 + width, their count by the chord rule on the span of v; none on
// a cone, straight along its length. Adds them after the rows there are;
// returns the rows.
int RowsBetween(const AcisFace_Type& f, int rows, int a, int b, double end, double u0, double width = TwoPi) {
    if (f.Surface.Kind == AcisCone) return rows;
    const int m = SolidArcSegments((b >= 0 ? MeanV(Rows[b]) : end) - MeanV(Rows[a]));
    for (int i = 1; i < m && rows < MaxRows - 1; ++i, ++rows) {
        const std::int32_t start = RowEnd(rows);
        Rows[rows] = {start, GridRow(f, u0, width, a, b, static_cast<double>(i) / m, end, start)};
    }
    return rows;
}

// Moves a row's v by whole turns so that its mean lies from the other's
// towards the face: above when dir is 1, below when -1 (a torus's v).
void TurnRow(const RowSpan& r, double from, int dir) {
    double d = MeanV(r) - from;
    double shift = 0;
    if (dir > 0) {
        while (d + shift <= 0) shift += TwoPi;
        while (d + shift > TwoPi) shift -= TwoPi;
    } else {
        while (d + shift >= 0) shift -= TwoPi;
        while (d + shift < -TwoPi) shift += TwoPi;
    }
    for (std::int32_t i = 0; i < r.Count; ++i) RowPoints[r.First + i].v += shift;
}

// Two loops that go round in turn opposite ways: the band between them.
int Band(const AcisFace_Type& f, const Ring& a, const Ring& b, int side) {
    const double u0 = Points[a.First].u;
    Rows[0] = {0, LoopRow(f, a, u0, 0)};
    const RowSpan last = {Rows[0].Count, LoopRow(f, b, u0, Rows[0].Count)};
    if (Failed) return 0;
    // The face lies on the left of loop a's direction: above it when a
    // runs the way of u.
    const int dir = a.Winding * side > 0 ? 1 : -1;
    if (f.Surface.Kind == AcisTorus) TurnRow(last, MeanV(Rows[0]), dir);
    // The rows between are made after both ends; the far end is moved
    // last in the list.
    Rows[1] = last;
    int rows = RowsBetween(f, 2, 0, 1, 0, u0);
    // Order: first, the ones between, the far end.
    const RowSpan far = Rows[1];
    for (int r = 1; r + 1 < rows; ++r) Rows[r] = Rows[r + 1];
    Rows[rows - 1] = far;
    if (Failed) return 0;
    StitchRows(rows, side);
    return 1;
}

// One loop that goes round, and the pole or apex on the face's side of it.
int Cap(const AcisFace_Type& f, const Ring& a, int side) {
    const AcisSurface_Type& s = f.Surface;
    double end;
    if (s.Kind == AcisSphere) end = a.Winding * side > 0 ? Pi / 2 : -Pi / 2;
    else if (s.Kind == AcisCone && s.Sine != 0) end = -s.Radius * s.Cosine / s.Sine;
    else return 0;
    const double u0 = Points[a.First].u;
    Rows[0] = {0, LoopRow(f, a, u0, 0)};
    if (s.Kind == AcisCone) {
        // The apex has a normal along each line of the cone, none of its
        // own: one apex point for each triangle, with the normal of the
        // line through its middle.
        const RowPoint* r = RowPoints + Rows[0].First;
        for (std::int32_t i = 0; i + 1 < Rows[0].Count && !Failed; ++i) {
            const double u = (r[i].u + r[i + 1].u) / 2;
            double p[3], n[3], q[3], m[3];
            SurfacePoint(s, u, end, p, n);
            SurfacePoint(s, u, 0, q, m);
            if (f.Reversed)
                for (double& c : m) c = -c;
            const RowPoint apex = {u, end, AddPoint(p, m)};
            AddGridTriangle(r[i], apex, r[i + 1], side);
        }
        return !Failed;
    }
    int rows = RowsBetween(f, 1, 0, -1, end, u0);
    Rows[rows] = {RowEnd(rows), PoleRow(f, u0, end, RowEnd(rows))};
    ++rows;
    if (Failed) return 0;
    StitchRows(rows, side);
    return 1;
}

// One loop that closes on itself and runs in u from its least to its
// greatest and back, so that the face lies between a lower and an upper
// chain (a part of a cylinder or a torus between two arcs): those two as
// rows, stitched as a band is. 0 when the loop is not of that shape, or
// the face lies outside it.
int Strip(const AcisFace_Type& f, const Ring& g, int side) {
    const std::int32_t n = g.Count;
    if (n < 3) return 0;
    std::int32_t lo = 0, hi = 0;
    double area = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const LoopPoint& p = Points[g.First + i];
        const LoopPoint& q = Points[g.First + (i + 1) % n];
        area += p.u * q.v - q.u * p.v;
        if (p.u < Points[g.First + lo].u) lo = i;
        if (p.u > Points[g.First + hi].u) hi = i;
    }
    if (area * side <= 0) return 0;
    const double u0 = Points[g.First + lo].u, u1 = Points[g.First + hi].u;
    if (!(u1 - u0 > 0) || u1 - u0 > TwoPi) return 0;
    // Each chain from lo to hi in order of u: forward, and backward.
    std::int32_t start = 0;
    double mean[2];
    for (int chain = 0; chain < 2; ++chain) {
        const std::int32_t count = ((chain == 0 ? hi - lo : lo - hi) % n + n) % n + 1;
        if (!Room(RowPoints, RowSlots, static_cast<std::int64_t>(start) + count)) {
            Failed = 1;
            return 0;
        }
        double last = u0, sum = 0;
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t i = ((chain == 0 ? lo + k : lo - k) % n + n) % n;
            const LoopPoint& q = Points[g.First + i];
            if (q.u < last) return 0;
            last = q.u;
            sum += q.v;
        }
        mean[chain] = sum / count;
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t i = ((chain == 0 ? lo + k : lo - k) % n + n) % n;
            const LoopPoint& q = Points[g.First + i];
            RowPoints[start + k] = {q.u, q.v, AddLoopPoint(f, q)};
        }
        Rows[chain] = {start, count};
        start += count;
    }
    if (mean[0] > mean[1]) {
        const RowSpan t = Rows[0];
        Rows[0] = Rows[1];
        Rows[1] = t;
    }
    int rows = RowsBetween(f, 2, 0, 1, 0, u0, u1 - u0);
    const RowSpan far = Rows[1];
    for (int r = 1; r + 1 < rows; ++r) Rows[r] = Rows[r + 1];
    Rows[rows - 1] = far;
    if (Failed) return 0;
    StitchRows(rows, side);
    return 1;
}

// Loops that close on themselves: the region they bound in (u, v),
// triangulated there, each triangle divided by the chord rule. When the
// loops run so that the face lies outside them, a sphere's or torus's
// face is all the rest of the surface.
int Patch(const AcisFace_Type& f, std::int32_t rings, int side) {
    const AcisSurface_Type& s = f.Surface;
    double area = 0, uc = 0, vc = 0;
    for (std::int32_t r = 0; r < rings; ++r)
        for (std::int32_t i = 0; i < Rings[r].Count; ++i) {
            const LoopPoint& p = Points[Rings[r].First + i];
            const LoopPoint& q = Points[Rings[r].First + (i + 1) % Rings[r].Count];
            area += p.u * q.v - q.u * p.v;
            uc += p.u;
            vc += p.v;
        }
    uc /= PointCount;
    vc /= PointCount;
    const int outside = area * side < 0;
    if (outside && s.Kind == AcisCone) return 0;
    const std::int32_t n = PointCount + (outside ? 4 : 0);
    if (!Room(Flat, FlatSlots, n) || !Room(FlatEnds, FlatEndSlots, rings + 1)) {
        Failed = 1;
        return 0;
    }
    for (std::int32_t i = 0; i < PointCount; ++i) Flat[i] = {Points[i].u, Points[i].v};
    for (std::int32_t r = 0; r < rings; ++r) FlatEnds[r] = Rings[r].First + Rings[r].Count;
    std::int32_t count = rings;
    if (outside) {
        const double v0 = s.Kind == AcisSphere ? -Pi / 2 : vc - Pi, v1 = s.Kind == AcisSphere ? Pi / 2 : vc + Pi;
        Flat[PointCount] = {uc - Pi, v0};
        Flat[PointCount + 1] = {uc + Pi, v0};
        Flat[PointCount + 2] = {uc + Pi, v1};
        Flat[PointCount + 3] = {uc - Pi, v1};
        FlatEnds[count++] = n;
    }
    Triangles.Size = 0;
    const std::int32_t triangles = TriangulateRings(Flat, FlatEnds, count, Triangles);
    if (triangles <= 0) return 0;
    for (std::int32_t t = 0; t < triangles; ++t) {
        const Point2 a = Flat[Triangles.Index[3 * t]], b = Flat[Triangles.Index[3 * t + 1]],
                     c = Flat[Triangles.Index[3 * t + 2]];
        double extent = std::fmax(std::fabs(b.x - a.x), std::fmax(std::fabs(c.x - a.x), std::fabs(c.x - b.x)));
        if (s.Kind != AcisCone)
            extent = std::fmax(extent,
                               std::fmax(std::fabs(b.y - a.y), std::fmax(std::fabs(c.y - a.y), std::fabs(c.y - b.y))));
        int d = SolidArcSegments(extent);
        if (d > MaxDivisions) d = MaxDivisions;
        // Points (i, j), i + j <= d, row by row; index of (i, j) below.
        const std::int32_t base = SolidMesh.PointCount;
        for (int j = 0; j <= d; ++j)
            for (int i = 0; i + j <= d; ++i) {
                const double u = a.x + (b.x - a.x) * i / d + (c.x - a.x) * j / d;
                const double v = a.y + (b.y - a.y) * i / d + (c.y - a.y) * j / d;
                if (AddSurfacePoint(f, u, v) < 0) return 0;
            }
        auto at = [&](int i, int j) { return base + j * (d + 1) - j * (j - 1) / 2 + i; };
        for (int j = 0; j < d; ++j)
            for (int i = 0; i + j < d; ++i) {
                // Counter-clockwise in (u, v); the other way round when the
                // face's normal is against the parameters'.
                const std::int32_t p = at(i, j), q = at(i + 1, j), r = at(i, j + 1);
                if (side > 0) AddTriangle(p, q, r, 1);
                else AddTriangle(p, r, q, 1);
                if (i + j + 1 < d) {
                    const std::int32_t w = at(i + 1, j + 1);
                    if (side > 0) AddTriangle(q, w, r, 1);
                    else AddTriangle(q, r, w, 1);
                }
            }
    }
    return !Failed;
}

// A sphere's face bounded by one loop that goes round no pole: the same
// sphere with its pole through the loop's middle, round which the loop
// then goes, as a cap (the parameters' own pole would fold the grid).
int TurnedCap(const AcisFace_Type& f, const Ring& g, int side) {
    AcisFace_Type t = f;
    double d[3] = {0, 0, 0};
    for (std::int32_t i = 0; i < g.Count; ++i)
        for (int k = 0; k < 3; ++k) d[k] += Points[g.First + i].p[k] - f.Surface.Origin[k];
    const double n = std::sqrt(Dot(d, d));
    if (!(n > 1e-9 * f.Surface.Radius)) return 0;
    double a[3] = {std::fabs(d[0]) < 0.9 * n ? 1.0 : 0.0, std::fabs(d[0]) < 0.9 * n ? 0.0 : 1.0, 0.0};
    for (int k = 0; k < 3; ++k) t.Surface.Normal[k] = d[k] / n;
    const double along = Dot(a, t.Surface.Normal);
    for (int k = 0; k < 3; ++k) a[k] -= along * t.Surface.Normal[k];
    Normalise(a);
    for (int k = 0; k < 3; ++k) t.Surface.Axis[k] = a[k];
    Rings[0] = g;
    Unwind(t.Surface, 1);
    const Ring turned = Rings[0];
    if (turned.Winding == 0) {
        Unwind(f.Surface, 1);  // back as it was, for the other ways
        return 0;
    }
    return Cap(t, turned, side);
}

void CurvedFace(const AcisFace_Type& f) {
    const int side = SideOf(f);
    const std::int32_t rings = SampleLoops(f);
    if (Failed) return;
    int drawn = 0;
    if (rings == 0) {
        drawn = WholeSurface(f, side);
    } else {
        Unwind(f.Surface, rings);
        std::int32_t round = 0, first = -1, second = -1;
        for (std::int32_t r = 0; r < rings; ++r)
            if (Rings[r].Winding != 0) {
                ++round;
                (first < 0 ? first : second) = r;
            }
        if (round == 0 && rings == 1 && f.Surface.Kind == AcisSphere) drawn = TurnedCap(f, Rings[0], side);
        if (drawn || Failed) {
        } else if (round == 0) drawn = (rings == 1 && Strip(f, Rings[0], side)) || Patch(f, rings, side);
        else if (round == 2 && rings == 2 && Rings[first].Winding == -Rings[second].Winding)
            drawn = Band(f, Rings[first], Rings[second], side);
        else if (round == 1 && rings == 1)
            drawn = Cap(f, Rings[first], side);
    }
    if (Failed) return;
    if (drawn) ++SolidMesh.FacesDrawn;
    else ++SolidMesh.FacesLeft;
}

}  // namespace

int SolidArcSegments(double sweep) { return ArcSegments(sweep); }

void SurfacePoint(const AcisSurface_Type& s, double u, double v, double p[3], double n[3]) {
    double X[3], Y[3], Z[3];
    FrameOf(s, X, Y, Z);
    const double cu = std::cos(u), su = std::sin(u);
    switch (s.Kind) {
        case AcisCone: {
            const double t = s.Sine / s.Cosine, rho = s.Radius + v * t, k = s.Ratio;
            double du[3], dv[3];
            for (int j = 0; j < 3; ++j) {
                const double e = cu * X[j] + k * su * Y[j];
                p[j] = s.Origin[j] + v * Z[j] + rho * e;
                du[j] = -su * X[j] + k * cu * Y[j];
                dv[j] = Z[j] + t * e;
            }
            Cross(du, dv, n);
            break;
        }
        case AcisSphere: {
            const double cv = std::cos(v), sv = std::sin(v);
            for (int j = 0; j < 3; ++j) {
                n[j] = cv * (cu * X[j] + su * Y[j]) + sv * Z[j];
                p[j] = s.Origin[j] + s.Radius * n[j];
            }
            break;
        }
        case AcisTorus: {
            const double cv = std::cos(v), sv = std::sin(v);
            for (int j = 0; j < 3; ++j) {
                const double e = cu * X[j] + su * Y[j];
                n[j] = cv * e + sv * Z[j];
                p[j] = s.Origin[j] + s.Radius * e + s.Minor * n[j];
            }
            break;
        }
        default:
            for (int j = 0; j < 3; ++j) {
                p[j] = s.Origin[j] + u * X[j] + v * Y[j];
                n[j] = Z[j];
            }
            break;
    }
    Normalise(n);
    if (s.Outward < 0)
        for (int j = 0; j < 3; ++j) n[j] = -n[j];
}

void SurfaceParameters(const AcisSurface_Type& s, const double p[3], double* u, double* v) {
    double X[3], Y[3], Z[3], d[3];
    FrameOf(s, X, Y, Z);
    for (int j = 0; j < 3; ++j) d[j] = p[j] - s.Origin[j];
    const double x = Dot(d, X), y = Dot(d, Y), z = Dot(d, Z);
    switch (s.Kind) {
        case AcisCone:
            *u = std::atan2(y / s.Ratio, x);
            *v = z;
            break;
        case AcisSphere:
            *u = std::atan2(y, x);
            *v = std::atan2(z, std::sqrt(x * x + y * y));
            break;
        case AcisTorus:
            *u = std::atan2(y, x);
            *v = std::atan2(z, std::sqrt(x * x + y * y) - s.Radius);
            break;
        default:
            *u = x;
            *v = y;
            break;
    }
}

int TessellateAcisModel() {
    SolidMesh.PointCount = SolidMesh.TriangleCount = 0;
    SolidMesh.FacesDrawn = SolidMesh.FacesLeft = 0;
    Failed = 0;
    for (std::int32_t k = 0; k < AcisModel.FaceCount && !Failed; ++k) {
        const AcisFace_Type& f = AcisModel.Faces[k];
        Body = &AcisModel.Bodies[f.Body];
        FaceNumber = k;
        if (f.Surface.Kind == AcisPlane) PlanarFace(f);
        else CurvedFace(f);
    }
    if (Failed) {
        SolidMesh.PointCount = SolidMesh.TriangleCount = 0;
        return 0;
    }
    return 1;
}

void ResetSolidMesh() {
    std::free(SolidMesh.Points);
    std::free(SolidMesh.Normals);
    std::free(SolidMesh.Triangles);
    SolidMesh = {};
    std::free(Points);
    std::free(Rings);
    std::free(RowPoints);
    std::free(Flat);
    std::free(FlatEnds);
    Points = nullptr;
    Rings = nullptr;
    RowPoints = nullptr;
    Flat = nullptr;
    FlatEnds = nullptr;
    PointSlots = RingSlots = RowSlots = FlatSlots = FlatEndSlots = PointCount = 0;
    FreeTriangles(Triangles);
    Triangles = {};
}

}  // namespace Trivex
