// POV-Ray 3.7's rule for the corner normals of a smooth_triangle, and the
// mend of normals it would refuse: a smooth_triangle whose three normals do
// not all lie strictly on one side of its plane (a zero normal lies on
// neither) is dropped with "Degenerate triangle"; a mesh2 keeps it, but
// turns a zero normal into <1,0,0>.
#pragma once

#include "records.h"

namespace Trivex {

// 1 when POV-Ray drops the smooth_triangle (a, b, c) with the normals na,
// nb, nc for its normals: the triangle is no line (its corners span a
// plane) and its normals do not all stand strictly on one side of it. The
// sides are judged on the floats in long double where double could be
// wrong. A triangle whose corners lie on one line gives 0: it falls by the
// flat rule, whatever its normals.
int NormalsDropTriangleExactly(const point& a, const point& b, const point& c, const point& na, const point& nb,
                               const point& nc);

// The quick judgement, in float: 1 when the three normals stand on one
// side by far more than rounding can move them. Float rounding moves a dot
// product by some 5e-7 of the edges' products times the normal's size (its
// three components summed); the margin, 2e-5 of those products, covers
// that for normals of size 40 and below, and the converter's are unit
// ones (size 1.74 at most). Nearly every triangle of a mesh is settled
// here; the rest, overflows and underflows among them, go the exact way.
inline int NormalsClearlyStand(const point& a, const point& b, const point& c, const point& na, const point& nb,
                               const point& nc) {
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const float x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
    const float e = 2e-5f * ((__builtin_fabsf(ux) + __builtin_fabsf(uy) + __builtin_fabsf(uz)) *
                             (__builtin_fabsf(vx) + __builtin_fabsf(vy) + __builtin_fabsf(vz)));
    const float da = x * na.x + y * na.y + z * na.z, db = x * nb.x + y * nb.y + z * nb.z,
                dc = x * nc.x + y * nc.y + z * nc.z;
    return (da > e && db > e && dc > e) || (da < -e && db < -e && dc < -e);
}

inline int NormalsDropTriangle(const point& a, const point& b, const point& c, const point& na, const point& nb,
                               const point& nc) {
    return !NormalsClearlyStand(a, b, c, na, nb, nc) && NormalsDropTriangleExactly(a, b, c, na, nb, nc);
}

// The unit normal of the triangle (a, b, c), turned to the side where the
// sum of the given normals lies (as wound when that sum is none); zero for
// corners on one line.
point FaceNormalBeside(point a, point b, point c, point na, point nb, point nc);

// Mends the normals n[0..2] of the triangle p[0..2] that POV-Ray would drop
// for them: each zero normal takes the face's own normal. Returns 1 when
// the triangle then stands as a smooth_triangle, 0 when it is to be
// written flat.
int MendCornerNormals(const point p[3], point n[3]);

inline int IsZero(point n) { return n.x == 0.0f && n.y == 0.0f && n.z == 0.0f; }

}  // namespace Trivex
