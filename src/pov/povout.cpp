// The current level shared by every writer, and the keyword-and-vector
// line. Owns index; index is raised and lowered by the writers that open
// and close a statement, and set back to 0 by ResetProgram.
#include "povout.h"

#include "output.h"

namespace Trivex {

std::int16_t index = 0;
Written_Type Written;

void WriteVectorLine(const char* keyword, point v) {
    Put(Indent(index));
    Put(keyword);
    WriteVector(v);
    Put("\n");
}

}  // namespace Trivex
