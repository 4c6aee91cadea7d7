// The point type shared by readers and writers, its six constants and its
// operations. Every component is the one that 80-bit extended arithmetic,
// rounded to float once when stored, gives.
#pragma once
#include <cmath>
#include <limits>

namespace Trivex {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the vector arithmetic and the number format need the 80-bit long double");

struct point {
    float x, y, z;
};

extern const point ZeroVector;
extern const point XUnit;
extern const point YUnit;
extern const point ZUnit;
extern const point MinVector;  // start of a running maximum
extern const point MaxVector;  // start of a running minimum

using Extended = long double;

// One float operation rounded through the extended value gives the float
// the operation itself rounds to: a 64-bit significand is more than twice
// 24 bits and two more, so the second rounding never meets a tie the
// first one made. So a sum, a difference, a product of two floats and a
// quotient are done in float, which spares the x87 its stores and reloads
// on the way back to float; only sums of products need the extended steps.
inline point Unit(point p) {
    Extended sum = static_cast<Extended>(p.x) * p.x + static_cast<Extended>(p.y) * p.y +
                   static_cast<Extended>(p.z) * p.z;
    float mag = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    if (mag == 0.0f) return ZeroVector;
    return {p.x / mag, p.y / mag, p.z / mag};
}

inline int operator==(point p1, point p2) {
    return p1.x == p2.x && p1.y == p2.y && p1.z == p2.z;
}

inline point operator+(point p1, point p2) { return {p1.x + p2.x, p1.y + p2.y, p1.z + p2.z}; }

inline point operator-(point p1, point p2) { return {p1.x - p2.x, p1.y - p2.y, p1.z - p2.z}; }

// Cross product, right-handed.
inline point operator*(point p1, point p2) {
    return {static_cast<float>(static_cast<Extended>(p1.y) * p2.z - static_cast<Extended>(p2.y) * p1.z),
            static_cast<float>(static_cast<Extended>(p1.z) * p2.x - static_cast<Extended>(p2.z) * p1.x),
            static_cast<float>(static_cast<Extended>(p1.x) * p2.y - static_cast<Extended>(p2.x) * p1.y)};
}

inline point operator*(float a, point p1) { return {a * p1.x, a * p1.y, a * p1.z}; }

}  // namespace Trivex
