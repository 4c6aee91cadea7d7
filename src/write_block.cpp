// Placeholder until the writers are built.
#include "povout.h"
namespace Trivex {
void WriteBlockStart(Block_Type) {}
void WriteBlockEnd(Block_Type) {}
void WriteInsertEntity(Insert_Type) {}
}  // namespace Trivex
