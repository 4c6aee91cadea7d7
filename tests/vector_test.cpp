// The point operations, rounded once per component from 80-bit arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "extended_reference.h"
#include "harness.h"
#include "vector.h"
#include "vector4.h"

using namespace Trivex;
using namespace TrivexTest;
using TrivexTest::ExpectPoint;

namespace {

TEST(Vector, UnitScalesToLengthOne) {
    ExpectPoint(Unit({0, 0, 0}), 0, 0, 0);
    ExpectPoint(Unit({3, 0, 4}), 0.6f, 0, 0.8f);
    ExpectPoint(Unit({0, 1e-30f, 0}), 0, 1, 0);
    ExpectPoint(Unit({0, 0, -7}), 0, 0, -1);
    // The squares underflow in float but not in the extended sum.
    ExpectPoint(Unit({1e-25f, 0, 0}), 1, 0, 0);
}

TEST(Vector, UnitDividesByTheFloatMagnitude) {
    // |(1,4,0)| = sqrt(17); 1 divided by its float gives 0x1.f0b686p-3,
    // where dividing by the exact root would give 0x1.f0b684p-3.
    point u = Unit({1, 4, 0});
    EXPECT_EQ(u.x, 0x1.f0b686p-3f);
    EXPECT_EQ(u.z, 0.0f);
}

TEST(Vector, CrossProductIsRightHanded) {
    ExpectPoint(XUnit * YUnit, 0, 0, 1);
    ExpectPoint(ZUnit * XUnit, 0, 1, 0);
    ExpectPoint(YUnit * ZUnit, 1, 0, 0);
    ExpectPoint(YUnit * XUnit, 0, 0, -1);
    point p = {1.5f, -2, 7};
    ExpectPoint(p * p, 0, 0, 0);
}

TEST(Vector, CrossProductRoundsOnce) {
    // y1*z2 - y2*z1 with products that cancel exactly in 80 bits but not
    // after rounding each product to float.
    point a = {0, 1 + 0x1p-23f, 1};
    point b = {0, 1, 1 - 0x1p-23f};
    point c = a * b;
    EXPECT_EQ(c.x, -0x1p-46f);
}

TEST(Vector, SumsDifferencesAndScaling) {
    ExpectPoint(point{1, 2, 3} + point{0.5f, -2, 1e-8f}, 1.5f, 0, 3);
    ExpectPoint(point{1, 2, 3} - point{1, 2, 3}, 0, 0, 0);
    ExpectPoint(2.5f * point{1, -2, 0}, 2.5f, -5, 0);
}

TEST(Vector, EqualityIsExact) {
    EXPECT_EQ(point({0, 0, 0}) == point({-0.0f, 0, 0}), 1);
    EXPECT_EQ(point({1, 2, 3}) == point({1, 2, 3.0000002f}), 0);
    EXPECT_EQ(point({NAN, 0, 0}) == point({NAN, 0, 0}), 0);
}

// The double ways against the extended ones they stand for: the same
// float, bit for bit, for values all over the float range, and for the
// ones next to a half-way point, where only the extended way can tell.
float RandomFloat(std::mt19937& g) {
    std::uint32_t bits = g();
    // Every exponent, subnormals included, but not infinity or NaN.
    if (((bits >> 23) & 0xff) == 0xff) bits &= ~(std::uint32_t{1} << 30);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(Vector, DoubleWaysGiveTheExtendedFloats) {
    std::mt19937 g(7);
    for (int i = 0; i < 1000000; ++i) {
        // Components of like size too, where the sums keep their low bits.
        const float scale = std::ldexp(1.0f, static_cast<int>(g() % 60) - 30);
        const int alike = i % 2;
        float v[4];
        for (float& x : v) x = alike ? scale * (static_cast<float>(g() % 0x1000000) - 0x800000) : RandomFloat(g);
        ASSERT_EQ(Bits(Magnitude({v[0], v[1], v[2]})), Bits(ExtendedMagnitude(v[0], v[1], v[2])))
            << v[0] << " " << v[1] << " " << v[2];
        ASSERT_EQ(Bits(DifferenceOfProducts(v[0], v[1], v[2], v[3])), Bits(ExtendedDifference(v[0], v[1], v[2], v[3])))
            << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
    }
}

TEST(Vector, ValuesNextToAHalfTakeTheExtendedWay) {
    // 1549 * 10831 / 2^24 = 1 + 3 * 2^-24 is half-way between the floats
    // 1 + 2^-23 and 1 + 2^-22. Less 2^-60 it rounds down; rounded to a
    // double first it would be the half and go to the even one above.
    EXPECT_EQ(DifferenceOfProducts(1549, 10831 * 0x1p-24f, 0x1p-30f, 0x1p-30f), 1 + 0x1p-23f);
    EXPECT_EQ((point{0, 1549, 0x1p-30f} * point{0, 0x1p-30f, 10831 * 0x1p-24f}).x, 1 + 0x1p-23f);
    // Plus 2^-60 it rounds up either way.
    EXPECT_EQ(DifferenceOfProducts(1549, 10831 * 0x1p-24f, -0x1p-30f, 0x1p-30f), 1 + 0x1p-22f);
    // Roots next to the odd 25-bit hypotenuse c of 14835226, 14823278 and
    // a small third side: half-way between two floats.
    std::mt19937 g(11);
    for (int i = 0; i < 10000; ++i) {
        const float z = std::ldexp(1.0f + static_cast<float>(g() % 4096) / 4096.0f, -static_cast<int>(g() % 40));
        const point p = {14835226, 14823278, z};
        ASSERT_EQ(Bits(Magnitude(p)), Bits(ExtendedMagnitude(p.x, p.y, p.z))) << z;
    }
}

}  // namespace

#if defined(__SSE2__)
// The four-lane ways against the extended arithmetic they stand for: each
// lane, when the call says the double way held, is bit for bit the float of
// the 80-bit cross product and unit vector, and a lane next to a half-way
// point makes the call refuse.
Points4 Lanes(const point p[4]) {
    return {_mm_setr_ps(p[0].x, p[1].x, p[2].x, p[3].x), _mm_setr_ps(p[0].y, p[1].y, p[2].y, p[3].y),
            _mm_setr_ps(p[0].z, p[1].z, p[2].z, p[3].z)};
}

point Lane(const Points4& p, int k) {
    float x[4], y[4], z[4];
    _mm_storeu_ps(x, p.x);
    _mm_storeu_ps(y, p.y);
    _mm_storeu_ps(z, p.z);
    return {x[k], y[k], z[k]};
}

void ExpectSameBits(point got, point want, const char* what, point a, point b) {
    EXPECT_TRUE(Bits(got.x) == Bits(want.x) && Bits(got.y) == Bits(want.y) && Bits(got.z) == Bits(want.z))
        << what << " of (" << a.x << " " << a.y << " " << a.z << ") (" << b.x << " " << b.y << " " << b.z
        << "): " << got.x << " " << got.y << " " << got.z << " for " << want.x << " " << want.y << " " << want.z;
}

// a * b exactly half-way between two floats: odd factors whose product has
// 25 bits, scaled; c * d a little either side, so the double rounding
// lands on or next to the half.
void HalfWayProducts(std::mt19937& g, float& a, float& b, float& c, float& d) {
    std::uint32_t m1, m2;
    do {
        m1 = (g() % 0x1000) | 0x801;
        m2 = (g() % 0x4000) | 1;
    } while (std::uint64_t{m1} * m2 < (1u << 24) || std::uint64_t{m1} * m2 >= (1u << 25));
    const int s = static_cast<int>(g() % 40) - 20;
    a = std::ldexp(static_cast<float>(m1), s - 12);
    b = std::ldexp(static_cast<float>(m2), -12);
    c = std::ldexp(g() % 2 ? 1.0f : -1.0f, s - 24 - static_cast<int>(g() % 40));
    d = std::ldexp(1.0f + static_cast<float>(g() % 8) / 8.0f, -static_cast<int>(g() % 20));
}

// The components of one random kind: anything in the float range; like
// sizes; near-cancelling pairs; a few special values.
float Component(std::mt19937& g, int kind, float like) {
    static const float Special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0x1p-149f, -0x1p-126f, 0x1.fffffep127f,
                                    -0x1.fffffep127f, INFINITY, -INFINITY, 1e-20f, 3e30f};
    switch (kind) {
        case 0: return RandomFloat(g);
        case 1: return std::ldexp(static_cast<float>(g() % 0x1000000) - 0x800000, static_cast<int>(g() % 60) - 50);
        case 2: {
            // A few units of the last place from `like`.
            std::uint32_t b = Bits(like) + g() % 5 - 2;
            float f;
            std::memcpy(&f, &b, sizeof f);
            return std::isfinite(f) ? f : like;
        }
        default: return Special[g() % (sizeof Special / sizeof Special[0])];
    }
}

template <class Ways>
void ExpectExtendedBits() {
    std::mt19937 g(23);
    int taken = 0, calls = 0;
    for (int i = 0; i < 250000; ++i) {
        point a[4], b[4];
        for (int k = 0; k < 4; ++k) {
            const int kind = static_cast<int>(g() % 16);  // mostly ordinary ones
            const int special = kind == 15 ? 3 : kind < 5 ? 0 : kind < 10 ? 1 : 2;
            const float x = Component(g, special == 2 ? 1 : special, 0), y = Component(g, special == 2 ? 1 : special, 0);
            a[k] = {x, y, Component(g, special == 2 ? 1 : special, 0)};
            // b near a multiple of a: products that cancel in the cross.
            b[k] = {Component(g, special, x), Component(g, special, y), Component(g, special, a[k].z)};
            if (special == 0 && i % 7 == 0) HalfWayProducts(g, a[k].y, b[k].z, b[k].y, a[k].z);
        }
        Points4 c, u;
        const int crossed = Ways::Cross(Lanes(a), Lanes(b), c), united = Ways::Unit(Lanes(a), u);
        calls += 2;
        taken += crossed + united;
        for (int k = 0; k < 4; ++k) {
            if (crossed) {
                ExpectSameBits(Lane(c, k), Cross80(a[k], b[k]), "cross", a[k], b[k]);
                ExpectSameBits(Lane(c, k), a[k] * b[k], "cross", a[k], b[k]);
            }
            if (united) {
                ExpectSameBits(Lane(u, k), Unit80(a[k]), "unit", a[k], a[k]);
                ExpectSameBits(Lane(u, k), Unit(a[k]), "unit", a[k], a[k]);
            }
        }
        if (::testing::Test::HasFailure()) break;
    }
    // The quick way must be the usual one, or it gains nothing: refused are
    // mostly lanes of values below the normal floats.
    EXPECT_GT(taken, calls * 3 / 4);
}

template <class Ways>
void ExpectHalvesRefused() {
    std::mt19937 g(29);
    const point ordinary = {1, 2, 3};
    for (int i = 0; i < 2000; ++i) {
        point a[4] = {ordinary, ordinary, ordinary, ordinary}, b[4] = {ordinary, ordinary, ordinary, ordinary};
        const int k = i % 4;
        a[k] = {0, 0, 0};
        b[k] = {0, 0, 0};
        HalfWayProducts(g, a[k].y, b[k].z, b[k].y, a[k].z);
        Points4 c;
        // c d below 64 units of the double's last place of a b: within the
        // margin of the half.
        if (std::fabs(b[k].y * a[k].z) <= std::fabs(a[k].y * b[k].z) * 0x1p-48f) {
            ASSERT_EQ(Ways::Cross(Lanes(a), Lanes(b), c), 0) << a[k].y << " " << b[k].z << " " << b[k].y << " " << a[k].z;
        }
        // Roots next to the odd 25-bit hypotenuse of 14835226 and 14823278.
        const float z = std::ldexp(1.0f + static_cast<float>(g() % 4096) / 4096.0f, -static_cast<int>(g() % 20) - 8);
        point p[4] = {ordinary, ordinary, ordinary, ordinary};
        p[k] = {14835226, 14823278, z};
        Points4 u;
        ASSERT_EQ(Ways::Unit(Lanes(p), u), 0) << z;
    }
    // And the ordinary lanes alone are taken.
    point o[4] = {ordinary, ordinary, ordinary, ordinary};
    Points4 c, u;
    EXPECT_EQ(Ways::Cross(Lanes(o), Lanes(o), c), 1);
    EXPECT_EQ(Ways::Unit(Lanes(o), u), 1);
}

// Two doubles a register, and four where this processor has AVX2.
TEST(Vector4, LanesGiveTheExtendedBits) {
    ExpectExtendedBits<NarrowLanes>();
#if defined(TRIVEX_WIDE_LANES)
    if (HasWideLanes()) ExpectExtendedBits<WideLanes>();
#endif
}

TEST(Vector4, LanesNextToAHalfAreRefused) {
    ExpectHalvesRefused<NarrowLanes>();
#if defined(TRIVEX_WIDE_LANES)
    if (HasWideLanes()) ExpectHalvesRefused<WideLanes>();
#endif
}
#endif
