// B-splines: de Boor evaluation, adaptive flattening by the chord rule, and
// the cubic interpolation of fit points (a tridiagonal system once the two
// end derivatives fix the second and last but one control points).
#include "geom/bspline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "exit.h"
#include "progress.h"

namespace Trivex {

namespace {

constexpr int MaxDegree = 31;

struct Homogeneous {
    long double x, y, z, w;
};

// The knot span that holds u: knots[i] <= u < knots[i + 1], the last
// non-empty span for the domain's end.
int SpanOf(const BSplineCurve& s, long double u) {
    const int n = s.count - 1;
    const int p = s.degree;
    if (u >= s.knots[n + 1]) {
        int i = n;
        while (i > p && s.knots[i] == s.knots[i + 1]) --i;
        return i;
    }
    if (u <= s.knots[p]) {
        int i = p;
        while (i < n && s.knots[i] == s.knots[i + 1]) ++i;
        return i;
    }
    // The greatest i in [p, n] with knots[i] <= u.
    return static_cast<int>(std::upper_bound(s.knots + p, s.knots + n + 1, u) - s.knots) - 1;
}

long double Length(long double x, long double y, long double z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

int BSplineIsSound(const BSplineCurve& s) {
    const std::int32_t count = s.count;
    if (s.degree < 1 || s.degree > MaxDegree || count < s.degree + 1 || !s.knots || !s.control) return 0;
    if (count > INT32_MAX - MaxDegree - 2) return 0;
    for (std::int32_t i = 0; i < count + s.degree + 1; ++i) {
        if (!std::isfinite(s.knots[i]) || (i > 0 && s.knots[i] < s.knots[i - 1])) return 0;
    }
    if (!(s.knots[count] > s.knots[s.degree])) return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (s.weights && (!(s.weights[i] > 0) || !std::isfinite(s.weights[i]))) return 0;
        const CurvePoint& c = s.control[i];
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return 0;
    }
    return 1;
}

CurvePoint BSplinePoint(const BSplineCurve& s, long double u) {
    const int p = s.degree;
    const int k = SpanOf(s, u);
    Homogeneous d[MaxDegree + 1];
    const int m = p < MaxDegree ? p : MaxDegree;
    for (int j = 0; j <= m; ++j) {
        const CurvePoint& c = s.control[k - p + j];
        const long double w = s.weights ? s.weights[k - p + j] : 1;
        d[j] = {c.x * w, c.y * w, c.z * w, w};
    }
    for (int r = 1; r <= m; ++r) {
        for (int j = m; j >= r; --j) {
            const long double lo = s.knots[j + k - p], hi = s.knots[j + 1 + k - r];
            const long double a = hi > lo ? (u - lo) / (hi - lo) : 0;
            d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                    (1 - a) * d[j - 1].z + a * d[j].z, (1 - a) * d[j - 1].w + a * d[j].w};
        }
    }
    return {d[m].x / d[m].w, d[m].y / d[m].w, d[m].z / d[m].w};
}

namespace {

struct Flattening {
    const BSplineCurve& s;
    long double tolerance;
    CurvePoints& out;
};

// The points after a up to b of [ua, ub]: halved while the middle or a
// quarter point strays from the chord, down to depth 0.
void Flatten(const Flattening& f, long double ua, const CurvePoint& a, long double ub, const CurvePoint& b,
             int depth) {
    const long double um = (ua + ub) / 2;
    const CurvePoint m = BSplinePoint(f.s, um);
    if (depth > 0) {
        const CurvePoint q1 = BSplinePoint(f.s, (ua + um) / 2), q3 = BSplinePoint(f.s, (um + ub) / 2);
        if (DistanceToSegment(m, a, b) > f.tolerance || DistanceToSegment(q1, a, b) > f.tolerance ||
            DistanceToSegment(q3, a, b) > f.tolerance) {
            Flatten(f, ua, a, um, m, depth - 1);
            Flatten(f, um, m, ub, b, depth - 1);
            return;
        }
    }
    AddCurvePoint(f.out, b, ub);
}

}  // namespace

int AppendBSplinePoints(const BSplineCurve& s, CurvePoints& out) {
    if (!BSplineIsSound(s)) return 0;
    long double lo[3] = {s.control[0].x, s.control[0].y, s.control[0].z};
    long double hi[3] = {lo[0], lo[1], lo[2]};
    for (std::int32_t i = 0; i < s.count; ++i) {
        const long double v[3] = {s.control[i].x, s.control[i].y, s.control[i].z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v[i]);
            hi[i] = std::max(hi[i], v[i]);
        }
    }
    const Flattening f{s, ChordTolerance(Length(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]) / 2), out};
    // 2^8 segments at most in a span.
    int depth = 0;
    while ((1 << (depth + 1)) <= MaxChordSegments) ++depth;
    const int n = s.count - 1;
    long double ua = s.knots[s.degree];
    CurvePoint a = BSplinePoint(s, ua);
    AddCurvePoint(out, a, ua);
    for (int i = s.degree; i <= n; ++i) {
        const long double ub = s.knots[i + 1];
        if (!(ub > ua)) continue;
        const CurvePoint b = BSplinePoint(s, ub);
        Flatten(f, ua, a, ub, b, depth);
        ua = ub;
        a = b;
    }
    return 1;
}

namespace {

template <typename T>
void GrowArray(T*& array, std::int32_t slots) {
    void* grown = std::realloc(array, static_cast<std::size_t>(slots) * sizeof(T));
    if (!grown) {
        EraseProgress();
        std::cerr << "\nOut of memory for a spline of " << slots << " points\n";
        ExitProgram(1);
    }
    array = static_cast<T*>(grown);
}

void ReserveSpline(SplineStore& st, std::int32_t wanted) {
    if (wanted <= st.Slots) return;
    std::int32_t n = st.Slots < 64 ? 64 : st.Slots;
    while (n < wanted) n = n > INT32_MAX / 2 ? INT32_MAX : 2 * n;
    GrowArray(st.knots, n);
    GrowArray(st.control, n);
    GrowArray(st.fit, n);
    GrowArray(st.rhs, n);
    GrowArray(st.t, n);
    GrowArray(st.a, n);
    GrowArray(st.b, n);
    GrowArray(st.c, n);
    st.Slots = n;
}

}  // namespace

void FreeSplineStore(SplineStore& st) {
    std::free(st.knots);
    std::free(st.control);
    std::free(st.fit);
    std::free(st.rhs);
    std::free(st.t);
    std::free(st.a);
    std::free(st.b);
    std::free(st.c);
    st = {};
}

int FitPointSpline(const CurvePoint* fit, std::int32_t count, CurvePoint start_tangent, CurvePoint end_tangent,
                   SplineStore& st, BSplineCurve& out) {
    if (count < 2 || count > INT32_MAX - 16) return 0;
    ReserveSpline(st, count + 8);
    CurvePoint* p = st.fit;
    std::int32_t distinct = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const CurvePoint& q = fit[i];
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return 0;
        if (distinct == 0 || q.x != p[distinct - 1].x || q.y != p[distinct - 1].y || q.z != p[distinct - 1].z)
            p[distinct++] = q;
    }
    if (distinct < 2) return 0;
    const int n = distinct - 1;
    // Chord-length parameters over [0, 1].
    long double* t = st.t;
    t[0] = 0;
    for (int k = 1; k <= n; ++k) t[k] = t[k - 1] + Length(p[k].x - p[k - 1].x, p[k].y - p[k - 1].y, p[k].z - p[k - 1].z);
    const long double total = t[n];
    if (!(total > 0) || !std::isfinite(total)) return 0;
    for (int k = 1; k < n; ++k) t[k] /= total;
    t[n] = 1;
    // The end derivatives: of the fit polygon's length, along the tangent
    // given, or that of the parabola through the end's three points.
    auto derivative = [&](CurvePoint d, int end) {
        long double l = Length(d.x, d.y, d.z);
        if (!(l > 0) || !std::isfinite(l)) {
            if (n == 1) {
                d = {p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
            } else {
                // Parabola through three points at parameters 0, h1, h1 + h2
                // (or mirrored at the end): its derivative at the first.
                const int i0 = end ? n : 0, i1 = end ? n - 1 : 1, i2 = end ? n - 2 : 2;
                const long double h1 = std::fabs(t[i1] - t[i0]), h2 = std::fabs(t[i2] - t[i1]);
                const long double c0 = -(2 * h1 + h2) / (h1 * (h1 + h2)), c1 = (h1 + h2) / (h1 * h2),
                                  c2 = -h1 / (h2 * (h1 + h2));
                d = {c0 * p[i0].x + c1 * p[i1].x + c2 * p[i2].x, c0 * p[i0].y + c1 * p[i1].y + c2 * p[i2].y,
                     c0 * p[i0].z + c1 * p[i1].z + c2 * p[i2].z};
                if (end) d = {-d.x, -d.y, -d.z};
            }
            l = Length(d.x, d.y, d.z);
            if (!(l > 0)) return CurvePoint{0, 0, 0};
        }
        return CurvePoint{d.x / l * total, d.y / l * total, d.z / l * total};
    };
    const CurvePoint d0 = derivative(start_tangent, 0), dn = derivative(end_tangent, 1);
    long double* knots = st.knots;
    std::int32_t nk = 0;
    for (int k = 0; k < 4; ++k) knots[nk++] = 0;
    for (int k = 1; k < n; ++k) knots[nk++] = t[k];
    for (int k = 0; k < 4; ++k) knots[nk++] = 1;
    // Control points Q0 .. Q(n+2): the ends are the end points, the second
    // and last but one follow from C'(0) = 3 (Q1 - Q0) / t1 and the same at
    // the end; fit point k (0 < k < n) sits at the knot t_k, where only
    // Q(k), Q(k+1), Q(k+2) count.
    const int cn = n + 3;
    CurvePoint* q = st.control;
    q[0] = p[0];
    q[cn - 1] = p[n];
    const long double t1 = n > 1 ? t[1] : 1, tl = n > 1 ? 1 - t[n - 1] : 1;
    q[1] = {p[0].x + d0.x * t1 / 3, p[0].y + d0.y * t1 / 3, p[0].z + d0.z * t1 / 3};
    q[cn - 2] = {p[n].x - dn.x * tl / 3, p[n].y - dn.y * tl / 3, p[n].z - dn.z * tl / 3};
    if (n > 1) {
        // Rows k = 1 .. n-1 in the unknowns Q2 .. Qn: a[k] Q(k) + b[k] Q(k+1)
        // + c[k] Q(k+2) = P(k).
        const int rows = n - 1;
        long double *a = st.a, *b = st.b, *c = st.c;
        CurvePoint* r = st.rhs;
        for (int k = 1; k < n; ++k) {
            // The cubic basis functions at the knot t_k = knots[k + 3].
            const int span = k + 3;
            long double N[4] = {1, 0, 0, 0}, left[4], right[4];
            const long double u = knots[span];
            for (int j = 1; j <= 3; ++j) {
                left[j] = u - knots[span + 1 - j];
                right[j] = knots[span + j] - u;
                long double saved = 0;
                for (int i = 0; i < j; ++i) {
                    const long double den = right[i + 1] + left[j - i];
                    const long double tmp = den != 0 ? N[i] / den : 0;
                    N[i] = saved + right[i + 1] * tmp;
                    saved = left[j - i] * tmp;
                }
                N[j] = saved;
            }
            // N[0..3] are the functions of Q(k) .. Q(k+3); the last is 0 here.
            a[k - 1] = N[0];
            b[k - 1] = N[1];
            c[k - 1] = N[2];
            r[k - 1] = p[k];
        }
        // The known ends move to the right side.
        r[0] = {r[0].x - a[0] * q[1].x, r[0].y - a[0] * q[1].y, r[0].z - a[0] * q[1].z};
        r[rows - 1] = {r[rows - 1].x - c[rows - 1] * q[cn - 2].x, r[rows - 1].y - c[rows - 1] * q[cn - 2].y,
                       r[rows - 1].z - c[rows - 1] * q[cn - 2].z};
        // Forward elimination and back substitution; the collocation matrix
        // of a B-spline needs no pivoting.
        for (int i = 1; i < rows; ++i) {
            if (b[i - 1] == 0) return 0;
            const long double m = a[i] / b[i - 1];
            b[i] -= m * c[i - 1];
            r[i] = {r[i].x - m * r[i - 1].x, r[i].y - m * r[i - 1].y, r[i].z - m * r[i - 1].z};
        }
        if (b[rows - 1] == 0) return 0;
        for (int i = rows - 1; i >= 0; --i) {
            CurvePoint v = r[i];
            if (i < rows - 1) v = {v.x - c[i] * q[i + 3].x, v.y - c[i] * q[i + 3].y, v.z - c[i] * q[i + 3].z};
            q[i + 2] = {v.x / b[i], v.y / b[i], v.z / b[i]};
        }
    }
    out = {};
    out.degree = 3;
    out.count = cn;
    out.knots = knots;
    out.control = q;
    return 1;
}

}  // namespace Trivex
