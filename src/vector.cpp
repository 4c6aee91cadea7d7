// The constant vectors and the extended ways of the vector operations.
#include "vector.h"

namespace Trivex {

const point ZeroVector = {0.0f, 0.0f, 0.0f};
const point XUnit = {1.0f, 0.0f, 0.0f};
const point YUnit = {0.0f, 1.0f, 0.0f};
const point ZUnit = {0.0f, 0.0f, 1.0f};
const point MinVector = {-3.4e38f, -3.4e38f, -3.4e38f};
const point MaxVector = {3.4e38f, 3.4e38f, 3.4e38f};

float ExtendedMagnitude(float x, float y, float z) {
    // Widening one factor of each product before it multiplies keeps the product, at most 48 bits,
    // exact, so up to the root only the additions round.
    const Extended sum = static_cast<Extended>(x) * x + static_cast<Extended>(y) * y + static_cast<Extended>(z) * z;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

float ExtendedDifference(float a, float b, float c, float d) {
    // With a = b = 4097, c = 4096 and d = 4098 this gives 1; products rounded to float would both
    // be 16785408 and cancel to 0.
    return static_cast<float>(static_cast<Extended>(a) * b - static_cast<Extended>(c) * d);
}

}  // namespace Trivex
