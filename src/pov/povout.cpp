// The current level shared by every writer, and the keyword-and-vector
// line. Owns index; index is raised and lowered by the writers that open
// and close a statement, and set back to 0 by ResetProgram.
#include "povout.h"

#include <cmath>
#include <cstdlib>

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

// The three numbers of a vector's text "<x,y,z>".
static void ReadVectorText(const char* text, double v[3]) {
    const char* s = text + 1;
    for (int k = 0; k < 3; ++k) {
        char* end = nullptr;
        v[k] = std::strtod(s, &end);
        s = end + 1;
    }
}

double WrittenDistance(const char* a, const char* b) {
    double p[3], q[3];
    ReadVectorText(a, p);
    ReadVectorText(b, q);
    return std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + (q[2] - p[2]) * (q[2] - p[2]));
}

}  // namespace Trivex
