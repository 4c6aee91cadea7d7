// Placeholder until mesh output is built.
#include "povout.h"

namespace Trivex {

void WriteMesh(PolyLine_Type, const point*, const point*, const std::int16_t (*)[4], const std::int32_t*, WriteMode) {}

}  // namespace Trivex
