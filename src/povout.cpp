// The indentation levels shared by every writer.
#include "povout.h"

namespace Trivex {

const char* const indent[3] = {"", "  ", "    "};
std::int16_t index = 0;

}  // namespace Trivex
