// The walls of LINE, ARC, LWPOLYLINE and 2-D POLYLINE entities with a
// thickness (+f): each straight segment becomes one four-cornered side
// from its base up along the extrusion direction, and an arc (an ARC, or a
// polyline's bulge) is cut into segments by the chord rule (geom/chord.h).
// Written through the shape writer; an entity without thickness writes
// nothing. Reads OutlineVertices.
#include <cmath>

#include "geom/bulge.h"
#include "geom/chord.h"
#include "ocs.h"
#include "povout.h"

namespace Trivex {

namespace {

const long double Pi = 3.141592653589793238462643383279502884L;

// The frame of an entity's wall: its OCS, and the wall's height as a
// vector in the world.
struct WallFrame {
    Ocs_Type ocs;
    long double up[3];
};

WallFrame FrameOf(point Normal, float Thickness) {
    WallFrame f;
    f.ocs = OcsOf(Normal);
    const long double z[3] = {0, 0, 1};
    long double dir[3];
    OcsToWorld(f.ocs, z, dir);
    for (int c = 0; c < 3; ++c) f.up[c] = static_cast<long double>(Thickness) * dir[c];
    return f;
}

// The wall between two world points.
void AddWall(const WallFrame& f, const long double a[3], const long double b[3]) {
    long double a2[3], b2[3];
    for (int c = 0; c < 3; ++c) {
        a2[c] = a[c] + f.up[c];
        b2[c] = b[c] + f.up[c];
    }
    AddShapeSet(Rounded(a), Rounded(b), Rounded(b2), Rounded(a2));
}

// The same between two points of the frame.
void AddFrameWall(const WallFrame& f, const long double a[3], const long double b[3]) {
    long double wa[3], wb[3];
    OcsToWorld(f.ocs, a, wa);
    OcsToWorld(f.ocs, b, wb);
    AddWall(f, wa, wb);
}

// The walls along an arc of the frame about (cx, cy) at the height z, from
// the angle start over sweep (radians, counter-clockwise when positive).
// The given ends, when there are any, stand for the computed ones, so that
// the walls of a polyline meet exactly.
void AddArcWalls(const WallFrame& f, long double cx, long double cy, long double z, long double r,
                 long double start, long double sweep, const long double* first, const long double* last) {
    const int n = ArcSegments(sweep);
    long double previous[3];
    for (int k = 0; k <= n; ++k) {
        long double p[3];
        const long double a = start + sweep * k / n;
        if (k == 0 && first) {
            for (int c = 0; c < 3; ++c) p[c] = first[c];
        } else if (k == n && last) {
            for (int c = 0; c < 3; ++c) p[c] = last[c];
        } else {
            p[0] = cx + r * std::cos(a);
            p[1] = cy + r * std::sin(a);
            p[2] = z;
        }
        if (k > 0) AddFrameWall(f, previous, p);
        for (int c = 0; c < 3; ++c) previous[c] = p[c];
    }
}

}  // namespace

void WriteLineEntity(Line_Type Line, WriteMode Mode) {
    if (Line.Thickness == 0.0f) return;
    const WallFrame f = FrameOf(Line.Normal, Line.Thickness);
    // A LINE's ends are world points; only its height follows the frame.
    const long double a[3] = {Line.Start.x, Line.Start.y, Line.Start.z};
    const long double b[3] = {Line.End.x, Line.End.y, Line.End.z};
    BeginShape();
    AddWall(f, a, b);
    WriteShape(Line.Layer, Line.Look, Mode);
}

void WriteArcEntity(Arc_Type Arc, WriteMode Mode) {
    if (Arc.Thickness == 0.0f || !(Arc.Radius > 0.0f)) return;
    // The sweep from start to end, counter-clockwise: equal angles give
    // nothing, angles a turn apart the whole circle.
    long double start = Arc.StartAngle, end = Arc.EndAngle;
    if (start == end) return;
    long double sweep = std::fmod(end - start, 360.0L);
    if (sweep < 0) sweep += 360;
    if (sweep == 0) sweep = 360;
    if (!std::isfinite(sweep)) return;
    const WallFrame f = FrameOf(Arc.Normal, Arc.Thickness);
    BeginShape();
    AddArcWalls(f, Arc.Center.x, Arc.Center.y, Arc.Center.z, Arc.Radius, start * Pi / 180, sweep * Pi / 180, nullptr,
                nullptr);
    WriteShape(Arc.Layer, Arc.Look, Mode);
}

void WriteOutlineEntity(Outline_Type Outline, WriteMode Mode) {
    if (Outline.Thickness == 0.0f || Outline.Count < 2) return;
    const WallFrame f = FrameOf(Outline.Normal, Outline.Thickness);
    const long double z = Outline.Elevation;
    const std::int32_t segments = Outline.Closed ? Outline.Count : Outline.Count - 1;
    BeginShape();
    for (std::int32_t i = 0; i < segments; ++i) {
        const OutlineVertex_Type& v = OutlineVertices[i];
        const OutlineVertex_Type& w = OutlineVertices[(i + 1) % Outline.Count];
        const long double a[3] = {v.x, v.y, z}, b[3] = {w.x, w.y, z};
        BulgeArc arc;
        if (!ArcOfBulge(a[0], a[1], b[0], b[1], v.Bulge, arc)) {
            AddFrameWall(f, a, b);
            continue;
        }
        AddArcWalls(f, arc.cx, arc.cy, z, arc.r, arc.start, arc.sweep, a, b);
    }
    WriteShape(Outline.Layer, Outline.Look, Mode);
}

}  // namespace Trivex
