// The preview and its screen, pixel by pixel on the in-memory canvas: line
// drawing and clipping against a plain Bresenham walk, the text, the fit of
// a mesh, the colours and order of its lines, and the key waits; then the
// built program with +g where no window can be opened.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "preview/graphics.h"
#include "harness.h"
#include "process.h"
#include "preview/screen.h"

namespace fs = std::filesystem;
using namespace Trivex;
using TrivexTest::ResetProgram;

namespace {

using Pixel = std::pair<int, int>;           // column, row
using Picture = std::map<Pixel, int>;        // lit pixels and their colours

// Bresenham's loop over the whole line, without clipping: the reference
// that the clipped line must match on the screen. A tie keeps the minor
// coordinate, so the walk depends on which end it starts from.
std::vector<Pixel> Bresenham(int x1, int y1, int x2, int y2) {
    std::vector<Pixel> pixels;
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    if (dx >= dy) {
        long err = 2L * dy - dx;
        for (int i = 0, x = x1, y = y1; i <= dx; ++i, x += sx) {
            pixels.push_back({x, y});
            if (err > 0) {
                y += sy;
                err -= 2L * dx;
            }
            err += 2L * dy;
        }
    } else {
        long err = 2L * dx - dy;
        for (int i = 0, x = x1, y = y1; i <= dy; ++i, y += sy) {
            pixels.push_back({x, y});
            if (err > 0) {
                x += sx;
                err -= 2L * dy;
            }
            err += 2L * dx;
        }
    }
    return pixels;
}

bool OnScreen(Pixel p) { return p.first >= 0 && p.first < ScreenWidth && p.second >= 0 && p.second < ScreenHeight; }

// Adds a reference line to an expected picture, over what is there.
void Draw(Picture& picture, int colour, int x1, int y1, int x2, int y2) {
    for (Pixel p : Bresenham(x1, y1, x2, y2))
        if (OnScreen(p)) picture[p] = colour;
}

// The lit pixels of the canvas above the prompt's rows (below: all of it).
Picture Lit(int rows = 470) {
    Picture picture;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (Canvas[y][x]) picture[{x, y}] = Canvas[y][x];
    return picture;
}

// Mismatches as text, so a failure shows where the pictures differ.
std::string Difference(const Picture& want, const Picture& got) {
    std::string text;
    int shown = 0;
    auto note = [&](Pixel p, int w, int g) {
        if (shown++ < 12) text += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ") want " +
                                  std::to_string(w) + " got " + std::to_string(g) + "\n";
    };
    for (auto [p, c] : want)
        if (!got.count(p) || got.at(p) != c) note(p, c, got.count(p) ? got.at(p) : 0);
    for (auto [p, c] : got)
        if (!want.count(p)) note(p, 0, c);
    return shown ? std::to_string(shown) + " pixels differ:\n" + text : "";
}

struct Preview : ::testing::Test {
    std::int32_t waits = 0;
    void SetUp() override {
        ResetProgram();
        ClearScreen();
        waits = KeyWaits;
    }
    void TearDown() override { ResetProgram(); }
    // The mesh reader's result for these vertices (numbered from 1): the
    // bounding box, V_Count and the type, normals (0, 0, 1) unless given.
    void Vertices(std::int16_t type, const std::vector<point>& vertices, const std::vector<point>& normals = {}) {
        PolyLine.Type = type;
        PolyLine.min = MaxVector;
        PolyLine.max = MinVector;
        ReserveVertexSlot(static_cast<std::int32_t>(vertices.size()));
        Mesh[0] = ZeroVector;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            point p = vertices[i];
            Mesh[i + 1] = p;
            Normals[i + 1] = i < normals.size() ? normals[i] : ZUnit;
            PolyLine.min = {std::min(PolyLine.min.x, p.x), std::min(PolyLine.min.y, p.y), std::min(PolyLine.min.z, p.z)};
            PolyLine.max = {std::max(PolyLine.max.x, p.x), std::max(PolyLine.max.y, p.y), std::max(PolyLine.max.z, p.z)};
        }
        PolyLine.V_Count = static_cast<std::int32_t>(vertices.size()) + 1;
    }
    void Face(std::int32_t f, std::vector<std::int32_t> corners) {
        ReserveFaceSlot(f);
        for (std::size_t j = 0; j < corners.size() && j < 4; ++j) Faces[f][j] = corners[j];
        VCount[f] = static_cast<std::int32_t>(corners.size());
    }
};

TEST(Line, MatchesBresenhamOnTheScreenWhereverItsEndsLie) {
    struct Case {
        int x1, y1, x2, y2;
    };
    std::vector<Case> cases = {
        {5, 5, 5, 5},            // a point
        {-1, 0, -1, 0},          // a point off the screen
        {-10, -10, -1, -100},    // wholly outside, left and above
        {700, 0, 800, 479},      // wholly outside, right
        {-5, 3, 3, -5},          // passes the corner outside
        {0, 479, 639, 479},      // the bottom row
        {639, -20, 639, 500},    // the last column, both ends outside
        {-32768, -32768, 32767, 32767},
        {32767, 0, -32768, 479},
        {-32768, 32767, 32767, -32768},
        {320, 240, -32768, 241},  // nearly flat, ties far outside
        {-700, 100, 1300, 380},
        {0, 478, 4, 481},         // leaves the bottom edge on a tie
        {0, -3, 4, 0},            // enters at the top on a tie
    };
    std::mt19937 random(10007);
    std::uniform_int_distribution<int> near(-900, 1500), any(-32768, 32767);
    for (int i = 0; i < 600; ++i) cases.push_back({near(random), near(random), near(random), near(random)});
    for (int i = 0; i < 100; ++i) cases.push_back({any(random), near(random), any(random), any(random)});
    // Short lines across the edges, where the walk starts and stops.
    std::uniform_int_distribution<int> side(0, 1), off(-6, 6);
    auto edge = [&](int size) { return (side(random) ? size - 1 : 0) + off(random); };
    for (int i = 0; i < 3000; ++i) cases.push_back({edge(ScreenWidth), edge(ScreenHeight), edge(ScreenWidth), edge(ScreenHeight)});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        ClearScreen();
        setcolor(9);
        line(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.x2),
             static_cast<std::int16_t>(c.y2));
        Picture want;
        Draw(want, 9, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(Difference(want, Lit(ScreenHeight)), "");
    }
}

TEST(Line, RunsFromTheFirstEnd) {
    // The middle pixel of a tie lies on the side of the first end.
    const struct {
        int x1, y1, x2, y2;
        Picture want;
    } cases[] = {
        {0, 0, 2, 1, {{{0, 0}, 15}, {{1, 0}, 15}, {{2, 1}, 15}}},
        {2, 1, 0, 0, {{{2, 1}, 15}, {{1, 1}, 15}, {{0, 0}, 15}}},
        {0, 0, 1, 2, {{{0, 0}, 15}, {{0, 1}, 15}, {{1, 2}, 15}}},
    };
    for (const auto& c : cases) {
        ClearScreen();
        line(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.x2),
             static_cast<std::int16_t>(c.y2));
        EXPECT_EQ(Difference(c.want, Lit(ScreenHeight)), "");
    }
}

TEST(Text, GlyphsAreDistinctAndOnlySpaceIsBlank) {
    std::map<std::uint64_t, char> seen;  // the eight rows as one number
    for (int c = FirstGlyph; c <= LastGlyph; ++c) {
        std::uint64_t rows = 0;
        for (int r = 0; r < 8; ++r) rows = rows << 8 | Font[c - FirstGlyph][r];
        EXPECT_EQ(rows == 0, c == ' ') << static_cast<char>(c);
        EXPECT_TRUE(seen.emplace(rows, static_cast<char>(c)).second)
            << static_cast<char>(c) << " looks like " << seen[rows];
    }
}

TEST_F(Preview, PromptsAndWaitsForEveryPolyLineOverWhatIsThere) {
    // A 3-D polyline (flag 8) and a plain one draw nothing but still prompt.
    setcolor(2);
    line(0, 474, 200, 474);  // something under the prompt's row
    for (std::int16_t type : {8, 0}) {
        Vertices(type, {{0, 0, 0}, {5, 5, 0}});
        PreviewPolyLine(PolyLine.V_Count, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(KeyWaits - waits, 2);
    EXPECT_EQ(Lit(), Picture{});
    const char* prompt = "Press any key";
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            int cell = x / 8, glyph = 0;
            if (y >= 470 && y < 478 && cell < 13) glyph = Font[prompt[cell] - FirstGlyph][y - 470] & (0x80 >> (x % 8));
            int want = glyph ? 15 : (y == 474 && x <= 200 ? 2 : 0);
            ASSERT_EQ(Canvas[y][x], want) << "pixel " << x << "," << y;
        }
    }
    // The spaces leave their cells as they were.
    for (int x = 40; x < 48; ++x) EXPECT_EQ(Canvas[470][x], 0);
}

TEST_F(Preview, FitsTheBoundingBoxIntoSixHundredByFourHundredForty) {
    const struct {
        const char* name;
        std::vector<point> vertices;
        float scale, ax, ay;
    } cases[] = {
        {"(-10,-10) to (10,10)", {{-10, -10, 0}, {10, 10, 3}}, 22.0f, 220.0f, 220.0f},
        {"100 wide, 50 high", {{-50, 10, 0}, {50, 60, 0}}, 6.0f, 300.0f, -60.0f},
        {"all at the same x", {{3, 0, 0}, {3, 10, 0}}, 1.0f, -3.0f, 0.0f},
        {"one vertex", {{5, 7, 1}}, 1.0f, -5.0f, -7.0f},
        {"tall and narrow", {{0, 0, 0}, {1, 100, 0}}, 4.4f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vertices(16, c.vertices);
        float scale = 0, ax = 0, ay = 0;
        Adjust(scale, ax, ay);
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(ax, c.ax);
        EXPECT_EQ(ay, c.ay);
    }
}

TEST_F(Preview, DrawsTheFittedPlanWithRowsGrowingDownward) {
    SmoothTriangles = 0;
    // A 2 x 2 grid from (-10,-10) to (10,10): its outline from (0,0) to (440,440).
    Vertices(16, {{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}, {10, 10, 0}});
    PreviewPolyLine(PolyLine.V_Count, 0, 2, 2, 0, 0);
    Picture square;
    Draw(square, 15, 0, 0, 440, 0);
    Draw(square, 15, 440, 0, 440, 440);
    Draw(square, 15, 0, 440, 440, 440);
    Draw(square, 15, 0, 0, 0, 440);
    EXPECT_EQ(Difference(square, Lit()), "");

    // 100 x 50 as one polyface quad: 600 x 300 pixels. Larger y lies lower.
    ClearScreen();
    Vertices(64, {{-50, 10, 0}, {50, 10, 0}, {50, 60, 0}, {-50, 60, 0}});
    Face(0, {1, 2, 3, 4});
    PreviewPolyLine(PolyLine.V_Count, 1, 0, 0, 0, 0);
    Picture wide;
    Draw(wide, 15, 0, 0, 600, 0);
    Draw(wide, 15, 600, 0, 600, 300);
    Draw(wide, 15, 600, 300, 0, 300);
    Draw(wide, 15, 0, 300, 0, 0);
    EXPECT_EQ(Difference(wide, Lit()), "");
}

TEST_F(Preview, PutsASingleVertexAtTheCorner) {
    Vertices(16, {{5, 7, 1}});
    PreviewPolyLine(PolyLine.V_Count, 0, 1, 1, 0, 0);
    EXPECT_EQ(Lit(), (Picture{{{0, 0}, 1}}));  // its normal along z: one pixel
}

TEST_F(Preview, DrawsNormalsInBlueAtTheDrawingsScale) {
    // A box from (0,0) to (60,44) gives scale 10: (2,3) is pixel (20,30).
    const point Up = ZUnit;
    const struct {
        const char* name;
        int smooth;
        point vertex, normal;
        std::vector<Pixel> blue;  // the normal of the middle vertex, on the screen
    } cases[] = {
        {"(20,30) to (26,38)", 1, {2, 3, 0}, {0.6f, 0.8f, 0},
         {{20, 30}, {21, 31}, {21, 32}, {22, 33}, {23, 34}, {24, 35}, {24, 36}, {25, 37}, {26, 38}}},
        // The end at (10.1, -1.5) truncates toward zero, to (10, -1).
        {"truncated toward zero", 1, {2, 0, 0}, {-0.99f, -0.15f, 0},
         {{20, 0}, {19, 0}, {18, 0}, {17, 0}, {16, 0}, {15, 0}}},
        {"no smoothing, no normals", 0, {2, 3, 0}, {0.6f, 0.8f, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        SmoothTriangles = static_cast<std::int16_t>(c.smooth);
        Vertices(16, {{0, 0, 0}, c.vertex, {60, 44, 0}}, {Up, c.normal, Up});
        PreviewPolyLine(PolyLine.V_Count, 0, 1, 3, 0, 0);
        Picture want;
        Draw(want, 15, static_cast<int>(c.vertex.x * 10), static_cast<int>(c.vertex.y * 10), 0, 0);
        Draw(want, 15, 600, 440, static_cast<int>(c.vertex.x * 10), static_cast<int>(c.vertex.y * 10));
        if (c.smooth) {
            want[{0, 0}] = 1;
            want[{600, 440}] = 1;
            for (Pixel p : c.blue) want[p] = 1;
        }
        EXPECT_EQ(Difference(want, Lit()), "");
    }

    // Called on its own with the fit of the example.
    ClearScreen();
    Vertices(16, {{2, 3, 0}}, {{0.6f, 0.8f, 0}});
    DrawNormals(2, 10.0f, 0.0f, 0.0f);
    Picture want;
    Draw(want, 1, 20, 30, 26, 38);
    EXPECT_EQ(Difference(want, Lit()), "");
}

TEST_F(Preview, ColoursEachPolyfaceEdgeByItsFirstCorner) {
    SmoothTriangles = 0;
    // Scale 10: vertex 1 at (0,0), 2 at (600,0), 3 at (0,440), 4 at (600,440).
    Vertices(64, {{0, 0, 0}, {60, 0, 0}, {0, 44, 0}, {60, 44, 0}});
    Face(0, {1, -2, 3});
    Face(1, {-1, 2, 4});  // drawn later: its edge 1-2 turns green
    PreviewPolyLine(PolyLine.V_Count, 2, 0, 0, 0, 0);
    Picture want;
    Draw(want, 15, 0, 0, 600, 0);
    Draw(want, 2, 600, 0, 0, 440);
    Draw(want, 15, 0, 440, 0, 0);
    Draw(want, 2, 0, 0, 600, 0);
    Draw(want, 15, 600, 0, 600, 440);
    Draw(want, 15, 600, 440, 0, 0);
    EXPECT_EQ(Difference(want, Lit()), "");
    EXPECT_EQ(Canvas[0][300], 2);
    EXPECT_EQ(Canvas[110][450], 2);
    EXPECT_EQ(Canvas[220][0], 15);
}

TEST_F(Preview, LeavesOutFacesAndLinesNamingVerticesNotInTheMesh) {
    SmoothTriangles = 0;
    Vertices(64, {{0, 0, 0}, {60, 0, 0}, {0, 44, 0}});
    Face(0, {1, 2, -4});       // 4 names no vertex: the whole face is out
    Face(1, {1, 3, 2, 3, 1});  // five corners: more than are kept
    Face(2, {-3, 3});          // two corners: 3-3 green, then 3-3 white
    Face(3, {2, -32768, 1});   // the most negative number is no vertex either
    PreviewPolyLine(PolyLine.V_Count, 4, 0, 0, 0, 0);
    Picture want;
    want[{0, 440}] = 15;
    EXPECT_EQ(Difference(want, Lit()), "");

    // A 3 x 3 grid with five vertices read; a header far larger than the
    // vertices (32767 x 32767) draws the same and ends at once.
    for (std::int32_t size : {3, 32767}) {
        SCOPED_TRACE(size);
        ClearScreen();
        Vertices(16 + 1 + 32, {{0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {0, 22, 0}, {30, 44, 0}});
        PreviewPolyLine(PolyLine.V_Count, 0, size, size, 1, 1);
        Picture grid;
        if (size == 3) {
            Draw(grid, 15, 0, 220, 0, 0);      // column 0: row 1 to row 0
            Draw(grid, 15, 300, 440, 300, 0);  // column 1
            Draw(grid, 15, 300, 0, 0, 0);      // row 0 and its closing line
            Draw(grid, 15, 600, 0, 300, 0);
            Draw(grid, 15, 0, 0, 600, 0);
            Draw(grid, 15, 300, 440, 0, 220);  // row 1 as far as it was read
        } else {
            // Every column's second vertex would be 32768 on: only row 0
            // is there, as far as it was read, with no closing line.
            Draw(grid, 15, 300, 0, 0, 0);
            Draw(grid, 15, 600, 0, 300, 0);
            Draw(grid, 15, 0, 220, 600, 0);
            Draw(grid, 15, 300, 440, 0, 220);
        }
        EXPECT_EQ(Difference(grid, Lit()), "");
    }
}

TEST_F(Preview, LeavesOutLinesBeyondSixteenBits) {
    // A box of 2^-20 gives a scale of 4.6e8: the unit normal of vertex 1
    // would end 4.6e8 pixels away and is left out; the zero normal of
    // vertex 2 is the pixel at its vertex.
    Vertices(16, {{0, 0, 0}, {0x1p-20f, 0x1p-20f, 0}}, {XUnit, ZeroVector});
    PreviewPolyLine(PolyLine.V_Count, 0, 2, 1, 0, 0);
    Picture want;
    Draw(want, 15, 440, 440, 0, 0);
    want[{440, 440}] = 1;
    EXPECT_EQ(Difference(want, Lit()), "");
}

TEST_F(Preview, DrawsEachMeshOverTheOnesBefore) {
    SmoothTriangles = 0;
    Vertices(16, {{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}, {10, 10, 0}});
    PreviewPolyLine(PolyLine.V_Count, 0, 2, 2, 0, 0);
    Vertices(64, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});  // scale 440: its own fit
    Face(0, {1, -2, 3});
    PreviewPolyLine(PolyLine.V_Count, 1, 0, 0, 0, 0);
    Picture want;
    Draw(want, 15, 0, 440, 0, 0);
    Draw(want, 15, 440, 440, 440, 0);
    Draw(want, 15, 440, 0, 0, 0);
    Draw(want, 15, 440, 440, 0, 440);
    Draw(want, 15, 0, 0, 440, 440);
    Draw(want, 2, 440, 440, 0, 440);
    Draw(want, 15, 0, 440, 0, 0);
    EXPECT_EQ(Difference(want, Lit()), "");
    EXPECT_EQ(KeyWaits - waits, 2);
}

// --- the built program with +g where no window can be opened ---

const char* const TwoMeshes =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nPOLYLINE\n  8\nM\n 66\n1\n 70\n64\n 71\n3\n 72\n1\n"
    "  0\nVERTEX\n  8\nM\n 10\n0\n 20\n0\n 30\n0\n 70\n192\n"
    "  0\nVERTEX\n  8\nM\n 10\n4\n 20\n0\n 30\n0\n 70\n192\n"
    "  0\nVERTEX\n  8\nM\n 10\n0\n 20\n3\n 30\n1\n 70\n192\n"
    "  0\nVERTEX\n  8\nM\n 70\n128\n 71\n1\n 72\n-2\n 73\n3\n"
    "  0\nSEQEND\n  8\nM\n"
    "  0\nPOLYLINE\n  8\nG\n 66\n1\n 70\n16\n 71\n2\n 72\n2\n"
    "  0\nVERTEX\n  8\nG\n 10\n0\n 20\n0\n 30\n0\n 70\n64\n"
    "  0\nVERTEX\n  8\nG\n 10\n1\n 20\n0\n 30\n0\n 70\n64\n"
    "  0\nVERTEX\n  8\nG\n 10\n0\n 20\n1\n 30\n0\n 70\n64\n"
    "  0\nVERTEX\n  8\nG\n 10\n1\n 20\n1\n 30\n1\n 70\n64\n"
    "  0\nSEQEND\n  8\nG\n"
    "  0\nENDSEC\n  0\nEOF\n";

// The child sees no display; SDL is left to find what drivers it can.
struct NoDisplay {
    std::map<std::string, std::string> saved;
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            if (const char* value = std::getenv(name)) saved[name] = value;
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }
};

TEST(PreviewRun, WithoutAWindowGoesOnAtOnceAndWritesTheSame) {
    fs::path dir = TrivexTest::ScratchDir("preview_nowindow");
    TrivexTest::WriteFile(dir / "m.dxf", TwoMeshes);
    NoDisplay none;
    TrivexTest::RunResult plain = TrivexTest::RunTrivexIn(dir, {"m", "plain"});
    // Ended after 10 s (status 124) if it waits for a key that cannot come.
    TrivexTest::RunResult shown = TrivexTest::RunIn(dir, "timeout", {"10", TRIVEX_BINARY, "m", "shown", "+g"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, plain.out);
    EXPECT_NE(TrivexTest::ReadFile(dir / "plain.INC").find("smooth_triangle"), std::string::npos);
    EXPECT_EQ(TrivexTest::ReadFile(dir / "shown.INC"), TrivexTest::ReadFile(dir / "plain.INC"));
    // Said once for the run, not once a mesh.
    EXPECT_EQ(shown.err.rfind("No window for the preview (", 0), 0u) << shown.err;
    EXPECT_EQ(std::count(shown.err.begin(), shown.err.end(), '\n'), 2) << shown.err;  // and the summary
    EXPECT_NE(shown.err.find("going on without waiting"), std::string::npos) << shown.err;
}

// Waits up to 10 s for the condition; true when it came.
template <typename Condition>
bool Within10s(Condition done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The screen opened in a child whose standard input and controlling
// terminal is a pseudo-terminal: the wait reads one key from it, unechoed.
TEST(PreviewRun, WithoutAWindowReadsAKeyFromTheTerminalUnechoed) {
    fs::path dir = TrivexTest::ScratchDir("preview_terminal");
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave_name = ptsname(master);
    int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);

    NoDisplay none;
    std::string err = (dir / "err.txt").string();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int tty = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
        dup2(tty, 0);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        OpenScreen("T.DXF");
        int key = getch();
        CloseScreen();
        _exit(key);
    }
    ASSERT_GT(pid, 0);
    auto echoing = [slave] {
        termios t;
        return tcgetattr(slave, &t) == 0 && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
    };
    int status = -1;
    bool reaped = false;
    auto ended = [&] { return reaped || (reaped = waitpid(pid, &status, WNOHANG) == pid); };
    // The key is sent only once the wait has the terminal raw and silent.
    bool raw = Within10s([&] { return !echoing() || ended(); }) && !ended();
    EXPECT_TRUE(raw) << "no wait for a key on the terminal";
    ASSERT_EQ(write(master, "x", 1), 1);
    bool done = Within10s(ended);
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(done) << "the key did not end the wait";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 'x') << status;
    EXPECT_TRUE(echoing()) << "the terminal was not given back as it was";
    fcntl(master, F_SETFL, O_NONBLOCK);
    char echoed[64];
    ssize_t n = read(master, echoed, sizeof echoed);
    EXPECT_LE(n, 0) << "echoed: " << std::string(echoed, n > 0 ? n : 0);
    close(slave);
    close(master);
    std::string message = TrivexTest::ReadFile(err);
    EXPECT_EQ(message.rfind("No window for the preview (", 0), 0u) << message;
    EXPECT_NE(message.find("press a key here after each mesh"), std::string::npos) << message;
}

// Ctrl-C in the key wait of a run: the terminal gets its line mode and
// echo back, and the cut include is removed.
TEST(PreviewRun, ASignalInTheKeyWaitGivesTheTerminalBack) {
    fs::path dir = TrivexTest::ScratchDir("preview_signal");
    TrivexTest::WriteFile(dir / "m.dxf", TwoMeshes);
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave_name = ptsname(master);
    int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    NoDisplay none;
    const std::string drawing = (dir / "m.dxf").string(), output = (dir / "out").string();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int tty = open(slave_name.c_str(), O_RDWR);
        dup2(tty, 0);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(TRIVEX_BINARY, TRIVEX_BINARY, drawing.c_str(), output.c_str(), "+g", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    auto echoing = [slave] {
        termios t;
        return tcgetattr(slave, &t) == 0 && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
    };
    int status = -1;
    bool reaped = false;
    auto ended = [&] { return reaped || (reaped = waitpid(pid, &status, WNOHANG) == pid); };
    bool raw = Within10s([&] { return !echoing() || ended(); }) && !ended();
    EXPECT_TRUE(raw) << "no wait for a key on the terminal";
    kill(pid, SIGINT);
    bool done = Within10s(ended);
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(done) << "SIGINT did not end the wait";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_TRUE(echoing()) << "the terminal was left raw";
    EXPECT_FALSE(fs::exists(dir / "out.INC"));
    close(slave);
    close(master);
}

}  // namespace
