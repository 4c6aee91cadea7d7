// Writes a generated drawing for timing whole conversions:
//   make_drawing 3dface COUNT FILE      COUNT 3DFACEs
//   make_drawing polyface COUNT FILE    COUNT polyface meshes of 18 x 18 vertices
//   make_drawing polymesh COUNT FILE    COUNT 20 x 20 polygon meshes
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drawing_gen.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_drawing 3dface|polyface|polymesh COUNT FILE\n");
        return 1;
    }
    long count = std::atol(argv[2]);
    FILE* f = std::fopen(argv[3], "wb");
    if (!f) return 1;
    TrivexBench::Random r;
    std::string s = TrivexBench::Head();
    for (long i = 0; i < count; ++i) {
        if (!std::strcmp(argv[1], "3dface")) TrivexBench::Face(s, r);
        else if (!std::strcmp(argv[1], "polyface")) TrivexBench::Polyface(s, r, 18, 18);
        else TrivexBench::PolygonMesh(s, r, 20, 20);
        if (s.size() > (1 << 20)) {
            std::fwrite(s.data(), 1, s.size(), f);
            s.clear();
        }
    }
    s += TrivexBench::Tail();
    std::fwrite(s.data(), 1, s.size(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}
