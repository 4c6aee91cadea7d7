// The quick side test of pov/smooth_rule.h: the vector forms, for both
// triangles of a corner set and for four sets, answer bit for bit as the
// single form does; and none ever calls a triangle clear that exact
// arithmetic puts on the plane or across it, also where the products fall
// among the denormal floats. POV-Ray's own verdicts are pinned by tests/povray/smooth_rule.sh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "pov/smooth_rule.h"

using namespace Trivex;

namespace {

std::uint64_t State = 88172645463325252ull;
std::uint32_t Next() {  // xorshift
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return static_cast<std::uint32_t>(State >> 32);
}
int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low + 1)); }

struct Set {
    point p[4], n[4];
};

// A float of every kind a drawing or a crafted file can bring.
float AnyFloat() {
    static const float Special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-45f, -1e-40f, 1e-30f, 3e38f, -3e38f,
                                    std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    const std::uint32_t k = Next() % 16;
    if (k < std::size(Special)) return Special[k];
    return std::ldexp(static_cast<float>(Between(-1000, 1000)), Between(-140, 100));
}

struct Four {
    point set[4][8];
    float end = 0;  // the last load reaches it
};

int SingleForm(const Set& s) {
    return NormalsClearlyStand(s.p[0], s.p[1], s.p[2], s.n[0], s.n[1], s.n[2]) |
           NormalsClearlyStand(s.p[0], s.p[2], s.p[3], s.n[0], s.n[2], s.n[3]) << 1;
}

TEST(SmoothRule, BothTrianglesOfASetAnswerAsEachAlone) {
    const point Z = {0, 0, 1}, D = {0, 0, -1}, O = {0, 0, 0};
    const point Q[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const struct {
        const char* Why;
        Set s;
        int Clear;
    } Table[] = {
        {"both up", {{Q[0], Q[1], Q[2], Q[3]}, {Z, Z, Z, Z}}, 3},
        {"both down", {{Q[0], Q[1], Q[2], Q[3]}, {D, D, D, D}}, 3},
        {"corner 1 only in the first", {{Q[0], Q[1], Q[2], Q[3]}, {Z, D, Z, Z}}, 2},
        {"corner 3 only in the second", {{Q[0], Q[1], Q[2], Q[3]}, {Z, Z, Z, O}}, 1},
        {"corner 2 in both", {{Q[0], Q[1], Q[2], Q[3]}, {Z, Z, {1, 0, 0}, Z}}, 0},
        {"folded: the second faces down, all its normals below", {{Q[0], Q[1], Q[2], {2, 1, 0}}, {Z, Z, Z, Z}}, 3},
        {"the second a line", {{Q[0], Q[1], Q[2], {2, 2, 0}}, {Z, Z, Z, Z}}, 1},
        {"the first a line", {{Q[0], {1, 1, 0}, Q[2], Q[3]}, {Z, Z, Z, Z}}, 2},
    };
    for (const auto& c : Table) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(SetNormalsClearlyStand(c.s.p, c.s.n), c.Clear);
        EXPECT_EQ(SingleForm(c.s), c.Clear);
    }
    // Random sets: a plain quad with normals tilted about the face's, and
    // then any floats at all (zeros, denormals, huge, infinite, NaN).
    int clear = 0, unclear = 0, sets[4] = {};
    static Four four;  // kept across sets: each fills its own place
    for (int i = 0; i < 200000; ++i) {
        Set s;
        if (i % 2 == 0) {
            const float scale = std::ldexp(1.0f, Between(-80, 80)), shift = static_cast<float>(Between(-1000, 1000));
            for (auto& p : s.p)
                p = {shift + scale * Between(-50, 50), shift + scale * Between(-50, 50), scale * Between(-3, 3)};
            const float up = Between(0, 1) ? 1.0f : -1.0f;
            for (auto& n : s.n)
                n = Unit(point{0.2f * Between(-5, 5), 0.2f * Between(-5, 5), Between(0, 15) ? up : -up});
        } else {
            for (auto& p : s.p) p = {AnyFloat(), AnyFloat(), AnyFloat()};
            for (auto& n : s.n) n = {AnyFloat(), AnyFloat(), AnyFloat()};
        }
        const int single = SingleForm(s);
        ASSERT_EQ(SetNormalsClearlyStand(s.p, s.n), single) << "set " << i;
        // Four sets side by side, this one in each place in turn.
        for (int k = 0; k < 4; ++k) {
            four.set[i % 4][k] = s.p[k];
            four.set[i % 4][4 + k] = s.n[k];
        }
        sets[i % 4] = single;
        if (i % 4 == 3) {
            const int clear = FourSetsClearlyStand(four.set);
            for (int k = 0; k < 4; ++k) ASSERT_EQ((clear >> k & 1) | (clear >> (3 + k) & 2), sets[k]) << "set " << i;
        }
        clear += single == 3;
        unclear += single == 0;
    }
    // Both kinds came up often, or the comparison said little.
    EXPECT_GT(clear, 20000);
    EXPECT_GT(unclear, 20000);
}

// The side of n against the triangle (a, b, c) in integers, where every
// coordinate is a small integer times the same power of two: exact.
int ExactSide(const std::int64_t a[3], const std::int64_t b[3], const std::int64_t c[3], const std::int64_t n[3]) {
    const std::int64_t u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const std::int64_t v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const std::int64_t x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    const std::int64_t d = x * n[0] + y * n[1] + z * n[2];
    return (d > 0) - (d < 0);
}

TEST(SmoothRule, QuickTestNeverClearsWhatExactArithmeticDoesNot) {
    // Triangles of integers below 2^11 scaled by 2^s, the normals' of
    // integers below 2^7 scaled by 2^t. At the small scales the float
    // products are denormals, whose rounding is not relative to them: a
    // margin that went down with them cleared triangles there that a
    // normal crosses; now none is cleared there, and the exact way judges.
    const struct {
        int s, t, Cleared;  // Cleared: some are to be
    } Scales[] = {{0, 0, 1}, {-20, 0, 1}, {30, -5, 1}, {-50, 0, 1}, {-70, -3, 0}, {-74, 0, 0}, {-76, -2, 0},
                  {-78, 0, 0}, {-80, -4, 0}};
    for (const auto& scale : Scales) {
        SCOPED_TRACE(scale.s);
        int checked = 0, cleared = 0;
        for (int i = 0; i < 40000; ++i) {
            std::int64_t q[3][3], m[3][3];
            for (auto& corner : q)
                for (auto& k : corner) k = Between(-1500, 1500);
            // One normal nearly or exactly in the plane: the others
            // straight off it, the third the first turned by a little.
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k) m[c][k] = Between(-100, 100);
            point p[3], n[3];
            for (int c = 0; c < 3; ++c) {
                p[c] = {std::ldexp(static_cast<float>(q[c][0]), scale.s), std::ldexp(static_cast<float>(q[c][1]), scale.s),
                        std::ldexp(static_cast<float>(q[c][2]), scale.s)};
                n[c] = {std::ldexp(static_cast<float>(m[c][0]), scale.t), std::ldexp(static_cast<float>(m[c][1]), scale.t),
                        std::ldexp(static_cast<float>(m[c][2]), scale.t)};
            }
            if (!NormalsClearlyStand(p[0], p[1], p[2], n[0], n[1], n[2])) continue;
            ++cleared;
            const int side = ExactSide(q[0], q[1], q[2], m[0]);
            ASSERT_NE(side, 0) << "case " << i;
            ASSERT_EQ(ExactSide(q[0], q[1], q[2], m[1]), side) << "case " << i;
            ASSERT_EQ(ExactSide(q[0], q[1], q[2], m[2]), side) << "case " << i;
            ++checked;
        }
        if (scale.Cleared) {
            EXPECT_GT(cleared, 1000);
        }
    }
}

}  // namespace
