// The cross product and unit vector done wholly in 80-bit arithmetic, with
// no double way in front: the reference the quick vector ways are checked
// against bit for bit.
#pragma once
#include "vector.h"

namespace TrivexTest {

inline Trivex::point Cross80(Trivex::point a, Trivex::point b) {
    using Trivex::ExtendedDifference;
    return {ExtendedDifference(a.y, b.z, b.y, a.z), ExtendedDifference(a.z, b.x, b.z, a.x),
            ExtendedDifference(a.x, b.y, b.x, a.y)};
}

inline Trivex::point Unit80(Trivex::point p) {
    const float mag = Trivex::ExtendedMagnitude(p.x, p.y, p.z);
    if (mag == 0.0f) return Trivex::ZeroVector;
    return {p.x / mag, p.y / mag, p.z / mag};
}

}  // namespace TrivexTest
