// Writes a POV-Ray scene of smooth_triangles, one a line, to standard
// output, and to the file named by its argument the line numbers of those
// that TRIVEX's rule (pov/smooth_rule.h) says POV-Ray drops for their
// normals: tests/povray/smooth_rule.sh has POV-Ray itself judge them. The
// cases are a table of sides, zeros and tiny normals, then seeded random
// triangles with normals tilted by a random amount towards the plane, on
// either side. Numbers are written in the program's own number format.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pov/povout.h"
#include "pov/smooth_rule.h"

using namespace Trivex;

namespace {

std::uint32_t State = 20261226;
double Random() {  // in [0, 1)
    State = State * 1664525u + 1013904223u;
    return (State >> 8) / 16777216.0;
}

struct Case {
    point p[3], n[3];
};

int SceneLine = 0;

void Put(const Case& c, std::FILE* dropped) {
    char text[6][VectorTextSize];
    for (int k = 0; k < 3; ++k) {
        FormatVector(c.p[k], text[2 * k]);
        FormatVector(c.n[k], text[2 * k + 1]);
    }
    std::printf("smooth_triangle { %s, %s, %s, %s, %s, %s }\n", text[0], text[1], text[2], text[3], text[4], text[5]);
    ++SceneLine;
    if (NormalsDropTriangle(c.p[0], c.p[1], c.p[2], c.n[0], c.n[1], c.n[2])) std::fprintf(dropped, "%d\n", SceneLine);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::FILE* dropped = std::fopen(argv[1], "w");
    if (!dropped) return 1;
    std::printf("#version 3.7;\n");
    std::printf("camera { location <0.3, 0.3, -3> look_at <0.3, 0.3, 0> }\n");
    std::printf("light_source { <0, 0, -10> rgb 1 }\n");
    SceneLine = 3;
    const point A = {0, 0, 0}, B = {1, 0, 0}, C = {0, 1, 0}, Z = {0, 0, 1}, D = {0, 0, -1}, O = {0, 0, 0};
    const Case Table[] = {
        {{A, B, C}, {Z, Z, Z}},                        // one side
        {{A, B, C}, {D, D, D}},                        // the other side, all three
        {{A, B, C}, {Z, Z, D}},                        // both sides
        {{A, B, C}, {O, Z, Z}},                        // a zero normal
        {{A, B, C}, {O, O, O}},
        {{A, B, C}, {{0, 0, 1e-20f}, Z, Z}},           // tiny, still on its side
        {{A, B, C}, {{0, 0, 1e-44f}, Z, Z}},           // a denormal float
        {{A, B, C}, {{1, 0, 1e-6f}, Z, Z}},            // nearly in the plane
        {{A, B, C}, {{1, 0, -1e-6f}, Z, Z}},
        {{A, B, C}, {{1, 0, 1e-30f}, Z, Z}},
        {{A, B, C}, {{1, 0, -1e-30f}, Z, Z}},
        {{A, B, C}, {B, Z, Z}},                        // in the plane
        {{A, B, C}, {Z, {0, 1, 0}, {1, 1, 1e-3f}}},
        {{A, {1e-4f, 0, 0}, {0, 1e-4f, 0}}, {Z, Z, Z}},  // a small triangle
        {{A, C, B}, {Z, Z, Z}},                        // wound the other way: the sides are the triangle's
        {{{1, 2, 3}, {4, 5, 6.5f}, {-7, 8, 9}}, {{0.3f, -0.5f, 0.2f}, {0.31f, -0.49f, 0.2f}, {0.3f, -0.5f, 0.21f}}},
    };
    for (const Case& c : Table) Put(c, dropped);
    for (int i = 0; i < 400; ++i) {
        Case c;
        for (auto& p : c.p)
            p = {static_cast<float>(Random() * 8 - 4), static_cast<float>(Random() * 8 - 4),
                 static_cast<float>(Random() * 8 - 4)};
        const point f = Unit((c.p[1] - c.p[0]) * (c.p[2] - c.p[0]));
        const point e = Unit(c.p[1] - c.p[0]);
        for (auto& n : c.n) {
            // Tilted towards the plane by a random factor, on a random side;
            // now and then zero or tiny.
            const double r = Random();
            const float tilt = static_cast<float>(r < 0.3 ? 0.5 : r < 0.6 ? 20 : r < 0.8 ? 1e3 : 1e5);
            const float side = Random() < 0.85 ? 1.0f : -1.0f;
            n = side * f + tilt * e;
            const double z = Random();
            if (z < 0.04) n = O;
            else if (z < 0.08) n = 1e-25f * n;
        }
        Put(c, dropped);
    }
    std::fclose(dropped);
    return 0;
}
