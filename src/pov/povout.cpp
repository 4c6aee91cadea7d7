// The indentation shared by every writer: the three level strings, the
// current level and the keyword-and-vector line. Owns indent and index;
// index is raised and lowered by the writers that open and close a
// statement, and set back to 0 by ResetProgram.
#include "povout.h"

#include "output.h"

namespace Trivex {

const char* const indent[3] = {"", "  ", "    "};
std::int16_t index = 0;

void WriteVectorLine(const char* keyword, point v) {
    Put(Indent(index));
    Put(keyword);
    WriteVector(v);
    Put("\n");
}

}  // namespace Trivex
