// The corner normal rule of POV-Ray 3.7's smooth_triangle (smooth_rule.h),
// tried with POV-Ray itself (tests/povray/smooth_rule.sh): the side of
// each normal is the sign of its dot product with the cross product of the
// edges; a tiny normal keeps its side, a zero one has none.
#include "smooth_rule.h"

#include <cmath>

namespace Trivex {

namespace {
// The dot products of the three normals with the cross product of the
// edges from a, in long double on the floats.
__attribute__((noinline)) void ExtendedSides(point a, point b, point c, const point* n, long double* d,
                                             int& line) {
    const long double u[3] = {static_cast<long double>(b.x) - a.x, static_cast<long double>(b.y) - a.y,
                              static_cast<long double>(b.z) - a.z};
    const long double v[3] = {static_cast<long double>(c.x) - a.x, static_cast<long double>(c.y) - a.y,
                              static_cast<long double>(c.z) - a.z};
    const long double x[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    line = x[0] == 0 && x[1] == 0 && x[2] == 0;
    for (int k = 0; k < 3; ++k) d[k] = x[0] * n[k].x + x[1] * n[k].y + x[2] * n[k].z;
}
}  // namespace

int NormalsDropTriangleExactly(const point& a, const point& b, const point& c, const point& na, const point& nb,
                               const point& nc) {
    // In double first: most dot products left stand far from zero against
    // what rounding can move them by.
    const double u[3] = {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y,
                         static_cast<double>(b.z) - a.z};
    const double v[3] = {static_cast<double>(c.x) - a.x, static_cast<double>(c.y) - a.y,
                         static_cast<double>(c.z) - a.z};
    const double x[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const point n[3] = {na, nb, nc};
    // What rounding can move a dot product by stays far below this: a few
    // units of the last place of the largest products summed.
    const double size = (std::fabs(u[0]) + std::fabs(u[1]) + std::fabs(u[2])) *
                        (std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]));
    int above = 0, below = 0, near = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = x[0] * n[k].x + x[1] * n[k].y + x[2] * n[k].z;
        const double bound = 1e-12 * size * (std::fabs(n[k].x) + std::fabs(n[k].y) + std::fabs(n[k].z));
        above += d > bound;
        below += d < -bound;
        near += !(std::fabs(d) > bound);
    }
    if (above == 3 || below == 3) return 0;
    if (!near) return 1;
    long double d[3];
    int line = 0;
    ExtendedSides(a, b, c, n, d, line);
    if (line) return 0;
    above = below = 0;
    for (int k = 0; k < 3; ++k) {
        above += d[k] > 0;
        below += d[k] < 0;
    }
    return above != 3 && below != 3;
}

point FaceNormalBeside(point a, point b, point c, point na, point nb, point nc) {
    point f = Unit((b - a) * (c - a));
    const point sum = na + nb + nc;
    const double side = static_cast<double>(f.x) * sum.x + static_cast<double>(f.y) * sum.y +
                        static_cast<double>(f.z) * sum.z;
    if (side < 0) f = {-f.x, -f.y, -f.z};
    return f;
}

int MendCornerNormals(const point p[3], point n[3]) {
    const point f = FaceNormalBeside(p[0], p[1], p[2], n[0], n[1], n[2]);
    for (int k = 0; k < 3; ++k)
        if (IsZero(n[k])) n[k] = f;
    return !NormalsDropTriangle(p[0], p[1], p[2], n[0], n[1], n[2]);
}

}  // namespace Trivex
