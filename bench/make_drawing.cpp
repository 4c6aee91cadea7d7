// Writes a generated drawing for timing whole conversions:
//   make_drawing 3dface COUNT FILE [FORM]      COUNT 3DFACEs
//   make_drawing polyface COUNT FILE [FORM]    COUNT polyface meshes of 18 x 18 vertices
//   make_drawing polymesh COUNT FILE [FORM]    COUNT 20 x 20 polygon meshes
// FORM is text (the default), binary (two-byte codes, an R13 header) or
// binary12 (one-byte codes, as R12 writes them): the same groups each way.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "binary_dxf.h"
#include "drawing_gen.h"

int main(int argc, char** argv) {
    const char* form = argc == 5 ? argv[4] : "text";
    int binary = !std::strcmp(form, "binary"), binary12 = !std::strcmp(form, "binary12");
    if ((argc != 4 && argc != 5) || (!binary && !binary12 && std::strcmp(form, "text"))) {
        std::fprintf(stderr, "usage: make_drawing 3dface|polyface|polymesh COUNT FILE [text|binary|binary12]\n");
        return 1;
    }
    long count = std::atol(argv[2]);
    FILE* f = std::fopen(argv[3], "wb");
    if (!f) return 1;
    TrivexBench::Random r;
    std::string s = TrivexBench::Head();
    // Two-byte codes are told by a version past R12.
    if (binary) s.replace(s.find("AC1009"), 6, "AC1015");
    TrivexTest::BinaryDxf b;
    b.r12 = binary12;
    // The text goes out in pieces that end between groups, each converted
    // on its own in the binary forms.
    auto flush = [&] {
        if (binary || binary12) {
            TrivexTest::AppendText(b, s);
            std::fwrite(b.bytes.data(), 1, b.bytes.size(), f);
            b.bytes.clear();
        } else {
            std::fwrite(s.data(), 1, s.size(), f);
        }
        s.clear();
    };
    for (long i = 0; i < count; ++i) {
        if (!std::strcmp(argv[1], "3dface")) TrivexBench::Face(s, r);
        else if (!std::strcmp(argv[1], "polyface")) TrivexBench::Polyface(s, r, 18, 18);
        else TrivexBench::PolygonMesh(s, r, 20, 20);
        if (s.size() > (1 << 20)) flush();
    }
    s += TrivexBench::Tail();
    flush();
    return std::fclose(f) == 0 ? 0 : 1;
}
