// Mesh output: the text of polyface and polygon meshes read from DXF text,
// smooth and flat, wrapped at the top level and bare inside a block; the
// cell order of the grid, closed meshes, and faces that are dropped.
#include <string>
#include <vector>

#include "polyline_text.h"

using namespace Trivex;
using namespace TrivexTest;

namespace {

// Each test builds DXF polyline text from small helpers, passes it to Read, calls Write and
// compares the collected scene text and warnings with strings spelt out here. Write(Single) yields
// the object and union wrapper with a texture, Write(Multiple) only the triangles. Scene text
// accumulates across writes, so a test that writes again clears Scene first. SmoothTriangles and
// Trivex::index are globals that choose the triangle form and the indentation, so they must be set
// before the Read or Write that depends on them.
const char* const MeshWarning = "Warning : Mesh refers to vertices it does not have. Faces skipped.\n";
const char* const TooFew = "Warning : Too few vertices in Smooth Polgon. Ignored.\n";
const char* const TooMany = "Warning : Too many vertices in Smooth Polygon. Ignored.\n";

// Listed counter-clockwise in the plane z = 0, which is why the smooth texts expect the normal
// <0,0,1> at every corner.
const std::string Triangle = MeshVertex(0, 0, 0) + MeshVertex(1, 0, 0) + MeshVertex(0, 1, 0);
const std::string Square = MeshVertex(0, 0, 0) + MeshVertex(1, 0, 0) + MeshVertex(1, 1, 0) + MeshVertex(0, 1, 0);

// The body must bring its own four-space indent and line ends; an empty body leaves a union
// holding just the texture.
std::string Wrapped(const std::string& body, const char* texture = "Mesh") {
    return "object {\n  union {\n" + body + "    texture { " + texture + " }\n  }\n}\n\n";
}

// Where GridVertices puts vertex v of a grid N wide: "<column,row,0>".
std::string At(int v, int N) { return std::string("<") + std::to_string((v - 1) % N) + "," + std::to_string((v - 1) / N) + ",0>"; }

// Flat text of grid cells given by their corners C0 to C3: the triangles
// (C0, C1, C2) and (C0, C2, C3).
std::string CellText(const std::vector<std::vector<int>>& cells, int N) {
    std::string t;
    for (const auto& c : cells) {
        // For cell {6, 2, 1, 5} with N = 4 the corners are <1,1,0>, <1,0,0>, <0,0,0> and <0,1,0>,
        // so both triangles share the diagonal from <1,1,0> to <0,0,0>. An empty cell list gives
        // an empty text.
        t += "triangle { " + At(c[0], N) + ", " + At(c[1], N) + ", " + At(c[2], N) + "}\n";
        t += "triangle { " + At(c[0], N) + ", " + At(c[2], N) + ", " + At(c[3], N) + "}\n";
    }
    return t;
}

using WriteMeshTest = PolyLineText;

TEST_F(WriteMeshTest, PolyfaceTriangleSmoothAndFlat) {
    const std::string Text = PolyHeader(64, 3, 1) + Triangle + FaceRecord({1, 2, 3}) + SeqEnd();
    Read(Text);
    // Smoothing is not set here: the expected text relies on the fixture starting with it on.
    Write(Single);
    EXPECT_EQ(WrittenLF(),
              Wrapped("    smooth_triangle { <0,0,0>, <0,0,1>, <1,0,0>, <0,0,1>, <0,1,0>, <0,0,1>}\n"));
    EXPECT_EQ(Trivex::index, 0);

    Scene.clear();
    SmoothTriangles = 0;
    Read(Text);
    Write(Single);
    EXPECT_EQ(WrittenLF(), Wrapped("    triangle { <0,0,0>, <1,0,0>, <0,1,0>}\n"));

    // Inside a block: bare, at the block's level.
    Scene.clear();
    // Level 1 means two spaces of indent, against the four that triangles get inside the wrapper.
    // Write must leave the level as it found it, or later objects would be indented wrongly.
    Trivex::index = 1;
    Write(Multiple);
    EXPECT_EQ(WrittenLF(), "  triangle { <0,0,0>, <1,0,0>, <0,1,0>}\n");
    EXPECT_EQ(Trivex::index, 1);
    EXPECT_EQ(TakeErrors(), "");
}

TEST_F(WriteMeshTest, GridCellOfTwoByTwoSmooth) {
    // The name given in the header returns as the texture Wall_Paint, with each word capitalised
    // and the underscore kept.
    Read(PolyHeader(16, 2, 2, "WALL_PAINT") + GridVertices(2, 2) + SeqEnd());
    Write(Single);
    EXPECT_EQ(WrittenLF(),
              Wrapped("    smooth_triangle { <1,1,0>, <0,0,1>, <1,0,0>, <0,0,1>, <0,0,0>, <0,0,1>}\n"
                      "    smooth_triangle { <1,1,0>, <0,0,1>, <0,0,0>, <0,0,1>, <0,1,0>, <0,0,1>}\n",
                      "Wall_Paint"));
}

TEST_F(WriteMeshTest, GridCellsInOrder) {
    // Cells (i, j) for i outer, j inner, as their corner numbers C0 to C3.
    const struct {
        const char* Why;
        int Flags, M, N;
        // Here i counts columns and j rows: C0 = j*N + i + 1, C1 = C0 - N, C2 = C1 - 1, C3 = C0 -
        // 1. Cell (1, 2) with N = 4 is therefore {10, 6, 5, 9}. On a closed grid i = N wraps C0
        // and C1 to column 0, giving {5, 1, 4, 8}, and j = M wraps C0 and C3 to row 0, giving {2,
        // 6, 5, 1}.
        std::vector<std::vector<int>> Cells;
    } Cases[] = {
        {"3 x 4 open: six cells", 16, 3, 4,
         {{6, 2, 1, 5}, {10, 6, 5, 9}, {7, 3, 2, 6}, {11, 7, 6, 10}, {8, 4, 3, 7}, {12, 8, 7, 11}}},
        {"3 x 4 closed in N: two more, column 3 to column 0", 16 | 32, 3, 4,
         {{6, 2, 1, 5}, {10, 6, 5, 9}, {7, 3, 2, 6}, {11, 7, 6, 10}, {8, 4, 3, 7}, {12, 8, 7, 11}, {5, 1, 4, 8},
          {9, 5, 8, 12}}},
        {"2 x 4 closed in N", 16 | 32, 2, 4, {{6, 2, 1, 5}, {7, 3, 2, 6}, {8, 4, 3, 7}, {5, 1, 4, 8}}},
        {"2 x 4 closed in M and N: row 1 to row 0 as well", 16 | 32 | 1, 2, 4,
         {{6, 2, 1, 5}, {2, 6, 5, 1}, {7, 3, 2, 6}, {3, 7, 6, 2}, {8, 4, 3, 7}, {4, 8, 7, 3}, {5, 1, 4, 8},
          {1, 5, 8, 4}}},
        {"1 x 4 open has no cells", 16, 1, 4, {}},
        {"4 x 1 open has no cells", 16, 4, 1, {}},
        {"flags 16 and 64: the grid, not the faces", 16 | 64, 2, 2, {{4, 2, 1, 3}}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        // CellText spells flat triangles without normals, so smoothing has to be off.
        SmoothTriangles = 0;
        // Every case carries a face record the grid must ignore; taken as a face it would add the
        // triangle <0,0,0>, <1,0,0>, <0,1,0>.
        Read(PolyHeader(c.Flags, c.M, c.N) + GridVertices(c.M, c.N) + FaceRecord({1, 2, 3}) + SeqEnd());
        Scene.clear();
        Write(Multiple);
        EXPECT_EQ(WrittenLF(), CellText(c.Cells, c.N));
        EXPECT_EQ(TakeErrors(), "");
    }
}

TEST_F(WriteMeshTest, PolyfaceFaces) {
    const struct {
        const char* Why;
        // The case with a fourth index 0 uses its own vertices, none at the origin, so a stray
        // corner <0,0,0> would show up in the text.
        std::string Vertices, Face;
        const char* Text;
        const char* Errors;
    } Cases[] = {
        {"three corners, one triangle", Square, FaceRecord({1, 2, 3}), "triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n", ""},
        {"four corners, two triangles", Square, FaceRecord({1, 2, 3, 4}),
         "triangle { <0,0,0>, <1,0,0>, <1,1,0>}\ntriangle { <0,0,0>, <1,1,0>, <0,1,0>}\n", ""},
        {"signs dropped", Square, FaceRecord({-1, 2, -3, -4}),
         "triangle { <0,0,0>, <1,0,0>, <1,1,0>}\ntriangle { <0,0,0>, <1,1,0>, <0,1,0>}\n", ""},
        {"a fourth index 0 names no corner", MeshVertex(1, 0, 0) + MeshVertex(1, 1, 0) + MeshVertex(0, 1, 0),
         FaceRecord({1, 2, 3, 0}), "triangle { <1,0,0>, <1,1,0>, <0,1,0>}\n", ""},
        {"two indices 0 leave too few corners", Square, FaceRecord({1, 0, 3, 0}), "", TooFew},
        {"no index group", Square, FaceGroups({}), "", TooFew},
        {"five index groups", Square, FaceGroups({{71, 1}, {72, 2}, {73, 3}, {74, 4}, {72, 3}}), "", TooMany},
        {"a corner past the vertices", Square, FaceRecord({1, 2, 5}), "", MeshWarning},
        {"a corner past the storage", Square, FaceRecord({1, -32768, 3}), "", MeshWarning},
    };
    for (int smooth = 0; smooth <= 1; ++smooth) {
        for (const auto& c : Cases) {
            SCOPED_TRACE(std::string(c.Why) + (smooth ? ", smooth" : ", flat"));
            // Smoothing is varied only while reading; both rounds must give the same corners and
            // the same warnings.
            SmoothTriangles = static_cast<std::int16_t>(smooth);
            // A good triangle before and after shows the face in between
            // took nothing of its neighbours.
            Read(PolyHeader(64) + c.Vertices + FaceRecord({1, 2, 3}) + c.Face + FaceRecord({1, 2, 3}) + SeqEnd());
            Scene.clear();
            SmoothTriangles = 0;  // the corners alone, for the text
            Write(Multiple);
            const std::string Good = "triangle { " + std::string(c.Vertices == Square ? "<0,0,0>, <1,0,0>, <1,1,0>"
                                                                                       : "<1,0,0>, <1,1,0>, <0,1,0>") +
                                     "}\n";
            // For a dropped face c.Text is empty, so the two good triangles must follow each other
            // directly.
            EXPECT_EQ(WrittenLF(), Good + c.Text + Good);
            EXPECT_EQ(TakeErrors(), c.Errors);
        }
    }
}

TEST_F(WriteMeshTest, SkippedFacesAndCellsWithOneWarning) {
    const struct {
        const char* Why;
        std::string Text;
        int Flags;
        // In the 32767 x 32767 grid each cell spans two rows, and rows after the first start at
        // vertex 32768 or later, so four vertices complete no cell.
        const char* Smooth;
    } Cases[] = {
        {"faces past the vertices", PolyHeader(64) + Triangle + FaceRecord({1, 2, 7}) + FaceRecord({1, 2, 3}) +
         FaceRecord({9, 8, 7, 6}), 64,
         "    smooth_triangle { <0,0,0>, <0,0,1>, <1,0,0>, <0,0,1>, <0,1,0>, <0,0,1>}\n"},
        // Only cell (1, 1), on vertices 5, 2, 1, 4, names vertices read.
        {"3 x 3 grid over five vertices",
         PolyHeader(16, 3, 3) + GridVertices(1, 3) + MeshVertex(0, 1, 0, 64) + MeshVertex(1, 1, 0, 64), 16,
         "    smooth_triangle { <1,1,0>, <0,0,1>, <1,0,0>, <0,0,1>, <0,0,0>, <0,0,1>}\n"
         "    smooth_triangle { <1,1,0>, <0,0,1>, <0,0,0>, <0,0,1>, <0,1,0>, <0,0,1>}\n"},
        {"closed 32767 x 32767 grid over four vertices", PolyHeader(16 | 1 | 32, 32767, 32767) + GridVertices(2, 2), 16,
         ""},
        {"grid without vertices", PolyHeader(16, 2, 2) + Grp(66, 0), 16, ""},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Scene.clear();
        Read(c.Text + SeqEnd());
        Write(Single);
        EXPECT_EQ(WrittenLF(), Wrapped(c.Smooth));
        // Exact equality demands a single warning, even where two faces are skipped as in the
        // first case.
        EXPECT_EQ(TakeErrors(), MeshWarning);
    }
}

TEST_F(WriteMeshTest, ThreeDPolylineWritesNothing) {
    Read(PolyHeader(8) + MeshVertex(0, 0, 0, 32) + MeshVertex(1, 1, 1, 32) + MeshVertex(2, 0, 1, 32) + SeqEnd());
    Write(Single);
    Write(Multiple);
    // Not even the wrapper appears, unlike a polyface mesh without faces.
    EXPECT_EQ(WrittenLF(), "");
    EXPECT_EQ(Trivex::index, 0);
}

TEST_F(WriteMeshTest, PolyfaceWithoutFacesGivesTheWrapper) {
    Read(PolyHeader(64) + Triangle + SeqEnd());
    Write(Single);
    EXPECT_EQ(WrittenLF(), Wrapped(""));
    Scene.clear();
    Write(Multiple);
    EXPECT_EQ(WrittenLF(), "");
}

TEST_F(WriteMeshTest, LargeGridWrittenWhole) {
    // 25 x 40 vertices, 24 x 39 cells, two triangles each.
    Read(PolyHeader(16, 25, 40) + GridVertices(25, 40) + SeqEnd());
    Write(Multiple);
    const std::string text = WrittenLF();
    std::size_t lines = 0;
    for (char ch : text) lines += ch == '\n';
    // Each triangle takes one line, so 1872 are expected.
    EXPECT_EQ(lines, 24u * 39u * 2u);
    // The last cell (39, 24) on vertices 1000, 960, 959, 999.
    const std::string last = "smooth_triangle { <39,24,0>, <0,0,1>, <38,23,0>, <0,0,1>, <38,24,0>, <0,0,1>}\n";
    // Stops the test on a shorter text, where the subtraction below would wrap round and substr
    // would throw.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_EQ(TakeErrors(), "");
}

TEST_F(WriteMeshTest, PolyfaceCubeSmooth) {
    const int P[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Counter-clockwise from outside: bottom, top, front, back, left, right.
    const std::vector<std::vector<int>> Quads = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                                 {4, 8, 7, 3}, {1, 5, 8, 4}, {2, 3, 7, 6}};
    std::string text = PolyHeader(64, 8, 6);
    for (const auto& p : P) text += MeshVertex(p[0], p[1], p[2]);
    // The order of Quads matters: the x faces come last, which gives x the largest part of each
    // normal.
    for (const auto& f : Quads) text += FaceRecord(f);
    Read(text + SeqEnd());
    Write(Single);
    // Every corner meets a z face, a y face and, last, an x face: with each
    // contribution renormalised at once the x part is 1/sqrt(2), the others
    // 1/2, all pointing outward.
    auto corner = [&](int v) {
        const int* p = P[v - 1];
        // Corner 7 at (1,1,1) goes from (0,0,1) to (0,0.707,0.707) to (0.707,0.5,0.5); a
        // coordinate of 0 turns the sign of its part.
        return std::string("<") + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ">, <" +
               (p[0] ? "0.707107," : "-0.707107,") + (p[1] ? "0.5," : "-0.5,") + (p[2] ? "0.5>" : "-0.5>");
    };
    std::string body;
    for (const auto& f : Quads) {
        body += "    smooth_triangle { " + corner(f[0]) + ", " + corner(f[1]) + ", " + corner(f[2]) + "}\n";
        body += "    smooth_triangle { " + corner(f[0]) + ", " + corner(f[2]) + ", " + corner(f[3]) + "}\n";
    }
    EXPECT_EQ(WrittenLF(), Wrapped(body));
}

}  // namespace
