// The indentation shared by every writer: the three level strings and the
// current level. Owns indent and index; index is raised and lowered by the
// writers that open and close a statement, and set back to 0 by
// ResetProgram.
#include "povout.h"

namespace Trivex {

const char* const indent[3] = {"", "  ", "    "};
std::int16_t index = 0;

}  // namespace Trivex
