// The point operations, rounded once per component from 80-bit arithmetic.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
