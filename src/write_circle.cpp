// Placeholder until the writers are built.
#include "povout.h"
namespace Trivex {
void WriteCircleEntity(Circle_Type, WriteMode) {}
void WriteCylinder(Circle_Type, EndMode) {}
}  // namespace Trivex
