// The section walker: HEADER passed over, blocks declared or skipped by
// name, the group after each ENDBLK, entities routed by their name value
// whatever its code, and a drawing cut short anywhere in these loops.
#include <cstdio>
#include <string>

#include "harness.h"
#include "pov/look.h"

using namespace Trivex;
using TrivexTest::Converter;
using Sections = TrivexTest::Converter;
using TrivexTest::ExpectPoint;
using TrivexTest::Grp;

namespace {

std::string Section(const std::string& name, const std::string& body) {
    return Grp(0, "SECTION") + Grp(2, name) + body + Grp(0, "ENDSEC");
}

std::string CircleAt(const std::string& layer, const std::string& radius) {
    return Grp(0, "CIRCLE") + Grp(8, layer) + Grp(10, "1") + Grp(20, "2") + Grp(30, "0") + Grp(40, radius);
}

// A three-sided face: its fourth corner repeats the third.
std::string FaceOn(const std::string& layer) {
    return Grp(0, "3DFACE") + Grp(8, layer) + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") + Grp(11, "1") + Grp(21, "0") +
           Grp(31, "0") + Grp(12, "1") + Grp(22, "1") + Grp(32, "0") + Grp(13, "1") + Grp(23, "1") + Grp(33, "0");
}

std::string SquareOn(const std::string& layer) {
    return Grp(0, "3DFACE") + Grp(8, layer) + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") + Grp(11, "1") + Grp(21, "0") +
           Grp(31, "0") + Grp(12, "1") + Grp(22, "1") + Grp(32, "0") + Grp(13, "0") + Grp(23, "1") + Grp(33, "0");
}

std::string InsertOf(const std::string& name, const std::string& layer, const std::string& more = "") {
    return Grp(0, "INSERT") + Grp(8, layer) + Grp(2, name) + more;
}

const char* const FaceText = "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n";
const char* const Grey = "texture { pigment { color red 0.5 green 0.5 blue 0.5 } }\n";

// A block as R12 writes it with handles: the ENDBLK has a handle and a layer.
std::string BlockDef(const std::string& name, const std::string& layer, const std::string& members,
                     const std::string& endblk_tail = Grp(5, "1F") + Grp(8, "0")) {
    // An empty layer leaves the layer group out.
    return Grp(0, "BLOCK") + (layer.empty() ? "" : Grp(8, layer)) + Grp(2, name) + Grp(70, "0") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
           Grp(3, name) + members + Grp(0, "ENDBLK") + endblk_tail;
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

// Anonymous blocks are kept out by default and declared with full geometry
// or wires; the layouts and the five reserved names are out either way.
TEST(InExcludeList, AnonymousAndTheFiveReservedNamesExactly) {
    const struct {
        const char* name;
        int excluded;     // by default
        int with_option;  // with +f, and with +w
    } Cases[] = {
        {"AME_SOL", 1, 1}, {"AME_NIL", 1, 1}, {"AME_FRZ", 1, 1}, {"AVE_RENDER", 1, 1}, {"AME_JNK", 1, 1},
        {"*X12", 1, 0},    {"*", 1, 0},       {"*U94", 1, 0},    {"*D3", 1, 0},
        {"*MODEL_SPACE", 1, 1}, {"*Model_Space", 1, 1}, {"*Paper_Space", 1, 1}, {"*Paper_Space0", 1, 1},
        {"*Model_Spac", 1, 0},  {"*PAPER-SPACE", 1, 0}, {"*Paper_Spac\xc5", 1, 0},
        {"ame_sol", 0, 0}, {"AME_SOL2", 0, 0}, {"AME_SO", 0, 0}, {" AME_SOL", 0, 0}, {"X*", 0, 0}, {"", 0, 0},
        {"TABLE", 0, 0},   {"MODEL_SPACE", 0, 0},
    };
    for (int option = 0; option < 3; ++option) {
        ResetProgram();
        FullGeometry = option == 1;
        WiresOn = option == 2;
        for (const auto& c : Cases) {
            SCOPED_TRACE(std::string(c.name) + " option " + std::to_string(option));
            EXPECT_EQ(InExcludeList(c.name), option ? c.with_option : c.excluded);
        }
    }
    ResetProgram();
}

TEST_F(Sections, HeaderEndsAtTheFirstValueEndsecWhateverItsCode) {
    Input(Grp(9, "$ACADVER") + Grp(1, "AC1009") + Grp(9, "$X") + Grp(1, "ENDSEC ") + Grp(9, "$Y") + Grp(1, "ENDSEC") +
          Grp(0, "ENDSEC") + Grp(0, "EOF"));
    In >> Group;  // the section's name, as the run leaves it
    HeaderSection();
    EXPECT_EQ(Group.code, 1);
    EXPECT_STREQ(Group.value, "ENDSEC");
    EXPECT_EQ(Group.lastread, 0);
    EXPECT_EQ(Group.line, 12);
}

// A block's members are read only when the block is declared: an excluded
// block's CIRCLE never reaches Circle.
TEST_F(Sections, ExcludedBlocksAreSkippedToTheirEndblk) {
    const struct {
        const char* name;
        int declared;
    } Cases[] = {
        {"TABLE", 1}, {"ame_sol", 1}, {"*X12", 0}, {"AVE_RENDER", 0}, {"AME_SOL", 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        TrivexTest::ResetProgram();
        Input(BlockDef(c.name, "LEGS", CircleAt("0", "4")) + Grp(0, "ENDSEC") + Grp(0, "EOF"));
        BlocksSection();
        EXPECT_STREQ(Group.value, "ENDSEC");
        EXPECT_EQ(Group.lastread, 0);
        EXPECT_STREQ(Block.Name, c.name);
        EXPECT_EQ(Circle.Radius, c.declared ? 4.0f : 0.0f);
    }
}

TEST_F(Sections, EntitiesEndAtEndsecConsumed) {
    Input(FaceOn("A") + Grp(0, "ENDSEC") + Grp(0, "EOF"));
    EntitiesSection();
    EXPECT_STREQ(Group.value, "ENDSEC");
    EXPECT_EQ(Group.lastread, 0);
    In >> Group;
    EXPECT_STREQ(Group.value, "EOF");
    EXPECT_STREQ(Face3D.Layer, "A");
}

// Members of a declared block are written bare inside its union, nested
// INSERTs included; entities of ENTITIES are wrapped. Nothing of an excluded
// or anonymous block is written, nor any INSERT that names one.
TEST_F(Walker, BlocksAndTheirInserts) {
    const std::string blocks =
        BlockDef("TABLE", "LEGS", SquareOn("0") + CircleAt("0", "0.5")) + BlockDef("*X12", "0", CircleAt("0", "1")) +
        BlockDef("AVE_RENDER", "0", FaceOn("0")) + BlockDef("ame_sol", "SOLIDS", "") +
        BlockDef("PLAIN", "", Grp(0, "LINE") + Grp(8, "0") + Grp(10, "0")) +
        BlockDef("SET", "0", InsertOf("TABLE", "0", Grp(10, "1")) + InsertOf("*X12", "0"));
    const std::string entities = InsertOf("TABLE", "FURNITURE", Grp(41, "2") + Grp(42, "2") + Grp(43, "2") + Grp(10, "5") +
                                                                    Grp(20, "6")) +
                                 InsertOf("AVE_RENDER", "0") + InsertOf("*X12", "0") + InsertOf("ame_sol", "1") +
                                 FaceOn("TOP") + CircleAt("PIPES", "0.5");
    EXPECT_EQ(Convert(Section("BLOCKS", blocks) + Section("ENTITIES", entities) + Grp(0, "EOF")), 0);
    EXPECT_EQ(WrittenLF(), std::string("#declare TABLE = union {\n"
                                       "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n"
                                       "  triangle { <0,0,0>, <1,1,0>, <0,1,0>}\n"
                                       "  disc { <1,2,0>, <0,0,1>, 0.5 }\n"
                                       "  texture { Legs }\n"
                                       "}\n\n"
                                       "#declare ame_sol = union {\n"
                                       "  texture { Solids }\n"
                                       "}\n\n"
                                       // no layer group: the block before's layer
                                       "#declare PLAIN = union {\n"
                                       "  texture { Solids }\n"
                                       "}\n\n"
                                       "#declare SET = union {\n"
                                       "  object {\n"
                                       "    TABLE\n"
                                       "    translate <1,0,0>\n"
                                       "    ") + Grey +
                               "  }\n\n"
                               "  " + Grey +
                               "}\n\n"
                               "object {\n"
                               "  TABLE\n"
                               "  scale <2,2,2>\n"
                               "  translate <5,6,0>\n"
                               "  texture { Furniture }\n"
                               "}\n\n"
                               "object {\n"
                               "  ame_sol\n"
                               "  translate <5,6,0>\n"  // carried over: no group 10 of its own
                               "  " + Grey +
                               "}\n\n"
                               "object {\n" + FaceText +
                               "  texture { Top }\n"
                               "}\n\n"
                               "object {\n"
                               "  disc { <1,2,0>, <0,0,1>, 0.5 }\n"
                               "  texture { Pipes }\n"
                               "}\n\n");
}

// A polyface mesh of one face whose SEQEND carries a handle and a layer:
// the walker passes over them, and the 3DFACE after it is converted.
TEST_F(Walker, APolylineIsWrittenInEitherModeAndItsSeqendTailPassedOver) {
    std::string mesh = Grp(0, "POLYLINE") + Grp(8, "MESH") + Grp(66, "1") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
                       Grp(70, "64") + Grp(71, "3") + Grp(72, "1");
    const char* corners[3][2] = {{"0", "0"}, {"1", "0"}, {"1", "1"}};
    for (const auto& c : corners)
        mesh += Grp(0, "VERTEX") + Grp(8, "MESH") + Grp(10, c[0]) + Grp(20, c[1]) + Grp(30, "0") + Grp(70, "192");
    mesh += Grp(0, "VERTEX") + Grp(8, "MESH") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") + Grp(70, "128") + Grp(71, "1") +
            Grp(72, "2") + Grp(73, "3") + Grp(0, "SEQEND") + Grp(5, "2F") + Grp(8, "MESH");
    std::string drawing = Section("BLOCKS", BlockDef("M", "0", mesh + FaceOn("0"))) +
                          Section("ENTITIES", mesh + FaceOn("TOP")) + Grp(0, "EOF");
    TrivexTest::ResetProgram();
    SmoothTriangles = 0;
    Scene.clear();
    AttachOutput(&Scene);
    EXPECT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
    EXPECT_EQ(WrittenLF(), std::string("#declare M = union {\n"
                                       "  triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n") +
                               FaceText + "  " + Grey +
                               "}\n\n"
                               "object {\n"
                               "  union {\n"
                               "    triangle { <0,0,0>, <1,0,0>, <1,1,0>}\n"
                               "    texture { Mesh }\n"
                               "  }\n"
                               "}\n\n"
                               "object {\n" +
                               FaceText + "  texture { Top }\n}\n\n");
}

TEST_F(Walker, AnEmptyBlocksSectionWritesNothing) {
    EXPECT_EQ(Convert(Section("BLOCKS", "") + Section("ENTITIES", FaceOn("A")) + Grp(0, "EOF")), 0);
    EXPECT_EQ(WrittenLF(), std::string("object {\n") + FaceText + "  texture { A }\n}\n\n");
}

// Whatever an ENDBLK carries, the next block and the end of the section are
// found, and the ENTITIES section after it is read.
TEST_F(Walker, EndblkFollowedByAnyNumberOfGroups) {
    const struct {
        const char* name;
        std::string tail;
    } Cases[] = {
        {"none: the ENDSEC right after", ""},
        {"layer only", Grp(8, "0")},
        {"handle and layer", Grp(5, "2A") + Grp(8, "0")},
        {"three", Grp(5, "2A") + Grp(100, "AcDbEntity") + Grp(8, "0")},
        {"five, as R2000 writes it", Grp(5, "2A") + Grp(330, "1F") + Grp(100, "AcDbEntity") + Grp(8, "0") +
                                         Grp(100, "AcDbBlockEnd")},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        std::string blocks = BlockDef("FIRST", "RED", CircleAt("0", "3"), c.tail) +
                             BlockDef("SECOND", "BLUE", CircleAt("0", "5"), c.tail);
        // Two 3DFACEs in a row: the first one's handed-back group names the second.
        EXPECT_EQ(Convert(Section("BLOCKS", blocks) + Section("ENTITIES", FaceOn("TOP") + FaceOn("BOTTOM")) +
                          Grp(0, "EOF")),
                  0);
        EXPECT_STREQ(Block.Name, "SECOND");
        EXPECT_STREQ(Block.Layer, "BLUE");
        EXPECT_EQ(Circle.Radius, 5.0f);
        EXPECT_STREQ(Face3D.Layer, "BOTTOM");
        EXPECT_EQ(WrittenLF(), std::string("#declare FIRST = union {\n"
                                           "  disc { <1,2,0>, <0,0,1>, 3 }\n"
                                           "  texture { Red }\n"
                                           "}\n\n"
                                           "#declare SECOND = union {\n"
                                           "  disc { <1,2,0>, <0,0,1>, 5 }\n"
                                           "  texture { Blue }\n"
                                           "}\n\n"
                                           "object {\n") +
                                   FaceText + "  texture { Top }\n}\n\nobject {\n" + FaceText +
                                   "  texture { Bottom }\n}\n\n");
    }
}

// The INSERT reader takes over from the TEXT's group 1 on: the TEXT's width
// factor (41) becomes the insert's X scale.
TEST_F(Sections, ATextWhoseValueIsInsertIsReadAsAnInsert) {
    Input(Grp(0, "TEXT") + Grp(8, "NOTES") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") + Grp(40, "2.5") + Grp(1, "INSERT") +
          Grp(41, "0.75") + Grp(7, "STANDARD") + FaceOn("W") + Grp(0, "ENDSEC") + Grp(0, "EOF"));
    EntitiesSection();
    EXPECT_EQ(Insert.Scale.x, 0.75f);
    EXPECT_EQ(Insert.Scale.y, 1.0f);
    EXPECT_STREQ(Insert.Layer, "");  // the layer came before the INSERT value
    EXPECT_STREQ(Face3D.Layer, "W");
    // No block of that name (none) is declared: the INSERT is left out.
    EXPECT_EQ(WrittenLF(), std::string("object {\n") + FaceText + "  texture { W }\n}\n\n");
}

// A drawing that ends inside any loop of the walker ends the run with the
// reader's message and status 1; none of the loops spins on the last group.
TEST_F(Walker, ADrawingCutShortEndsTheRun) {
    const std::string Cases[] = {
        Grp(0, "SECTION") + Grp(2, "HEADER") + Grp(9, "$ACADVER") + Grp(1, "AC1009"),
        Grp(0, "SECTION") + Grp(2, "BLOCKS") + Grp(0, "BLOCK") + Grp(2, "*X1") + Grp(70, "1") + CircleAt("0", "1"),
        Grp(0, "SECTION") + Grp(2, "BLOCKS") + Grp(0, "BLOCK") + Grp(2, "B") + CircleAt("0", "1"),
        Grp(0, "SECTION") + Grp(2, "BLOCKS") + BlockDef("B", "0", "", Grp(5, "1") + Grp(8, "0")),
        Grp(0, "SECTION") + Grp(2, "BLOCKS") + Grp(0, "BLOCK") + Grp(2, "B"),
        Grp(0, "SECTION") + Grp(2, "ENTITIES") + FaceOn("0"),
        Grp(0, "SECTION") + Grp(2, "ENTITIES") + Grp(0, "LINE") + Grp(8, "0"),
        Grp(0, "SECTION") + Grp(2, "ENTITIES") + Grp(0, "INSERT") + Grp(2, "B") + Grp(66, "1") + Grp(0, "ATTRIB"),
        Grp(0, "SECTION") + Grp(2, "ENTITIES") + Grp(0, "INSERT") + Grp(2, "B") + Grp(66, "1") + Grp(0, "SEQEND"),
    };
    for (const auto& text : Cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Convert(text), 1);
        EXPECT_NE(Console.str().find("Error in input file : Unexpected end of file."), std::string::npos);
    }
}

}  // namespace

// With the ready scene an entity marked invisible (60 = 1) or in paper space
// (67 = 1) is read and left out, whatever its kind and wherever it stands,
// and counted; a mark of 0 or 2 hides nothing. Without it all is written.
TEST_F(Walker, ReadySceneLeavesOutInvisibleAndPaperSpaceEntities) {
    const struct {
        const char* why;
        std::string mark;
        std::int64_t invisible, paper;
    } Cases[] = {
        {"invisible", Grp(60, "1"), 1, 0},
        {"paper space", Grp(67, "1"), 0, 1},
        {"both: counted once, as invisible", Grp(67, "1") + Grp(60, "1"), 1, 0},
        {"shown", Grp(60, "0") + Grp(67, "0"), 0, 0},
        {"no such value", Grp(60, "2") + Grp(67, "2"), 0, 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.why);
        const std::string block = BlockDef("LEG", "0", CircleAt("0", "1") + c.mark + SquareOn("0") + c.mark);
        const std::string entities = FaceOn("TOP") + c.mark + CircleAt("PIPES", "0.5") + c.mark +
                                     InsertOf("LEG", "0") + c.mark + CircleAt("KEPT", "2");
        const std::string drawing = Section("BLOCKS", block) + Section("ENTITIES", entities) + Grp(0, "EOF");
        ASSERT_EQ(Convert(drawing), 0);
        const std::string all = WrittenLF();
        TrivexTest::ResetProgram();
        Trivex::ReadyScene = 1;
        Scene.clear();
        AttachOutput(&Scene);
        Drawing = drawing;
        ASSERT_EQ(ConvertInMemory(Drawing.data(), Drawing.size()), 0);
        const std::string shown = WrittenLF();
        const int hidden = static_cast<int>(c.invisible + c.paper);
        EXPECT_EQ(HiddenCount[Invisible], 5 * c.invisible);
        EXPECT_EQ(HiddenCount[InPaperSpace], 5 * c.paper);
        // Every kind was left out where hidden: the members disc and square,
        // the face, the circle and the insert; the last circle always stays.
        EXPECT_EQ(shown.find("disc { <1,2,0>, <0,0,1>, 1 }") == std::string::npos, hidden != 0);
        EXPECT_EQ(shown.find("triangle { <0,0,0>, <1,0,0>, <1,1,0>}") == std::string::npos, hidden != 0);
        EXPECT_EQ(shown.find(", 0.5 }") == std::string::npos, hidden != 0);
        EXPECT_EQ(shown.find("  LEG\n") == std::string::npos, hidden != 0);
        EXPECT_NE(shown.find("disc { <1,2,0>, <0,0,1>, 2 }"), std::string::npos);
        EXPECT_NE(all.find(", 0.5 }"), std::string::npos);
        EXPECT_NE(all.find("  LEG\n"), std::string::npos);
    }
}
