// The even-odd triangulation of rings: the exact orientation predicate
// against integer arithmetic; a table of polygons whose triangles must
// cover exactly the even-odd region (area, sampled coverage, centroids,
// orientation, no slivers); rings that must be dropped; rings that cross
// themselves, random and large rings, which must end with sound triangles.
// Every run goes through both output forms, which must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "geom/triangulate.h"

using Trivex::Orientation;
using Trivex::Point2;
using Trivex::TriangulateRings;

namespace {

using Ring = std::vector<Point2>;
using Rings = std::vector<Ring>;

constexpr double Pi = 3.14159265358979323846;

// ---------------------------------------------------------------- shapes

Ring Box(double x0, double y0, double x1, double y1, int ccw = 1) {
    Ring r = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!ccw) std::reverse(r.begin(), r.end());
    return r;
}

Ring Circle(double cx, double cy, double radius, int n, int ccw = 1) {
    Ring r;
    for (int k = 0; k < n; ++k) {
        double a = 2 * Pi * k / n * (ccw ? 1 : -1);
        r.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return r;
}

// A comb: a spine along the bottom and teeth pointing up.
Ring Comb(int teeth) {
    Ring r = {{0, 0}, {2.0 * teeth, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        r.push_back({2.0 * k + 1, 10});
        r.push_back({2.0 * k + 1, 1});
        r.push_back({2.0 * k + 0.5, 1});
        r.push_back({2.0 * k + 0.5, 10});
    }
    r.push_back({0, 10});
    return r;
}

// A simple polygon shaped like a star around (cx, cy): random radii in
// [r0, r1] at increasing angles.
Ring Star(std::mt19937& g, double cx, double cy, double r0, double r1, int n) {
    std::uniform_real_distribution<double> radius(r0, r1), jitter(0.1, 0.9);
    Ring r;
    for (int k = 0; k < n; ++k) {
        double a = 2 * Pi * (k + jitter(g)) / n;
        double q = radius(g);
        r.push_back({cx + q * std::cos(a), cy + q * std::sin(a)});
    }
    return r;
}

Ring Shifted(Ring r, double dx, double dy, double scale = 1) {
    for (Point2& p : r) p = {p.x * scale + dx, p.y * scale + dy};
    return r;
}

// ---------------------------------------------------------------- checks

long double Cross(Point2 a, Point2 b, Point2 c) {
    return (static_cast<long double>(b.x) - a.x) * (static_cast<long double>(c.y) - a.y) -
           (static_cast<long double>(b.y) - a.y) * (static_cast<long double>(c.x) - a.x);
}

// From the first point, so that far from the origin the products stay small.
long double RingArea(const Ring& r) {
    long double s = 0;
    for (std::size_t k = 1; k + 1 < r.size(); ++k) s += Cross(r[0], r[k], r[k + 1]);
    return s / 2;
}

// The number of rings around (x, y), by the crossings of a ray to the right.
int Winds(const Rings& rings, long double x, long double y) {
    int count = 0;
    for (const Ring& r : rings)
        for (std::size_t k = 0; k < r.size(); ++k) {
            Point2 a = r[k], b = r[(k + 1) % r.size()];
            if ((a.y > y) != (b.y > y)) {
                long double t = (y - a.y) / (static_cast<long double>(b.y) - a.y);
                if (a.x + t * (static_cast<long double>(b.x) - a.x) > x) ++count;
            }
        }
    return count;
}

struct Flat {
    std::vector<Point2> Points;
    std::vector<std::int32_t> Ends;
};

Flat Flatten(const Rings& rings) {
    Flat f;
    for (const Ring& r : rings) {
        f.Points.insert(f.Points.end(), r.begin(), r.end());
        f.Ends.push_back(static_cast<std::int32_t>(f.Points.size()));
    }
    return f;
}

struct Result {
    std::vector<std::int32_t> Triangles;  // without the sentinel in front
    std::int32_t Count;
};

// Runs the triangulation after a sentinel that must survive, and checks
// what holds for every input: the count, indices in range, each triangle
// counter-clockwise.
Result Triangulate(const Flat& f) {
    std::vector<std::int32_t> out = {-7};
    std::int32_t count = TriangulateRings(f.Points.data(), f.Ends.data(),
                                          static_cast<std::int32_t>(f.Ends.size()), out);
    EXPECT_EQ(out[0], -7);
    EXPECT_EQ(out.size(), 1 + 3 * static_cast<std::size_t>(count));
    Result r{std::vector<std::int32_t>(out.begin() + 1, out.end()), count};
    // The plain array gives the same, appended after what it held.
    Trivex::TriangleList list{};
    std::vector<Point2> other = {{0, 0}, {1, 0}, {0, 1}};
    std::vector<std::int32_t> otherEnd = {3};
    EXPECT_EQ(TriangulateRings(other.data(), otherEnd.data(), 1, list), 1);
    EXPECT_EQ(TriangulateRings(f.Points.data(), f.Ends.data(), static_cast<std::int32_t>(f.Ends.size()), list), count);
    EXPECT_EQ(list.Size, 3 + r.Triangles.size());
    EXPECT_LE(list.Size, list.Room);
    if (list.Size == 3 + r.Triangles.size()) {
        EXPECT_TRUE(std::equal(r.Triangles.begin(), r.Triangles.end(), list.Index + 3));
    }
    Trivex::FreeTriangles(list);
    EXPECT_EQ(list.Index, nullptr);
    for (std::size_t k = 0; k + 2 < r.Triangles.size(); k += 3) {
        const std::int32_t* t = &r.Triangles[k];
        for (int j = 0; j < 3; ++j) {
            EXPECT_GE(t[j], 0);
            EXPECT_LT(t[j], static_cast<std::int32_t>(f.Points.size()));
        }
        if (t[0] < 0 || t[1] < 0 || t[2] < 0) continue;
        std::int32_t n = static_cast<std::int32_t>(f.Points.size());
        if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
        EXPECT_EQ(Orientation(f.Points[t[0]], f.Points[t[1]], f.Points[t[2]]), 1) << "triangle " << k / 3;
    }
    return r;
}

// The triangles fill exactly the even-odd region of the rings whose Fill
// entry is 1 or -1 (outer or hole, as the case was built); rings marked 0
// must be dropped. Checked by the area (against the rings' own signed
// areas), by sampled points (each inside point in exactly one triangle,
// each outside point in none), by each triangle's centroid and by the
// triangles' shape.
void ExpectFill(const Rings& rings, const std::vector<int>& fill, int samples = 48) {
    Flat f = Flatten(rings);
    Result r = Triangulate(f);
    Rings kept;
    long double want = 0;
    std::vector<char> dropped(f.Points.size(), 0);
    for (std::size_t k = 0, first = 0; k < rings.size(); first += rings[k].size(), ++k) {
        if (fill[k] == 0) {
            for (std::size_t j = first; j < first + rings[k].size(); ++j) dropped[j] = 1;
            continue;
        }
        kept.push_back(rings[k]);
        want += fill[k] * std::fabs(RingArea(rings[k]));
    }
    long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const Ring& ring : kept)
        for (Point2 p : ring) {
            x0 = std::min<long double>(x0, p.x);
            x1 = std::max<long double>(x1, p.x);
            y0 = std::min<long double>(y0, p.y);
            y1 = std::max<long double>(y1, p.y);
        }
    long double size = std::max(x1 - x0, y1 - y0);
    long double got = 0;
    std::size_t slivers = 0, outside = 0, droppedUsed = 0;
    for (std::size_t k = 0; k + 2 < r.Triangles.size(); k += 3) {
        Point2 a = f.Points[r.Triangles[k]], b = f.Points[r.Triangles[k + 1]], c = f.Points[r.Triangles[k + 2]];
        droppedUsed += dropped[r.Triangles[k]] + dropped[r.Triangles[k + 1]] + dropped[r.Triangles[k + 2]];
        long double twice = Cross(a, b, c);
        got += twice / 2;
        long double e = std::max({std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - b.x, c.y - b.y),
                                  std::hypot(a.x - c.x, a.y - c.y)});
        if (!(twice > 1e-9L * e * e)) ++slivers;
        long double cx = (static_cast<long double>(a.x) + b.x + c.x) / 3;
        long double cy = (static_cast<long double>(a.y) + b.y + c.y) / 3;
        // Each ray costs a pass over the rings: every triangle's centroid
        // for small fills, an even spread of 400 for large ones.
        std::size_t stride = std::max<std::size_t>(1, r.Triangles.size() / 3 / 400);
        if ((k / 3) % stride == 0 && Winds(kept, cx, cy) % 2 == 0) ++outside;
    }
    EXPECT_EQ(droppedUsed, 0u) << "a dropped ring's points are used";
    EXPECT_LE(std::fabs(got - want), 1e-10L * size * size) << "area " << static_cast<double>(got / (size * size))
                                                           << " of the box, not " << static_cast<double>(want / (size * size));
    EXPECT_EQ(slivers, 0u) << "triangles thinner than 1e-9 of their longest edge squared";
    EXPECT_EQ(outside, 0u) << "triangles with their centroid outside the even-odd region";
    // Sampled coverage, at points off a regular grid; a point too near any
    // triangle's edge is passed over, as rounding decides it.
    int inside = 0, sampled = 0, wrong = 0;
    for (int i = 0; i < samples; ++i)
        for (int j = 0; j < samples; ++j) {
            long double sx = x0 + (x1 - x0) * (i + 0.5L + 0.1234567L * (j % 3)) / samples;
            long double sy = y0 + (y1 - y0) * (j + 0.5L + 0.0765432L * (i % 5)) / samples;
            int covered = 0, near = 0;
            for (std::size_t k = 0; k + 2 < r.Triangles.size() && !near; k += 3) {
                Point2 t[3] = {f.Points[r.Triangles[k]], f.Points[r.Triangles[k + 1]], f.Points[r.Triangles[k + 2]]};
                int in = 1;
                for (int e = 0; e < 3; ++e) {
                    Point2 u = t[e], v = t[(e + 1) % 3];
                    long double s = (static_cast<long double>(v.x) - u.x) * (sy - u.y) -
                                    (static_cast<long double>(v.y) - u.y) * (sx - u.x);
                    long double len = std::hypot(v.x - u.x, v.y - u.y);
                    if (std::fabs(s) <= 1e-9L * size * len) near = 1;
                    if (s < 0) in = 0;
                }
                covered += in;
            }
            if (near) continue;
            ++sampled;
            int want1 = Winds(kept, sx, sy) % 2;
            inside += want1;
            if (covered != want1) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "of " << sampled << " sampled points, " << inside << " inside";
    EXPECT_GT(sampled, samples * samples / 2);
}

// ---------------------------------------------------------------- tests

TEST(Triangulate, OrientationIsExact) {
    // Integer coordinates up to 2^50 are exact doubles and their
    // determinant is exact in 128 bits; near-collinear triples are the
    // cases a plain double formula gets wrong.
    std::mt19937_64 g(20261226);
    std::uniform_int_distribution<std::int64_t> coord(-(std::int64_t(1) << 50), std::int64_t(1) << 50);
    std::uniform_int_distribution<std::int64_t> small(-3, 3), step(-1000, 1000);
    int zeros = 0, naiveWrong = 0;
    for (int k = 0; k < 200000; ++k) {
        std::int64_t ax = coord(g), ay = coord(g), dx = coord(g) >> 20, dy = coord(g) >> 20;
        std::int64_t t = step(g);
        std::int64_t bx = ax + dx, by = ay + dy;
        std::int64_t cx = ax + t * dx + small(g), cy = ay + t * dy + small(g);
        __int128 det = static_cast<__int128>(ax - cx) * (by - cy) - static_cast<__int128>(ay - cy) * (bx - cx);
        int want = det > 0 ? 1 : det < 0 ? -1 : 0;
        // Scaling by a power of two keeps the sign; the differences of the
        // scaled values are no longer integers.
        double s = k % 2 ? 0x1p-70 : 1.0;
        Point2 a = {ax * s, ay * s}, b = {bx * s, by * s}, c = {cx * s, cy * s};
        ASSERT_EQ(Orientation(a, b, c), want) << k;
        ASSERT_EQ(Orientation(b, c, a), want) << k;
        ASSERT_EQ(Orientation(b, a, c), -want) << k;
        zeros += want == 0;
        double naive = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
        naiveWrong += (naive > 0 ? 1 : naive < 0 ? -1 : 0) != want;
    }
    // The sweep reaches both the collinear case and the cases that need
    // more than the double formula.
    EXPECT_GT(zeros, 1000);
    EXPECT_GT(naiveWrong, 100);
}

TEST(Triangulate, FillsTheEvenOddRegion) {
    std::mt19937 g(7);
    Rings circleWithHoles = {Circle(0, 0, 100, 1000)};
    std::vector<int> circleFill = {1};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 5; ++j) {
            circleWithHoles.push_back(Circle(-60 + 13.0 * i, -30 + 14.0 * j, 5, 12 + i + j, (i + j) % 2));
            circleFill.push_back(-1);
        }
    ASSERT_EQ(circleWithHoles.size(), 51u);
    const struct {
        const char* Name;
        Rings Shape;
        std::vector<int> Fill;
    } Cases[] = {
        {"square", {Box(0, 0, 10, 10)}, {1}},
        {"square clockwise", {Box(0, 0, 10, 10, 0)}, {1}},
        {"triangle", {{{0, 0}, {4, 0}, {0, 3}}}, {1}},
        {"concave arrow", {{{0, 0}, {10, 5}, {0, 10}, {3, 5}}}, {1}},
        {"concave L", {{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}}, {1}},
        {"one hole", {Box(0, 0, 10, 10), Box(3, 3, 6, 7)}, {1, -1}},
        {"one hole, both counter-clockwise", {Box(0, 0, 10, 10), Box(3, 3, 6, 7, 1)}, {1, -1}},
        {"hole given first", {Box(3, 3, 6, 7, 0), Box(0, 0, 10, 10, 0)}, {-1, 1}},
        {"two holes", {Box(0, 0, 20, 10), Box(2, 2, 6, 8), Box(12, 3, 18, 5)}, {1, -1, -1}},
        {"two holes side by side on one line", {Box(0, 0, 20, 10), Box(2, 4, 6, 6), Box(10, 4, 14, 6)}, {1, -1, -1}},
        {"hole touching the outer ring at a corner", {Box(0, 0, 10, 10), {{10, 10}, {5, 8}, {8, 5}}}, {1, -1}},
        {"hole's rightmost vertex on the outer edge", {Box(0, 0, 10, 10), {{10, 5}, {6, 8}, {6, 2}}}, {1, -1}},
        {"hole's left vertex on the outer edge", {Box(0, 0, 10, 10), {{0, 5}, {4, 2}, {4, 8}}}, {1, -1}},
        {"hole along the outer edge", {Box(0, 0, 10, 10), Box(4, 0, 6, 3)}, {1, -1}},
        {"hole touching the outer ring at a vertex of each",
         {{{0, 0}, {10, 0}, {10, 10}, {5, 6}, {0, 10}}, {{5, 6}, {3, 3}, {7, 3}}},
         {1, -1}},
        {"two holes touching at a vertex", {Box(0, 0, 20, 10), Box(4, 2, 10, 8), Box(10, 8, 14, 9)}, {1, -1, -1}},
        {"two holes sharing an edge", {Box(0, 0, 20, 10), Box(4, 2, 10, 8), Box(10, 2, 14, 8)}, {1, -1, -1}},
        {"island in a hole", {Box(0, 0, 30, 30), Box(5, 5, 25, 25), Box(10, 10, 20, 20)}, {1, -1, 1}},
        {"hole in an island in a hole",
         {Box(0, 0, 30, 30), Box(5, 5, 25, 25), Box(10, 10, 20, 20), Box(13, 13, 17, 17)},
         {1, -1, 1, -1}},
        {"nested, given innermost first",
         {Box(13, 13, 17, 17), Box(10, 10, 20, 20, 0), Box(5, 5, 25, 25), Box(0, 0, 30, 30, 0)},
         {-1, 1, -1, 1}},
        {"two outer rings", {Box(0, 0, 4, 4), Box(10, 0, 14, 4), Box(11, 1, 12, 2)}, {1, 1, -1}},
        {"collinear points",
         {{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 3}, {6, 6}, {3, 6}, {0, 6}, {0, 3}}, {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 1}}},
         {1, -1}},
        {"duplicate points",
         {{{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}, {{1, 1}, {1, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}},
         {1, -1}},
        {"zero-area spike", {{{0, 0}, {4, 0}, {4, 2}, {8, 2}, {4, 2}, {4, 4}, {0, 4}}}, {1}},
        {"spike into the inside", {{{0, 0}, {4, 0}, {4, 2}, {1, 2}, {4, 2}, {4, 4}, {0, 4}}}, {1}},
        {"ring touching itself", {{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}}, {1}},
        {"comb", {Comb(40)}, {1}},
        {"comb with holes in its spine", {Comb(8), Box(1, 0.25, 2, 0.75), Box(5, 0.25, 6, 0.75)}, {1, -1, -1}},
        {"1000-point circle with 50 holes", circleWithHoles, circleFill},
        {"far from the origin", {Shifted(Box(0, 0, 1, 1), 3e6, -4e6), Shifted(Box(0.2, 0.2, 0.5, 0.6), 3e6, -4e6)}, {1, -1}},
        {"huge coordinates", {Shifted(Box(0, 0, 10, 10), 0, 0, 1e300), Shifted(Box(3, 3, 6, 7), 0, 0, 1e300)}, {1, -1}},
        {"tiny coordinates", {Shifted(Box(0, 0, 10, 10), 0, 0, 1e-300), Shifted(Box(3, 3, 6, 7), 0, 0, 1e-300)}, {1, -1}},
        {"star with holes",
         {Star(g, 0, 0, 50, 100, 300), Circle(-20, 0, 10, 30, 0), Circle(20, 0, 10, 30), Circle(0, 25, 8, 9)},
         {1, -1, -1, -1}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(c.Shape.size(), c.Fill.size());
        ExpectFill(c.Shape, c.Fill);
    }
}

TEST(Triangulate, EqualRingsCancel) {
    // Under the even-odd rule a ring given twice covers nothing, and three
    // times covers its area once.
    const Rings Twice = {Box(0, 0, 5, 5), Box(0, 0, 5, 5, 0)};
    Result r = Triangulate(Flatten(Twice));
    long double area = 0;
    Flat f = Flatten(Twice);
    for (std::size_t k = 0; k + 2 < r.Triangles.size(); k += 3)
        area += Cross(f.Points[r.Triangles[k]], f.Points[r.Triangles[k + 1]], f.Points[r.Triangles[k + 2]]) / 2;
    EXPECT_EQ(area, 0);
    ExpectFill({Box(0, 0, 5, 5), Box(0, 0, 5, 5, 0), Box(0, 0, 5, 5)}, {1, -1, 1});
}

TEST(Triangulate, DropsBrokenRings) {
    // Each broken ring is marked 0 and must contribute no triangle; the
    // sound rings around it are still filled.
    const double Nan = std::nan(""), Inf = INFINITY;
    const struct {
        const char* Name;
        Rings Shape;
        std::vector<int> Fill;
    } Cases[] = {
        {"NaN in an outer ring", {{{0, 0}, {Nan, 0}, {5, 5}, {0, 5}}, Box(10, 0, 12, 2)}, {0, 1}},
        {"infinity in a hole", {Box(0, 0, 10, 10), {{2, 2}, {2, Inf}, {4, 4}}}, {1, 0}},
        {"minus infinity", {{{0, 0}, {-Inf, -Inf}, {1, 1}}, Box(0, 0, 1, 1)}, {0, 1}},
        {"two points", {{{0, 0}, {5, 5}}, Box(0, 0, 1, 1)}, {0, 1}},
        {"one point repeated", {{{3, 3}, {3, 3}, {3, 3}, {3, 3}}, Box(0, 0, 1, 1)}, {0, 1}},
        {"a line there and back", {{{0, 0}, {5, 5}, {10, 10}, {5, 5}}, Box(0, 0, 1, 1)}, {0, 1}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        ExpectFill(c.Shape, c.Fill);
    }
    // Empty rings and ends that go backwards are passed over; a null
    // array or no rings gives nothing.
    std::vector<Point2> pts = {{5, 5}, {6, 5}, {6, 6}, {9, 9}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::vector<std::int32_t> ends = {3, 3, 1, 4, 8, -5};
    std::vector<std::int32_t> out;
    EXPECT_EQ(TriangulateRings(pts.data(), ends.data(), 6, out), 1 + 2);
    ASSERT_EQ(out.size(), 9u);
    for (std::int32_t i : out) EXPECT_NE(i, 3);
    out.clear();
    EXPECT_EQ(TriangulateRings(nullptr, ends.data(), 6, out), 0);
    EXPECT_EQ(TriangulateRings(pts.data(), ends.data(), 0, out), 0);
    EXPECT_EQ(TriangulateRings(pts.data(), ends.data(), -1, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(Triangulate, RandomNestedStars) {
    // Star-shaped outer rings with star holes in disjoint cells near the
    // centre, islands in some holes, and holes in some islands: simple
    // rings with a nesting known by construction. A star's edge comes no
    // nearer its centre than its least radius times cos(0.9 * 2 pi / n),
    // so the vertex counts keep each ring clear of the next one in.
    std::mt19937 g(2026);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Rings rings = {Star(g, 0, 0, 60, 100, 20 + round * 5)};
        std::vector<int> fill = {1};
        int cells = 1 + round % 4;
        double cell = 80.0 / cells;  // cells within the square of half-side 40, inside radius 60
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j) {
                if ((i * 7 + j * 3 + round) % 3 == 0) continue;
                double cx = -40 + cell * (i + 0.5), cy = -40 + cell * (j + 0.5);
                double r = cell / 2;
                rings.push_back(Star(g, cx, cy, 0.5 * r, 0.95 * r, 13 + (i + j + round) % 17));
                fill.push_back(-1);
                if ((i + j) % 2 == 0) {
                    rings.push_back(Star(g, cx, cy, 0.2 * r, 0.45 * r, 13 + (i * j + round) % 11));
                    fill.push_back(1);
                    if (round % 2) {
                        rings.push_back(Star(g, cx, cy, 0.05 * r, 0.18 * r, 3 + round % 5));
                        fill.push_back(-1);
                    }
                }
            }
        // In any order: the role goes with its ring.
        std::vector<std::pair<Ring, int>> both;
        for (std::size_t k = 0; k < rings.size(); ++k) both.push_back({rings[k], fill[k]});
        std::shuffle(both.begin(), both.end(), g);
        Rings shuffled;
        std::vector<int> shuffledFill;
        for (const auto& b : both) {
            shuffled.push_back(b.first);
            shuffledFill.push_back(b.second);
        }
        ExpectFill(shuffled, shuffledFill, 24);
    }
}

TEST(Triangulate, IntegerGridRings) {
    // Small integer coordinates make collinear edges, shared vertices and
    // holes touching their outer ring common. Star rings around the grid
    // centre with distinct angles are simple; holes are boxes on the grid.
    std::mt19937 g(11);
    std::uniform_int_distribution<int> coord(-8, 8);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<double, Point2>> byAngle;
        for (int k = 0; k < 24; ++k) {
            int x = coord(g), y = coord(g);
            if (std::abs(x) < 3 && std::abs(y) < 3) continue;
            double a = std::atan2(static_cast<double>(y), static_cast<double>(x));
            int clash = 0;
            for (const auto& p : byAngle) clash |= std::fabs(p.first - a) < 1e-12;
            if (!clash) byAngle.push_back({a, {static_cast<double>(x), static_cast<double>(y)}});
        }
        std::sort(byAngle.begin(), byAngle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (byAngle.size() < 3) continue;
        Ring outer;
        for (const auto& p : byAngle) outer.push_back(p.second);
        // With every angular gap under half a turn the ring is star-shaped
        // around the centre; when every edge also keeps a distance of at
        // least sqrt(5) from it, the hole (within that radius) is inside,
        // touching an edge where the distance is exactly sqrt(5).
        int star = 1, clear = 1;
        for (std::size_t k = 0; k < outer.size(); ++k) {
            double gap = byAngle[(k + 1) % outer.size()].first - byAngle[k].first;
            if (k + 1 == outer.size()) gap += 2 * Pi;
            star &= gap < Pi - 1e-9;
            Point2 a = outer[k], b = outer[(k + 1) % outer.size()];
            std::int64_t cross = static_cast<std::int64_t>(a.x * b.y - a.y * b.x);
            std::int64_t len2 = static_cast<std::int64_t>((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
            clear &= cross * cross >= 5 * len2;
        }
        if (!star) continue;
        Rings rings = {outer};
        std::vector<int> fill = {1};
        if (clear) {
            rings.push_back(Box(-1, -1, 1 + round % 2, 1, round % 3));
            fill.push_back(-1);
        }
        ExpectFill(rings, fill, 16);
    }
}

// The boundary of a set of unit cells, as rings of unit edges with the
// cells on their left. Where two cells meet only at a corner, the edges
// in and out are paired at random: either way the rings' even-odd region
// is the cells, but one way they cross or overlap at that corner. Some
// rings lose their straight-through vertices, which leaves other rings'
// vertices inside their edges. Fill gets the sign of each ring's area as
// it was traced, before some are reversed: the signed areas of the traced
// rings add up to the cells' area.
Rings CellBoundary(const std::vector<std::vector<int>>& cells, std::mt19937& g, std::vector<int>& fill) {
    const int h = static_cast<int>(cells.size()), w = static_cast<int>(cells[0].size());
    auto filled = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && cells[y][x]; };
    // Directed edges keyed by their start corner.
    std::vector<std::vector<std::pair<int, int>>> out((w + 1) * (h + 1));
    auto add = [&](int x0, int y0, int x1, int y1) { out[y0 * (w + 1) + x0].push_back({x1, y1}); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!filled(x, y)) continue;
            if (!filled(x, y - 1)) add(x, y, x + 1, y);
            if (!filled(x + 1, y)) add(x + 1, y, x + 1, y + 1);
            if (!filled(x, y + 1)) add(x + 1, y + 1, x, y + 1);
            if (!filled(x - 1, y)) add(x, y + 1, x, y);
        }
    for (auto& o : out) std::shuffle(o.begin(), o.end(), g);
    Rings rings;
    for (int start = 0; start < static_cast<int>(out.size()); ++start)
        while (!out[start].empty()) {
            Ring r;
            int at = start;
            do {
                r.push_back({static_cast<double>(at % (w + 1)), static_cast<double>(at / (w + 1))});
                auto next = out[at].back();
                out[at].pop_back();
                at = next.second * (w + 1) + next.first;
            } while (at != start);
            if (g() % 2) {
                Ring straightless;
                for (std::size_t k = 0; k < r.size(); ++k) {
                    Point2 a = r[(k + r.size() - 1) % r.size()], b = r[k], c = r[(k + 1) % r.size()];
                    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) != 0) straightless.push_back(b);
                }
                r = straightless;
            }
            std::rotate(r.begin(), r.begin() + g() % r.size(), r.end());
            fill.push_back(RingArea(r) > 0 ? 1 : -1);
            if (g() % 4 == 0) std::reverse(r.begin(), r.end());
            rings.push_back(r);
        }
    return rings;
}

TEST(Triangulate, RandomCellRegions) {
    // Random cells: holes, islands, holes touching their outer ring and
    // each other at corners and along edges, rings pinched into figure
    // eights. The filled cells are the even-odd region.
    std::mt19937 g(5);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Mostly small; the last hundred larger, where bridges land on
        // places that several rings touch.
        int w = round < 300 ? 3 + round % 9 : 12 + round % 19, h = round < 300 ? 3 + (round / 9) % 7 : 12 + (round / 19) % 13;
        std::vector<std::vector<int>> cells(h, std::vector<int>(w));
        int any = 0;
        for (auto& row : cells)
            for (int& c : row) any |= c = static_cast<int>(g() % 100) < 55;
        if (!any) continue;
        std::vector<int> fill;
        Rings rings = CellBoundary(cells, g, fill);
        long double cellCount = 0, traced = 0;
        for (const auto& row : cells)
            for (int c : row) cellCount += c;
        for (std::size_t k = 0; k < rings.size(); ++k) traced += fill[k] * std::fabs(RingArea(rings[k]));
        ASSERT_EQ(traced, cellCount);
        ExpectFill(rings, fill, round < 300 ? 24 : 16);
    }
}

TEST(Triangulate, CrossingRingsEndSoundly) {
    // Rings that cross themselves or each other get some fill: the call
    // ends, every triangle is counter-clockwise, uses the rings' points,
    // and the triangles together are no larger than the points' hull box
    // covers once per ring.
    const struct {
        const char* Name;
        Rings Shape;
    } Cases[] = {
        {"bow-tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}},
        {"pentagram", {{{0, 10}, {5.9, -8.1}, {-9.5, 3.1}, {9.5, 3.1}, {-5.9, -8.1}}}},
        {"figure eight, zero signed area", {{{0, 0}, {2, 2}, {4, 0}, {6, 2}, {6, 0}, {4, 2}, {2, 0}, {0, 2}}}},
        {"two crossing boxes", {Box(0, 0, 4, 4), Box(2, 2, 6, 6)}},
        {"hole sticking out", {Box(0, 0, 4, 4), Box(2, 1, 6, 3, 0)}},
        {"ring wound twice", {Circle(0, 0, 5, 7), Circle(0, 0, 5, 7)}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        Flat f = Flatten(c.Shape);
        Result r = Triangulate(f);
        long double area = 0, bound = 0;
        for (std::size_t k = 0; k + 2 < r.Triangles.size(); k += 3)
            area += Cross(f.Points[r.Triangles[k]], f.Points[r.Triangles[k + 1]], f.Points[r.Triangles[k + 2]]) / 2;
        for (const Ring& ring : c.Shape) {
            double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
            for (Point2 p : ring) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            bound += (x1 - x0) * (y1 - y0);
        }
        EXPECT_GT(r.Count, 0);
        EXPECT_LE(area, bound);
    }
}

TEST(Triangulate, RandomRingsEndSoundly) {
    // Random points, crossing at will: from a coarse grid (repeated points,
    // shared vertices, many rings through one place), from the plane, and
    // with magnitudes from 2^-1000 to 2^1000 in one call. The call ends
    // with sound triangles.
    std::mt19937 g(99);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::uniform_int_distribution<int> rings(1, 6), length(3, round % 4 == 3 ? 120 : 40);
        std::uniform_real_distribution<double> fine(0, 100);
        std::uniform_int_distribution<int> coarse(0, round % 4 == 3 ? 2 : 6), mantissa(1, 1000), exponent(-1000, 1000);
        Rings shape(rings(g));
        for (Ring& r : shape) {
            int n = length(g);
            for (int k = 0; k < n; ++k) {
                switch (round % 4) {
                    case 1: r.push_back({fine(g), fine(g)}); break;
                    case 2:
                        r.push_back({std::ldexp(mantissa(g), exponent(g)), std::ldexp(mantissa(g), exponent(g))});
                        break;
                    default: r.push_back({double(coarse(g)), double(coarse(g))}); break;
                }
            }
        }
        Flat f = Flatten(shape);
        Result r = Triangulate(f);
        EXPECT_LE(r.Count, 3 * static_cast<std::int32_t>(f.Points.size()));
    }
}

TEST(Triangulate, LargeRingsFinish) {
    // Ten thousand points: a wavy circle, and a comb of 2500 teeth with
    // a hole in its spine. Each must still be filled exactly, quickly.
    Ring wavy;
    for (int k = 0; k < 10000; ++k) {
        double a = 2 * Pi * k / 10000, q = 100 + 20 * std::sin(a * 97);
        wavy.push_back({q * std::cos(a), q * std::sin(a)});
    }
    auto start = std::chrono::steady_clock::now();
    ExpectFill({wavy, Circle(0, 0, 50, 500, 0), Circle(0, 0, 20, 300)}, {1, -1, 1}, 20);
    ExpectFill({Comb(2500), Box(10, 0.2, 4000, 0.8)}, {1, -1}, 20);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Generous: the checks themselves take most of it; a quadratic search
    // with no index would take far longer.
    EXPECT_LT(seconds, 20.0);
    std::cout << "large rings with their checks: " << seconds << " s\n";
}

}  // namespace
