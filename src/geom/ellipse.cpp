// ELLIPSE curves: their frame, parameters and points by the chord rule.
#include "geom/ellipse.h"

#include <cmath>

namespace Trivex {

namespace {

const long double TwoPi = 6.283185307179586476925286766559L;

struct Minor {
    long double x, y, z;
    int ok;
};

Minor MinorAxis(const EllipseCurve& e) {
    const CurvePoint& n = e.normal;
    const CurvePoint& m = e.major;
    const long double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const long double ml = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    Minor v{0, 0, 0, 0};
    if (!(nl > 0) || !(ml > 0) || !std::isfinite(nl) || !std::isfinite(ml)) return v;
    // (n / |n|) x m is perpendicular to m and of its length when n is.
    long double cx = (n.y * m.z - n.z * m.y) / nl, cy = (n.z * m.x - n.x * m.z) / nl, cz = (n.x * m.y - n.y * m.x) / nl;
    const long double cl = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (!(cl > 0)) return v;
    const long double s = e.ratio * ml / cl;
    v = {cx * s, cy * s, cz * s, 1};
    return v;
}

}  // namespace

long double EllipseSweep(long double start, long double end) {
    long double sweep = std::fmod(end - start, TwoPi);
    if (!std::isfinite(sweep)) return 0;
    if (sweep < 0) sweep += TwoPi;
    // A sweep within a float's rounding of a turn or of none at all is the
    // whole curve: 2 pi as a float is 1.7e-7 more.
    if (sweep < 1e-6L || sweep > TwoPi - 1e-6L) sweep = TwoPi;
    return sweep;
}

CurvePoint EllipsePoint(const EllipseCurve& e, long double t) {
    const Minor v = MinorAxis(e);
    const long double c = std::cos(t), s = std::sin(t);
    return {e.centre.x + c * e.major.x + s * v.x, e.centre.y + c * e.major.y + s * v.y,
            e.centre.z + c * e.major.z + s * v.z};
}

int AppendEllipsePoints(const EllipseCurve& e, CurvePoints& out) {
    const Minor v = MinorAxis(e);
    const long double sweep = EllipseSweep(e.start, e.end);
    if (!v.ok || !(e.ratio > 0) || !std::isfinite(e.ratio) || sweep == 0) return 0;
    const int n = ArcSegments(sweep);
    for (int k = 0; k <= n; ++k) {
        const long double t = e.start + sweep * k / n;
        const long double c = std::cos(t), s = std::sin(t);
        AddCurvePoint(out, {e.centre.x + c * e.major.x + s * v.x, e.centre.y + c * e.major.y + s * v.y,
                            e.centre.z + c * e.major.z + s * v.z},
                      t);
    }
    return 1;
}

}  // namespace Trivex
