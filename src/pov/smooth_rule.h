// POV-Ray 3.7's rule for the corner normals of a smooth_triangle, and the
// mend of normals it would refuse: a smooth_triangle whose three normals do
// not all lie strictly on one side of its plane (a zero normal lies on
// neither) is dropped with "Degenerate triangle"; a mesh2 keeps it, but
// turns a zero normal into <1,0,0>.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// ones (size 1.74 at most). The margin is never below 1e-30: beneath that
// the products fall among the denormals, whose rounding is no longer
// relative to them. Nearly every triangle of a mesh is settled here; the
// rest, overflows and underflows among them, go the exact way.
constexpr float QuickMargin = 2e-5f, LeastMargin = 1e-30f;

inline int NormalsClearlyStand(const point& a, const point& b, const point& c, const point& na, const point& nb,
                               const point& nc) {
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const float x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
    float e = QuickMargin * ((__builtin_fabsf(ux) + __builtin_fabsf(uy) + __builtin_fabsf(uz)) *
                             (__builtin_fabsf(vx) + __builtin_fabsf(vy) + __builtin_fabsf(vz)));
    if (e < LeastMargin) e = LeastMargin;  // a NaN stays: it stands for nothing
    const float da = x * na.x + y * na.y + z * na.z, db = x * nb.x + y * nb.y + z * nb.z,
                dc = x * nc.x + y * nc.y + z * nc.z;
    return (da > e && db > e && dc > e) || (da < -e && db < -e && dc < -e);
}

// Both triangles of a set of four corners, (p0, p1, p2) and (p0, p2, p3),
// judged quickly: bit 1 and bit 2 (FirstTriangle and SecondTriangle) as
// NormalsClearlyStand would answer for each, and on the same bits, for
// this computes the same products and sums in the same order, the two
// triangles side by side in the lanes of the vector unit. Reads all four
// corners and normals.
#if defined(__SSE2__)
inline __m128 Yzx(__m128 a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)); }

// The corners p0 to p3 and their normals n0 to n3 each in lanes 0-2 of a
// register; lane 3 is not looked at.
inline int SetNormalsClearlyStand(__m128 p0, __m128 p1, __m128 p2, __m128 p3, __m128 n0, __m128 n1, __m128 n2,
                                  __m128 n3) {
    const __m128 e1 = _mm_sub_ps(p1, p0), e2 = _mm_sub_ps(p2, p0), e3 = _mm_sub_ps(p3, p0);
    const __m128 s1 = Yzx(e1), s2 = Yzx(e2), s3 = Yzx(e3);
    // The cross products, x = uy vz - uz vy and so on, as (x, y, z).
    const __m128 c1 = Yzx(_mm_sub_ps(_mm_mul_ps(e1, s2), _mm_mul_ps(s1, e2)));
    const __m128 c2 = Yzx(_mm_sub_ps(_mm_mul_ps(e2, s3), _mm_mul_ps(s2, e3)));
    const __m128 sign = _mm_set1_ps(-0.0f);
    // Four products a row, turned so that the sums run down the columns:
    // (x nx + y ny) + z nz for each normal, and the edges' sizes beside.
    __m128 a0 = _mm_mul_ps(c1, n0), a1 = _mm_mul_ps(c1, n1), a2 = _mm_mul_ps(c1, n2), a3 = _mm_andnot_ps(sign, e1);
    __m128 b0 = _mm_mul_ps(c2, n0), b1 = _mm_mul_ps(c2, n2), b2 = _mm_mul_ps(c2, n3), b3 = _mm_andnot_ps(sign, e3);
    _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
    _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
    const __m128 da = _mm_add_ps(_mm_add_ps(a0, a1), a2), db = _mm_add_ps(_mm_add_ps(b0, b1), b2);
    const __m128 g = _mm_andnot_ps(sign, e2);
    const __m128 size2 = _mm_add_ps(_mm_add_ps(_mm_shuffle_ps(g, g, _MM_SHUFFLE(0, 0, 0, 0)),
                                               _mm_shuffle_ps(g, g, _MM_SHUFFLE(1, 1, 1, 1))),
                                    _mm_shuffle_ps(g, g, _MM_SHUFFLE(2, 2, 2, 2)));
    // (size1 size2, ., size2 size3, .) as margins, the first triangle's
    // edges being e1 and e2, the second's e2 and e3.
    const __m128 sizes = _mm_shuffle_ps(da, db, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 margin = _mm_max_ps(_mm_set1_ps(LeastMargin),
                                     _mm_mul_ps(_mm_set1_ps(QuickMargin), _mm_mul_ps(sizes, size2)));
    const __m128 ea = _mm_shuffle_ps(margin, margin, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 eb = _mm_shuffle_ps(margin, margin, _MM_SHUFFLE(2, 2, 2, 2));
    const int aboveA = _mm_movemask_ps(_mm_cmpgt_ps(da, ea)), belowA = _mm_movemask_ps(_mm_cmplt_ps(da, _mm_xor_ps(ea, sign)));
    const int aboveB = _mm_movemask_ps(_mm_cmpgt_ps(db, eb)), belowB = _mm_movemask_ps(_mm_cmplt_ps(db, _mm_xor_ps(eb, sign)));
    const int first = (aboveA & 7) == 7 || (belowA & 7) == 7, second = (aboveB & 7) == 7 || (belowB & 7) == 7;
    return first | second << 1;
}

inline int SetNormalsClearlyStand(const point* p, const point* n) {
    static_assert(sizeof(point) == 3 * sizeof(float));
    const float* q = reinterpret_cast<const float*>(p);
    const float* r = reinterpret_cast<const float*>(n);
    // Each corner in lanes 0-2, lane 3 holding the next one's x. The fourth
    // is taken from the last 16 bytes, within reach.
    return SetNormalsClearlyStand(
        _mm_loadu_ps(q), _mm_loadu_ps(q + 3), _mm_loadu_ps(q + 6),
        _mm_shuffle_ps(_mm_loadu_ps(q + 8), _mm_loadu_ps(q + 8), _MM_SHUFFLE(3, 3, 2, 1)), _mm_loadu_ps(r),
        _mm_loadu_ps(r + 3), _mm_loadu_ps(r + 6),
        _mm_shuffle_ps(_mm_loadu_ps(r + 8), _mm_loadu_ps(r + 8), _MM_SHUFFLE(3, 3, 2, 1)));
}
// Corner k of four sets side by side: lane s holds set s's, its x, y and
// z apart. A set is eight points, the corners then the normals; each load
// reaches one float past the point.
inline void SideBySide(const point (*set)[8], int k, __m128& x, __m128& y, __m128& z) {
    const __m128 r0 = _mm_loadu_ps(&set[0][k].x), r1 = _mm_loadu_ps(&set[1][k].x), r2 = _mm_loadu_ps(&set[2][k].x),
                 r3 = _mm_loadu_ps(&set[3][k].x);
    const __m128 t0 = _mm_unpacklo_ps(r0, r1), t1 = _mm_unpacklo_ps(r2, r3);
    x = _mm_movelh_ps(t0, t1);
    y = _mm_movehl_ps(t1, t0);
    z = _mm_movelh_ps(_mm_unpackhi_ps(r0, r1), _mm_unpackhi_ps(r2, r3));
}

// The dot product of (x, y, z) with the normals (nx, ny, nz), lane by lane,
// summed as NormalsClearlyStand sums.
inline __m128 Dot(__m128 x, __m128 y, __m128 z, __m128 nx, __m128 ny, __m128 nz) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, nx), _mm_mul_ps(y, ny)), _mm_mul_ps(z, nz));
}

// Lanes where all three dot products stand beyond the margin on one side.
inline __m128 OneSide(__m128 da, __m128 db, __m128 dc, __m128 e) {
    const __m128 below = _mm_xor_ps(e, _mm_set1_ps(-0.0f));
    const __m128 up = _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(da, e), _mm_cmpgt_ps(db, e)), _mm_cmpgt_ps(dc, e));
    const __m128 down =
        _mm_and_ps(_mm_and_ps(_mm_cmplt_ps(da, below), _mm_cmplt_ps(db, below)), _mm_cmplt_ps(dc, below));
    return _mm_or_ps(up, down);
}

inline __m128 Size(__m128 x, __m128 y, __m128 z) {
    const __m128 sign = _mm_set1_ps(-0.0f);
    return _mm_add_ps(_mm_add_ps(_mm_andnot_ps(sign, x), _mm_andnot_ps(sign, y)), _mm_andnot_ps(sign, z));
}

// Four sets at once, each lane one set: bit s for the first triangle of
// set s and bit 4 + s for its second, as SetNormalsClearlyStand answers.
// The array is followed by at least one float, which is read.
inline int FourSetsClearlyStand(const point (*set)[8]) {
    __m128 x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3;
    SideBySide(set, 0, x0, y0, z0);
    SideBySide(set, 1, x1, y1, z1);
    SideBySide(set, 2, x2, y2, z2);
    SideBySide(set, 3, x3, y3, z3);
    // The edges from corner 0 and their sizes.
    x1 = _mm_sub_ps(x1, x0), y1 = _mm_sub_ps(y1, y0), z1 = _mm_sub_ps(z1, z0);
    x2 = _mm_sub_ps(x2, x0), y2 = _mm_sub_ps(y2, y0), z2 = _mm_sub_ps(z2, z0);
    x3 = _mm_sub_ps(x3, x0), y3 = _mm_sub_ps(y3, y0), z3 = _mm_sub_ps(z3, z0);
    const __m128 s1 = Size(x1, y1, z1), s2 = Size(x2, y2, z2), s3 = Size(x3, y3, z3);
    const __m128 least = _mm_set1_ps(LeastMargin), quick = _mm_set1_ps(QuickMargin);
    const __m128 e1 = _mm_max_ps(least, _mm_mul_ps(quick, _mm_mul_ps(s1, s2)));
    const __m128 e2 = _mm_max_ps(least, _mm_mul_ps(quick, _mm_mul_ps(s2, s3)));
    // The cross products: edges 1 and 2 for the first triangle, 2 and 3
    // for the second.
    const __m128 ax = _mm_sub_ps(_mm_mul_ps(y1, z2), _mm_mul_ps(z1, y2)),
                 ay = _mm_sub_ps(_mm_mul_ps(z1, x2), _mm_mul_ps(x1, z2)),
                 az = _mm_sub_ps(_mm_mul_ps(x1, y2), _mm_mul_ps(y1, x2));
    const __m128 bx = _mm_sub_ps(_mm_mul_ps(y2, z3), _mm_mul_ps(z2, y3)),
                 by = _mm_sub_ps(_mm_mul_ps(z2, x3), _mm_mul_ps(x2, z3)),
                 bz = _mm_sub_ps(_mm_mul_ps(x2, y3), _mm_mul_ps(y2, x3));
    __m128 nx, ny, nz;
    SideBySide(set, 4, nx, ny, nz);
    const __m128 a0 = Dot(ax, ay, az, nx, ny, nz), b0 = Dot(bx, by, bz, nx, ny, nz);
    SideBySide(set, 5, nx, ny, nz);
    const __m128 a1 = Dot(ax, ay, az, nx, ny, nz);
    SideBySide(set, 6, nx, ny, nz);
    const __m128 a2 = Dot(ax, ay, az, nx, ny, nz), b2 = Dot(bx, by, bz, nx, ny, nz);
    SideBySide(set, 7, nx, ny, nz);
    const __m128 b3 = Dot(bx, by, bz, nx, ny, nz);
    return _mm_movemask_ps(OneSide(a0, a1, a2, e1)) | _mm_movemask_ps(OneSide(b0, b2, b3, e2)) << 4;
}
#else
inline int SetNormalsClearlyStand(const point* p, const point* n) {
    return NormalsClearlyStand(p[0], p[1], p[2], n[0], n[1], n[2]) |
           NormalsClearlyStand(p[0], p[2], p[3], n[0], n[2], n[3]) << 1;
}

inline int FourSetsClearlyStand(const point (*set)[8]) {
    int clear = 0;
    for (int s = 0; s < 4; ++s) {
        const int both = SetNormalsClearlyStand(set[s], set[s] + 4);
        clear |= (both & 1) << s | (both >> 1) << (4 + s);
    }
    return clear;
}
#endif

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
