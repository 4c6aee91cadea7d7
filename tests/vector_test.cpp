// The point operations, rounded once per component from 80-bit arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "harness.h"
#include "vector.h"

using namespace Trivex;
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
