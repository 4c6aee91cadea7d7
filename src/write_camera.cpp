// Placeholder until the writers are built.
#include "povout.h"
namespace Trivex {
void WriteCamera(ViewPort_Type) {}
}  // namespace Trivex
