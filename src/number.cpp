// Placeholder until the writers are built.
#include "povout.h"
namespace Trivex {
int FormatNumber(long double, char* text) { text[0] = '0'; text[1] = 0; return 1; }
void WriteNumber(long double) {}
void WriteVector(point) {}
}  // namespace Trivex
