// Placeholder until the mesh reader is built.
#include "trivex.h"

namespace Trivex {

void ReadVertex() {}
void ReadPolyLine() {}

}  // namespace Trivex
