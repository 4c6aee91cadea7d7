// Bulge arcs of polyline segments, and their points by the chord rule.
#include "geom/bulge.h"

#include <cmath>

namespace Trivex {

int ArcOfBulge(long double ax, long double ay, long double bx, long double by, long double bulge, BulgeArc& arc) {
    const long double dx = bx - ax, dy = by - ay;
    const long double chord = std::sqrt(dx * dx + dy * dy);
    if (bulge == 0 || chord == 0 || !std::isfinite(bulge) || !std::isfinite(chord)) return 0;
    // The centre lies on the chord's left for a positive bulge, at h from
    // its middle (h negative beyond a half turn).
    const long double angle = 4 * std::atan(bulge);
    const long double h = chord / 2 / std::tan(angle / 2);
    arc.cx = (ax + bx) / 2 - dy / chord * h;
    arc.cy = (ay + by) / 2 + dx / chord * h;
    arc.r = std::sqrt((ax - arc.cx) * (ax - arc.cx) + (ay - arc.cy) * (ay - arc.cy));
    arc.start = std::atan2(ay - arc.cy, ax - arc.cx);
    arc.sweep = angle;
    return 1;
}

void AppendBulgePoints(const CurvePoint& a, const CurvePoint& b, long double bulge, CurvePoints& out) {
    BulgeArc arc;
    if (ArcOfBulge(a.x, a.y, b.x, b.y, bulge, arc)) {
        const int n = ArcSegments(arc.sweep);
        for (int k = 1; k < n; ++k) {
            const long double t = arc.start + arc.sweep * k / n;
            AddCurvePoint(out, {arc.cx + arc.r * std::cos(t), arc.cy + arc.r * std::sin(t), a.z});
        }
    }
    AddCurvePoint(out, {b.x, b.y, a.z});
}

}  // namespace Trivex
