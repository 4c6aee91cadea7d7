// mesh2 output (+m): the statement's layout and line breaks, the rule for
// degenerate triangles, the cut of a 3DFACE run at its face limit, the
// bound on a block's held mesh2, and, over every fixture and corpus
// drawing, the same triangles in the same order (in a block, the same set),
// corner order and warnings as the triangle writers give.
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "polyline_text.h"
#include "pov/keyed_hash.h"
#include "pov/mesh2.h"
#include "process.h"

namespace fs = std::filesystem;
using namespace Trivex;
using namespace TrivexTest;

namespace {

using Mesh2Writer = Converter;

// "<0,0,0>, <1,0,0>, ..." for vertices 0 .. n-1 at (k, 0, 0).
std::vector<point> Row(int n) {
    std::vector<point> p;
    for (int k = 0; k < n; ++k) p.push_back({static_cast<float>(k), 0.0f, 0.0f});
    return p;
}

TEST_F(Mesh2Writer, BreaksListsAfterEightItems) {
    const struct {
        int Vertices;
        const char* Lines;  // the vertex list's item lines
    } Cases[] = {
        {3, "      <0,0,0>, <1,0,0>, <2,0,0>\n"},
        {8, "      <0,0,0>, <1,0,0>, <2,0,0>, <3,0,0>, <4,0,0>, <5,0,0>, <6,0,0>, <7,0,0>\n"},
        {9, "      <0,0,0>, <1,0,0>, <2,0,0>, <3,0,0>, <4,0,0>, <5,0,0>, <6,0,0>, <7,0,0>,\n"
            "      <8,0,0>\n"},
        {16, "      <0,0,0>, <1,0,0>, <2,0,0>, <3,0,0>, <4,0,0>, <5,0,0>, <6,0,0>, <7,0,0>,\n"
             "      <8,0,0>, <9,0,0>, <10,0,0>, <11,0,0>, <12,0,0>, <13,0,0>, <14,0,0>, <15,0,0>\n"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Vertices);
        Scene.clear();
        std::vector<point> p = Row(c.Vertices);
        p[1].y = 1;  // one triangle that is not degenerate
        const std::int32_t triangles[1][3] = {{0, 1, 2}};
        char layer[] = "WALL_PAINT";
        WriteMesh2({p.data(), nullptr, nullptr, c.Vertices, triangles, 1}, layer, DefaultLook, Single);
        std::string lines = c.Lines;
        if (c.Vertices >= 2) lines.replace(lines.find("<1,0,0>"), 7, "<1,1,0>");
        EXPECT_EQ(WrittenLF(), "object {\n  mesh2 {\n    vertex_vectors { " + std::to_string(c.Vertices) + ",\n" +
                                   lines + "    }\n    face_indices { 1,\n      <0,1,2>\n    }\n  }\n" +
                                   "  texture { Wall_Paint }\n}\n\n");
        EXPECT_STREQ(layer, "WALL_PAINT");  // the caller's name is not converted
        EXPECT_EQ(Trivex::index, 0);
    }
}

// Each digit count, its ends, zero, and the widths past eight digits that
// the word of digits does not hold; then random values of every length.
TEST(Mesh2Index, DigitsAsToChars) {
    std::vector<std::uint32_t> values = {0, 4294967295u};
    for (std::uint32_t p = 1; p <= 1000000000u; p *= 10) {
        values.insert(values.end(), {p - 1, p, p + 1, 2 * p, 9 * p});
        if (p == 1000000000u) break;
    }
    std::uint64_t state = 0x243F6A8885A308D3u;
    for (int k = 0; k < 2000; ++k) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        values.push_back(static_cast<std::uint32_t>(state >> 32) >> (k % 32));
    }
    for (const std::uint32_t v : values) {
        char got[16], want[16];
        std::memset(got, '#', sizeof got);
        char* end = AppendIndex(got, v);
        char* want_end = std::to_chars(want, want + sizeof want, v).ptr;
        EXPECT_EQ(std::string(got, end), std::string(want, want_end)) << v;
        EXPECT_EQ(got[10], '#') << v;  // nothing stored past ten bytes
    }
}

TEST_F(Mesh2Writer, SmoothInABlockThroughTheVertexOrder) {
    // Vertices 4, 2 and 7 of the arrays, as a mesh2 of three vertices.
    std::vector<point> p(8), n(8);
    p[4] = {0, 0, 0}, p[2] = {1, 0, 0}, p[7] = {0, 1, 0};
    n[4] = n[2] = n[7] = {0, 0, 1};
    const std::int32_t order[3] = {4, 2, 7};
    const std::int32_t triangles[1][3] = {{0, 1, 2}};
    Trivex::index = 1;
    WriteMesh2({p.data(), n.data(), order, 3, triangles, 1}, "IGNORED", DefaultLook, Multiple);
    EXPECT_EQ(WrittenLF(),
              "  mesh2 {\n"
              "    vertex_vectors { 3,\n      <0,0,0>, <1,0,0>, <0,1,0>\n    }\n"
              "    normal_vectors { 3,\n      <0,0,1>, <0,0,1>, <0,0,1>\n    }\n"
              "    face_indices { 1,\n      <0,1,2>\n    }\n"
              "  }\n");
    EXPECT_EQ(Trivex::index, 1);
    EXPECT_EQ(Errors.str(), "");
}

TEST_F(Mesh2Writer, NothingForAMeshWithoutTriangles) {
    // POV-Ray refuses a mesh2 without faces; WriteMesh would write the
    // wrapper and the texture.
    point p[1] = {{0, 0, 0}};
    WriteMesh2({p, nullptr, nullptr, 1, nullptr, 0}, "STONE", DefaultLook, Single);
    EXPECT_EQ(Written(), "");
}

// The triangle (0,0,0), (1,0,0), (0,1,0) with normals that POV-Ray 3.7
// would drop it for as a smooth_triangle (tests/povray/smooth_rule.sh pins
// the rule): mended, its zero corners given the face's own normal (after
// the vertices' three, index 3) or all three corners that normal where it
// is to look flat. What is left, corners on one line, POV-Ray would call
// degenerate: kept, with a warning. No zero normal is ever written.
TEST_F(Mesh2Writer, MendsWhatPovRayWouldDropAndWarnsOfTheRest) {
    const point Z = {0, 0, 1}, O = {0, 0, 0};
    const point T[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const struct {
        const char* Why;
        point p[3], n[3];
        bool Smooth, Degenerate;
        const char* Indices;   // the normals' indices, nullptr when flat
        const char* Normals;   // the normal_vectors written
    } Cases[] = {
        {"flat", {T[0], T[1], T[2]}, {}, false, false, nullptr, nullptr},
        {"distinct corners on a line", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {}, false, true, nullptr, nullptr},
        {"normals on one side", {T[0], T[1], T[2]}, {Z, Z, {1, 0, 1e-4f}}, true, false, "<0,1,2>",
         "<0,0,1>, <0,0,1>, <1,0,1e-04>"},
        {"all on the other side", {T[0], T[1], T[2]}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, true, false, "<0,1,2>",
         "<0,0,-1>, <0,0,-1>, <0,0,-1>"},
        {"one flipped: flat", {T[0], T[1], T[2]}, {Z, Z, {0, 0, -1}}, true, false, "<3,3,3>",
         "<0,0,1>, <0,0,1>, <0,0,-1>, <0,0,1>"},
        {"one just below: flat", {T[0], T[1], T[2]}, {Z, Z, {1, 0, -1e-4f}}, true, false, "<3,3,3>",
         "<0,0,1>, <0,0,1>, <1,0,-1e-04>, <0,0,1>"},
        {"one in the plane: flat", {T[0], T[1], T[2]}, {Z, {0, 1, 0}, Z}, true, false, "<3,3,3>",
         "<0,0,1>, <0,1,0>, <0,0,1>, <0,0,1>"},
        {"one zero takes the face's", {T[0], T[1], T[2]}, {O, Z, Z}, true, false, "<3,1,2>",
         "<0,0,1>, <0,0,1>, <0,0,1>, <0,0,1>"},
        {"turned to the side of the others", {T[0], T[1], T[2]}, {O, {0, 0, -1}, {0, 0, -1}}, true, false, "<3,1,2>",
         "<0,0,-1>, <0,0,-1>, <0,0,-1>, <0,0,-1>"},
        {"all zero: as wound", {T[0], T[1], T[2]}, {O, O, O}, true, false, "<3,3,3>",
         "<0,0,1>, <0,0,1>, <0,0,1>, <0,0,1>"},
        {"one zero, the others apart: flat", {T[0], T[1], T[2]}, {O, Z, {0, 0, -1}}, true, false, "<3,3,3>",
         "<0,0,1>, <0,0,1>, <0,0,-1>, <0,0,1>"},
        {"a line with a zero normal: no zero written", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {O, Z, Z}, true, true,
         "<3,1,2>", "<0,0,1>, <0,0,1>, <0,0,1>, <0,0,1>"},
    };
    const std::int32_t triangles[1][3] = {{0, 1, 2}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Errors.str("");
        Scene.clear();
        WriteMesh2({c.p, c.Smooth ? c.n : nullptr, nullptr, 3, triangles, 1}, "0", DefaultLook, Single);
        EXPECT_EQ(Errors.str(), c.Degenerate ? "Warning : 1 degenerate triangle in mesh2, left as it is.\n" : "");
        const std::string written = WrittenLF();
        const std::size_t normals = written.find("normal_vectors {"), indices = written.find("normal_indices {");
        if (!c.Indices) {
            EXPECT_EQ(normals, std::string::npos);
            EXPECT_EQ(indices, std::string::npos);
            continue;
        }
        ASSERT_NE(normals, std::string::npos);
        // Each vertex's own normal: POV-Ray names it by face_indices, and
        // no normal_indices is written.
        const bool own = std::string(c.Indices) == "<0,1,2>";
        const std::string count = own ? "3" : "4";
        EXPECT_EQ(written.substr(normals, written.find('}', normals) - normals),
                  "normal_vectors { " + count + ",\n      " + c.Normals + "\n    ");
        if (own) {
            EXPECT_EQ(indices, std::string::npos);
            continue;
        }
        ASSERT_NE(indices, std::string::npos);
        EXPECT_EQ(written.substr(indices, written.find('}', indices) - indices),
                  std::string("normal_indices { 1,\n      ") + c.Indices + "\n    ");
    }
}

// Triangles on a line and next to one, at every scale and with sides of
// very different sizes, flat: the warning counts those whose cross product,
// taken in long double on the floats, is zero.
TEST_F(Mesh2Writer, CountsTrianglesOnALineAsInLongDouble) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return state;
    };
    auto whole = [&next](int bits) { return static_cast<float>(next() >> (64 - bits)); };
    std::vector<point> p;
    for (int k = 0; k < 8000; ++k) {
        const float scale = std::ldexp(1.0f, static_cast<int>(next() % 200) - 100);
        const point a = {whole(20) * scale, whole(20) * scale, whole(20) * scale};
        point u, v;
        switch (k % 4) {
            case 0: {  // on a line: v a whole multiple of u
                u = {whole(10), whole(10), k % 8 == 0 ? 0.0f : whole(10)};
                const float m = whole(3) + 1;
                v = {m * u.x, m * u.y, m * u.z};
                break;
            }
            case 1: {  // next to one: x1 y2 - y1 x2 a few units, beside products near 2^44
                u = {whole(22), whole(22), 0};
                const float x2 = whole(22);
                v = {x2, std::nearbyint(u.y * x2 / u.x) + static_cast<float>(next() % 5) - 2, 0};
                if (!(std::fabs(v.y) < 16777216.0f)) v.y = 1;
                break;
            }
            case 2:  // corners of any exponent: sides that round in either precision
                for (float* c : {&u.x, &u.y, &u.z, &v.x, &v.y, &v.z})
                    *c = std::ldexp(whole(24), static_cast<int>(next() % 160) - 80);
                break;
            default:  // a tiny side beside a long one on the same line
                u = {whole(8), 0, 0};
                v = {u.x * std::ldexp(1.0f, 40), 0, 0};
                break;
        }
        const point b = {a.x + u.x * scale, a.y + u.y * scale, a.z + u.z * scale};
        const point c = {a.x + v.x * scale, a.y + v.y * scale, a.z + v.z * scale};
        p.insert(p.end(), {a, b, c});
    }
    std::vector<std::array<std::int32_t, 3>> t;
    long expected = 0;
    for (std::size_t k = 0; k + 2 < p.size(); k += 3) {
        const point* q = &p[k];
        if (q[0] == q[1] || q[1] == q[2] || q[2] == q[0]) continue;  // POV-Ray's mesh2 keeps them; no case here
        t.push_back({static_cast<std::int32_t>(k), static_cast<std::int32_t>(k + 1), static_cast<std::int32_t>(k + 2)});
        const long double u[3] = {static_cast<long double>(q[1].x) - q[0].x, static_cast<long double>(q[1].y) - q[0].y,
                                  static_cast<long double>(q[1].z) - q[0].z};
        const long double v[3] = {static_cast<long double>(q[2].x) - q[0].x, static_cast<long double>(q[2].y) - q[0].y,
                                  static_cast<long double>(q[2].z) - q[0].z};
        expected += u[1] * v[2] - u[2] * v[1] == 0 && u[2] * v[0] - u[0] * v[2] == 0 && u[0] * v[1] - u[1] * v[0] == 0;
    }
    ASSERT_GT(expected, 500);
    ASSERT_LT(expected, static_cast<long>(t.size()) - 500);
    WriteMesh2({p.data(), nullptr, nullptr, static_cast<std::int32_t>(p.size()),
                reinterpret_cast<const std::int32_t(*)[3]>(t.data()), static_cast<std::int32_t>(t.size())},
               "0", DefaultLook, Single);
    EXPECT_EQ(Errors.str(), "Warning : " + std::to_string(expected) + " degenerate triangles in mesh2, left as they are.\n");
}

// A row of quads, each of four vertices of its own, as the triangles
// (a, b, c), (a, c, d) the faces give, and a lone triangle after them:
// the mesh2 is mended exactly when one triangle has a normal across its
// plane, whichever pair of a group of four, triangle of the pair, or
// place after the pairs it is.
TEST_F(Mesh2Writer, MendedWhereverTheOneBadTriangleStands) {
    const struct {
        int Quads, Bad;  // Bad: the vertex given a normal across, -1 none
    } Cases[] = {
        {9, -1}, {9, 1}, {9, 3}, {9, 13}, {9, 15}, {9, 17}, {9, 19}, {9, 29}, {9, 31}, {9, 33}, {9, 35},
        {9, 36}, {3, -1}, {3, 7}, {3, 9}, {3, 12}, {1, 3}, {0, -1}, {0, 2},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::to_string(c.Quads) + " quads, vertex " + std::to_string(c.Bad));
        std::vector<point> p, n;
        std::vector<std::array<std::int32_t, 3>> t;
        for (int q = 0; q < c.Quads; ++q) {
            const float x = static_cast<float>(2 * q);
            p.insert(p.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}});
            t.push_back({4 * q, 4 * q + 1, 4 * q + 2});
            t.push_back({4 * q, 4 * q + 2, 4 * q + 3});
        }
        const float x = static_cast<float>(2 * c.Quads);
        p.insert(p.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        t.push_back({4 * c.Quads, 4 * c.Quads + 1, 4 * c.Quads + 2});
        n.assign(p.size(), {0, 0, 1});
        if (c.Bad >= 0) n[static_cast<std::size_t>(c.Bad)] = {0, 0, -1};
        Errors.str("");
        Scene.clear();
        const auto* triangles = reinterpret_cast<const std::int32_t(*)[3]>(t.data());
        WriteMesh2({p.data(), n.data(), nullptr, static_cast<std::int32_t>(p.size()), triangles,
                    static_cast<std::int32_t>(t.size())},
                   "0", DefaultLook, Single);
        EXPECT_EQ(WrittenLF().find("normal_indices {") != std::string::npos, c.Bad >= 0);
        EXPECT_EQ(Errors.str(), "");
    }
}

using FaceRun = Converter;

TEST_F(FaceRun, CutAtTheFaceLimit) {
    // RunFaceLimit + 1 squares side by side, sharing their edges.
    Face3D_Type face{};
    std::strcpy(face.Layer, "0");
    for (std::int32_t k = 0; k <= RunFaceLimit; ++k) {
        const float x = static_cast<float>(k);
        face.p[0] = {x, 0, 0}, face.p[1] = {x + 1, 0, 0}, face.p[2] = {x + 1, 1, 0}, face.p[3] = {x, 1, 0};
        AddFaceToRun(face, Single);
    }
    std::string first = WrittenLF();
    EndFaceRun();
    std::string second = WrittenLF().substr(first.size());
    // The first mesh2: each inner corner once, 2 triangles a face.
    EXPECT_NE(first.find("vertex_vectors { " + std::to_string(2 * RunFaceLimit + 2) + ",\n"), std::string::npos);
    EXPECT_NE(first.find("face_indices { " + std::to_string(2 * RunFaceLimit) + ",\n"), std::string::npos);
    EXPECT_EQ(second,
              "object {\n  mesh2 {\n    vertex_vectors { 4,\n      <65536,0,0>, <65537,0,0>, <65537,1,0>, <65536,1,0>\n"
              "    }\n    face_indices { 2,\n      <0,1,2>, <0,2,3>\n    }\n  }\n"
              "  texture { pigment { color red 0.5 green 0.5 blue 0.5 } }\n}\n\n");
}

// A run ends where the layer's name changes, however alike the names:
// one the other's start, or the same for more than 16 characters.
TEST_F(FaceRun, EndsWhereTheLayerChanges) {
    const char* Layers[] = {"A", "A", "AB", "A", "LONG_LAYER_NAME_OF_WALLS_1", "LONG_LAYER_NAME_OF_WALLS_1",
                            "LONG_LAYER_NAME_OF_WALLS_2", "LONG_LAYER_NAME_OF", "LONG_LAYER_NAME_OF"};
    Face3D_Type face{};
    for (const char* layer : Layers) {
        std::memset(face.Layer, 'x', sizeof face.Layer);  // what follows the NUL is no part of the name
        std::strcpy(face.Layer, layer);
        face.p[0] = {0, 0, 0}, face.p[1] = {1, 0, 0}, face.p[2] = {1, 1, 0}, face.p[3] = {0, 1, 0};
        AddFaceToRun(face, Single);
    }
    EndFaceRun();
    const std::string text = WrittenLF();
    std::vector<std::string> textures;
    for (std::size_t at = text.find("texture { "); at != std::string::npos; at = text.find("texture { ", at + 1))
        textures.push_back(text.substr(at + 10, text.find(' ', at + 10) - at - 10));
    EXPECT_EQ(textures, (std::vector<std::string>{"A", "Ab", "A", "Long_Layer_Name_Of_Walls_1",
                                                  "Long_Layer_Name_Of_Walls_2", "Long_Layer_Name_Of"}));
}

// The vertex and triangle counts of each mesh2 in a text, in order.
std::vector<std::pair<long, long>> Mesh2Sizes(const std::string& text) {
    std::vector<std::pair<long, long>> sizes;
    for (std::size_t at = text.find("vertex_vectors { "); at != std::string::npos;
         at = text.find("vertex_vectors { ", at + 1)) {
        const std::size_t faces = text.find("face_indices { ", at);
        if (faces == std::string::npos) break;
        sizes.push_back({std::stol(text.substr(at + 17, 12)), std::stol(text.substr(faces + 15, 12))});
    }
    return sizes;
}

// A long run, then short ones over the same corners, each square's
// corners turned on by one: each short mesh2 holds its own four corners
// only, none left in the table from a run before.
TEST_F(FaceRun, ShortRunsAfterALongOneStartEmpty) {
    Face3D_Type face{};
    auto square = [&face](const char* layer, float x, int turn) {
        std::strcpy(face.Layer, layer);
        const point c[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
        for (int k = 0; k < 4; ++k) face.p[k] = c[(k + turn) % 4];
        AddFaceToRun(face, Single);
    };
    for (int k = 0; k < 5000; ++k) square("A", static_cast<float>(k), 0);
    for (int k = 0; k < 40; ++k) square(k % 2 ? "A" : "B", static_cast<float>(k / 8), k);
    EndFaceRun();
    const auto sizes = Mesh2Sizes(WrittenLF());
    ASSERT_EQ(sizes.size(), 41u);
    EXPECT_EQ(sizes[0], std::make_pair(10002L, 10000L));
    const std::string text = WrittenLF();
    std::size_t at = text.find("face_indices {");
    for (std::size_t k = 1; k < sizes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sizes[k], std::make_pair(4L, 2L));
        at = text.find("face_indices {", at + 1);
        EXPECT_EQ(text.substr(at, 41), "face_indices { 2,\n      <0,1,2>, <0,2,3>\n");
    }
}

// A strip of n squares as one flat mesh2 piece: 2n + 2 vertices, 2n triangles.
struct Strip {
    std::vector<point> Vertices;
    std::vector<std::array<std::int32_t, 3>> Triangles;
    explicit Strip(std::int32_t n, float y) {
        for (std::int32_t k = 0; k <= n; ++k) {
            Vertices.push_back({static_cast<float>(k), y, 0});
            Vertices.push_back({static_cast<float>(k), y + 1, 0});
        }
        for (std::int32_t k = 0; k < n; ++k) {
            Triangles.push_back({2 * k, 2 * k + 2, 2 * k + 3});
            Triangles.push_back({2 * k, 2 * k + 3, 2 * k + 1});
        }
    }
    Mesh2_Type Mesh2() const {
        return {Vertices.data(), nullptr, nullptr, static_cast<std::int32_t>(Vertices.size()),
                reinterpret_cast<const std::int32_t(*)[3]>(Triangles.data()), static_cast<std::int32_t>(Triangles.size())};
    }
};

using BlockMesh2 = Converter;

// Pieces of two layers in turn, more than may be held: the mesh2 written
// never hold more than the bound, one larger than it is written as it
// comes while the rest wait, and every triangle is written once.
TEST_F(BlockMesh2, HoldsNoMoreThanItsBound) {
    Mesh2Output = 1;
    Trivex::index = 1;
    StartBlockMesh2();
    // 4002 vertices and triangles each, apart, so that no corner is shared.
    const std::int32_t pieces = 3 * HeldMesh2Limit / 4002;
    for (std::int32_t k = 0; k < pieces; ++k)
        WriteMesh2(Strip(1000, 2.0f * static_cast<float>(k)).Mesh2(), k % 2 ? "A" : "B", DefaultLook, Multiple);
    const Strip piece(1000, -2);
    const std::size_t before = Mesh2Sizes(WrittenLF()).size();
    const Strip large(HeldMesh2Limit / 4, 1);  // just over the bound
    WriteMesh2(large.Mesh2(), "A", DefaultLook, Multiple);
    const auto during = Mesh2Sizes(WrittenLF());
    ASSERT_EQ(during.size(), before + 1);
    EXPECT_EQ(during.back(), std::make_pair(long{2 * (HeldMesh2Limit / 4) + 2}, long{2 * (HeldMesh2Limit / 4)}));
    EndBlockMesh2();
    const auto sizes = Mesh2Sizes(WrittenLF());
    long triangles = 0;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const auto [v, t] = sizes[k];
        if (k == before) EXPECT_GT(v + t, HeldMesh2Limit);
        else EXPECT_LE(v + t, HeldMesh2Limit);
        triangles += t;
    }
    EXPECT_EQ(triangles, long{pieces} * 2000 + 2 * (HeldMesh2Limit / 4));
    // Two layers, each written whenever the bound was reached: few mesh2.
    EXPECT_LE(sizes.size(), 2u * (3 + 1) + 1);
    EXPECT_GE(sizes.size(), 2u * 3 + 1);
    // Nothing is held after the block: a piece now is written at once.
    const std::size_t after = WrittenLF().size();
    WriteMesh2(piece.Mesh2(), "A", DefaultLook, Multiple);
    EXPECT_GT(WrittenLF().size(), after);
}

// Two pieces on the same corners, in one layer: flat, the corners are
// stored once; smooth, each keeps its own vertices, so that its normals are
// not blended with the other's.
TEST_F(BlockMesh2, SharesFlatCornersAndKeepsEachMeshsNormals) {
    const point p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const point up[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, tilted[3] = {{0, 0.6f, 0.8f}, {0, 0.6f, 0.8f}, {0, 0.6f, 0.8f}};
    const std::int32_t triangle[1][3] = {{0, 1, 2}}, turned[1][3] = {{1, 2, 0}};
    Mesh2Output = 1;
    Trivex::index = 1;
    StartBlockMesh2();
    WriteMesh2({p, nullptr, nullptr, 3, triangle, 1}, "A", DefaultLook, Multiple);
    WriteMesh2({p, up, nullptr, 3, triangle, 1}, "A", DefaultLook, Multiple);
    WriteMesh2({p, nullptr, nullptr, 3, turned, 1}, "A", DefaultLook, Multiple);
    WriteMesh2({p, tilted, nullptr, 3, turned, 1}, "A", DefaultLook, Multiple);
    EXPECT_EQ(WrittenLF(), "");
    EndBlockMesh2();
    EXPECT_EQ(WrittenLF(),
              "  mesh2 {\n"
              "    vertex_vectors { 3,\n      <0,0,0>, <1,0,0>, <0,1,0>\n    }\n"
              "    face_indices { 2,\n      <0,1,2>, <1,2,0>\n    }\n"
              "  }\n"
              "  mesh2 {\n"
              "    vertex_vectors { 6,\n      <0,0,0>, <1,0,0>, <0,1,0>, <0,0,0>, <1,0,0>, <0,1,0>\n    }\n"
              "    normal_vectors { 6,\n      <0,0,1>, <0,0,1>, <0,0,1>, <0,0.6,0.8>, <0,0.6,0.8>, <0,0.6,0.8>\n    }\n"
              "    face_indices { 2,\n      <0,1,2>, <4,5,3>\n    }\n"
              "  }\n");
}

// More layers than groups may be held: what is held is written when one
// more is needed, so each layer's pieces stand in as few mesh2 as that lets.
TEST_F(BlockMesh2, WritesWhatIsHeldWhenOneGroupMoreIsNeeded) {
    Mesh2Output = 1;
    Trivex::index = 1;
    StartBlockMesh2();
    const Strip piece(1, 0);
    const std::int32_t layers = HeldGroupLimit + 6;
    char layer[16];
    for (int round = 0; round < 2; ++round) {
        for (std::int32_t k = 0; k < layers; ++k) {
            if (round == 0 && k == HeldGroupLimit) {
                EXPECT_EQ(Mesh2Sizes(WrittenLF()).size(), 0u);
            }
            std::snprintf(layer, sizeof layer, "L%d", k);
            WriteMesh2(piece.Mesh2(), layer, DefaultLook, Multiple);
        }
    }
    EndBlockMesh2();
    const auto sizes = Mesh2Sizes(WrittenLF());
    long triangles = 0;
    for (const auto& size : sizes) triangles += size.second;
    EXPECT_EQ(triangles, 2L * layers * 2);
    // Round 1 fills 64 groups, L64 writes them, L64..L69 and L0..L57 fill 64
    // again, L58 writes them, and L58..L69 are written at the end.
    EXPECT_EQ(sizes.size(), 64u + 64u + 12u);
}

// A file that ends inside a block: what the block held is written, as the
// triangle writers would have written it before the error.
TEST_F(BlockMesh2, WrittenWhenTheFileEndsInTheBlock) {
    const std::string text = ReadFile(fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases" / "MESH2_MERGE.DXF");
    const std::size_t cut = text.find("ENDBLK");
    long triangles[2] = {0, 0};  // without, with +m
    for (int m = 0; m <= 1; ++m) {
        ResetProgram();
        Mesh2Output = static_cast<std::int16_t>(m);
        Scene.clear();
        AttachOutput(&Scene);
        EXPECT_EQ(ConvertInMemory(text.data(), cut), 1);
        for (std::size_t p = Scene.find("triangle {"); p != std::string::npos; p = Scene.find("triangle {", p + 1))
            ++triangles[m];
        for (const auto& size : Mesh2Sizes(Scene)) triangles[m] += size.second;
    }
    EXPECT_GT(triangles[0], 30);
    EXPECT_EQ(triangles[1], triangles[0]);
}

// Faces of each shape on shared corners: both triangles, the first or the
// second alone, none, and corners that are NaN, which equal nothing (each
// look adds one anew), or -0, which meets 0; some on a line. The mesh2
// names the vertices a plain search gives, looking up the corners (0, 1,
// 2), (0, 2, 3) of the triangles that stand, and the warning counts the
// triangles whose corners lie on a line.
TEST_F(FaceRun, IndicesOfEveryFaceShape) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0}, e{2, 1, 0}, n{nan, 0, 0}, z{-0.0f, 1, 0};
    const point f{2, 0, 0}, g{3, 0, 0};
    const std::vector<std::array<point, 4>> faces = {
        {a, b, c, d}, {a, b, c, c}, {a, a, c, e}, {a, a, a, d}, {n, b, c, d}, {a, b, n, e}, {n, n, n, n},
        {b, n, n, n}, {z, b, e, a}, {e, c, d, d}, {c, e, e, b}, {a, b, f, g}, {a, b, f, d}, {a, b, f, f},
        {a, c, f, g}, {a, b, c, d},
    };
    std::vector<point> vertices;
    std::vector<int> expected;
    int degenerate = 0;
    auto online = [](const point& p, const point& q, const point& r) {
        const long double u[3] = {static_cast<long double>(q.x) - p.x, static_cast<long double>(q.y) - p.y,
                                  static_cast<long double>(q.z) - p.z};
        const long double v[3] = {static_cast<long double>(r.x) - p.x, static_cast<long double>(r.y) - p.y,
                                  static_cast<long double>(r.z) - p.z};
        return u[1] * v[2] == u[2] * v[1] && u[2] * v[0] == u[0] * v[2] && u[0] * v[1] == u[1] * v[0];
    };
    auto look = [&vertices](const point& p) {
        for (std::size_t k = 0; k < vertices.size(); ++k)
            if (vertices[k] == p) return static_cast<int>(k);
        vertices.push_back(p);
        return static_cast<int>(vertices.size() - 1);
    };
    Face3D_Type face{};
    std::strcpy(face.Layer, "0");
    for (const auto& f : faces) {
        for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            const point &p = f[t[0]], &q = f[t[1]], &r = f[t[2]];
            if (p == q || q == r || r == p) continue;
            for (int k : t) expected.push_back(look(f[k]));
            degenerate += online(p, q, r);
        }
        for (int k = 0; k < 4; ++k) face.p[k] = f[k];
        AddFaceToRun(face, Single);
    }
    EndFaceRun();
    const std::string text = WrittenLF();
    ASSERT_EQ(Mesh2Sizes(text), (std::vector<std::pair<long, long>>{
                                    {static_cast<long>(vertices.size()), static_cast<long>(expected.size() / 3)}}));
    std::vector<int> got;
    const std::size_t list = text.find("face_indices {");
    static const std::regex Index("[<,]([0-9]+)");
    const std::string items = text.substr(text.find('\n', list), text.find('}', list) - text.find('\n', list));
    for (auto it = std::sregex_iterator(items.begin(), items.end(), Index); it != std::sregex_iterator(); ++it)
        got.push_back(std::stoi((*it)[1]));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(degenerate, 6);
    EXPECT_EQ(Errors.str(), "Warning : 6 degenerate triangles in mesh2, left as they are.\n");
}

// The corner table's slots depend on the process's hash key, the mesh2 not:
// faces of a grid that share corners (some as -0, which meets 0), with
// cells repeated and a corner or two coinciding within a face, written under
// two keys, give the same text, each distinct corner once.
TEST_F(FaceRun, TheSameUnderAnyKey) {
    const HashKey_Type saved = HashKey;
    std::string written[2];
    std::set<std::array<float, 3>> distinct;
    for (int round = 0; round < 2; ++round) {
        NewHashKey();
        Scene.clear();
        Face3D_Type face{};
        std::strcpy(face.Layer, "0");
        for (int k = 0; k < 6000; ++k) {
            const int cell = k % 4500;  // the last 1,500 again
            const float x = static_cast<float>(cell % 75), y = static_cast<float>(cell / 75);
            const float zero = k % 2 ? -0.0f : 0.0f;
            face.p[0] = {x == 0 ? zero : x, y, zero};
            face.p[1] = {x + 1, y, zero};
            face.p[2] = {x + 1, y + 1, k % 7 == 0 ? 0.5f : zero};
            face.p[3] = k % 11 == 0 ? face.p[2] : point{x == 0 ? zero : x, y + 1, zero};
            AddFaceToRun(face, Single);
            for (const point& q : face.p)
                if (round == 0) distinct.insert({q.x == 0 ? 0.0f : q.x, q.y, q.z == 0 ? 0.0f : q.z});
        }
        EndFaceRun();
        written[round] = WrittenLF();
    }
    HashKey = saved;
    EXPECT_EQ(written[0], written[1]);
    EXPECT_NE(written[0].find("vertex_vectors { " + std::to_string(distinct.size()) + ",\n"), std::string::npos)
        << written[0].substr(0, 200);
}

// A key under which every corner meets on one slot: each look walks the
// full buckets before it and finds its corner past them, or the first
// empty slot; the short runs after a long one find none of its corners.
// The text is the one a random key gives.
TEST_F(FaceRun, TheSameWhenEveryCornerMeetsOnOneSlot) {
    const HashKey_Type saved = HashKey;
    auto write = [this] {
        Scene.clear();
        Face3D_Type face{};
        auto square = [&face](const char* layer, int x, int y) {
            std::strcpy(face.Layer, layer);
            const float u = static_cast<float>(x), v = static_cast<float>(y);
            face.p[0] = {u, v, 0}, face.p[1] = {u + 1, v, 0}, face.p[2] = {u + 1, v + 1, 0}, face.p[3] = {u, v + 1, 0};
            AddFaceToRun(face, Single);
        };
        for (int k = 0; k < 400; ++k) square("A", k % 20, k / 20);  // 21 x 21 corners, shared
        for (int k = 0; k < 12; ++k) square(k % 2 ? "A" : "B", k % 3, 0);
        EndFaceRun();
        return WrittenLF();
    };
    NewHashKey();
    const std::string keyed = write();
    HashKey.triple[0] = HashKey.triple[1] = HashKey.triple[2] = HashKey.triple[3] = 0;
    const std::string flooded = write();
    HashKey = saved;
    EXPECT_EQ(flooded, keyed);
    EXPECT_NE(keyed.find("vertex_vectors { 441,\n"), std::string::npos);
    EXPECT_EQ(Mesh2Sizes(keyed).size(), 13u);
}

// The triangles of a scene's text in order, each as its position vectors
// and then its normal vectors: triangle and smooth_triangle statements, and
// the faces of each mesh2 looked up in its lists. Within a block, whose
// members may stand in any order (+m merges its meshes), by their corners.
std::vector<std::vector<std::string>> Triangles(const std::string& scene) {
    static const std::regex Vector("<[^<>]*>");
    std::vector<std::vector<std::string>> out;
    auto vectors = [](const std::string& text) {
        std::vector<std::string> v;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), Vector); it != std::sregex_iterator(); ++it)
            v.push_back(it->str());
        return v;
    };
    auto list = [&](const std::string& body, const char* keyword) {
        std::size_t at = body.find(keyword);
        if (at == std::string::npos) return std::vector<std::string>();
        std::size_t end = body.find('}', at);
        return vectors(body.substr(at, end - at));
    };
    auto indices = [](const std::string& item) {
        std::vector<int> k(3);
        std::sscanf(item.c_str(), "<%d,%d,%d>", &k[0], &k[1], &k[2]);
        return k;
    };
    std::size_t pos = 0;
    std::size_t block = std::string::npos;  // where the block's triangles begin in out
    while (pos < scene.size()) {
        std::size_t eol = scene.find('\n', pos);
        if (eol == std::string::npos) eol = scene.size();
        std::string line = scene.substr(pos, eol - pos);
        std::size_t start = line.find_first_not_of(' ');
        if (line.compare(0, 9, "#declare ") == 0 && line.size() > 7 && line.compare(line.size() - 7, 7, "union {") == 0)
            block = out.size();
        if (line == "}" && block != std::string::npos) {
            std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(block), out.end(), [](const auto& a, const auto& b) {
                return std::lexicographical_compare(a.begin(), a.begin() + 3, b.begin(), b.begin() + 3);
            });
            block = std::string::npos;
        }
        if (start != std::string::npos && line.compare(start, 7, "mesh2 {") == 0) {
            // The mesh2 ends at the first line that closes it at its own level.
            std::string close(start + 2, ' ');
            close.front() = '\n';
            close.back() = '}';
            std::size_t end = scene.find(close, eol);
            std::string body = scene.substr(eol, end - eol);
            auto vertices = list(body, "vertex_vectors"), normals = list(body, "normal_vectors");
            auto faces = list(body, "face_indices"), normal_faces = list(body, "normal_indices");
            // Without normal_indices POV-Ray names the normals by
            // face_indices, one normal to each vertex.
            if (!normals.empty() && normal_faces.empty()) {
                EXPECT_EQ(normals.size(), vertices.size());
                normal_faces = faces;
            }
            EXPECT_EQ(normals.empty(), normal_faces.empty());
            for (std::size_t f = 0; f < faces.size(); ++f) {
                std::vector<std::string> t;
                for (int k : indices(faces[f])) t.push_back(vertices.at(k));
                if (!normals.empty())
                    for (int k : indices(normal_faces.at(f))) t.push_back(normals.at(k));
                out.push_back(t);
            }
            pos = end + close.size();
            continue;
        }
        if (start != std::string::npos && line.compare(start, 11, "triangle { ") == 0) {
            out.push_back(vectors(line));
        } else if (start != std::string::npos && line.compare(start, 18, "smooth_triangle { ") == 0) {
            std::vector<std::string> v = vectors(line), t;
            for (int k = 0; k < 6; k += 2) t.push_back(v[k]);
            for (int k = 1; k < 6; k += 2) t.push_back(v[k]);
            out.push_back(t);
        }
        pos = eol + 1;
    }
    return out;
}

std::vector<fs::path> Drawings() {
    std::vector<fs::path> files = {fs::path(TRIVEX_SOURCE_DIR) / "samples" / "SAMPLE.DXF"};
    fs::path corpus = fs::path(TRIVEX_SOURCE_DIR) / ".." / "shared" / "corpus";
    for (const fs::path& dir : {fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases", corpus, corpus / "generated"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string ext = e.path().extension().string();
            if (ext == ".DXF" || ext == ".dxf") files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::array<double, 3> VectorOf(const std::string& text) {
    std::array<double, 3> v{};
    std::sscanf(text.c_str(), "<%lf,%lf,%lf>", &v[0], &v[1], &v[2]);
    return v;
}

// The same triangle as a statement (e) and in a mesh2 (g), the mend of
// normals POV-Ray would refuse included: where the statement stands flat,
// the mesh2 gives its three corners one normal, the face's own.
bool MendedAlike(const std::vector<std::string>& e, const std::vector<std::string>& g) {
    if (e == g) return true;
    if (e.size() != 3 || g.size() != 6 || !std::equal(e.begin(), e.end(), g.begin())) return false;
    if (g[3] != g[4] || g[4] != g[5]) return false;
    const auto a = VectorOf(e[0]), b = VectorOf(e[1]), c = VectorOf(e[2]), n = VectorOf(g[3]);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double f[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    return length > 0 && std::fabs(std::fabs(f[0] * n[0] + f[1] * n[1] + f[2] * n[2]) / length - 1) < 1e-5;
}

// Standard error without the lines that only mesh2 gives.
std::string TriangleWarnings(const std::string& errors) {
    static const std::regex Degenerate("Warning : [0-9]+ degenerate triangles? in mesh2, left as (it is|they are)\\.\n");
    return std::regex_replace(errors, Degenerate, "");
}

TEST_F(Mesh2Writer, SameTrianglesAsTheTriangleWriters) {
    int meshes = 0;
    for (const fs::path& file : Drawings()) {
        const std::string text = ReadFile(file);
        for (int smooth = 0; smooth <= 1; ++smooth) {
            SCOPED_TRACE(file.filename().string() + (smooth ? " smooth" : " flat"));
            std::string scene[2], errors[2];
            int status[2];
            for (int m = 0; m <= 1; ++m) {
                ResetProgram();
                SmoothTriangles = static_cast<std::int16_t>(smooth);
                Mesh2Output = static_cast<std::int16_t>(m);
                Errors.str("");
                AttachOutput(&scene[m]);
                status[m] = ConvertInMemory(text.data(), text.size());
                errors[m] = Errors.str();
                scene[m].erase(std::remove(scene[m].begin(), scene[m].end(), '\r'), scene[m].end());
            }
            EXPECT_EQ(status[1], status[0]);
            EXPECT_EQ(TriangleWarnings(errors[1]), errors[0]);
            EXPECT_EQ(scene[1].find("triangle {"), std::string::npos);
            const auto expected = Triangles(scene[0]), got = Triangles(scene[1]);
            EXPECT_EQ(got.size(), expected.size());
            int differ = 0;
            for (std::size_t t = 0; t < got.size() && t < expected.size(); ++t)
                differ += !MendedAlike(expected[t], got[t]);
            EXPECT_EQ(differ, 0);
            for (std::size_t p = scene[1].find("mesh2 {"); p != std::string::npos; p = scene[1].find("mesh2 {", p + 1))
                ++meshes;
        }
    }
    EXPECT_GT(meshes, 10);  // the fixtures hold meshes to compare
}

// Every prefix of the mesh2 fixtures, with +m: an error may cut a run at any
// point, and the run's storage must come through it.
TEST_F(Mesh2Writer, SurvivesEveryPrefix) {
    for (const char* name : {"MESH2.DXF", "MESH2_BLOCK.DXF", "MESH2_MERGE.DXF", "MESH2_TRUNCATED.DXF"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadFile(fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases" / name);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            ResetProgram();
            Mesh2Output = 1;
            Scene.clear();
            AttachOutput(&Scene);
            int status = ConvertInMemory(text.data(), cut);
            if (status != 0 && status != 1) ADD_FAILURE() << "status " << status << " at " << cut;
            // A mesh2 is written whole or not at all.
            std::size_t opened = 0, counted = 0;
            for (std::size_t p = Scene.find("mesh2 {"); p != std::string::npos; p = Scene.find("mesh2 {", p + 1)) ++opened;
            for (std::size_t p = Scene.find("face_indices {"); p != std::string::npos;
                 p = Scene.find("face_indices {", p + 1))
                ++counted;
            EXPECT_EQ(opened, counted) << "at " << cut;
        }
    }
}

}  // namespace
