// The walls of LINE, ARC, LWPOLYLINE and 2-D POLYLINE entities with a
// thickness (+f): each straight segment becomes one four-cornered side
// from its base up along the extrusion direction, and an arc (an ARC, or a
// polyline's bulge) is cut into segments whose chords stray less than a
// thousandth of its radius from it. Written through the shape writer; an
// entity without thickness writes nothing. Reads OutlineVertices.
#include <cmath>

#include "ocs.h"
#include "povout.h"

namespace Trivex {

namespace {

// A chord over the angle a strays r (1 - cos(a / 2)) from its arc: at most
// this angle keeps that under r / 1000. Whatever the radius, a full circle
// needs 71 segments; the cap only guards against angles that are no number.
const long double MaxStep = 2 * std::acos(1.0L - 1.0L / 1000);
constexpr int MaxArcSegments = 256;
const long double Pi = 3.141592653589793238462643383279502884L;

int SegmentsFor(long double angle) {
    const long double n = std::floor(std::fabs(angle) / MaxStep) + 1;
    return !(n < MaxArcSegments) ? MaxArcSegments : static_cast<int>(n);
}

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
    const int n = SegmentsFor(sweep);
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
        const long double dx = b[0] - a[0], dy = b[1] - a[1];
        const long double chord = std::sqrt(dx * dx + dy * dy);
        const long double bulge = v.Bulge;
        if (bulge == 0 || chord == 0 || !std::isfinite(bulge)) {
            AddFrameWall(f, a, b);
            continue;
        }
        // The bulge is the tangent of a quarter of the included angle; the
        // centre lies on the chord's left for a positive one.
        const long double angle = 4 * std::atan(bulge);
        const long double h = chord / 2 / std::tan(angle / 2);
        const long double cx = (a[0] + b[0]) / 2 - dy / chord * h;
        const long double cy = (a[1] + b[1]) / 2 + dx / chord * h;
        const long double r = std::sqrt((a[0] - cx) * (a[0] - cx) + (a[1] - cy) * (a[1] - cy));
        AddArcWalls(f, cx, cy, z, r, std::atan2(a[1] - cy, a[0] - cx), angle, a, b);
    }
    WriteShape(Outline.Layer, Outline.Look, Mode);
}

}  // namespace Trivex
