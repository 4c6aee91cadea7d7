// The constant vectors.
#include "vector.h"

namespace Trivex {

const point ZeroVector = {0.0f, 0.0f, 0.0f};
const point XUnit = {1.0f, 0.0f, 0.0f};
const point YUnit = {0.0f, 1.0f, 0.0f};
const point ZUnit = {0.0f, 0.0f, 1.0f};
const point MinVector = {-3.4e38f, -3.4e38f, -3.4e38f};
const point MaxVector = {3.4e38f, 3.4e38f, 3.4e38f};

}  // namespace Trivex
