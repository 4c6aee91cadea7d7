// The section walker: HEADER passed over, blocks declared or skipped by
// name, the group after each ENDBLK, entities routed by their name value
// whatever its code, and a drawing cut short anywhere in these loops.
#include <cstdio>
#include <string>

#include "harness.h"

using namespace Trivex;
using TrivexTest::Converter;

namespace {

std::string G(int code, const std::string& value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d\n", code);
    return text + value + "\n";
}

std::string Section(const std::string& name, const std::string& body) {
    return G(0, "SECTION") + G(2, name) + body + G(0, "ENDSEC");
}

std::string CircleAt(const std::string& layer, const std::string& radius) {
    return G(0, "CIRCLE") + G(8, layer) + G(10, "1") + G(20, "2") + G(30, "0") + G(40, radius);
}

std::string FaceOn(const std::string& layer) {
    return G(0, "3DFACE") + G(8, layer) + G(10, "0") + G(20, "0") + G(30, "0") + G(11, "1") + G(21, "0") +
           G(31, "0") + G(12, "1") + G(22, "1") + G(32, "0") + G(13, "0") + G(23, "1") + G(33, "0");
}

// A block as R12 writes it with handles: the ENDBLK has a handle and a layer.
std::string BlockDef(const std::string& name, const std::string& layer, const std::string& members,
                     const std::string& endblk_tail = G(5, "1F") + G(8, "0")) {
    return G(0, "BLOCK") + G(8, layer) + G(2, name) + G(70, "0") + G(10, "0") + G(20, "0") + G(30, "0") +
           G(3, name) + members + G(0, "ENDBLK") + endblk_tail;
}

// Whole drawings converted in memory, into Scene.
struct Walker : Converter {
    std::string Drawing;
    int Convert(const std::string& text) {
        TrivexTest::ResetProgram();
        Scene.clear();
        Console.str("");
        AttachOutput(&Scene);
        Drawing = text;
        return ConvertInMemory(Drawing.data(), Drawing.size());
    }
};

TEST(InExcludeList, AnonymousAndTheFiveReservedNamesExactly) {
    const struct {
        const char* name;
        int excluded;
    } Cases[] = {
        {"AME_SOL", 1}, {"AME_NIL", 1}, {"AME_FRZ", 1}, {"AVE_RENDER", 1}, {"AME_JNK", 1},
        {"*X12", 1},    {"*", 1},       {"*MODEL_SPACE", 1},
        {"ame_sol", 0}, {"AME_SOL2", 0}, {"AME_SO", 0}, {" AME_SOL", 0}, {"X*", 0}, {"", 0}, {"TABLE", 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InExcludeList(c.name), c.excluded);
    }
}

TEST_F(Converter, HeaderEndsAtTheFirstValueEndsecWhateverItsCode) {
    Input(G(9, "$ACADVER") + G(1, "AC1009") + G(9, "$X") + G(1, "ENDSEC ") + G(9, "$Y") + G(1, "ENDSEC") +
          G(0, "ENDSEC") + G(0, "EOF"));
    In >> Group;  // the section's name, as the run leaves it
    HeaderSection();
    EXPECT_EQ(Group.code, 1);
    EXPECT_STREQ(Group.value, "ENDSEC");
    EXPECT_EQ(Group.lastread, 0);
    EXPECT_EQ(Group.line, 12);
}

// A block's members are read only when the block is declared: an excluded
// block's CIRCLE never reaches Circle.
TEST_F(Converter, ExcludedBlocksAreSkippedToTheirEndblk) {
    const struct {
        const char* name;
        int declared;
    } Cases[] = {
        {"TABLE", 1}, {"ame_sol", 1}, {"*X12", 0}, {"AVE_RENDER", 0}, {"AME_SOL", 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        TrivexTest::ResetProgram();
        Input(BlockDef(c.name, "LEGS", CircleAt("0", "4")) + G(0, "ENDSEC") + G(0, "EOF"));
        BlocksSection();
        EXPECT_STREQ(Group.value, "ENDSEC");
        EXPECT_EQ(Group.lastread, 0);
        EXPECT_STREQ(Block.Name, c.name);
        EXPECT_EQ(Circle.Radius, c.declared ? 4.0f : 0.0f);
    }
}

TEST_F(Converter, EntitiesEndAtEndsecConsumed) {
    Input(FaceOn("A") + G(0, "ENDSEC") + G(0, "EOF"));
    EntitiesSection();
    EXPECT_STREQ(Group.value, "ENDSEC");
    EXPECT_EQ(Group.lastread, 0);
    In >> Group;
    EXPECT_STREQ(Group.value, "EOF");
    EXPECT_STREQ(Face3D.Layer, "A");
}

// Whatever an ENDBLK carries, the next block and the end of the section are
// found, and the ENTITIES section after it is read.
TEST_F(Walker, EndblkFollowedByAnyNumberOfGroups) {
    const struct {
        const char* name;
        std::string tail;
    } Cases[] = {
        {"none: the ENDSEC right after", ""},
        {"layer only", G(8, "0")},
        {"handle and layer", G(5, "2A") + G(8, "0")},
        {"three", G(5, "2A") + G(100, "AcDbEntity") + G(8, "0")},
        {"five, as R2000 writes it", G(5, "2A") + G(330, "1F") + G(100, "AcDbEntity") + G(8, "0") +
                                         G(100, "AcDbBlockEnd")},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        std::string blocks = BlockDef("FIRST", "RED", CircleAt("0", "3"), c.tail) +
                             BlockDef("SECOND", "BLUE", CircleAt("0", "5"), c.tail);
        EXPECT_EQ(Convert(Section("BLOCKS", blocks) + Section("ENTITIES", FaceOn("TOP")) + G(0, "EOF")), 0);
        EXPECT_STREQ(Block.Name, "SECOND");
        EXPECT_STREQ(Block.Layer, "BLUE");
        EXPECT_EQ(Circle.Radius, 5.0f);
        EXPECT_STREQ(Face3D.Layer, "TOP");
    }
}

// The INSERT reader takes over from the TEXT's group 1 on: the TEXT's width
// factor (41) becomes the insert's X scale.
TEST_F(Converter, ATextWhoseValueIsInsertIsReadAsAnInsert) {
    Input(G(0, "TEXT") + G(8, "NOTES") + G(10, "0") + G(20, "0") + G(30, "0") + G(40, "2.5") + G(1, "INSERT") +
          G(41, "0.75") + G(7, "STANDARD") + FaceOn("W") + G(0, "ENDSEC") + G(0, "EOF"));
    EntitiesSection();
    EXPECT_EQ(Insert.Scale.x, 0.75f);
    EXPECT_EQ(Insert.Scale.y, 1.0f);
    EXPECT_STREQ(Insert.Layer, "");  // the layer came before the INSERT value
    EXPECT_STREQ(Face3D.Layer, "W");
}

// A drawing that ends inside any loop of the walker ends the run with the
// reader's message and status 1; none of the loops spins on the last group.
TEST_F(Walker, ADrawingCutShortEndsTheRun) {
    const std::string Cases[] = {
        G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, "AC1009"),
        G(0, "SECTION") + G(2, "BLOCKS") + G(0, "BLOCK") + G(2, "*X1") + G(70, "1") + CircleAt("0", "1"),
        G(0, "SECTION") + G(2, "BLOCKS") + G(0, "BLOCK") + G(2, "B") + CircleAt("0", "1"),
        G(0, "SECTION") + G(2, "BLOCKS") + BlockDef("B", "0", "", G(5, "1") + G(8, "0")),
        G(0, "SECTION") + G(2, "BLOCKS") + G(0, "BLOCK") + G(2, "B"),
        G(0, "SECTION") + G(2, "ENTITIES") + FaceOn("0"),
        G(0, "SECTION") + G(2, "ENTITIES") + G(0, "LINE") + G(8, "0"),
        G(0, "SECTION") + G(2, "ENTITIES") + G(0, "INSERT") + G(2, "B") + G(66, "1") + G(0, "ATTRIB"),
        G(0, "SECTION") + G(2, "ENTITIES") + G(0, "INSERT") + G(2, "B") + G(66, "1") + G(0, "SEQEND"),
    };
    for (const auto& text : Cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Convert(text), 1);
        EXPECT_NE(Console.str().find("Error in input file : Unexpected end of file."), std::string::npos);
    }
}

}  // namespace
