// The scene identifiers of layer and block names: the rule for one name,
// the table that keeps them one to one, the reports on standard error, and
// a block's name alike in its declaration and in the objects placing it.
#include <cstring>
#include <chrono>
#include <string>
#include <vector>

#include "harness.h"
#include "pov/names.h"

using namespace Trivex;
using TrivexTest::Converter;
using TrivexTest::Grp;
using SceneNameTable = Converter;

namespace {

TEST(IdentifierRule, OneNameAtATime) {
    const struct {
        const char* Name;
        const char* Identifier;
    } Cases[] = {
        // Valid names stand as they are.
        {"Wall_Paint", "Wall_Paint"},
        {"_x9", "_x9"},
        {"Box", "Box"},                  // reserved words are lower case
        {"box_", "box_"},
        {"image_width", "image_width"},  // built in, but POV-Ray takes it as a name
        // Each character that cannot stand in an identifier becomes "_".
        {"$MODEL_SPACE", "_MODEL_SPACE"},
        {"A$C1234", "A_C1234"},
        {"$TCHSYS$DOOR2D", "_TCHSYS_DOOR2D"},
        {"finger proximal", "finger_proximal"},
        {"A-WALL-FULL", "A_WALL_FULL"},
        {"X #fopen \"f\" {}", "X__fopen__f____"},
        {"a.b", "a_b"},
        // A leading digit gets a "_" before it.
        {"111", "_111"},
        {"2box", "_2box"},
        {"-1", "_1"},  // the "-" is replaced; no digit leads then
        // A reserved word gets one after it.
        {"box", "box_"},
        {"x", "x_"},
        {"declare", "declare_"},
        {"pi", "pi_"},
        // One "_" for each character, however many bytes it takes in UTF-8.
        {"Gr\xC3\xB6\xC3\x9F" "e", "Gr__e"},        // Größe
        {"\xE2\x82\xAC" "5", "_5"},                   // €5
        {"T\xF0\x9F\x99\x82" "T", "T_T"},             // a four-byte character
        {"Gr\xF6\xDF" "e", "Gr__e"},                 // the same in Latin-1: one byte each
        {"\xC3" "A", "_A"},                         // a lead byte without its tail
        {"\x80\x80", "__"},                           // tails without a lead
        {"\xC3\xA9\xC3\xA9", "__"},                   // éé
        // A block without a name still gets an identifier.
        {"", "_"},
        {"-", "_"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        char identifier[IdentifierSize];
        int n = MakeIdentifier(c.Name, identifier);
        EXPECT_STREQ(identifier, c.Identifier);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.Identifier)));
        EXPECT_EQ(IsIdentifier(c.Name), std::strcmp(c.Name, c.Identifier) == 0);
    }
}

TEST(IdentifierRule, KeepsWithinTheLengthPOVRayTakes) {
    char identifier[IdentifierSize];
    const std::string longest(255, 'a');  // 255 characters: taken as it is
    EXPECT_EQ(MakeIdentifier(longest.c_str(), identifier), 255);
    EXPECT_EQ(identifier, longest);
    const std::string digits(255, '7');  // the "_" before it would make 256
    EXPECT_EQ(MakeIdentifier(digits.c_str(), identifier), 255);
    EXPECT_EQ(identifier, "_" + std::string(254, '7'));
}

TEST(ReservedWords, SortedForTheSearchAndAllFound) {
    ASSERT_GT(ReservedWordCount, 400);
    for (int i = 0; i < ReservedWordCount; ++i) {
        SCOPED_TRACE(ReservedWords[i]);
        if (i > 0) {
            EXPECT_LT(std::strcmp(ReservedWords[i - 1], ReservedWords[i]), 0);
        }
        EXPECT_TRUE(IsReservedWord(ReservedWords[i]));
        EXPECT_FALSE(IsReservedWord((std::string(ReservedWords[i]) + "_").c_str()));
    }
    for (const char* word : {"", "Box", "boxes", "aaa", "zzz", "_"}) EXPECT_FALSE(IsReservedWord(word)) << word;
}

std::string IdentifierFor(const char* name) { return IdentifierOf(NameNumber(name)); }

// Names that the rule would make alike get suffixes in the order they are
// met, a valid name among them; the first form of each stays.
TEST_F(SceneNameTable, OneToOneInTheOrderMet) {
    const struct {
        const char* Name;
        const char* Identifier;
    } Sequence[] = {
        {"A-B", "A_B"},
        {"A B", "A_B_2"},
        {"A-B", "A_B"},    // met again: the same, and not reported again
        {"A.B", "A_B_3"},
        {"A_B", "A_B_4"},  // valid, but its identifier is taken
        {"A_B_2", "A_B_2_2"},
        {"A B", "A_B_2"},
        {"box", "box_"},
        {"box_", "box__2"},
        {"Wall", "Wall"},
        {"", "_"},
        {"_", "__2"},
    };
    for (const auto& s : Sequence) {
        SCOPED_TRACE(s.Name);
        EXPECT_EQ(IdentifierFor(s.Name), s.Identifier);
    }
    EXPECT_EQ(Errors.str(),
              "Name \"A-B\" written as A_B\n"
              "Name \"A B\" written as A_B_2\n"
              "Name \"A.B\" written as A_B_3\n"
              "Name \"A_B\" written as A_B_4\n"
              "Name \"A_B_2\" written as A_B_2_2\n"
              "Name \"box\" written as box_\n"
              "Name \"box_\" written as box__2\n"
              "Name \"\" written as _\n"
              "Name \"_\" written as __2\n");
    EXPECT_EQ(Names.count, 10u);  // the distinct names
}

// A layer and a block of one valid name never share its identifier: the
// later met gets the suffix, as any other name would, and is reported.
TEST_F(SceneNameTable, ALayerAndABlockOfOneName) {
    ConvertLayerNames = 0;
    Block_Type door{};
    std::strcpy(door.Name, "DOOR");
    std::strcpy(door.Layer, "DOOR");
    WriteBlockStart(door);
    WriteBlockEnd(door);  // the block first, then its layer's texture
    WriteBlockStart(door);
    WriteBlockEnd(door);
    char layer[TextSize] = "DOOR";
    WriteTexture(layer);
    EXPECT_EQ(WrittenLF(), "#declare DOOR = union {\n  texture { DOOR_2 }\n}\n\n"
                           "#declare DOOR = union {\n  texture { DOOR_2 }\n}\n\n"
                           "texture { DOOR_2 }\n");
    EXPECT_EQ(Errors.str(), "Name \"DOOR\" written as DOOR_2\n");
    // The other way round: the layer first keeps the name.
    ResetScene();
    Scene.clear();
    Errors.str("");
    char wall[TextSize] = "WALL";
    WriteTexture(wall);
    Block_Type block{};
    std::strcpy(block.Name, "WALL");
    WriteBlockStart(block);
    WriteBlockEnd(block);
    EXPECT_EQ(WrittenLF(), "texture { WALL }\n#declare WALL_2 = union {\n  texture {  }\n}\n\n");
    EXPECT_EQ(Errors.str(), "Name \"WALL\" written as WALL_2\n");
    EXPECT_EQ(std::string(IdentifierOf(NameNumber("WALL", AsBlock))), "WALL_2");
    EXPECT_EQ(std::string(IdentifierOf(NameNumber("WALL", AsTexture))), "WALL");
}

// A suffix that would pass 255 characters cuts the form before it.
TEST_F(SceneNameTable, SuffixesKeepWithinTheLength) {
    const std::string a = "-" + std::string(254, 'q'), b = "." + std::string(254, 'q');
    EXPECT_EQ(IdentifierFor(a.c_str()), "_" + std::string(254, 'q'));
    EXPECT_EQ(IdentifierFor(b.c_str()), "_" + std::string(252, 'q') + "_2");
}

// Thousands of names that the rule makes alike: each gets its own
// identifier, and the table finds every one again.
TEST_F(SceneNameTable, ManyNames) {
    const char Kind[3] = {'-', '.', ' '};
    std::string given[3000];
    for (int i = 0; i < 3000; ++i) {
        std::string name = std::string("L") + Kind[i / 1000] + std::to_string(i % 1000);
        given[i] = IdentifierFor(name.c_str());
    }
    EXPECT_EQ(given[0], "L_0");
    EXPECT_EQ(given[1000], "L_0_2");
    EXPECT_EQ(given[2999], "L_999_3");
    EXPECT_EQ(Identifiers.count, 3000u);
    for (int i = 2999; i >= 0; --i) {
        std::string name = std::string("L") + Kind[i / 1000] + std::to_string(i % 1000);
        ASSERT_EQ(IdentifierFor(name.c_str()), given[i]) << i;
    }
}

// The rule takes the texture name as the layer conversion leaves it, with
// the conversion on and off; the empty name stays empty.
TEST_F(SceneNameTable, TextureNamesWithAndWithoutTheLayerConversion) {
    const struct {
        const char* Layer;
        const char* Converted;  // +l
        const char* AsItIs;     // -l
    } Cases[] = {
        {"A-WALL-FULL", "A_Wall_Full", "A_WALL_FULL"},
        {"WALL_PAINT", "Wall_Paint", "WALL_PAINT"},
        {"BOX", "Box", "BOX"},
        {"box", "box_", "box_"},
        {"00", "_00", "_00"},
        {"MY LAYER", "My_Layer", "MY_LAYER"},
        {"", "", ""},
    };
    for (int convert = 1; convert >= 0; --convert) {
        ResetScene();
        ConvertLayerNames = static_cast<std::int16_t>(convert);
        for (const auto& c : Cases) {
            SCOPED_TRACE(std::string(c.Layer) + (convert ? " +l" : " -l"));
            Scene.clear();
            char layer[TextSize];
            std::strcpy(layer, c.Layer);
            WriteTexture(layer);
            EXPECT_EQ(WrittenLF(), std::string("texture { ") + (convert ? c.Converted : c.AsItIs) + " }\n");
        }
    }
}

}  // namespace

namespace {

// Names whose suffixed forms share the cut stem: 6000 pairs, "_QXYZ" and
// "-QXYZ" with Q 251 letters and XYZ apart for each pair. The second of a
// pair needs a suffix, and its forms are cut to "_Q" and a letter whatever
// YZ: a search
// that tried each taken form again took the square of the pairs (seconds
// here). Each name keeps an identifier of its own, found again.
TEST_F(SceneNameTable, ManyLongNamesSharingTheirCutForms) {
    const std::string q(251, 'q');
    const int pairs = 6000;
    std::vector<std::string> given;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < pairs; ++i) {
        auto letter = [](int k) { return static_cast<char>(k < 26 ? 'A' + k : 'a' + k - 26); };
        const std::string xy = {letter(i / 2704), letter(i % 52), letter(i / 52 % 52)};
        given.push_back(IdentifierFor(("_" + q + xy).c_str()));
        given.push_back(IdentifierFor(("-" + q + xy).c_str()));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Identifiers.count, static_cast<std::uint32_t>(2 * pairs));
    EXPECT_EQ(given[1], "_" + q + "A_2");
    EXPECT_EQ(given[3], "_" + q + "A_3");
    for (const auto& g : given) EXPECT_LE(g.size(), 255u);
    EXPECT_LT(seconds, 3.0);
}

}  // namespace
