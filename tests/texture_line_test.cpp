// The texture lines kept for the next entities on the same layers: a kept
// line must be exactly the one worked out afresh, whatever changed in between.
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"

using namespace Trivex;
using TextureLine = TrivexTest::Converter;

namespace {

// Each step writes one texture for a layer at a level with the conversion
// on or off; the text of each is compared with what a fresh start writes.
struct Step {
    const char* layer;
    int level;
    int convert;
};

std::string Fresh(const Step& s) {
    std::string text;
    ResetTextureLine();
    const std::int16_t keep = ConvertLayerNames, level = Trivex::index;
    ConvertLayerNames = static_cast<std::int16_t>(s.convert);
    Trivex::index = static_cast<std::int16_t>(s.level);
    char layer[TextSize];
    std::strcpy(layer, s.layer);
    AttachOutput(&text);
    WriteTexture(layer);
    CloseOutput();
    ConvertLayerNames = keep;
    Trivex::index = level;
    ResetTextureLine();
    return text;
}

// The steps' textures written one after another, as the converter writes
// them; with asRecord, each name with stale bytes after its end, as a
// record holds it, tried first on the kept line as a 3DFACE's is.
template <typename Steps>
std::string WrittenSteps(const Steps& steps, int asRecord) {
    std::string text;
    AttachOutput(&text);
    for (const Step& s : steps) {
        ConvertLayerNames = static_cast<std::int16_t>(s.convert);
        Trivex::index = static_cast<std::int16_t>(s.level);
        char layer[TextSize];
        if (asRecord) std::memset(layer, 'A', sizeof layer);
        std::strcpy(layer, s.layer);
        if (!asRecord || !PutKeptTexture(layer)) WriteTexture(layer);
    }
    CloseOutput();
    return text;
}

TEST_F(TextureLine, KeptLineIsTheOneWorkedOutAfresh) {
    const Step steps[] = {
        {"WALL_PAINT", 1, 1}, {"WALL_PAINT", 1, 1}, {"WALL_PAINT", 2, 1}, {"WALL_PAINT", 2, 0},
        {"WALL_PAINT", 2, 0}, {"Wall_Paint", 2, 1}, {"0", 1, 1},          {"0", 1, 1},
        {"WALL_PAINT", 1, 1}, {"", 1, 1},           {"", 1, 1},           {"A{B}", 0, 1},
        {"A{B}", 0, 1},       {"12B", 1, 1},        {"WALL_PAINTS", 1, 1}, {"WALL_PAINT", 1, 1},
    };
    std::string expected;
    for (const Step& s : steps) expected += Fresh(s);
    EXPECT_EQ(WrittenSteps(steps, 0), expected);
}

// A kept line still goes out whole when the buffer fills in between.
TEST_F(TextureLine, KeptLineAcrossAFullBuffer) {
    char layer[TextSize] = "PIPES";
    std::string line = Fresh({"PIPES", 1, 1});
    AttachOutput(&Scene);
    Trivex::index = 1;
    WriteTexture(layer);
    std::string expected = line;
    for (std::size_t i = 0; i < OutputBufferSize / line.size() + 2; ++i) {
        std::strcpy(layer, "PIPES");
        WriteTexture(layer);
        expected += line;
    }
    CloseOutput();
    EXPECT_EQ(Scene, expected);
}

// Layers that alternate, two to ten of them, so that kept lines are found
// out of turn and, past the kept few, given up for new ones; a change of
// level or conversion in between must not bring back another's line.
TEST_F(TextureLine, AlternatingLayersKeepTheirOwnLines) {
    static const char* const Layers[] = {"WALL_PAINT", "GLASS", "0", "12B", "A{B}", "DOORS",
                                         "ROOF",       "Floor", "", "STAIRS_2"};
    std::vector<Step> steps;
    for (int many = 2; many <= 10; ++many)
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < many; ++k) steps.push_back({Layers[(k * 7 + round) % many], 1 + (round == 2 && k == 1), many % 3 != 0});
    std::string expected;
    for (const Step& s : steps) expected += Fresh(s);
    EXPECT_EQ(WrittenSteps(steps, 0), expected);
}

}  // namespace

// The kept line tried on a name as a record holds it, stale bytes after its
// end: names about 16 and 32 bytes long, that differ in the last byte or
// only in length, so that the compare of whole words must stop at the end.
TEST_F(TextureLine, KeptLineOfARecordsName) {
    const std::string a15(15, 'A'), a16(16, 'A'), a31(31, 'A'), a32(32, 'A'), a40(40, 'A');
    const std::string names[] = {a15,       a15,       a16,       a16 + "B", a16,       a31,  a31 + "B", a31,
                                 a32,       a32,       a40,       a40,       a31,       "AB", "A",       "A",
                                 a15 + "B", a15 + "C", a15 + "C", "0",       a32 + "C", a32,  "",        ""};
    std::vector<Step> steps;
    for (const std::string& n : names) steps.push_back({n.c_str(), 1, 1});
    for (const std::string& n : names) steps.push_back({n.c_str(), 2, 0});
    std::string expected;
    for (const Step& s : steps) expected += Fresh(s);
    EXPECT_EQ(WrittenSteps(steps, 1), expected);
}
