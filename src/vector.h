// The point type shared by readers and writers, its six constants and its
// operations. Every component is the one that 80-bit extended arithmetic,
// rounded to float once when stored, gives.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "float_rounding.h"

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
//
// Those go in doubles first, the x87 taking over only where a double might
// round otherwise (float_rounding.h): a product of two floats is exact in
// a double, and a sum of such products, rounded to 53 bits once or twice,
// lies within a few units of its last place of the exact sum, as the
// extended value does.

// The extended ways, out of line so that no x87 code stands in the loops
// that nearly always take the double way.
float ExtendedMagnitude(float x, float y, float z);
float ExtendedDifference(float a, float b, float c, float d);

// The root of a sum of three squares of floats, rounded to float through
// the extended sum.
inline float Magnitude(point p) {
    const double root = std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y +
                                  static_cast<double>(p.z) * p.z);
    if (RoundsToFloatAlike(root) || root == 0.0) return static_cast<float>(root);
    return ExtendedMagnitude(p.x, p.y, p.z);
}

inline point Unit(point p) {
    const float mag = Magnitude(p);
    if (mag == 0.0f) return ZeroVector;
    return {p.x / mag, p.y / mag, p.z / mag};
}

// A hash of the bits of p, for tables of points met before.
inline std::uint32_t BitsHash(point p) {
    const std::uint32_t h = std::bit_cast<std::uint32_t>(p.x) * 0x9E3779B1u ^
                            std::bit_cast<std::uint32_t>(p.y) * 0x85EBCA77u ^
                            std::bit_cast<std::uint32_t>(p.z) * 0xC2B2AE3Du;
    return h ^ (h >> 15);
}

inline int operator==(point p1, point p2) {
    return p1.x == p2.x && p1.y == p2.y && p1.z == p2.z;
}

inline point operator+(point p1, point p2) { return {p1.x + p2.x, p1.y + p2.y, p1.z + p2.z}; }

inline point operator-(point p1, point p2) { return {p1.x - p2.x, p1.y - p2.y, p1.z - p2.z}; }

// a * b - c * d of floats, rounded to float through extended precision.
inline float DifferenceOfProducts(float a, float b, float c, float d) {
    const double r = static_cast<double>(a) * b - static_cast<double>(c) * d;
    if (RoundsToFloatAlike(r) || r == 0.0) return static_cast<float>(r);
    return ExtendedDifference(a, b, c, d);
}

// Cross product, right-handed.
inline point operator*(point p1, point p2) {
    return {DifferenceOfProducts(p1.y, p2.z, p2.y, p1.z), DifferenceOfProducts(p1.z, p2.x, p2.z, p1.x),
            DifferenceOfProducts(p1.x, p2.y, p2.x, p1.y)};
}

inline point operator*(float a, point p1) { return {a * p1.x, a * p1.y, a * p1.z}; }

}  // namespace Trivex
