// Placeholder until the preview's screen is built.
#include "screen.h"

namespace Trivex {

void OpenScreen(const char*) {}
void CloseScreen() {}

}  // namespace Trivex
