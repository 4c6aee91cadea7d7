// The CIRCLE, 3DFACE and INSERT readers, driven on in-memory groups that
// start after the entity's name group: which code fills which field, the
// fields reset before each entity and those carried over from the last one,
// the code-0 group handed back, and the attributes skipped after an INSERT.
#include <cstdio>
#include <string>

#include "harness.h"

using namespace Trivex;
using TrivexTest::Converter;

namespace {

// One group as DXF writes it: the code right-justified in three columns.
std::string G(int code, const std::string& value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d\n", code);
    return text + value + "\n";
}

void ExpectPoint(point p, float x, float y, float z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

void ExpectNext(int code, const char* value) {
    In >> Group;
    EXPECT_EQ(Group.code, code);
    EXPECT_STREQ(Group.value, value);
}

TEST_F(Converter, ReadCircleFillsEveryField) {
    Input(G(5, "2F") + G(8, "PIPES") + G(10, "1.5") + G(20, "2.5") + G(30, "3.5") + G(39, "4.5") +
          G(40, "5.5") + G(62, "6") + G(210, "0.25") + G(220, "0.5") + G(230, "0.75") + G(0, "EOF"));
    ReadCircle();
    EXPECT_STREQ(Circle.Handle, "2F");
    EXPECT_STREQ(Circle.Layer, "PIPES");
    ExpectPoint(Circle.Center, 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(Circle.Thickness, 4.5f);
    EXPECT_EQ(Circle.Radius, 5.5f);
    EXPECT_EQ(Circle.Colour, 6);
    ExpectPoint(Circle.Normal, 0.25f, 0.5f, 0.75f);
}

TEST_F(Converter, Read3DFaceFillsEveryCorner) {
    Input(G(5, "A1") + G(8, "WALL") + G(62, "3") + G(10, "1") + G(20, "2") + G(30, "3") + G(11, "4") +
          G(21, "5") + G(31, "6") + G(12, "7") + G(22, "8") + G(32, "9") + G(13, "10") + G(23, "11") +
          G(33, "12") + G(70, "15") + G(0, "EOF"));
    Read3DFace();
    EXPECT_STREQ(Face3D.Handle, "A1");
    EXPECT_STREQ(Face3D.Layer, "WALL");
    EXPECT_EQ(Face3D.Colour, 3);
    ExpectPoint(Face3D.p[0], 1, 2, 3);
    ExpectPoint(Face3D.p[1], 4, 5, 6);
    ExpectPoint(Face3D.p[2], 7, 8, 9);
    ExpectPoint(Face3D.p[3], 10, 11, 12);
}

TEST_F(Converter, ReadInsertFillsEveryField) {
    Input(G(2, "CHAIR") + G(5, "B2") + G(8, "FURNITURE") + G(10, "1") + G(20, "2") + G(30, "3") +
          G(41, "4") + G(42, "5") + G(43, "6") + G(44, "7") + G(45, "8") + G(50, "90") + G(62, "9") +
          G(66, "0") + G(70, "3") + G(71, "4") + G(210, "0.5") + G(220, "0.25") + G(230, "0.125") +
          G(0, "EOF"));
    ReadInsert();
    EXPECT_STREQ(Insert.Name, "CHAIR");
    EXPECT_STREQ(Insert.Handle, "B2");
    EXPECT_STREQ(Insert.Layer, "FURNITURE");
    ExpectPoint(Insert.Insertion, 1, 2, 3);
    ExpectPoint(Insert.Scale, 4, 5, 6);
    EXPECT_EQ(Insert.ColumnSpacing, 7);
    EXPECT_EQ(Insert.RowSpacing, 8);
    EXPECT_EQ(Insert.Rotation, 90);  // degrees, as read
    EXPECT_EQ(Insert.Colour, 9);
    EXPECT_EQ(Insert.Attributes, 0);
    EXPECT_EQ(Insert.ColumnCount, 3);
    EXPECT_EQ(Insert.RowCount, 4);
    ExpectPoint(Insert.Normal, 0.5f, 0.25f, 0.125f);
}

TEST_F(Converter, ReadCircleResetsItsDefaultsAndKeepsTheRest) {
    Input(G(8, "PIPES") + G(5, "10") + G(39, "2") + G(40, "7") + G(62, "5") + G(210, "1") + G(220, "0") +
          G(230, "0") + G(0, "CIRCLE") +
          G(10, "1") + G(20, "2") + G(30, "0") + G(0, "EOF"));
    ReadCircle();
    In >> Group;  // the second CIRCLE's name
    ReadCircle();
    EXPECT_EQ(Circle.Colour, -1);
    EXPECT_EQ(Circle.Thickness, 0.0f);
    ExpectPoint(Circle.Normal, 0, 0, 1);
    EXPECT_EQ(Circle.Radius, 7.0f);
    EXPECT_STREQ(Circle.Layer, "PIPES");
    EXPECT_STREQ(Circle.Handle, "10");
    ExpectPoint(Circle.Center, 1, 2, 0);
}

TEST_F(Converter, Read3DFaceKeepsTheFourthCornerOfTheFaceBefore) {
    // The first face ever read without a fourth corner has it at the origin.
    Input(G(8, "A") + G(62, "4") + G(10, "1") + G(20, "1") + G(30, "1") + G(11, "2") + G(21, "2") +
          G(31, "2") + G(12, "3") + G(22, "3") + G(32, "3") + G(0, "3DFACE") +
          G(13, "9") + G(23, "8") + G(33, "7") + G(0, "3DFACE") +
          G(10, "5") + G(20, "5") + G(30, "5") + G(0, "EOF"));
    Read3DFace();
    ExpectPoint(Face3D.p[3], 0, 0, 0);
    EXPECT_EQ(Face3D.Colour, 4);
    In >> Group;
    Read3DFace();
    ExpectPoint(Face3D.p[3], 9, 8, 7);
    In >> Group;
    Read3DFace();
    EXPECT_EQ(Face3D.Colour, -1);
    EXPECT_STREQ(Face3D.Layer, "A");
    ExpectPoint(Face3D.p[0], 5, 5, 5);
    ExpectPoint(Face3D.p[1], 2, 2, 2);
    ExpectPoint(Face3D.p[2], 3, 3, 3);
    ExpectPoint(Face3D.p[3], 9, 8, 7);
}

TEST_F(Converter, ReadInsertResetsItsDefaultsButNotTheColour) {
    Input(G(2, "A") + G(8, "L") + G(5, "7") + G(10, "1") + G(20, "2") + G(30, "3") + G(41, "2") +
          G(42, "3") + G(43, "4") + G(44, "5") + G(45, "6") + G(50, "45") + G(62, "3") + G(66, "2") +
          G(70, "2") + G(71, "5") + G(210, "0") + G(220, "0") + G(230, "1") + G(0, "INSERT") +
          G(2, "B") + G(0, "EOF"));
    ReadInsert();
    In >> Group;
    ReadInsert();
    EXPECT_STREQ(Insert.Name, "B");
    EXPECT_EQ(Insert.Attributes, 0);
    EXPECT_EQ(Insert.Rotation, 0.0f);
    EXPECT_EQ(Insert.ColumnCount, 1);
    EXPECT_EQ(Insert.RowCount, 1);
    EXPECT_EQ(Insert.ColumnSpacing, 0.0f);
    EXPECT_EQ(Insert.RowSpacing, 0.0f);
    ExpectPoint(Insert.Scale, 1, 1, 1);
    ExpectPoint(Insert.Normal, 0, 0, 0);
    EXPECT_EQ(Insert.Colour, 3);
    EXPECT_STREQ(Insert.Layer, "L");
    EXPECT_STREQ(Insert.Handle, "7");
    ExpectPoint(Insert.Insertion, 1, 2, 3);
}

// Each reader stops at the first group with code 0, whatever its value, and
// hands it back; a value that names an entity under another code is data.
TEST_F(Converter, ReadersHandBackTheGroupThatEndsTheEntity) {
    const struct {
        const char* name;
        void (*read)();
        const char* layer;
    } Readers[] = {
        {"circle", ReadCircle, Circle.Layer},
        {"3dface", Read3DFace, Face3D.Layer},
        {"insert", ReadInsert, Insert.Layer},
    };
    for (const auto& r : Readers) {
        SCOPED_TRACE(r.name);
        Input(G(8, "3DFACE") + G(999, "CIRCLE") + G(0, "ENDSEC") + G(0, "EOF"));
        r.read();
        EXPECT_STREQ(r.layer, "3DFACE");
        EXPECT_EQ(Group.lastread, 1);
        EXPECT_EQ(Group.line, 6);
        ExpectNext(0, "ENDSEC");
        EXPECT_EQ(Group.line, 6);  // delivered again, not read again
        ExpectNext(0, "EOF");
    }
}

// After an INSERT with group 66 = 1: everything up to a value SEQEND, then
// exactly two groups, are consumed; the second is handed back only when its
// code is 0. Nothing of the attributes reaches Insert.
TEST_F(Converter, ReadInsertSkipsItsAttributes) {
    const std::string Header = G(8, "DOORS") + G(2, "DOOR") + G(10, "1") + G(20, "2") + G(30, "3");
    const std::string Attrib = G(0, "ATTRIB") + G(8, "TAGS") + G(10, "9") + G(20, "9") + G(30, "9") +
                               G(2, "NUMBER") + G(1, "17") + G(70, "0");
    const std::string Face = G(0, "3DFACE") + G(8, "WALL");
    const struct {
        const char* name;
        std::string text;
        int lastread;     // on return
        int code;         // the group the next read delivers
        const char* value;
    } Cases[] = {
        {"two attributes, a SEQEND with its layer only", Header + G(66, "1") + Attrib + Attrib +
             G(0, "SEQEND") + G(8, "DOORS") + Face, 1, 0, "3DFACE"},
        {"a SEQEND with a handle", Header + G(66, "1") + Attrib + G(0, "SEQEND") + G(5, "3A") +
             G(8, "DOORS") + Face, 0, 0, "3DFACE"},
        {"no attribute before the SEQEND", Header + G(66, "1") + G(0, "SEQEND") + G(8, "DOORS") + Face,
             1, 0, "3DFACE"},
        {"an attribute text SEQEND ends the skip", Header + G(66, "1") + G(0, "ATTRIB") + G(8, "TAGS") +
             G(1, "SEQEND") + G(2, "TAG") + G(70, "0") + G(0, "SEQEND") + G(8, "DOORS") + Face,
             0, 0, "SEQEND"},
        {"66 = 2 announces nothing here", Header + G(66, "2") + Attrib + G(0, "SEQEND") + G(8, "DOORS"),
             1, 0, "ATTRIB"},
        {"66 = 0", Header + G(66, "0") + Face, 1, 0, "3DFACE"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        TrivexTest::ResetProgram();
        Input(c.text + G(0, "EOF"));
        ReadInsert();
        EXPECT_EQ(Group.lastread, c.lastread);
        EXPECT_STREQ(Insert.Layer, "DOORS");
        EXPECT_STREQ(Insert.Name, "DOOR");
        ExpectPoint(Insert.Insertion, 1, 2, 3);
        ExpectNext(c.code, c.value);
    }
}

}  // namespace
