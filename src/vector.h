// The point type shared by readers and writers, its six constants and its
// operations. Every component is formed in 80-bit extended precision and
// rounded to float once, when it is stored.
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

inline point Unit(point p) {
    Extended sum = static_cast<Extended>(p.x) * p.x + static_cast<Extended>(p.y) * p.y +
                   static_cast<Extended>(p.z) * p.z;
    float mag = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    if (mag == 0.0f) return ZeroVector;
    return {static_cast<float>(static_cast<Extended>(p.x) / mag),
            static_cast<float>(static_cast<Extended>(p.y) / mag),
            static_cast<float>(static_cast<Extended>(p.z) / mag)};
}

inline int operator==(point p1, point p2) {
    return p1.x == p2.x && p1.y == p2.y && p1.z == p2.z;
}

inline point operator+(point p1, point p2) {
    return {static_cast<float>(static_cast<Extended>(p1.x) + p2.x),
            static_cast<float>(static_cast<Extended>(p1.y) + p2.y),
            static_cast<float>(static_cast<Extended>(p1.z) + p2.z)};
}

inline point operator-(point p1, point p2) {
    return {static_cast<float>(static_cast<Extended>(p1.x) - p2.x),
            static_cast<float>(static_cast<Extended>(p1.y) - p2.y),
            static_cast<float>(static_cast<Extended>(p1.z) - p2.z)};
}

// Cross product, right-handed.
inline point operator*(point p1, point p2) {
    return {static_cast<float>(static_cast<Extended>(p1.y) * p2.z - static_cast<Extended>(p2.y) * p1.z),
            static_cast<float>(static_cast<Extended>(p1.z) * p2.x - static_cast<Extended>(p2.z) * p1.x),
            static_cast<float>(static_cast<Extended>(p1.x) * p2.y - static_cast<Extended>(p2.x) * p1.y)};
}

inline point operator*(float a, point p1) {
    return {static_cast<float>(static_cast<Extended>(a) * p1.x),
            static_cast<float>(static_cast<Extended>(a) * p1.y),
            static_cast<float>(static_cast<Extended>(a) * p1.z)};
}

}  // namespace Trivex
