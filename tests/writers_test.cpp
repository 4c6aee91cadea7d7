// The scene writers: textures and layer names, triangles and their corner
// tests, the wrapper of a 3DFACE, discs and cylinders, block declarations
// and inserted objects, and cameras. Each test writes into Out and checks
// the exact text.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "harness.h"

using namespace Trivex;
using TrivexTest::Converter;
// One fixture name per writer, so that the test list shows which is tested.
using TextureWriter = Converter;
using TriangleWriter = Converter;
using CircleWriter = Converter;
using BlockWriter = Converter;
using CameraWriter = Converter;

namespace {

const char* const Grey = "texture { pigment { color red 0.5 green 0.5 blue 0.5 } }\n";

void SetText(char* field, const char* text) { std::strcpy(field, text); }

Face3D_Type Corners(point a, point b, point c, point d, const char* layer = "") {
    Face3D_Type f{};
    SetText(f.Layer, layer);
    f.p[0] = a;
    f.p[1] = b;
    f.p[2] = c;
    f.p[3] = d;
    return f;
}

// --- layer names and textures ---

TEST(TextureConvert, MixedCase) {
    const struct {
        const char* Layer;
        const char* Converted;
    } Cases[] = {
        {"WALL_PAINT", "Wall_Paint"},
        {"MY LAYER", "My Layer"},
        {"GLASS-2", "Glass-2"},
        {"A_B_C", "A_B_C"},
        {"AB12CD", "Ab12cd"},  // the 2 follows the 1 and so keeps the C lowered
        {"WALL__PAINT", "Wall__paint"},
        {"ABcDE", "AbcDe"},
        {"Wall_Paint", "Wall_paint"},
        {"", ""},
        {"A\xC4" "BC", "A\xC4" "Bc"},  // a byte above 127 is like a blank
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Layer);
        char text[TextSize];
        SetText(text, c.Layer);
        TextureConvert(text);
        EXPECT_STREQ(text, c.Converted);
    }
}

TEST_F(TextureWriter, TextureNamesOrDefault) {
    const struct {
        const char* Layer;
        const char* Name;  // nullptr: the default grey
    } Cases[] = {
        {"0", nullptr},
        {"1", nullptr},
        {"12B", nullptr},
        {"-3", nullptr},
        {"+INF", nullptr},
        {"2A", nullptr},
        {" \t3.5", nullptr},
        {".5X", nullptr},
        {"1e", nullptr},         // the 1 is a number; "e" alone is no exponent
        {"5E+400", nullptr},     // beyond the doubles: infinite, not zero
        {"00", "_00"},            // a leading digit gets a "_"
        {"0ABC", "_0abc"},
        {"INFO", "Info"},        // INF without a sign is no number
        {"+NAN", "_nan"},        // NAN counts as zero
        {"-inf", "_inf"},        // nor in lower case
        {"X1", "X1"},
        {"0.0", "_0_0"},
        {"0x10", "_0x10"},       // no hexadecimal: only the 0 is read
        {"0E5", "_0e5"},
        {"5E-400", "_5e_400"},   // below the doubles: zero
        {".", "_"},
        {"", ""},                // two blanks between the braces
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Layer);
        Scene.clear();
        char layer[TextSize];
        SetText(layer, c.Layer);
        WriteTexture(layer);
        EXPECT_EQ(WrittenLF(), c.Name ? std::string("texture { ") + c.Name + " }\n" : std::string(Grey));
    }
}

// A name is outside input: it must not open a directive, a string or a
// block of its own in the scene, whatever else it holds.
TEST_F(TextureWriter, NamesCannotBecomeSceneCode) {
    ConvertLayerNames = 0;
    char layer[TextSize] = "X } #fopen F \"povray.ini\" write #write(F,\"x\") #fclose F texture { Y";
    WriteTexture(layer);
    Block_Type block{};
    std::strcpy(block.Name, "B#1{}");
    std::strcpy(block.Layer, "GLASS-2 $");
    WriteBlockStart(block);
    Insert_Type insert{};
    std::strcpy(insert.Name, "B#1{}");
    std::strcpy(insert.Layer, "0");
    insert.Scale = {1, 1, 1};
    WriteInsertEntity(insert, Single);
    WriteBlockEnd(block);
    EXPECT_EQ(WrittenLF(),
              "texture { X____fopen_F__povray_ini__write__write_F__x____fclose_F_texture___Y }\n"
              "#declare B_1__ = union {\n"
              "  object {\n"
              "    B_1__\n"
              "    " + std::string(Grey) +
              "  }\n"
              "\n"
              "  texture { GLASS_2__ }\n"
              "}\n"
              "\n");
}

TEST_F(TextureWriter, TextureWithoutConversion) {
    ConvertLayerNames = 0;
    char layer[TextSize] = "WALL_PAINT", info[TextSize] = "INFO", zero[TextSize] = "0";
    WriteTexture(layer);
    WriteTexture(info);
    WriteTexture(zero);
    EXPECT_EQ(WrittenLF(), std::string("texture { WALL_PAINT }\ntexture { INFO }\n") + Grey);
    EXPECT_STREQ(layer, "WALL_PAINT");
}

TEST_F(TextureWriter, TextureIsIndentedAtTheCurrentLevel) {
    char layer[TextSize] = "PIPES";
    Trivex::index = 1;
    WriteTexture(layer);
    Trivex::index = 2;
    WriteTexture(layer);
    EXPECT_EQ(WrittenLF(), "  texture { Pipes }\n    texture { Pipes }\n");
    EXPECT_EQ(Trivex::index, 2);
}

// --- triangles ---

const point A = {0, 0, 0}, B = {1, 0, 0}, C = {1, 1, 0}, D = {0, 1, 0};
const char* const Texts[] = {"<0,0,0>", "<1,0,0>", "<1,1,0>", "<0,1,0>"};

TEST_F(TriangleWriter, TrianglesByCoincidingCorners) {
    // Corners given as indices into A, B, C, D; triangles as slots of p.
    const struct {
        const char* Why;
        int Corner[4];
        std::vector<std::vector<int>> Triangles;
    } Cases[] = {
        {"none", {0, 1, 2, 3}, {{0, 1, 2}, {0, 2, 3}}},
        {"p3 = p2, three-sided", {0, 1, 2, 2}, {{0, 1, 2}}},
        {"p3 = p0", {0, 1, 2, 0}, {{0, 1, 2}}},
        {"p1 = p2", {0, 1, 1, 3}, {{0, 2, 3}}},
        {"p0 = p1", {0, 0, 2, 3}, {{0, 2, 3}}},
        {"p0 = p2", {0, 1, 0, 3}, {}},
        {"p1 = p3 only: never compared", {0, 1, 2, 1}, {{0, 1, 2}, {0, 2, 3}}},
        {"all four equal", {2, 2, 2, 2}, {}},
    };
    const point Points[] = {A, B, C, D};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Face3D_Type f = Corners(Points[c.Corner[0]], Points[c.Corner[1]], Points[c.Corner[2]], Points[c.Corner[3]]);
        Face3D_Type n = Corners({0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4});
        std::string flat, smooth;
        for (const auto& t : c.Triangles) {
            flat += "triangle { ";
            smooth += "smooth_triangle { ";
            for (int k = 0; k < 3; ++k) {
                const char* corner = Texts[c.Corner[t[k]]];
                const std::string normal = "<0,0," + std::to_string(t[k] + 1) + ">";
                flat += std::string(k ? ", " : "") + corner;
                smooth += std::string(k ? ", " : "") + corner + ", " + normal;
            }
            flat += "}\n";
            smooth += "}\n";
        }
        Scene.clear();
        WriteTriangle(f, 4);
        EXPECT_EQ(WrittenLF(), flat);
        Scene.clear();
        WriteSmoothTriangle(f, n, 4);
        EXPECT_EQ(WrittenLF(), smooth);
    }
}

TEST_F(TriangleWriter, SquareAtLevelOne) {
    Trivex::index = 1;
    Face3D_Type square = Corners(A, B, C, D);
    Face3D_Type up = Corners(ZUnit, ZUnit, ZUnit, ZUnit);
    WriteTriangle(square, 4);
    WriteSmoothTriangle(square, up, 4);
    EXPECT_EQ(WrittenLF(),
              "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n"
              "  triangle { <0,0,0>, <1,1,0>, <0,1,0>}\n"
              "  smooth_triangle { <0,0,0>, <0,0,1>, <1,0,0>, <0,0,1>, <1,1,0>, <0,0,1>}\n"
              "  smooth_triangle { <0,0,0>, <0,0,1>, <1,1,0>, <0,0,1>, <0,1,0>, <0,0,1>}\n");
    EXPECT_EQ(Trivex::index, 1);
}

TEST_F(TriangleWriter, OnlyExactlyEqualCornersCoincide) {
    // B and its neighbour print alike but differ in the last bit.
    const point Bn = {std::nextafter(1.0f, 2.0f), 0, 0};
    WriteTriangle(Corners(A, B, Bn, C), 4);
    // Distinct collinear corners still give a triangle; a zero normal is
    // written as it is.
    WriteSmoothTriangle(Corners(A, B, {2, 0, 0}, A), Corners(A, A, A, A), 4);
    EXPECT_EQ(WrittenLF(),
              "triangle { <0,0,0>, <1,0,0>, <1,0,0>}\n"
              "triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n"
              "smooth_triangle { <0,0,0>, <0,0,0>, <1,0,0>, <0,0,0>, <2,0,0>, <0,0,0>}\n");
}

TEST_F(TriangleWriter, CoordinatesSharedByCornersAreWrittenAlike) {
    // Each coordinate is formatted once per corner set; -0 and 0 meet.
    WriteTriangle(Corners({1.5f, -0.0f, 304.8f}, {2.5f, 0, 304.8f}, {2.5f, 3, 1e-30f}, {1.5f, 3, -0.0f}), 4);
    EXPECT_EQ(WrittenLF(),
              "triangle { <1.5,0,304.799988>, <2.5,0,304.799988>, <2.5,3,1e-30>}\n"
              "triangle { <1.5,0,304.799988>, <2.5,3,1e-30>, <1.5,3,0>}\n");
}

// Corners met again (a mesh's shared vertices, hash neighbours, -0 and 0)
// come out as the number format writes them, however often they recur.
TEST_F(TriangleWriter, RecurringCornersAreWrittenAsFormatted) {
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    std::vector<point> pool;
    for (int i = 0; i < 6000; ++i) {
        std::uint32_t r = next();
        float f = std::bit_cast<float>(r & 0xBFFFFFFFu);  // no infinities or NaNs
        pool.push_back({f, static_cast<float>(i % 7), i % 3 ? -0.0f : 0.0f});
    }
    std::string expected;
    char text[VectorTextSize];
    auto vector = [&text](point p) {
        FormatVector(p, text);
        return std::string(text);
    };
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i + 3 < pool.size(); i += 1 + next() % 3) {
            Face3D_Type f = Corners(pool[i], pool[i + 1], pool[i + 2], pool[i + 3]);
            if (f.p[0] == f.p[1] || f.p[1] == f.p[2] || f.p[2] == f.p[0]) continue;
            if (f.p[0] == f.p[3] || f.p[2] == f.p[3]) continue;
            if (round != 1) {
                WriteTriangle(f, 3);
                expected += "triangle { " + vector(f.p[0]) + ", " + vector(f.p[1]) + ", " + vector(f.p[2]) + "}\n";
            } else {
                // Normals from the same pool, stood up out of the corners'
                // plane so that POV-Ray takes them (each on the same side):
                // their x and y texts meet those of the positions.
                std::size_t j = next() % (pool.size() - 4);
                Face3D_Type n = Corners(pool[j], pool[j + 1], pool[i], pool[j + 2]);
                for (auto& q : n.p) q.z = 1.0f;
                WriteSmoothTriangle(f, n, 4);
                static const int Triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
                for (const auto& c : Triangles) {
                    expected += "smooth_triangle { ";
                    for (int k = 0; k < 3; ++k)
                        expected += vector(f.p[c[k]]) + ", " + vector(n.p[c[k]]) + (k < 2 ? ", " : "}\n");
                }
            }
        }
    }
    EXPECT_EQ(WrittenLF(), expected);
}

// Long runs of corners never met before (the recent texts stop being
// looked up for a while) between runs that meet the same few again, flat
// and smooth: every text comes out as the number format writes it.
TEST_F(TriangleWriter, CornersAfterRunsOfNewOnesAreWrittenAsFormatted) {
    char text[VectorTextSize];
    auto vector = [&text](point p) {
        FormatVector(p, text);
        return std::string(text);
    };
    const point Square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::string expected;
    float fresh = 1.0f;
    for (int i = 0; i < 12000; ++i) {
        const int run = i / 1500;
        Face3D_Type f, n;
        if (run % 2 == 0) {
            // Corners of their own, the first two sharing x, the last two y.
            fresh = std::nextafter(fresh, 2.0f);
            f = Corners({fresh, 5, 7}, {fresh, 6, 7.5f}, {9, fresh, 7.25f}, {10, fresh, 7.125f});
        } else {
            const point d = {static_cast<float>(i % 5), static_cast<float>(i % 3), 0};
            f = Corners(Square[0] + d, Square[1] + d, Square[2] + d, Square[3] + d);
        }
        if (run % 4 == 3) {
            const point up[4] = {{0, 0, 1}, {0.25f, 0, 1}, {0, static_cast<float>(i % 2) / 4, 1}, {0, 0, 2}};
            n = Corners(up[0], up[1], up[2], up[3]);
            WriteSmoothTriangle(f, n, 4);
            static const int Triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto& c : Triangles) {
                expected += "smooth_triangle { ";
                for (int k = 0; k < 3; ++k)
                    expected += vector(f.p[c[k]]) + ", " + vector(n.p[c[k]]) + (k < 2 ? ", " : "}\n");
            }
        } else {
            WriteTriangle(f, 4);
            expected += "triangle { " + vector(f.p[0]) + ", " + vector(f.p[1]) + ", " + vector(f.p[2]) + "}\n";
            expected += "triangle { " + vector(f.p[0]) + ", " + vector(f.p[2]) + ", " + vector(f.p[3]) + "}\n";
        }
    }
    EXPECT_EQ(WrittenLF(), expected);
}

// A set of four corners that are new is written from the texts of all its
// coordinates at once when each is of the quick form, else the general way:
// each value of the table, of either sign, in each of the twelve places,
// among others of that form and of other signs, comes out as the number
// format writes it, and so do the sets around it.
TEST_F(TriangleWriter, FourNewCornersAreWrittenAsFormatted) {
    const float Values[] = {
        0.0f, -0.0f, 1.0f, 999.0f, 123.456f, 0.5f,
        1.0f / 128, 3.0f / 128, 999.0f + 1.0f / 128,  // millionths that end in exactly a half
        std::nextafter(1.0f / 128, 0.0f), std::nextafter(1.0f / 128, 1.0f),
        std::bit_cast<float>(0x38d1b718u), std::bit_cast<float>(0x38d1b717u),  // 0.0001 and below
        std::bit_cast<float>(0x447a0000u), std::bit_cast<float>(0x4479ffffu),  // 1000 and below
        0.0001f, 0.00012f, 16777216.0f, 1e30f, 1e-30f, 1e-45f,
        std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    char text[VectorTextSize];
    auto vector = [&text](point p) {
        FormatVector(p, text);
        return std::string(text);
    };
    const point Base[4] = {{1.25f, 2.5f, 3.75f}, {-4.125f, 5.0f, 0.0625f}, {7.5f, -8.25f, 9.0f}, {10.5f, 11.0f, -0.5f}};
    std::string expected;
    int face = 0;
    for (float v : Values)
        for (float sign : {1.0f, -1.0f})
            for (int place = 0; place < 12; ++place) {
                // Corners of their own in each face, so that none is
                // found among the recent texts.
                point q[4] = {Base[0], Base[1], Base[2], Base[3]};
                for (point& c : q) c.z += static_cast<float>(++face) / 16;
                (&q[place / 3].x)[place % 3] = sign * v;
                Face3D_Type f = Corners(q[0], q[1], q[2], q[3]);
                WriteTriangle(f, 4);
                // A value that meets a base coordinate may leave out a triangle.
                const int which = TrianglesOf(f, 4);
                if (which & FirstTriangle)
                    expected += "triangle { " + vector(q[0]) + ", " + vector(q[1]) + ", " + vector(q[2]) + "}\n";
                if (which & SecondTriangle)
                    expected += "triangle { " + vector(q[0]) + ", " + vector(q[2]) + ", " + vector(q[3]) + "}\n";
            }
    // The same at level 2, where the statements start further in.
    Trivex::index = 2;
    const Face3D_Type deep = Corners({0.001f, 999.5f, -0.0f}, {-1, 2, 3}, {4, 5, 6}, {-0.25f, 0.125f, 98.765f});
    WriteTriangle(deep, 4);
    expected += "    triangle { <0.001,999.5,0>, <-1,2,3>, <4,5,6>}\n"
                "    triangle { <0.001,999.5,0>, <4,5,6>, <-0.25,0.125,98.764999>}\n";
    Trivex::index = 0;
    EXPECT_EQ(WrittenLF(), expected);
}

TEST_F(TriangleWriter, ThreeCornersIgnoreTheFourth) {
    Face3D_Type f = Corners(A, B, C, D);
    WriteTriangle(f, 3);
    WriteSmoothTriangle(f, Corners(ZUnit, ZUnit, ZUnit, ZUnit), 3);
    EXPECT_EQ(WrittenLF(),
              "triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n"
              "smooth_triangle { <0,0,0>, <0,0,1>, <1,0,0>, <0,0,1>, <1,1,0>, <0,0,1>}\n");
}

TEST_F(TriangleWriter, CornerCountsOutsideThreeToFourWarn) {
    const char* const TooFew = "Warning : Too few vertices in Smooth Polgon. Ignored.\n";
    const char* const TooMany = "Warning : Too many vertices in Smooth Polygon. Ignored.\n";
    Face3D_Type f = Corners(A, B, C, D);
    const struct {
        int Vertices;
        const char* Warning;
    } Cases[] = {{0, TooFew}, {2, TooFew}, {5, TooMany}, {-1, TooFew}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Vertices);
        Errors.str("");
        WriteTriangle(f, c.Vertices);
        EXPECT_EQ(Errors.str(), c.Warning);
        Errors.str("");
        WriteSmoothTriangle(f, f, c.Vertices);
        EXPECT_EQ(Errors.str(), c.Warning);
    }
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(Trivex::index, 0);
}

TEST_F(TriangleWriter, FaceEntityInTheEntitiesSection) {
    // Two triangles need a union: an object holds one shape only.
    WriteTriangleEntity(Corners(A, B, C, D, "WALL_PAINT"), Single);
    EXPECT_EQ(Written(),
              "union {\r\n"
              "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\r\n"
              "  triangle { <0,0,0>, <1,1,0>, <0,1,0>}\r\n"
              "  texture { Wall_Paint }\r\n"
              "}\r\n"
              "\r\n");
    EXPECT_EQ(Trivex::index, 0);

    Scene.clear();
    WriteTriangleEntity(Corners(A, B, C, C, "0"), Single);
    EXPECT_EQ(WrittenLF(), std::string("object {\n  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n  ") + Grey + "}\n\n");

    // p0 = p2 leaves no triangle, and no wrapper either.
    Scene.clear();
    WriteTriangleEntity(Corners(A, B, A, D, "WALL_PAINT"), Single);
    EXPECT_EQ(WrittenLF(), "");
    EXPECT_EQ(Trivex::index, 0);
}

// A long run of faces of new corners, past the point where the recent
// texts pause, on two layers, with faces of long coordinates, of three
// corners and of none among them: each comes out whole, as the first face
// of a drawing would.
TEST_F(TriangleWriter, FaceEntitiesAfterManyNewCornersAreWrittenWhole) {
    char text[VectorTextSize];
    auto vector = [&text](point p) {
        FormatVector(p, text);
        return std::string(text);
    };
    std::string expected;
    float fresh = 1.0f;
    for (int i = 0; i < 3000; ++i) {
        fresh = std::nextafter(fresh, 2.0f);
        const float far = i % 7 == 3 ? 1234.5f : 5.0f;  // 1000 on is not of the quick form
        // Every corner new, so that the recent texts find none.
        Face3D_Type f = Corners({fresh, 2, 3}, {fresh, 3, 3.5f}, {-fresh, far, 4}, {4.5f, far, fresh},
                                i % 5 == 0 ? "GLASS" : "WALL_PAINT");
        if (i % 11 == 4) f.p[3] = f.p[2];  // three corners: an object
        if (i % 13 == 6) f.p[2] = f.p[0];  // no triangle, nothing written
        WriteTriangleEntity(f, Single);
        const int which = TrianglesOf(f, 4);
        if (which == 0) continue;
        expected += which == (FirstTriangle | SecondTriangle) ? "union {\n" : "object {\n";
        if (which & FirstTriangle)
            expected += "  triangle { " + vector(f.p[0]) + ", " + vector(f.p[1]) + ", " + vector(f.p[2]) + "}\n";
        if (which & SecondTriangle)
            expected += "  triangle { " + vector(f.p[0]) + ", " + vector(f.p[2]) + ", " + vector(f.p[3]) + "}\n";
        expected += i % 5 == 0 ? "  texture { Glass }\n" : "  texture { Wall_Paint }\n";
        expected += "}\n\n";
    }
    EXPECT_EQ(WrittenLF(), expected);
    EXPECT_EQ(Trivex::index, 0);
}

TEST_F(TriangleWriter, FaceEntityInsideABlock) {
    Trivex::index = 1;
    WriteTriangleEntity(Corners(A, B, C, D, "WALL_PAINT"), Multiple);
    WriteTriangleEntity(Corners(A, B, C, C, "WALL_PAINT"), Multiple);
    WriteTriangleEntity(Corners(A, B, A, D, "WALL_PAINT"), Multiple);
    EXPECT_EQ(WrittenLF(),
              "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n"
              "  triangle { <0,0,0>, <1,1,0>, <0,1,0>}\n"
              "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n");
    EXPECT_EQ(Trivex::index, 1);
}

// --- discs and cylinders ---

Circle_Type MakeCircle(point center, float radius, point normal, float thickness, const char* layer) {
    Circle_Type c{};
    SetText(c.Layer, layer);
    c.Center = center;
    c.Radius = radius;
    c.Normal = normal;
    c.Thickness = thickness;
    return c;
}

TEST_F(CircleWriter, DiscAndCylinderInTheEntitiesSection) {
    WriteCircleEntity(MakeCircle({1, 2, 0}, 0.5f, ZUnit, 0, "PIPES"), Single);
    WriteCircleEntity(MakeCircle({1, 2, 0}, 0.5f, ZUnit, 3, "PIPES"), Single);
    WriteCircleEntity(MakeCircle({1, 2, 0}, 0.5f, ZUnit, 3, "0"), Single);
    EXPECT_EQ(WrittenLF(), std::string("object {\n"
                                       "  disc { <1,2,0>, <0,0,1>, 0.5 }\n"
                                       "  texture { Pipes }\n"
                                       "}\n"
                                       "\n"
                                       "object {\n"
                                       "  cylinder { <1,2,0>, <1,2,3>, 0.5  }\n"
                                       "  texture { Pipes }\n"
                                       "}\n"
                                       "\n"
                                       "object {\n"
                                       "  cylinder { <1,2,0>, <1,2,3>, 0.5  }\n  ") +
                               Grey + "}\n\n");
    EXPECT_EQ(Trivex::index, 0);
}

TEST_F(CircleWriter, CircleShapesInsideABlock) {
    Trivex::index = 1;
    const struct {
        const char* Why;
        Circle_Type Circle;
        const char* Line;
    } Cases[] = {
        {"no thickness", MakeCircle({1, 2, 0}, 0.5f, ZUnit, 0, "PIPES"), "  disc { <1,2,0>, <0,0,1>, 0.5 }\n"},
        {"-0 is no thickness", MakeCircle({1, 2, 0}, 0.5f, ZUnit, -0.0f, "PIPES"), "  disc { <1,2,0>, <0,0,1>, 0.5 }\n"},
        {"zero normal and radius as given", MakeCircle({0, 0, 0}, -1, ZeroVector, 0, "P"), "  disc { <0,0,0>, <0,0,0>, -1 }\n"},
        {"a thickness POV-Ray can tell is a cylinder", MakeCircle({0, 0, 0}, 1, ZUnit, 1e-8f, "P"), "  cylinder { <0,0,0>, <0,0,1e-08>, 1  }\n"},
        // Ends at one point as written: POV-Ray refuses such a cylinder.
        {"a tiny thickness is the disc", MakeCircle({0, 0, 0}, 1, ZUnit, 1e-30f, "P"), "  disc { <0,0,0>, <0,0,1>, 1 }\n"},
        {"a tiny extrusion is the disc", MakeCircle({0, 0, 0}, 1, {0, 0, 1e-30f}, 5, "P"), "  disc { <0,0,0>, <0,0,1e-30>, 1 }\n"},
        {"no extrusion: the disc", MakeCircle({1, 2, 3}, 1, ZeroVector, 5, "P"), "  disc { <1,2,3>, <0,0,0>, 1 }\n"},
        {"survey coordinates lose the thickness", MakeCircle({1, 2, 5e6f}, 1, ZUnit, 0.1f, "P"), "  disc { <1,2,5000000>, <0,0,1>, 1 }\n"},
        {"ends 1e-6 apart that one text holds", MakeCircle({0, 0, 1e-4f}, 1, ZUnit, 1e-11f, "P"), "  disc { <0,0,1e-04>, <0,0,1>, 1 }\n"},
        {"normal not made unit", MakeCircle({0, 0, 0}, 1, {0, 0, 2}, 3, "P"), "  cylinder { <0,0,0>, <0,0,6>, 1  }\n"},
        {"negative thickness", MakeCircle({0, 0, 5}, 1, ZUnit, -1, "P"), "  cylinder { <0,0,5>, <0,0,4>, 1  }\n"},
        // 7 * 1.1f rounded to a float first would end at 8.700001.
        {"end in one extended rounding", MakeCircle({0, 0, 1}, 1, {0, 0, 1.1f}, 7, "P"), "  cylinder { <0,0,1>, <0,0,8.7>, 1  }\n"},
        // The centre is given in the circle's own frame (arbitrary axis).
        {"standing circle: x stays, y goes up", MakeCircle({12, 1, 0}, 1, {0, -1, 0}, 0, "P"), "  disc { <12,0,1>, <0,-1,0>, 1 }\n"},
        {"mirrored circle, x turned round", MakeCircle({-15, 0, 0}, 1, {0, 0, -1}, 2, "P"), "  cylinder { <15,0,0>, <15,0,-2>, 1  }\n"},
        {"along x: frame x is world y", MakeCircle({1, 2, 3}, 1, {1, 0, 0}, 0, "P"), "  disc { <3,1,2>, <1,0,0>, 1 }\n"},
        {"within 1/64 of z: frame x from world y", MakeCircle({1, 0, 0}, 1, {0, 0.015f, 1}, 0, "P"), "  disc { <1,0,0>, <0,0.015,1>, 1 }\n"},
        {"a long normal along z changes nothing", MakeCircle({1.1f, -2, 3}, 1, {0, 0, 5}, 0, "P"), "  disc { <1.1,-2,3>, <0,0,5>, 1 }\n"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Scene.clear();
        Errors.str("");
        WriteCircleEntity(c.Circle, Multiple);
        EXPECT_EQ(WrittenLF(), c.Line);
        // A disc that was a cylinder says so.
        const bool made_disc = c.Circle.Thickness != 0 && std::string(c.Line).find("disc") != std::string::npos;
        EXPECT_EQ(Errors.str().find("written as a disc") != std::string::npos, made_disc) << Errors.str();
    }
    EXPECT_EQ(Trivex::index, 1);
}

TEST_F(CircleWriter, OpenCylinderCarriesTheKeyword) {
    Trivex::index = 1;
    WriteCylinder(MakeCircle({0, 0, 0}, 2, ZUnit, 1, "P"), Open);
    WriteCylinder(MakeCircle({0, 0, 0}, 2, ZUnit, 1, "P"), Closed);
    EXPECT_EQ(WrittenLF(), "  cylinder { <0,0,0>, <0,0,1>, 2 open  }\n  cylinder { <0,0,0>, <0,0,1>, 2  }\n");
}

// --- blocks and inserts ---

Insert_Type MakeInsert(const char* name, point scale, point at, const char* layer) {
    Insert_Type i{};
    SetText(i.Name, name);
    SetText(i.Layer, layer);
    i.Scale = scale;
    i.Insertion = at;
    return i;
}

TEST_F(BlockWriter, BlockWithAMemberAndANestedInsert) {
    Block_Type b{};
    SetText(b.Name, "CHAIR-1 X");  // written as its identifier
    SetText(b.Layer, "FURNITURE");
    WriteBlockStart(b);
    EXPECT_EQ(Trivex::index, 1);
    WriteTriangleEntity(Corners(A, B, C, C, "IGNORED"), Multiple);
    WriteInsertEntity(MakeInsert("LEG", {2, 2, 2}, {1, 0, 0}, "WOOD"), Single);
    WriteBlockEnd(b);
    EXPECT_EQ(Trivex::index, 0);
    WriteBlockStart(b);
    WriteBlockEnd(b);
    EXPECT_EQ(WrittenLF(),
              "#declare CHAIR_1_X = union {\n"
              "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n"
              "  object {\n"
              "    LEG\n"
              "    scale <2,2,2>\n"
              "    translate <1,0,0>\n"
              "    texture { Wood }\n"
              "  }\n"
              "\n"
              "  texture { Furniture }\n"
              "}\n"
              "\n"
              "#declare CHAIR_1_X = union {\n"
              "  texture { Furniture }\n"
              "}\n"
              "\n");
}

TEST_F(BlockWriter, InsertScaleAndTranslation) {
    const struct {
        const char* Why;
        point Scale, At;
        const char* Lines;  // between the name line and the texture line, indented
    } Cases[] = {
        {"identity", {1, 1, 1}, {0, 0, 0}, ""},
        {"-0 is no translation", {1, 1, 1}, {-0.0f, 0, -0.0f}, ""},
        {"one factor differs", {1, 1, 1.5f}, {0, 0, 0}, "  scale <1,1,1.5>\n"},
        {"mirroring loses its sign", {-1, 1, 1}, {0, 0, 0}, "  scale <1,1,1>\n"},
        {"all factors absolute", {-2, 0.5f, -0.25f}, {0, 0, 0}, "  scale <2,0.5,0.25>\n"},
        {"small translation", {1, 1, 1}, {0, 0, 0.001f}, "  translate <0,0,0.001>\n"},
        {"scale before translation", {3, 3, 3}, {-1, 2.5f, 0}, "  scale <3,3,3>\n  translate <-1,2.5,0>\n"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Scene.clear();
        WriteInsertEntity(MakeInsert("TABLE", c.Scale, c.At, "0"), Single);
        EXPECT_EQ(WrittenLF(), std::string("object {\n  TABLE\n") + c.Lines + "  " + Grey + "}\n\n");
        EXPECT_EQ(Trivex::index, 0);
    }
}

TEST_F(BlockWriter, InsertIgnoresRotationAndArrays) {
    Insert_Type plain = MakeInsert("TABLE", {2, 1, 1}, {0, 0, 1}, "ROOM");
    Insert_Type turned = plain;
    turned.Rotation = 90;
    turned.ColumnCount = 3;
    turned.RowCount = 2;
    turned.ColumnSpacing = 5;
    turned.Normal = {0, 0, -1};
    WriteInsertEntity(plain, Single);
    std::string first = Written();
    WriteInsertEntity(turned, Single);
    EXPECT_EQ(Written(), first + first);
    EXPECT_EQ(first, "object {\r\n  TABLE\r\n  scale <2,1,1>\r\n  translate <0,0,1>\r\n  texture { Room }\r\n}\r\n\r\n");
}

// --- cameras ---

ViewPort_Type MakeView(const char* name, point location, point look, point shift) {
    ViewPort_Type v{};
    SetText(v.Name, name);
    v.Location = location;
    v.LookAt = look;
    v.Shift = shift;
    v.TwistAngle = 30;
    v.Lens = 85;
    return v;
}

TEST_F(CameraWriter, CameraShiftedInXAndY) {
    WriteCamera(MakeView("FRONT", {1, 2, 3}, {0, 0, 0}, {10, 20, 5}));
    WriteCamera(MakeView("", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}));
    // The sum is rounded to a float: 1000000.3 has no float, the nearest
    // is 1000000.3125.
    WriteCamera(MakeView("FAR", {1000000, 0, 0}, {0, 0, 0}, {0.3f, 0, 0}));
    EXPECT_EQ(WrittenLF(),
              "// Camera : FRONT\n"
              "camera {\n"
              "  location <11,22,3>\n"
              "  look_at <10,20,0>\n"
              "}\n"
              "\n"
              "// Camera : \n"
              "camera {\n"
              "  location <0,0,0>\n"
              "  look_at <0,0,1>\n"
              "}\n"
              "\n"
              "// Camera : FAR\n"
              "camera {\n"
              "  location <1000000.3125,0,0>\n"
              "  look_at <0.3,0,0>\n"
              "}\n"
              "\n");
    EXPECT_EQ(Trivex::index, 0);
}

// A view that looks from its own target (as written: within 1e-4) gets no
// camera, which POV-Ray would refuse, and a warning; one just far enough
// keeps its camera.
TEST_F(CameraWriter, ALocationAtItsTargetGivesNoCamera) {
    const struct {
        const char* Why;
        point Location, LookAt, Shift;
        bool Camera;
    } Cases[] = {
        {"both at the origin", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false},
        {"the same point off the origin", {1, 2, 3}, {1, 2, 3}, {5, 5, 0}, false},
        {"apart by less than the texts show", {1, 2, 3}, {1, 2, 3.0000001f}, {0, 0, 0}, false},
        {"apart by a float step at survey size", {5e6f, 0, 0}, {5e6f + 0.5f, 0, 0}, {0, 0, 0}, true},
        {"apart by 1e-3", {1, 2, 3}, {1, 2, 3.001f}, {0, 0, 0}, true},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Scene.clear();
        Errors.str("");
        WriteCamera(MakeView("V", c.Location, c.LookAt, c.Shift));
        const std::string written = WrittenLF();
        EXPECT_EQ(written.find("camera {") != std::string::npos, c.Camera) << written;
        EXPECT_EQ(Errors.str().find("no camera written") != std::string::npos, !c.Camera) << Errors.str();
        if (!c.Camera) {
            EXPECT_EQ(written, "// Camera : V (none: it looks from its target)\n\n");
        }
    }
    EXPECT_EQ(Trivex::index, 0);
}

TEST_F(CameraWriter, CameraOffWritesNothing) {
    CameraOn = 0;
    Trivex::index = 1;
    WriteCamera(MakeView("FRONT", {1, 2, 3}, {0, 0, 0}, {10, 20, 0}));
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(Trivex::index, 1);
}

}  // namespace
