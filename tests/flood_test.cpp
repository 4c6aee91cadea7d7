// Inputs made to flood a table: 3DFACE corners that all share one value of
// the fixed point hash the corner table of +m once used. The run must take
// about as long as the same number of ordinary corners, not the square of
// their number (seconds at this size with the old table).
#include <bit>
#include <chrono>
#include <string>
#include <vector>

#include "harness.h"
#include "vector.h"

using namespace Trivex;
using Flood = TrivexTest::Converter;

namespace {

// n corners whose BitsHash is one value: x runs over floats from 1 up, y
// undoes its part of the hash (the multipliers are odd, so invertible).
std::vector<point> CollidingCorners(int n) {
    std::uint32_t inverse = 1;
    for (int k = 0; k < 5; ++k) inverse *= 2 - 0x85EBCA77u * inverse;  // Newton: 0x85EBCA77 * inverse == 1
    std::vector<point> corners;
    for (std::uint32_t i = 0; static_cast<int>(corners.size()) < n; ++i) {
        const std::uint32_t x = 0x3F800000u + i * 8u;
        const std::uint32_t y = (0x12345678u ^ (x * 0x9E3779B1u)) * inverse;
        const std::uint32_t exponent = (y >> 23) & 0xFF;
        if (exponent < 100 || exponent > 150) continue;  // ordinary numbers only
        corners.push_back({std::bit_cast<float>(x), std::bit_cast<float>(y), 0.0f});
    }
    return corners;
}

std::string Faces(const std::vector<point>& p) {
    auto number = [](float v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.9g", v);
        return std::string(t);
    };
    std::string text = TrivexTest::Grp(0, "SECTION") + TrivexTest::Grp(2, "ENTITIES");
    for (std::size_t k = 0; k + 2 < p.size(); ++k) {
        text += TrivexTest::Grp(0, "3DFACE") + TrivexTest::Grp(8, "F");
        for (int c = 0; c < 4; ++c) {
            const point q = p[k + (c < 3 ? c : 2)];
            text += TrivexTest::Grp(10 + c, number(q.x)) + TrivexTest::Grp(20 + c, number(q.y)) +
                    TrivexTest::Grp(30 + c, "0");
        }
    }
    return text + TrivexTest::Grp(0, "ENDSEC") + TrivexTest::Grp(0, "EOF");
}

double SecondsToConvert(Flood& t, const std::string& text) {
    TrivexTest::ResetProgram();
    Mesh2Output = 1;
    t.Scene.clear();
    AttachOutput(&t.Scene);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ConvertInMemory(text.data(), text.size()), 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(Flood, CornersOfOneFixedHashTakeOrdinaryTime) {
    const int n = 40000;
    const std::vector<point> crafted = CollidingCorners(n);
    const std::uint32_t h = BitsHash(crafted[0]);
    for (const point& p : crafted) ASSERT_EQ(BitsHash(p), h);
    std::vector<point> plain;
    for (int i = 0; i < n; ++i) plain.push_back({static_cast<float>(i % 200), static_cast<float>(i / 200), 0.0f});
    const double ordinary = SecondsToConvert(*this, Faces(plain));
    const double flood = SecondsToConvert(*this, Faces(crafted));
    EXPECT_LT(flood, 4 * ordinary + 0.5) << "ordinary " << ordinary << " s";
}

}  // namespace

namespace {

// Arrays of inserts (+f) are capped one by one and in all: three arrays of
// 160,000 write 100,000, 100,000 and none, each cut with a warning.
TEST_F(Flood, ArraysOfInsertsHaveATotalCap) {
    using TrivexTest::Grp;
    std::string text = Grp(0, "SECTION") + Grp(2, "BLOCKS") + Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, "B") +
                       Grp(70, 0) + Grp(0, "ENDBLK") + Grp(0, "ENDSEC") + Grp(0, "SECTION") + Grp(2, "ENTITIES");
    for (int k = 0; k < 3; ++k)
        text += Grp(0, "INSERT") + Grp(8, "0") + Grp(2, "B") + Grp(70, 400) + Grp(71, 400) + Grp(44, "1") +
                Grp(45, "1");
    text += Grp(0, "ENDSEC") + Grp(0, "EOF");
    TrivexTest::ResetProgram();
    FullGeometry = 1;
    Scene.clear();
    AttachOutput(&Scene);
    ASSERT_EQ(ConvertInMemory(text.data(), text.size()), 0);
    const std::string written = Written();
    std::size_t objects = 0;
    for (std::size_t at = written.find("object {"); at != std::string::npos; at = written.find("object {", at + 1))
        ++objects;
    EXPECT_EQ(objects, 200000u);
    const std::string errors = Errors.str();
    EXPECT_NE(errors.find("Warning : Array of 160000 inserts cut at 100000.\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Warning : Array of 160000 inserts of \"B\" cut at 0: arrays write 200000 objects in all at most.\n"),
              std::string::npos)
        << errors;
}

}  // namespace
