// Placeholder until the writers are built.
#include "povout.h"
namespace Trivex {
void TextureConvert(char*) {}
void WriteTexture(char*) {}
}  // namespace Trivex
