// Placeholder until the entity readers are built.
#include "trivex.h"

namespace Trivex {

void ReadCircle() {}
void Read3DFace() {}
void ReadInsert() {}

}  // namespace Trivex
