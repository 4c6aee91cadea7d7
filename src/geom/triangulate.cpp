// Even-odd fill of rings by ear clipping: the exact orientation predicate,
// the nesting of rings by containment (depth parity: even depths are
// filled, odd ones are their holes), the bridge from each hole's rightmost
// vertex to a vertex of its outer ring that sees it, and the ear search
// over one linked ring, with a z-order index of the vertices so that an
// ear's containment test visits only the points near it.
#include "geom/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Trivex {

namespace {

// The sum and the product of two doubles as a rounded value and its exact
// error, so that a sum of products can be formed without loss.
void TwoSum(double a, double b, double& s, double& e) {
    s = a + b;
    double bv = s - a;
    double av = s - bv;
    e = (a - av) + (b - bv);
}

// An exact sum held as doubles of increasing magnitude that do not
// overlap; its sign is that of its last, largest part.
struct Expansion {
    double Part[12];
    int Count;
};

void Grow(Expansion& e, double b) {
    double q = b;
    int k = 0;
    for (int j = 0; j < e.Count; ++j) {
        double s, h;
        TwoSum(q, e.Part[j], s, h);
        if (h != 0) e.Part[k++] = h;
        q = s;
    }
    if (q != 0) e.Part[k++] = q;
    e.Count = k;
}

void GrowProduct(Expansion& e, double a, double b) {
    double p = a * b;
    Grow(e, std::fma(a, b, -p));
    Grow(e, p);
}

}  // namespace

int Orientation(Point2 a, Point2 b, Point2 c) {
    double left = (a.x - c.x) * (b.y - c.y);
    double right = (a.y - c.y) * (b.x - c.x);
    double det = left - right;
    // The bound on the rounding of the three differences, two products
    // and one difference above; outside it the sign is already sure. Near
    // the bottom of the range rounding is no longer relative, and past the
    // top the products overflow: both go the exact way.
    constexpr double Eps = 0x1p-53;
    constexpr double Bound = (3.0 + 16.0 * Eps) * Eps;
    double bound = Bound * (std::fabs(left) + std::fabs(right));
    if (bound > 0x1p-900 && bound < 0x1p900) {
        if (det > bound) return 1;
        if (-det > bound) return -1;
    }
    // Scaled by a power of two, which is exact and keeps the sign, so that
    // the products below neither overflow nor drop bits.
    double big = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                           std::fabs(c.x), std::fabs(c.y)});
    if (!(big > 0)) return 0;
    if (big > 0x1p400 || big < 0x1p-400) {
        int e = -std::ilogb(big);
        a = {std::ldexp(a.x, e), std::ldexp(a.y, e)};
        b = {std::ldexp(b.x, e), std::ldexp(b.y, e)};
        c = {std::ldexp(c.x, e), std::ldexp(c.y, e)};
    }
    // ax by - ax cy - cx by - ay bx + ay cx + cy bx, every product exact.
    Expansion e{};
    GrowProduct(e, a.x, b.y);
    GrowProduct(e, -a.x, c.y);
    GrowProduct(e, -c.x, b.y);
    GrowProduct(e, -a.y, b.x);
    GrowProduct(e, a.y, c.x);
    GrowProduct(e, c.y, b.x);
    if (e.Count == 0) return 0;
    return e.Part[e.Count - 1] > 0 ? 1 : -1;
}

namespace {

// ---------------------------------------------------------------- rings

// One input ring after cleaning: its point numbers sit in Cut.Index from
// First on, and its nesting is found from the others.
struct Ring {
    std::int32_t First, Count;
    double MinX, MinY, MaxX, MaxY;
    double Area;           // signed, positive when counter-clockwise
    std::int32_t Depth;    // how many other rings contain it
    std::int32_t Parent;   // the containing ring of the greatest depth, or -1
};

// A vertex of the ring being cut, in a circular list, and in the z-order
// list of its ring's vertices (-1 at either end).
struct Node {
    double x, y;
    std::int32_t i;  // its point's number in the caller's array
    std::int32_t Prev, Next;
    std::int32_t ZPrev, ZNext;
    std::uint32_t Z;
    std::int8_t Hole;  // from a hole's ring
    std::int8_t Gone;  // taken out of its ring
};

struct Cutter {
    std::vector<Point2> P;  // the points, scaled by a power of two if extreme
    std::vector<std::int32_t> Index;
    std::vector<Ring> Rings;
    std::vector<Node> N;
    std::vector<std::int32_t>* Out;
    std::int32_t Count;
    // The z-order grid of the polygon being cut; ZOn when its ring is
    // indexed (small rings are searched whole).
    double ZMinX, ZMinY, ZScale;
    int ZOn;
    // Vertex visits left for the searches; past it an ear is any convex
    // vertex, so that no input can keep a call busy for long.
    std::int64_t Budget;
};

// Visits of the ear, bridge and diagonal searches in one call: some
// hundred milliseconds. Real drawings stay far below it.
constexpr std::int64_t SearchBudget = 60000000;
// Rings longer than this get the z-order index.
constexpr std::int32_t IndexedRing = 64;

int Turn(const Cutter& c, std::int32_t a, std::int32_t b, std::int32_t d) {
    const Node &A = c.N[a], &B = c.N[b], &D = c.N[d];
    return Orientation({A.x, A.y}, {B.x, B.y}, {D.x, D.y});
}

int Same(const Cutter& c, std::int32_t a, std::int32_t b) {
    return c.N[a].x == c.N[b].x && c.N[a].y == c.N[b].y;
}

// 1 inside, 0 outside, -1 on the ring itself.
int PointInRing(const Cutter& c, const Ring& r, Point2 q) {
    int inside = 0;
    const std::int32_t* k = &c.Index[r.First];
    for (std::int32_t j = 0; j < r.Count; ++j) {
        Point2 a = c.P[k[j]], b = c.P[k[j + 1 == r.Count ? 0 : j + 1]];
        if (q.y < std::min(a.y, b.y) || q.y > std::max(a.y, b.y)) continue;
        int o = Orientation(a, b, q);
        if (o == 0 && std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x)) return -1;
        // The edge crosses the line through q to its right.
        if ((a.y > q.y) != (b.y > q.y) && (o > 0) == (b.y > a.y)) inside ^= 1;
    }
    return inside;
}

// Whether ring a lies inside ring b: decided by the first of a's points,
// then of its edges' midpoints, that is not on b. A ring lying wholly on
// the other's line is inside it when smaller, or the same and later, so
// that of two equal rings one is the other's hole.
int Contains(const Cutter& c, std::int32_t b, std::int32_t a) {
    const Ring &A = c.Rings[a], &B = c.Rings[b];
    if (A.MinX < B.MinX || A.MaxX > B.MaxX || A.MinY < B.MinY || A.MaxY > B.MaxY) return 0;
    const std::int32_t* k = &c.Index[A.First];
    for (std::int32_t j = 0; j < A.Count; ++j) {
        int r = PointInRing(c, B, c.P[k[j]]);
        if (r >= 0) return r;
    }
    for (std::int32_t j = 0; j < A.Count; ++j) {
        Point2 p = c.P[k[j]], q = c.P[k[j + 1 == A.Count ? 0 : j + 1]];
        int r = PointInRing(c, B, {p.x * 0.5 + q.x * 0.5, p.y * 0.5 + q.y * 0.5});
        if (r >= 0) return r;
    }
    double sa = std::fabs(A.Area), sb = std::fabs(B.Area);
    return sa < sb || (sa == sb && a > b);
}

// ---------------------------------------------------------------- the list

std::int32_t AddNode(Cutter& c, std::int32_t i, double x, double y, std::int32_t last, int hole) {
    std::int32_t k = static_cast<std::int32_t>(c.N.size());
    c.N.push_back({x, y, i, k, k, -1, -1, 0, static_cast<std::int8_t>(hole), 0});
    if (last >= 0) {
        std::int32_t next = c.N[last].Next;
        c.N[k].Prev = last;
        c.N[k].Next = next;
        c.N[next].Prev = k;
        c.N[last].Next = k;
    }
    return k;
}

void RemoveNode(Cutter& c, std::int32_t p) {
    Node& n = c.N[p];
    c.N[n.Next].Prev = n.Prev;
    c.N[n.Prev].Next = n.Next;
    if (n.ZPrev >= 0) c.N[n.ZPrev].ZNext = n.ZNext;
    if (n.ZNext >= 0) c.N[n.ZNext].ZPrev = n.ZPrev;
    n.ZPrev = n.ZNext = -1;
    n.Gone = 1;
}

// Joins a to b by two coinciding edges. Where a and b are on two rings
// (an outer ring and a hole) this makes one ring of them; on one ring it
// cuts it in two: a, b and on, and the copy of b, of a and on. Returns the
// copy of b.
std::int32_t SplitAt(Cutter& c, std::int32_t a, std::int32_t b) {
    std::int32_t a2 = AddNode(c, c.N[a].i, c.N[a].x, c.N[a].y, -1, c.N[a].Hole);
    std::int32_t b2 = AddNode(c, c.N[b].i, c.N[b].x, c.N[b].y, -1, c.N[b].Hole);
    std::int32_t an = c.N[a].Next, bp = c.N[b].Prev;
    c.N[a].Next = b;
    c.N[b].Prev = a;
    c.N[a2].Next = an;
    c.N[an].Prev = a2;
    c.N[b2].Next = a2;
    c.N[a2].Prev = b2;
    c.N[bp].Next = b2;
    c.N[b2].Prev = bp;
    return b2;
}

// Drops repeated points and points where the ring goes straight on or
// turns back on itself: neither changes what the ring covers. Returns a
// vertex of what is left, or -1 when fewer than three are.
std::int32_t Filter(Cutter& c, std::int32_t start) {
    if (start < 0) return -1;
    std::int32_t p = start, stop = start;
    for (;;) {
        if (c.N[p].Next == c.N[p].Prev) return -1;
        std::int32_t next = c.N[p].Next;
        if (Same(c, p, next) || Turn(c, c.N[p].Prev, p, next) == 0) {
            std::int32_t prev = c.N[p].Prev;
            RemoveNode(c, p);
            p = stop = prev;
            continue;
        }
        p = next;
        if (p == stop) return p;
    }
}

void Emit(Cutter& c, std::int32_t a, std::int32_t b, std::int32_t d) {
    c.Out->push_back(c.N[a].i);
    c.Out->push_back(c.N[b].i);
    c.Out->push_back(c.N[d].i);
    ++c.Count;
}

// ---------------------------------------------------------------- z-order

std::uint32_t Spread(std::uint32_t v) {
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

// Monotone in each coordinate, so a box's points have codes between those
// of its corners.
std::uint32_t ZOf(const Cutter& c, double x, double y) {
    double gx = (x - c.ZMinX) * c.ZScale, gy = (y - c.ZMinY) * c.ZScale;
    std::uint32_t ix = gx <= 0 ? 0u : gx >= 32767 ? 32767u : static_cast<std::uint32_t>(gx);
    std::uint32_t iy = gy <= 0 ? 0u : gy >= 32767 ? 32767u : static_cast<std::uint32_t>(gy);
    return Spread(ix) | (Spread(iy) << 1);
}

void IndexRing(Cutter& c, std::int32_t start, std::vector<std::int32_t>& scratch) {
    scratch.clear();
    std::int32_t p = start;
    do {
        scratch.push_back(p);
        p = c.N[p].Next;
    } while (p != start);
    c.ZOn = scratch.size() > static_cast<std::size_t>(IndexedRing);
    if (!c.ZOn) return;
    for (std::int32_t k : scratch) c.N[k].Z = ZOf(c, c.N[k].x, c.N[k].y);
    std::sort(scratch.begin(), scratch.end(), [&c](std::int32_t a, std::int32_t b) {
        return c.N[a].Z < c.N[b].Z || (c.N[a].Z == c.N[b].Z && a < b);
    });
    for (std::size_t k = 0; k < scratch.size(); ++k) {
        c.N[scratch[k]].ZPrev = k ? scratch[k - 1] : -1;
        c.N[scratch[k]].ZNext = k + 1 < scratch.size() ? scratch[k + 1] : -1;
    }
}

// ---------------------------------------------------------------- tests

// Whether the direction from a to b leaves a into the ring's inside
// (strictly between a's two edges, on the side the ring covers).
int LocallyInside(const Cutter& c, std::int32_t a, std::int32_t b) {
    std::int32_t prev = c.N[a].Prev, next = c.N[a].Next;
    if (Same(c, a, b)) return 0;
    int t = Turn(c, prev, a, next);
    int ton = Turn(c, a, next, b), top = Turn(c, a, prev, b);
    if (t > 0) return ton > 0 && top < 0;
    if (t < 0) return ton > 0 || top < 0;
    // Straight on: the inside is the left; a spike's tip is left alone.
    double dot = (c.N[a].x - c.N[prev].x) * (c.N[next].x - c.N[a].x) +
                 (c.N[a].y - c.N[prev].y) * (c.N[next].y - c.N[a].y);
    return dot > 0 && ton > 0;
}

// The same, with a's edges themselves counted in.
int InClosedSector(const Cutter& c, std::int32_t a, std::int32_t b) {
    std::int32_t prev = c.N[a].Prev, next = c.N[a].Next;
    int t = Turn(c, prev, a, next);
    int ton = Turn(c, a, next, b), top = Turn(c, a, prev, b);
    if (t >= 0) return ton >= 0 && top <= 0;
    return ton >= 0 || top <= 0;
}

// Whether segment a-b of some edge meets segment s-t anywhere but at s or
// t: crossing it, running along it, or a or b lying on it.
int MeetsInside(Point2 s, Point2 t, Point2 a, Point2 b) {
    int o1 = Orientation(s, t, a), o2 = Orientation(s, t, b);
    if (o1 * o2 > 0) return 0;
    int o3 = Orientation(a, b, s), o4 = Orientation(a, b, t);
    if (o3 * o4 > 0) return 0;
    if (o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return 1;
    auto along = [](Point2 u, Point2 v, Point2 q) {
        // q strictly between u and v, the three on one line.
        if (u.x != v.x) return (u.x < q.x && q.x < v.x) || (v.x < q.x && q.x < u.x);
        return (u.y < q.y && q.y < v.y) || (v.y < q.y && q.y < u.y);
    };
    if (o1 == 0 && o2 == 0) {
        // On one line: they share more than a point when an end of one is
        // strictly inside the other, or they are the same segment.
        if (s.x == t.x && s.y == t.y) return 0;
        if (along(s, t, a) || along(s, t, b) || along(a, b, s) || along(a, b, t)) return 1;
        return ((a.x == s.x && a.y == s.y) && (b.x == t.x && b.y == t.y)) ||
               ((a.x == t.x && a.y == t.y) && (b.x == s.x && b.y == s.y));
    }
    if (o1 == 0 && along(s, t, a)) return 1;
    if (o2 == 0 && along(s, t, b)) return 1;
    // Otherwise they touch at s or t only (s or t on a-b, or a shared end).
    return 0;
}

// Whether segment a-b meets an edge of the ring through start other than
// at its ends.
int CrossesRing(Cutter& c, std::int32_t a, std::int32_t b, std::int32_t start) {
    Point2 s = {c.N[a].x, c.N[a].y}, t = {c.N[b].x, c.N[b].y};
    double x0 = std::min(s.x, t.x), x1 = std::max(s.x, t.x);
    double y0 = std::min(s.y, t.y), y1 = std::max(s.y, t.y);
    std::int32_t p = start;
    do {
        std::int32_t q = c.N[p].Next;
        const Node &P = c.N[p], &Q = c.N[q];
        --c.Budget;
        if (!(std::max(P.x, Q.x) < x0 || std::min(P.x, Q.x) > x1 || std::max(P.y, Q.y) < y0 ||
              std::min(P.y, Q.y) > y1) &&
            MeetsInside(s, t, {P.x, P.y}, {Q.x, Q.y}))
            return 1;
        p = q;
    } while (p != start);
    return 0;
}

// Whether the midpoint of a-b lies inside the ring through a.
int MiddleInside(const Cutter& c, std::int32_t a, std::int32_t b) {
    Point2 m = {c.N[a].x * 0.5 + c.N[b].x * 0.5, c.N[a].y * 0.5 + c.N[b].y * 0.5};
    int inside = 0;
    std::int32_t p = a;
    do {
        std::int32_t q = c.N[p].Next;
        Point2 u = {c.N[p].x, c.N[p].y}, v = {c.N[q].x, c.N[q].y};
        if ((u.y > m.y) != (v.y > m.y)) {
            int o = Orientation(u, v, m);
            if (o == 0) return 0;
            if ((o > 0) == (v.y > u.y)) inside ^= 1;
        }
        p = q;
    } while (p != a);
    return inside;
}

// Whether vertex q keeps the triangle a, b, d (counter-clockwise) from
// being cut off: it lies inside, or on the triangle's edge or corner with
// an edge of its own that leads inside.
int Blocks(const Cutter& c, std::int32_t a, std::int32_t b, std::int32_t d, std::int32_t q) {
    int o1 = Turn(c, a, b, q), o2 = Turn(c, b, d, q), o3 = Turn(c, d, a, q);
    if (o1 < 0 || o2 < 0 || o3 < 0) return 0;
    if (o1 > 0 && o2 > 0 && o3 > 0) return 1;
    const std::int32_t ends[2] = {c.N[q].Prev, c.N[q].Next};
    for (std::int32_t w : ends) {
        if ((o1 != 0 || Turn(c, a, b, w) > 0) && (o2 != 0 || Turn(c, b, d, w) > 0) &&
            (o3 != 0 || Turn(c, d, a, w) > 0))
            return 1;
    }
    return 0;
}

int IsEar(Cutter& c, std::int32_t ear) {
    std::int32_t a = c.N[ear].Prev, b = ear, d = c.N[ear].Next;
    if (Turn(c, a, b, d) <= 0) return 0;
    const Node &A = c.N[a], &B = c.N[b], &D = c.N[d];
    double x0 = std::min({A.x, B.x, D.x}), x1 = std::max({A.x, B.x, D.x});
    double y0 = std::min({A.y, B.y, D.y}), y1 = std::max({A.y, B.y, D.y});
    auto near = [&](std::int32_t q) {
        const Node& Q = c.N[q];
        return q != a && q != d && Q.x >= x0 && Q.x <= x1 && Q.y >= y0 && Q.y <= y1;
    };
    if (c.ZOn) {
        std::uint32_t z0 = ZOf(c, x0, y0), z1 = ZOf(c, x1, y1);
        for (std::int32_t q = B.ZPrev; q >= 0 && c.N[q].Z >= z0; q = c.N[q].ZPrev) {
            --c.Budget;
            if (near(q) && Blocks(c, a, b, d, q)) return 0;
        }
        for (std::int32_t q = B.ZNext; q >= 0 && c.N[q].Z <= z1; q = c.N[q].ZNext) {
            --c.Budget;
            if (near(q) && Blocks(c, a, b, d, q)) return 0;
        }
        return 1;
    }
    for (std::int32_t q = D.Next; q != a; q = c.N[q].Next) {
        --c.Budget;
        if (near(q) && Blocks(c, a, b, d, q)) return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- fallbacks

// Where the ring crosses itself over one short stretch (a-p crossing
// q-b), cuts off that stretch, filling the triangle a, p, b where it is
// counter-clockwise.
std::int32_t CureCrossings(Cutter& c, std::int32_t start) {
    std::int32_t p = start, stop = start;
    do {
        if (c.N[p].Next == c.N[p].Prev) return -1;
        std::int32_t a = c.N[p].Prev, q = c.N[p].Next, b = c.N[q].Next;
        if (a != b && !Same(c, a, b)) {
            Point2 A = {c.N[a].x, c.N[a].y}, P = {c.N[p].x, c.N[p].y};
            Point2 Q = {c.N[q].x, c.N[q].y}, B = {c.N[b].x, c.N[b].y};
            int o1 = Orientation(A, P, Q), o2 = Orientation(A, P, B);
            int o3 = Orientation(Q, B, A), o4 = Orientation(Q, B, P);
            if (o1 * o2 < 0 && o3 * o4 < 0 && LocallyInside(c, a, b) && LocallyInside(c, b, a)) {
                if (Turn(c, a, p, b) > 0) Emit(c, a, p, b);
                RemoveNode(c, p);
                RemoveNode(c, q);
                p = stop = b;
            }
        }
        p = c.N[p].Next;
    } while (p != stop);
    return Filter(c, p);
}

int ValidDiagonal(Cutter& c, std::int32_t a, std::int32_t b) {
    if (c.N[a].Next == b || c.N[a].Prev == b || Same(c, a, b)) return 0;
    if (!LocallyInside(c, a, b) || !LocallyInside(c, b, a)) return 0;
    if (CrossesRing(c, a, b, a)) return 0;
    return MiddleInside(c, a, b);
}

// Cuts a ring that has no ear along a diagonal inside it, leaving both
// halves on the work list. 0 when none is found within the budget.
struct Work {
    std::int32_t Ear;
    int Pass;
};

int SplitRing(Cutter& c, std::int32_t start, std::vector<Work>& work) {
    std::int32_t a = start;
    do {
        for (std::int32_t b = c.N[c.N[a].Next].Next; b != c.N[a].Prev; b = c.N[b].Next) {
            if (--c.Budget <= 0) return 0;
            if (ValidDiagonal(c, a, b)) {
                std::int32_t d = SplitAt(c, a, b);
                work.push_back({Filter(c, a), 0});
                work.push_back({Filter(c, d), 0});
                return 1;
            }
        }
        a = c.N[a].Next;
    } while (a != start);
    return 0;
}

// Cuts one ring into triangles, and the rings that splitting it makes.
// Passes: 0 ears; 1 ears after dropping straight and repeated points; 2
// after cutting off local crossings; then a split along a diagonal; 3
// any convex vertex, for what is left of a ring that crosses itself.
void CutEars(Cutter& c, std::int32_t start) {
    std::vector<Work> work{{start, 0}};
    std::vector<std::int32_t> scratch;
    while (!work.empty()) {
        Work w = work.back();
        work.pop_back();
        std::int32_t ear = w.Ear;
        int pass = w.Pass;
        if (ear < 0) continue;
        IndexRing(c, ear, scratch);
        std::int32_t stop = ear;
        while (c.N[ear].Prev != c.N[ear].Next) {
            std::int32_t p = c.N[ear].Prev, n = c.N[ear].Next;
            int cut = pass == 3 || c.Budget <= 0 ? Turn(c, p, ear, n) > 0 : IsEar(c, ear);
            if (cut) {
                Emit(c, p, ear, n);
                RemoveNode(c, ear);
                // Going on past the next vertex makes fewer slivers.
                ear = c.N[n].Next;
                stop = ear;
                if (pass < 3) pass = 0;
                continue;
            }
            ear = n;
            if (ear != stop) continue;
            if (pass == 0) {
                ear = Filter(c, ear);
                pass = 1;
            } else if (pass == 1) {
                ear = CureCrossings(c, ear);
                pass = 2;
            } else if (pass == 2) {
                if (SplitRing(c, ear, work)) break;
                pass = 3;
            } else {
                break;  // no convex vertex left: nothing of positive area
            }
            if (ear < 0) break;
            stop = ear;
        }
    }
}

// ---------------------------------------------------------------- holes

// The vertex at the place of p whose corner the direction to h (or, when
// h is at the same place, h's two edges) enters; p itself if none.
std::int32_t PickCorner(const Cutter& c, std::int32_t p, std::int32_t h, std::int32_t start) {
    auto fits = [&](std::int32_t q) -> int {
        if (!Same(c, q, h)) return LocallyInside(c, q, h);
        return InClosedSector(c, q, c.N[h].Prev) && InClosedSector(c, q, c.N[h].Next);
    };
    if (fits(p)) return p;
    std::int32_t q = start;
    do {
        if (q != p && Same(c, q, p) && fits(q)) return q;
        q = c.N[q].Next;
    } while (q != start);
    return p;
}

int BridgeSound(Cutter& c, std::int32_t h, std::int32_t m, std::int32_t outer) {
    if (Same(c, h, m)) return 1;
    return LocallyInside(c, m, h) && LocallyInside(c, h, m) && !CrossesRing(c, h, m, outer) &&
           !CrossesRing(c, h, m, h);
}

// A vertex of the ring through outer that the hole vertex h (its
// rightmost) sees: the ray from h to the right meets the nearest edge at
// i; that edge's right end m sees h unless a vertex lies in the triangle
// h, i, m, and then the one of them nearest the ray in angle does. Where
// h lies on an edge, a vertex is added there. Checked, and if the check
// fails, the nearest vertex that sees h is taken. -1 for none.
std::int32_t FindBridge(Cutter& c, std::int32_t h, std::vector<std::int32_t>& pieces, std::size_t& piece) {
    const double hx = c.N[h].x, hy = c.N[h].y;
    double best = std::numeric_limits<double>::infinity();
    std::int32_t m = -1, atVertex = -1;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
    const std::int32_t outer = pieces[k];
    if (outer < 0) continue;
    std::int32_t p = outer;
    do {
        std::int32_t q = c.N[p].Next;
        const Node &A = c.N[p], &B = c.N[q];
        --c.Budget;
        if ((A.y <= hy && hy <= B.y) || (B.y <= hy && hy <= A.y)) {
            int t = Turn(c, p, q, h);
            if (t == 0 && std::min(A.x, B.x) <= hx && hx <= std::max(A.x, B.x)) {
                // h is on this edge: bridge to a vertex at h's own place.
                piece = k;
                if (Same(c, p, h)) return PickCorner(c, p, h, outer);
                if (Same(c, q, h)) return PickCorner(c, q, h, outer);
                return AddNode(c, c.N[h].i, hx, hy, p, c.N[p].Hole);
            }
            if (A.y != B.y && (t > 0) == (B.y > A.y)) {
                double x;
                std::int32_t v = -1;
                if (A.y == hy) {
                    x = A.x;
                    v = p;
                } else if (B.y == hy) {
                    x = B.x;
                    v = q;
                } else {
                    x = A.x + (hy - A.y) * (B.x - A.x) / (B.y - A.y);
                    x = std::max(x, hx);
                }
                if (x < best) {
                    best = x;
                    piece = k;
                    atVertex = v;
                    m = A.x > B.x ? p : A.x < B.x ? q : std::fabs(A.y - hy) <= std::fabs(B.y - hy) ? p : q;
                }
            }
        }
        p = q;
    } while (p != outer);
    }
    if (m < 0) return -1;
    const std::int32_t outer = pieces[piece];
    std::int32_t p;
    std::int32_t pick;
    if (atVertex >= 0) {
        pick = PickCorner(c, atVertex, h, outer);
    } else {
        // Vertices in the triangle h, i, m: the one with the least angle to
        // the ray, the nearest of equals.
        Point2 H = {hx, hy}, I = {best, hy}, M = {c.N[m].x, c.N[m].y};
        if (M.y < hy) std::swap(H, I);  // counter-clockwise: H, I, M
        pick = m;
        double bestTan = std::fabs(c.N[m].y - hy) / (c.N[m].x - hx);
        double bestX = c.N[m].x;
        p = outer;
        do {
            const Node& Q = c.N[p];
            --c.Budget;
            if (p != m && Q.x > hx && Q.x <= M.x) {
                Point2 qp = {Q.x, Q.y};
                if (Orientation(H, I, qp) >= 0 && Orientation(I, M, qp) >= 0 &&
                    Orientation(M, H, qp) >= 0 && LocallyInside(c, p, h)) {
                    double tan = std::fabs(Q.y - hy) / (Q.x - hx);
                    if (tan < bestTan || (tan == bestTan && Q.x < bestX)) {
                        pick = p;
                        bestTan = tan;
                        bestX = Q.x;
                    }
                }
            }
            p = c.N[p].Next;
        } while (p != outer);
        pick = PickCorner(c, pick, h, outer);
    }
    if (BridgeSound(c, h, pick, outer)) return pick;
    // Rounding, or rings that cross: the nearest vertex that sees h.
    std::vector<std::pair<double, std::int32_t>> near;
    p = outer;
    do {
        double dx = c.N[p].x - hx, dy = c.N[p].y - hy;
        near.push_back({dx * dx + dy * dy, p});
        p = c.N[p].Next;
    } while (p != outer);
    std::sort(near.begin(), near.end());
    for (const auto& k : near) {
        if (c.Budget <= 0) break;
        if (BridgeSound(c, h, k.second, outer)) return k.second;
    }
    return pick;
}

// ---------------------------------------------------------------- polygons

std::int32_t LinkRing(Cutter& c, const Ring& r, int counterClockwise) {
    std::int32_t last = -1;
    int reverse = (r.Area > 0) != (counterClockwise != 0) && r.Area != 0;
    for (std::int32_t j = 0; j < r.Count; ++j) {
        std::int32_t k = c.Index[r.First + (reverse ? r.Count - 1 - j : j)];
        last = AddNode(c, k, c.P[k].x, c.P[k].y, last, !counterClockwise);
    }
    return Filter(c, last);
}

// Every node still in a ring.
void AliveNodes(const Cutter& c, std::vector<std::int32_t>& alive) {
    alive.clear();
    for (std::size_t k = 0; k < c.N.size(); ++k)
        if (!c.N[k].Gone) alive.push_back(static_cast<std::int32_t>(k));
}

// Where a vertex of some ring lies inside an edge (of its own ring or
// another), the edge gets a vertex there too, so that rings touch only
// at shared vertices.
void SplitTouchedEdges(Cutter& c, const std::vector<std::int32_t>& alive) {
    std::vector<std::int32_t> byX = alive;
    std::sort(byX.begin(), byX.end(), [&c](std::int32_t a, std::int32_t b) { return c.N[a].x < c.N[b].x; });
    struct Touch {
        std::int32_t Edge;
        double Along;
        std::int32_t Point;
    };
    std::vector<Touch> touches;
    for (std::int32_t p : alive) {
        std::int32_t b = c.N[p].Next;
        const Node &A = c.N[p], &B = c.N[b];
        double x0 = std::min(A.x, B.x), x1 = std::max(A.x, B.x);
        double y0 = std::min(A.y, B.y), y1 = std::max(A.y, B.y);
        auto k = std::lower_bound(byX.begin(), byX.end(), x0,
                                  [&c](std::int32_t q, double x) { return c.N[q].x < x; });
        for (; k != byX.end() && c.N[*k].x <= x1; ++k) {
            if (--c.Budget <= 0) return;
            const Node& Q = c.N[*k];
            if (Q.y < y0 || Q.y > y1 || Same(c, *k, p) || Same(c, *k, b)) continue;
            if (Turn(c, p, b, *k) == 0)
                touches.push_back({p, (Q.x - A.x) * (B.x - A.x) + (Q.y - A.y) * (B.y - A.y), *k});
        }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) {
        return a.Edge < b.Edge || (a.Edge == b.Edge && a.Along < b.Along);
    });
    std::int32_t last = -1;
    for (std::size_t k = 0; k < touches.size(); ++k) {
        const Touch& t = touches[k];
        if (k == 0 || touches[k - 1].Edge != t.Edge) last = t.Edge;
        if (Same(c, last, t.Point)) continue;  // two points at one place
        last = AddNode(c, c.N[t.Point].i, c.N[t.Point].x, c.N[t.Point].y, last, c.N[t.Edge].Hole);
    }
}

// Whether the corners of u and v, at one place, overlap: a ring that
// touches itself or another from inside (a hole at a vertex of its outer
// ring, a ring pinched into a figure eight) or passes through the place
// twice crossing itself.
int CornersOverlap(const Cutter& c, std::int32_t u, std::int32_t v) {
    return LocallyInside(c, u, c.N[v].Next) || LocallyInside(c, u, c.N[v].Prev) ||
           LocallyInside(c, v, c.N[u].Next) || LocallyInside(c, v, c.N[u].Prev);
}

// At each place where rings meet, corners that overlap swap the vertices
// they go on to: one ring then passes through the place from one side,
// and the other from the other side, each covering only its own part. Of
// two rings this makes one, and a ring touching itself becomes two.
void ResolvePinches(Cutter& c, std::vector<std::int32_t>& alive) {
    std::sort(alive.begin(), alive.end(), [&c](std::int32_t a, std::int32_t b) {
        return c.N[a].x < c.N[b].x || (c.N[a].x == c.N[b].x && c.N[a].y < c.N[b].y);
    });
    for (std::size_t g = 0; g < alive.size();) {
        std::size_t e = g + 1;
        while (e < alive.size() && Same(c, alive[g], alive[e])) ++e;
        for (std::size_t round = 0; e - g > 1 && round < (e - g) * (e - g); ++round) {
            int changed = 0;
            for (std::size_t i = g; i < e; ++i)
                for (std::size_t j = i + 1; j < e; ++j) {
                    std::int32_t u = alive[i], v = alive[j];
                    if (!CornersOverlap(c, u, v)) continue;
                    std::int32_t un = c.N[u].Next, vn = c.N[v].Next;
                    c.N[u].Next = vn;
                    c.N[vn].Prev = u;
                    c.N[v].Next = un;
                    c.N[un].Prev = v;
                    changed = 1;
                }
            if (!changed) break;
        }
        g = e;
    }
}

void CutPolygon(Cutter& c, std::int32_t outerRing, const std::vector<std::int32_t>& holes) {
    c.N.clear();
    if (LinkRing(c, c.Rings[outerRing], 1) < 0) return;
    for (std::int32_t k : holes) LinkRing(c, c.Rings[k], 0);
    std::vector<std::int32_t> alive;
    AliveNodes(c, alive);
    SplitTouchedEdges(c, alive);
    AliveNodes(c, alive);
    ResolvePinches(c, alive);
    // The rings now: those with a vertex of the outer ring are filled
    // pieces, the others holes still to be bridged into them.
    std::vector<std::int32_t> pieces;
    std::vector<std::pair<double, std::int32_t>> starts;
    std::vector<char> seen(c.N.size(), 0);
    for (std::int32_t k : alive) {
        if (seen[k] || c.N[k].Gone) continue;
        std::int32_t p = k;
        do {
            seen[p] = 1;
            p = c.N[p].Next;
        } while (p != k);
        std::int32_t r = Filter(c, k);
        if (r < 0) continue;
        int hole = 1;
        std::int32_t right = r;
        p = r;
        do {
            hole &= c.N[p].Hole;
            if (c.N[p].x > c.N[right].x || (c.N[p].x == c.N[right].x && c.N[p].y > c.N[right].y)) right = p;
            p = c.N[p].Next;
        } while (p != r);
        if (hole)
            starts.push_back({-c.N[right].x, right});
        else
            pieces.push_back(r);
    }
    // Holes by their rightmost vertex, rightmost first: what a hole's
    // bridge passes lies to its right, so it is already joined.
    std::sort(starts.begin(), starts.end());
    for (const auto& s : starts) {
        std::int32_t h = s.second;
        std::size_t piece = 0;
        std::int32_t m = FindBridge(c, h, pieces, piece);
        if (m < 0) continue;
        std::int32_t b = SplitAt(c, m, h);
        pieces[piece] = Filter(c, b);
    }
    AliveNodes(c, alive);
    if (alive.empty()) return;
    double x0 = c.N[alive[0]].x, x1 = x0, y0 = c.N[alive[0]].y, y1 = y0;
    for (std::int32_t p : alive) {
        x0 = std::min(x0, c.N[p].x);
        x1 = std::max(x1, c.N[p].x);
        y0 = std::min(y0, c.N[p].y);
        y1 = std::max(y1, c.N[p].y);
    }
    double size = std::max(x1 - x0, y1 - y0);
    c.ZMinX = x0;
    c.ZMinY = y0;
    c.ZScale = size > 0 ? 32767 / size : 0;
    for (std::int32_t piece : pieces)
        if (piece >= 0) CutEars(c, piece);
}

}  // namespace

std::int32_t TriangulateRings(const Point2* Points, const std::int32_t* RingEnds,
                              std::int32_t RingCount, std::vector<std::int32_t>& Triangles) {
    if (!Points || !RingEnds || RingCount <= 0) return 0;
    // Room for the bridges' copies and the splits' within an int32.
    constexpr std::int32_t MaxPoints = 1 << 28;
    Cutter c{};
    c.Out = &Triangles;
    c.Budget = SearchBudget;
    std::int32_t begin = 0, total = 0;
    for (std::int32_t k = 0; k < RingCount; ++k) {
        std::int32_t end = RingEnds[k];
        if (end > begin && end <= MaxPoints) total = std::max(total, end);
        if (end > begin) begin = end;
    }
    // Extreme magnitudes are scaled by a power of two, which is exact, so
    // that the predicate's products neither overflow nor lose bits.
    double big = 0;
    for (std::int32_t j = 0; j < total; ++j)
        if (std::isfinite(Points[j].x) && std::isfinite(Points[j].y))
            big = std::max({big, std::fabs(Points[j].x), std::fabs(Points[j].y)});
    double scale = 1;
    if (big > 0x1p400 || (big > 0 && big < 0x1p-400)) scale = std::ldexp(1.0, -std::ilogb(big));
    c.P.resize(total);
    for (std::int32_t j = 0; j < total; ++j) c.P[j] = {Points[j].x * scale, Points[j].y * scale};

    begin = 0;
    for (std::int32_t k = 0; k < RingCount; ++k) {
        std::int32_t end = RingEnds[k];
        if (end <= begin || end > MaxPoints) {
            begin = std::max(begin, end);
            continue;
        }
        Ring r{static_cast<std::int32_t>(c.Index.size()), 0, 0, 0, 0, 0, 0, 0, -1};
        int finite = 1;
        for (std::int32_t j = begin; j < end; ++j) {
            Point2 q = c.P[j];
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
                finite = 0;
                break;
            }
            if (r.Count > 0) {
                Point2 last = c.P[c.Index.back()];
                if (last.x == q.x && last.y == q.y) continue;
            }
            c.Index.push_back(j);
            ++r.Count;
        }
        begin = end;
        while (finite && r.Count > 1) {
            Point2 a = c.P[c.Index[r.First]], z = c.P[c.Index.back()];
            if (a.x != z.x || a.y != z.y) break;
            c.Index.pop_back();
            --r.Count;
        }
        if (!finite || r.Count < 3) {
            c.Index.resize(r.First);
            continue;
        }
        Point2 f = c.P[c.Index[r.First]];
        r.MinX = r.MaxX = f.x;
        r.MinY = r.MaxY = f.y;
        double area = 0;
        for (std::int32_t j = 0; j < r.Count; ++j) {
            Point2 a = c.P[c.Index[r.First + j]], b = c.P[c.Index[r.First + (j + 1) % r.Count]];
            r.MinX = std::min(r.MinX, a.x);
            r.MaxX = std::max(r.MaxX, a.x);
            r.MinY = std::min(r.MinY, a.y);
            r.MaxY = std::max(r.MaxY, a.y);
            area += (a.x - f.x) * (b.y - f.y) - (b.x - f.x) * (a.y - f.y);
        }
        r.Area = area / 2;
        c.Rings.push_back(r);
    }

    // Nesting: depth by the count of rings containing each, the parent
    // the deepest of them.
    const std::int32_t count = static_cast<std::int32_t>(c.Rings.size());
    std::vector<std::vector<std::int32_t>> within(count);
    for (std::int32_t a = 0; a < count; ++a)
        for (std::int32_t b = 0; b < count; ++b)
            if (a != b && Contains(c, b, a)) within[a].push_back(b);
    for (std::int32_t a = 0; a < count; ++a) c.Rings[a].Depth = static_cast<std::int32_t>(within[a].size());
    for (std::int32_t a = 0; a < count; ++a)
        for (std::int32_t b : within[a])
            if (c.Rings[a].Parent < 0 || c.Rings[b].Depth > c.Rings[c.Rings[a].Parent].Depth)
                c.Rings[a].Parent = b;
    // A ring at an odd depth is a hole in its parent if that is filled;
    // every other ring is filled.
    std::vector<std::vector<std::int32_t>> holes(count);
    std::vector<char> hole(count, 0);
    for (std::int32_t a = 0; a < count; ++a) {
        std::int32_t parent = c.Rings[a].Parent;
        if (c.Rings[a].Depth % 2 == 1 && parent >= 0 && c.Rings[parent].Depth % 2 == 0) {
            holes[parent].push_back(a);
            hole[a] = 1;
        }
    }
    for (std::int32_t a = 0; a < count; ++a)
        if (!hole[a]) CutPolygon(c, a, holes[a]);
    return c.Count;
}

}  // namespace Trivex
