// Even-odd fill of rings by ear clipping: the exact orientation predicate,
// the nesting of rings by containment (depth parity: even depths are
// filled, odd ones are their holes), the bridge from each hole's rightmost
// vertex to a vertex of its outer ring that sees it, and the ear search
// over one linked ring, with a grid of buckets over its vertices so that
// an ear's containment test visits only the points near it.
#include "geom/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

#include "exit.h"
#include "progress.h"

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

// ---------------------------------------------------------------- storage

// A growing array of plain records in memory of its own, given back by
// Release: no frame here holds an object with a destructor, so the run's
// way out of a conversion in memory may pass them.
template <class T>
struct Pool {
    T* Data;
    std::size_t Count, Room;
    T& operator[](std::size_t k) { return Data[k]; }
    const T& operator[](std::size_t k) const { return Data[k]; }
    std::size_t size() const { return Count; }
    int empty() const { return Count == 0; }
    T* begin() { return Data; }
    T* end() { return Data + Count; }
    const T* begin() const { return Data; }
    const T* end() const { return Data + Count; }
    T& back() { return Data[Count - 1]; }
    void pop_back() { --Count; }
    void clear() { Count = 0; }
};

[[noreturn]] void OutOfMemory() {
    EraseProgress();
    std::cerr << "\nOut of memory for the triangles of a fill\n";
    ExitProgram(1);  // what was written so far stays in the file
}

template <class T>
void Reserve(Pool<T>& p, std::size_t n) {
    if (n <= p.Room) return;
    std::size_t room = std::max<std::size_t>(n, 2 * p.Room + 16);
    void* grown = std::realloc(p.Data, room * sizeof(T));
    if (!grown) OutOfMemory();
    p.Data = static_cast<T*>(grown);
    p.Room = room;
}

template <class T>
void Push(Pool<T>& p, const T& v) {
    if (p.Count == p.Room) {
        T copy = v;  // v may lie in the block that moves
        Reserve(p, p.Count + 1);
        p.Data[p.Count++] = copy;
        return;
    }
    p.Data[p.Count++] = v;
}

template <class T>
void Resize(Pool<T>& p, std::size_t n, const T& v) {
    Reserve(p, n);
    for (std::size_t k = p.Count; k < n; ++k) p.Data[k] = v;
    p.Count = n;
}

template <class T>
void Release(Pool<T>& p) {
    std::free(p.Data);
    p = {};
}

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

// A vertex of the ring being cut, in a circular list, and in the list of
// its grid cell (-1 at either end, Cell -1 when the ring has no grid).
struct Node {
    double x, y;
    std::int32_t i;  // its point's number in the caller's array
    std::int32_t Prev, Next;
    std::int32_t CellPrev, CellNext;
    std::int32_t Cell;
    std::int8_t Hole;  // from a hole's ring
    std::int8_t Gone;  // taken out of its ring
};

// A node and the value it is sorted by.
struct Keyed {
    double Key;
    std::int32_t Node;
};

inline bool operator<(const Keyed& a, const Keyed& b) {
    return a.Key < b.Key || (a.Key == b.Key && a.Node < b.Node);
}

struct Link {
    std::int32_t Of, Other;  // a ring and one that holds it, or a hole of it
};

struct Touch {
    std::int32_t Edge;
    double Along;
    std::int32_t Point;
};

struct Work {
    std::int32_t Ear;
    int Pass;
};

struct Cutter {
    Pool<Point2> P;  // the points, scaled by a power of two if extreme
    Pool<std::int32_t> Index;
    Pool<Ring> Rings;
    Pool<Node> N;
    std::vector<std::int32_t>* Out;  // where the triangles go: one of these
    TriangleList* List;
    const Point2* Given;  // the caller's points
    int Scaled;           // P differs from them
    std::int32_t Count;
    // The grid over the ring being cut: the first vertex in each cell,
    // row by row. GridOn when the ring has one (small rings are searched
    // whole).
    Pool<std::int32_t> Cells;
    double GridX, GridY, CellsPerX, CellsPerY;
    std::int32_t Columns, Rows;
    int GridOn;
    std::int32_t LastBlocker;  // -1 for none
    // Vertex visits left for the ear and diagonal searches of the call;
    // past it an ear is any convex vertex, and far past it what is left is
    // dropped, so that no input keeps a call busy for long. The bridges'
    // checks and second search have a count of their own.
    std::int64_t Budget, BridgeBudget;
    // Scratch of the steps, kept for the whole call.
    Pool<Link> Within, Holes;
    Pool<char> IsHole, Seen;
    Pool<std::int32_t> Alive, ByX, Pieces, Scratch;
    Pool<Keyed> Starts, Near;
    Pool<Touch> Touches;
    Pool<Work> Stack;
};

void ReleaseAll(Cutter& c) {
    Release(c.P);
    Release(c.Index);
    Release(c.Rings);
    Release(c.N);
    Release(c.Cells);
    Release(c.Within);
    Release(c.Holes);
    Release(c.IsHole);
    Release(c.Seen);
    Release(c.Alive);
    Release(c.ByX);
    Release(c.Pieces);
    Release(c.Scratch);
    Release(c.Starts);
    Release(c.Near);
    Release(c.Touches);
    Release(c.Stack);
}

// Visits of the ear, bridge and diagonal searches in one call: some
// hundred milliseconds. Real drawings stay far below it.
constexpr std::int64_t SearchBudget = 60000000;
// Places where more corners than this meet are not sorted out.
constexpr std::size_t PinchCorners = 64;
// Rings longer than this get the grid.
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
    Push(c.N, Node{x, y, i, k, k, -1, -1, -1, static_cast<std::int8_t>(hole), 0});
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
    if (n.Cell >= 0) {
        if (n.CellPrev >= 0)
            c.N[n.CellPrev].CellNext = n.CellNext;
        else
            c.Cells[n.Cell] = n.CellNext;
        if (n.CellNext >= 0) c.N[n.CellNext].CellPrev = n.CellPrev;
    }
    n.CellPrev = n.CellNext = n.Cell = -1;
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

// Takes v out when the ring goes straight on through it, turns back at
// it or repeats it: what the ring covers stays the same.
int DropIfStraight(Cutter& c, std::int32_t v) {
    std::int32_t p = c.N[v].Prev, n = c.N[v].Next;
    if (p == n) return 0;
    if (!Same(c, v, n) && !Same(c, v, p) && Turn(c, p, v, n) != 0) return 0;
    RemoveNode(c, v);
    return 1;
}

void Emit(Cutter& c, std::int32_t a, std::int32_t b, std::int32_t d) {
    const std::int32_t t[3] = {c.N[a].i, c.N[b].i, c.N[d].i};
    // Scaled points of a call that spans more than some 2^1000 lose their
    // smallest bits; the caller's own points decide.
    if (c.Scaled && Orientation(c.Given[t[0]], c.Given[t[1]], c.Given[t[2]]) <= 0) return;
    if (c.Out) {
        c.Out->insert(c.Out->end(), t, t + 3);
    } else {
        TriangleList& l = *c.List;
        if (l.Size + 3 > l.Room) {
            std::size_t room = std::max<std::size_t>(2 * l.Room, 48);
            void* grown = std::realloc(l.Index, room * sizeof(std::int32_t));
            if (!grown) OutOfMemory();
            l.Index = static_cast<std::int32_t*>(grown);
            l.Room = room;
        }
        std::memcpy(l.Index + l.Size, t, sizeof t);
        l.Size += 3;
    }
    ++c.Count;
}

// ---------------------------------------------------------------- grid

// A cell's column or row: monotone in the coordinate, so the cells from a
// box's corner to its opposite corner hold all its points.
std::int32_t Column(const Cutter& c, double x) {
    double g = (x - c.GridX) * c.CellsPerX;
    return g <= 0 ? 0 : g >= c.Columns - 1 ? c.Columns - 1 : static_cast<std::int32_t>(g);
}

std::int32_t Row(const Cutter& c, double y) {
    double g = (y - c.GridY) * c.CellsPerY;
    return g <= 0 ? 0 : g >= c.Rows - 1 ? c.Rows - 1 : static_cast<std::int32_t>(g);
}

// Puts the ring's vertices into a grid of about as many square cells as
// it has vertices, over its own box (a z-order curve does badly on long
// flat shapes, a comb's teeth spanning half its codes).
void IndexRing(Cutter& c, std::int32_t start) {
    Pool<std::int32_t>& scratch = c.Scratch;
    scratch.clear();
    std::int32_t p = start;
    double x0 = c.N[p].x, x1 = x0, y0 = c.N[p].y, y1 = y0;
    do {
        Push(scratch, p);
        x0 = std::min(x0, c.N[p].x);
        x1 = std::max(x1, c.N[p].x);
        y0 = std::min(y0, c.N[p].y);
        y1 = std::max(y1, c.N[p].y);
        p = c.N[p].Next;
    } while (p != start);
    const std::int32_t n = static_cast<std::int32_t>(scratch.size());
    c.GridOn = n > IndexedRing;
    for (std::int32_t k : scratch) c.N[k].Cell = c.N[k].CellPrev = c.N[k].CellNext = -1;
    if (!c.GridOn) return;
    double w = x1 - x0, h = y1 - y0;
    double columns = 1, rows = 1;
    if (w > 0 && h > 0) {
        double side = std::sqrt(w / n * h);
        columns = std::min<double>(std::ceil(w / side), n);
        rows = std::min<double>(std::ceil(h / side), n);
    } else if (w > 0) {
        columns = n;
    } else if (h > 0) {
        rows = n;
    }
    c.Columns = static_cast<std::int32_t>(std::max(columns, 1.0));
    c.Rows = static_cast<std::int32_t>(std::max(rows, 1.0));
    c.GridX = x0;
    c.GridY = y0;
    c.CellsPerX = w > 0 ? c.Columns / w : 0;
    c.CellsPerY = h > 0 ? c.Rows / h : 0;
    c.Cells.clear();
    Resize(c.Cells, static_cast<std::size_t>(c.Columns) * c.Rows, -1);
    for (std::int32_t k : scratch) {
        std::int32_t cell = Row(c, c.N[k].y) * c.Columns + Column(c, c.N[k].x);
        c.N[k].Cell = cell;
        c.N[k].CellNext = c.Cells[cell];
        if (c.Cells[cell] >= 0) c.N[c.Cells[cell]].CellPrev = k;
        c.Cells[cell] = k;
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
int CrossesRing(Cutter& c, std::int32_t a, std::int32_t b, std::int32_t start, std::int64_t& budget) {
    Point2 s = {c.N[a].x, c.N[a].y}, t = {c.N[b].x, c.N[b].y};
    double x0 = std::min(s.x, t.x), x1 = std::max(s.x, t.x);
    double y0 = std::min(s.y, t.y), y1 = std::max(s.y, t.y);
    std::int32_t p = start;
    do {
        std::int32_t q = c.N[p].Next;
        const Node &P = c.N[p], &Q = c.N[q];
        --budget;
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
    // The vertex that blocked the last ear tried blocks most of those
    // after it, on a ring that winds.
    std::int32_t last = c.LastBlocker;
    if (last >= 0 && last != b && !c.N[last].Gone && near(last) && Blocks(c, a, b, d, last)) return 0;
    if (c.GridOn) {
        std::int32_t i0 = Column(c, x0), i1 = Column(c, x1);
        std::int32_t j1 = Row(c, y1);
        for (std::int32_t j = Row(c, y0); j <= j1; ++j)
            for (std::int32_t i = i0; i <= i1; ++i) {
                --c.Budget;
                for (std::int32_t q = c.Cells[j * c.Columns + i]; q >= 0; q = c.N[q].CellNext) {
                    --c.Budget;
                    if (q != b && near(q) && Blocks(c, a, b, d, q)) return c.LastBlocker = q, 0;
                }
            }
        return 1;
    }
    for (std::int32_t q = D.Next; q != a; q = c.N[q].Next) {
        --c.Budget;
        if (near(q) && Blocks(c, a, b, d, q)) return c.LastBlocker = q, 0;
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
    if (CrossesRing(c, a, b, a, c.Budget)) return 0;
    return MiddleInside(c, a, b);
}

// Cuts a ring that has no ear along a diagonal inside it, leaving both
// halves on the work list. 0 when none is found within the budget.
int SplitRing(Cutter& c, std::int32_t start) {
    std::int32_t a = start;
    do {
        for (std::int32_t b = c.N[c.N[a].Next].Next; b != c.N[a].Prev; b = c.N[b].Next) {
            if (--c.Budget <= 0) return 0;
            if (ValidDiagonal(c, a, b)) {
                std::int32_t d = SplitAt(c, a, b);
                Push(c.Stack, Work{Filter(c, a), 0});
                Push(c.Stack, Work{Filter(c, d), 0});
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
    Pool<Work>& work = c.Stack;
    work.clear();
    Push(work, Work{start, 0});
    while (!work.empty()) {
        Work w = work.back();
        work.pop_back();
        std::int32_t ear = w.Ear;
        int pass = w.Pass;
        if (ear < 0) continue;
        IndexRing(c, ear);
        std::int32_t stop = ear;
        while (c.N[ear].Prev != c.N[ear].Next) {
            std::int32_t p = c.N[ear].Prev, n = c.N[ear].Next;
            // Past the budget an ear is any convex vertex; far past it
            // the ring is given up.
            if (--c.Budget < -SearchBudget / 4) return;
            int cut = pass == 3 || c.Budget <= 0 ? Turn(c, p, ear, n) > 0 : IsEar(c, ear);
            if (cut) {
                Emit(c, p, ear, n);
                RemoveNode(c, ear);
                // A neighbour left on a straight line, or at a spike's tip,
                // goes at once: else a ring whose only ears sit by the
                // last one cut (a comb's spine) costs a round per ear.
                if (DropIfStraight(c, n)) n = p;
                if (c.N[p].Next != c.N[p].Prev && DropIfStraight(c, p)) p = n = c.N[n].Prev;
                if (c.N[n].Next == c.N[n].Prev) break;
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
                if (SplitRing(c, ear)) break;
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
    if (!LocallyInside(c, m, h) || !LocallyInside(c, h, m)) return 0;
    // Past the count the construction is trusted unchecked.
    if (c.BridgeBudget <= 0) return 1;
    return !CrossesRing(c, h, m, outer, c.BridgeBudget) && !CrossesRing(c, h, m, h, c.BridgeBudget);
}

// A vertex of the ring through outer that the hole vertex h (its
// rightmost) sees: the ray from h to the right meets the nearest edge at
// i; that edge's right end m sees h unless a vertex lies in the triangle
// h, i, m, and then the one of them nearest the ray in angle does. Where
// h lies on an edge, a vertex is added there. Checked, and if the check
// fails, the nearest vertex that sees h is taken. -1 for none.
std::int32_t FindBridge(Cutter& c, std::int32_t h, const Pool<std::int32_t>& pieces, std::size_t& piece) {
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
    Pool<Keyed>& near = c.Near;
    near.clear();
    p = outer;
    do {
        double dx = c.N[p].x - hx, dy = c.N[p].y - hy;
        Push(near, Keyed{dx * dx + dy * dy, p});
        p = c.N[p].Next;
    } while (p != outer);
    std::sort(near.begin(), near.end());
    for (const auto& k : near) {
        if (c.BridgeBudget <= 0) break;
        if (BridgeSound(c, h, k.Node, outer)) return k.Node;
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
void AliveNodes(Cutter& c, Pool<std::int32_t>& alive) {
    alive.clear();
    for (std::size_t k = 0; k < c.N.size(); ++k)
        if (!c.N[k].Gone) Push(alive, static_cast<std::int32_t>(k));
}

// Marks every node of the ring through k as seen.
void MarkRing(const Cutter& c, std::int32_t k, Pool<char>& seen) {
    std::int32_t p = k;
    do {
        seen[p] = 1;
        p = c.N[p].Next;
    } while (p != k);
}

// Where a vertex of some ring lies inside an edge (of its own ring or
// another), the edge gets a vertex there too, so that rings touch only
// at shared vertices.
void SplitTouchedEdges(Cutter& c, const Pool<std::int32_t>& alive) {
    Pool<std::int32_t>& byX = c.ByX;
    byX.clear();
    for (std::int32_t k : alive) Push(byX, k);
    std::sort(byX.begin(), byX.end(), [&c](std::int32_t a, std::int32_t b) { return c.N[a].x < c.N[b].x; });
    Pool<Touch>& touches = c.Touches;
    touches.clear();
    // Real rings touch in few places; rings of long crossing edges would
    // make this quadratic, and the ear test copes with touches anyway.
    std::int64_t left = 4 * static_cast<std::int64_t>(alive.size()) + 1000000;
    for (std::int32_t p : alive) {
        std::int32_t b = c.N[p].Next;
        const Node &A = c.N[p], &B = c.N[b];
        double x0 = std::min(A.x, B.x), x1 = std::max(A.x, B.x);
        double y0 = std::min(A.y, B.y), y1 = std::max(A.y, B.y);
        auto k = std::lower_bound(byX.begin(), byX.end(), x0,
                                  [&c](std::int32_t q, double x) { return c.N[q].x < x; });
        for (; k != byX.end() && c.N[*k].x <= x1; ++k) {
            if (--left <= 0) break;
            const Node& Q = c.N[*k];
            if (Q.y < y0 || Q.y > y1 || Same(c, *k, p) || Same(c, *k, b)) continue;
            if (Turn(c, p, b, *k) == 0)
                Push(touches, Touch{p, (Q.x - A.x) * (B.x - A.x) + (Q.y - A.y) * (B.y - A.y), *k});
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
void ResolvePinches(Cutter& c, Pool<std::int32_t>& alive) {
    std::sort(alive.begin(), alive.end(), [&c](std::int32_t a, std::int32_t b) {
        return c.N[a].x < c.N[b].x || (c.N[a].x == c.N[b].x && c.N[a].y < c.N[b].y);
    });
    for (std::size_t g = 0; g < alive.size();) {
        std::size_t e = g + 1;
        while (e < alive.size() && Same(c, alive[g], alive[e])) ++e;
        // A few rounds settle what real rings make (two or three corners
        // at a place); dozens of rings through one point are left as
        // they come, for the ear test to cope with.
        for (std::size_t round = 0; e - g > 1 && e - g <= PinchCorners && round < 8; ++round) {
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

void CutPolygon(Cutter& c, std::int32_t outerRing, const Link* holes, std::size_t holeCount) {
    c.N.clear();
    c.LastBlocker = -1;
    if (LinkRing(c, c.Rings[outerRing], 1) < 0) return;
    for (std::size_t k = 0; k < holeCount; ++k) LinkRing(c, c.Rings[holes[k].Other], 0);
    Pool<std::int32_t>& alive = c.Alive;
    AliveNodes(c, alive);
    SplitTouchedEdges(c, alive);
    AliveNodes(c, alive);
    ResolvePinches(c, alive);
    // The rings now: those with a vertex of the outer ring are filled
    // pieces, the others holes still to be bridged into them.
    Pool<std::int32_t>& pieces = c.Pieces;
    Pool<Keyed>& starts = c.Starts;
    Pool<char>& seen = c.Seen;
    pieces.clear();
    starts.clear();
    seen.clear();
    Resize(seen, c.N.size(), char{0});
    for (std::int32_t k : alive) {
        if (seen[k] || c.N[k].Gone) continue;
        MarkRing(c, k, seen);
        std::int32_t r = Filter(c, k);
        if (r < 0) continue;
        int hole = 1;
        std::int32_t right = r;
        std::int32_t p = r;
        do {
            hole &= c.N[p].Hole;
            if (c.N[p].x > c.N[right].x || (c.N[p].x == c.N[right].x && c.N[p].y > c.N[right].y)) right = p;
            p = c.N[p].Next;
        } while (p != r);
        if (hole)
            Push(starts, Keyed{-c.N[right].x, right});
        else
            Push(pieces, r);
    }
    // Holes by their rightmost vertex, rightmost first: what a hole's
    // bridge passes lies to its right, so it is already joined.
    std::sort(starts.begin(), starts.end());
    for (const auto& s : starts) {
        std::int32_t h = s.Node;
        std::size_t piece = 0;
        std::int32_t m = FindBridge(c, h, pieces, piece);
        if (m < 0) continue;
        std::int32_t b = SplitAt(c, m, h);
        pieces[piece] = Filter(c, b);
    }
    // A bridge that ends at a place where rings touch may have taken the
    // corner there that its hole does not fit: swap again, and take the
    // rings as they are then.
    if (!starts.empty()) {
        AliveNodes(c, alive);
        ResolvePinches(c, alive);
        pieces.clear();
        seen.clear();
        Resize(seen, c.N.size(), char{0});
        for (std::int32_t k : alive) {
            if (seen[k] || c.N[k].Gone) continue;
            MarkRing(c, k, seen);
            std::int32_t r = Filter(c, k);
            if (r >= 0) Push(pieces, r);
        }
    }
    for (std::int32_t piece : pieces)
        if (piece >= 0) CutEars(c, piece);
}

}  // namespace

namespace {

std::int32_t Triangulate(Cutter& c, const Point2* Points, const std::int32_t* RingEnds, std::int32_t RingCount) {
    if (!Points || !RingEnds || RingCount <= 0) return 0;
    // Room for the bridges' copies and the splits' within an int32.
    constexpr std::int32_t MaxPoints = 1 << 28;
    c.Budget = SearchBudget;
    c.BridgeBudget = SearchBudget / 4;
    c.Given = Points;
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
    c.Scaled = scale != 1;
    Resize(c.P, static_cast<std::size_t>(total), Point2{0, 0});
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
            Push(c.Index, j);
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
            c.Index.Count = static_cast<std::size_t>(r.First);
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
        Push(c.Rings, r);
    }

    // Nesting: depth by the count of rings containing each, the parent
    // the deepest of them.
    const std::int32_t count = static_cast<std::int32_t>(c.Rings.size());
    for (std::int32_t a = 0; a < count; ++a)
        for (std::int32_t b = 0; b < count; ++b)
            if (a != b && Contains(c, b, a)) Push(c.Within, Link{a, b});
    for (const Link& k : c.Within) ++c.Rings[k.Of].Depth;
    for (const Link& k : c.Within) {
        Ring& r = c.Rings[k.Of];
        if (r.Parent < 0 || c.Rings[k.Other].Depth > c.Rings[r.Parent].Depth) r.Parent = k.Other;
    }
    // A ring at an odd depth is a hole in its parent if that is filled;
    // every other ring is filled.
    Resize(c.IsHole, static_cast<std::size_t>(count), char{0});
    for (std::int32_t a = 0; a < count; ++a) {
        std::int32_t parent = c.Rings[a].Parent;
        if (c.Rings[a].Depth % 2 == 1 && parent >= 0 && c.Rings[parent].Depth % 2 == 0) {
            Push(c.Holes, Link{parent, a});
            c.IsHole[a] = 1;
        }
    }
    std::sort(c.Holes.begin(), c.Holes.end(),
              [](const Link& a, const Link& b) { return a.Of < b.Of || (a.Of == b.Of && a.Other < b.Other); });
    std::size_t first = 0;
    for (std::int32_t a = 0; a < count; ++a) {
        while (first < c.Holes.size() && c.Holes[first].Of < a) ++first;
        std::size_t last = first;
        while (last < c.Holes.size() && c.Holes[last].Of == a) ++last;
        if (!c.IsHole[a]) CutPolygon(c, a, c.Holes.begin() + first, last - first);
    }
    std::int32_t made = c.Count;
    ReleaseAll(c);
    return made;
}

}  // namespace

std::int32_t TriangulateRings(const Point2* Points, const std::int32_t* RingEnds,
                              std::int32_t RingCount, std::vector<std::int32_t>& Triangles) {
    Cutter c{};
    c.Out = &Triangles;
    return Triangulate(c, Points, RingEnds, RingCount);
}

std::int32_t TriangulateRings(const Point2* Points, const std::int32_t* RingEnds,
                              std::int32_t RingCount, TriangleList& Triangles) {
    Cutter c{};
    c.List = &Triangles;
    return Triangulate(c, Points, RingEnds, RingCount);
}

void FreeTriangles(TriangleList& Triangles) {
    std::free(Triangles.Index);
    Triangles = {};
}

}  // namespace Trivex
