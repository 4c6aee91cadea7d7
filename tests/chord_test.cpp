// The chord rule (src/geom/chord.h): segment counts of arcs by their sweep
// and by an absolute error, the cap, and that every chord of the count
// given keeps its error under the tolerance while one fewer would not.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geom/chord.h"

using namespace Trivex;

namespace {

const long double Pi = 3.141592653589793238462643383279502884L;

TEST(ArcSegments, CountsBySweep) {
    const struct {
        long double sweep;
        int segments;
    } cases[] = {
        {2 * Pi, 71},  {-2 * Pi, 71}, {Pi, 36}, {Pi / 2, 18}, {1e-9L, 1}, {0, 1},
        {100 * Pi, MaxChordSegments}, {std::numeric_limits<long double>::quiet_NaN(), MaxChordSegments},
        {std::numeric_limits<long double>::infinity(), MaxChordSegments},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.sweep));
        EXPECT_EQ(ArcSegments(c.sweep), c.segments);
    }
}

// The absolute form: the fewest segments whose chords stray less than the
// tolerance, at most the cap.
TEST(ArcSegments, KeepsTheChordErrorUnderTheTolerance) {
    const struct {
        long double radius, sweep, tolerance;
    } cases[] = {
        {1, 2 * Pi, 1e-3L}, {1000, Pi / 3, 0.01L}, {0.5L, 1.5L * Pi, 1e-4L}, {25, -Pi, 0.2L}, {3, 2 * Pi, 1e-2L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.radius));
        const int n = ArcSegments(c.radius, c.sweep, c.tolerance);
        const auto error = [&](int k) { return c.radius * (1 - std::cos(std::fabs(c.sweep) / k / 2)); };
        EXPECT_LE(error(n), c.tolerance);
        if (n > 1) {
            EXPECT_GT(error(n - 1), c.tolerance * 0.999L);
        }
    }
    // The relative rule is the absolute one at a thousandth of the radius.
    EXPECT_EQ(ArcSegments(7, 2 * Pi, ChordTolerance(7)), ArcSegments(2 * Pi));
    // An error as large as the radius: two segments a half turn and a bit.
    EXPECT_EQ(ArcSegments(1, Pi * 1.01L, 5), 2);
    EXPECT_EQ(ArcSegments(1e-3L, 1e6L, 1e-9L), MaxChordSegments);
}

TEST(DistanceToSegment, MeasuresToTheNearestPointOfTheSegment) {
    const struct {
        CurvePoint p, a, b;
        long double distance;
    } cases[] = {
        {{1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 1},   // above the middle
        {{-3, 4, 0}, {0, 0, 0}, {2, 0, 0}, 5},  // beyond the first end
        {{5, 0, 4}, {0, 0, 0}, {2, 0, 0}, 5},   // beyond the second end
        {{1, 2, 2}, {1, 0, 0}, {1, 0, 0}, std::sqrt(8.0L)},  // a segment of no length
    };
    for (const auto& c : cases) EXPECT_NEAR(static_cast<double>(DistanceToSegment(c.p, c.a, c.b)),
                                            static_cast<double>(c.distance), 1e-15);
}

}  // namespace
