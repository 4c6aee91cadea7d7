// The CIRCLE, 3DFACE and INSERT readers, driven on in-memory groups that
// start after the entity's name group: which code fills which field, the
// fields reset before each entity and those carried over from the last one,
// the code-0 group handed back, and the attributes skipped after an INSERT.
#include <cstdio>
#include <string>

#include "geometry.h"
#include "harness.h"

using namespace Trivex;
using EntityReader = TrivexTest::Converter;
using TrivexTest::ExpectPoint;
using TrivexTest::Grp;

namespace {

void ExpectNext(int code, const char* value) {
    In >> Group;
    EXPECT_EQ(Group.code, code);
    EXPECT_STREQ(Group.value, value);
}

TEST_F(EntityReader, ReadCircleFillsEveryField) {
    Input(Grp(5, "2F") + Grp(8, "PIPES") + Grp(10, "1.5") + Grp(20, "2.5") + Grp(30, "3.5") + Grp(39, "4.5") +
          Grp(40, "5.5") + Grp(62, "6") + Grp(210, "0.25") + Grp(220, "0.5") + Grp(230, "0.75") + Grp(0, "EOF"));
    ReadCircle();
    EXPECT_STREQ(Circle.Handle, "2F");
    EXPECT_STREQ(Circle.Layer, "PIPES");
    ExpectPoint(Circle.Center, 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(Circle.Thickness, 4.5f);
    EXPECT_EQ(Circle.Radius, 5.5f);
    EXPECT_EQ(Circle.Look.Colour, 6);
    ExpectPoint(Circle.Normal, 0.25f, 0.5f, 0.75f);
}

TEST_F(EntityReader, Read3DFaceFillsEveryCorner) {
    Input(Grp(5, "A1") + Grp(8, "WALL") + Grp(62, "3") + Grp(10, "1") + Grp(20, "2") + Grp(30, "3") + Grp(11, "4") +
          Grp(21, "5") + Grp(31, "6") + Grp(12, "7") + Grp(22, "8") + Grp(32, "9") + Grp(13, "10") + Grp(23, "11") +
          Grp(33, "12") + Grp(70, "15") + Grp(0, "EOF"));
    Read3DFace();
    EXPECT_STREQ(Face3D.Handle, "A1");
    EXPECT_STREQ(Face3D.Layer, "WALL");
    EXPECT_EQ(Face3D.Look.Colour, 3);
    ExpectPoint(Face3D.p[0], 1, 2, 3);
    ExpectPoint(Face3D.p[1], 4, 5, 6);
    ExpectPoint(Face3D.p[2], 7, 8, 9);
    ExpectPoint(Face3D.p[3], 10, 11, 12);
}

TEST_F(EntityReader, ReadInsertFillsEveryField) {
    Input(Grp(2, "CHAIR") + Grp(5, "B2") + Grp(8, "FURNITURE") + Grp(10, "1") + Grp(20, "2") + Grp(30, "3") +
          Grp(41, "4") + Grp(42, "5") + Grp(43, "6") + Grp(44, "7") + Grp(45, "8") + Grp(50, "90") + Grp(62, "9") +
          Grp(66, "0") + Grp(70, "3") + Grp(71, "4") + Grp(210, "0.5") + Grp(220, "0.25") + Grp(230, "0.125") +
          Grp(0, "EOF"));
    ReadInsert();
    EXPECT_STREQ(Insert.Name, "CHAIR");
    EXPECT_STREQ(Insert.Handle, "B2");
    EXPECT_STREQ(Insert.Layer, "FURNITURE");
    ExpectPoint(Insert.Insertion, 1, 2, 3);
    ExpectPoint(Insert.Scale, 4, 5, 6);
    EXPECT_EQ(Insert.ColumnSpacing, 7);
    EXPECT_EQ(Insert.RowSpacing, 8);
    EXPECT_EQ(Insert.Rotation, 90);  // degrees, as read
    EXPECT_EQ(Insert.Look.Colour, 9);
    EXPECT_EQ(Insert.Attributes, 0);
    EXPECT_EQ(Insert.ColumnCount, 3);
    EXPECT_EQ(Insert.RowCount, 4);
    ExpectPoint(Insert.Normal, 0.5f, 0.25f, 0.125f);
}

TEST_F(EntityReader, ReadCircleResetsItsDefaultsAndKeepsTheRest) {
    Input(Grp(8, "PIPES") + Grp(5, "10") + Grp(39, "2") + Grp(40, "7") + Grp(62, "5") + Grp(210, "1") + Grp(220, "0") +
          Grp(230, "0") + Grp(0, "CIRCLE") +
          Grp(10, "1") + Grp(20, "2") + Grp(30, "0") + Grp(0, "EOF"));
    ReadCircle();
    In >> Group;  // the second CIRCLE's name
    ReadCircle();
    EXPECT_EQ(Circle.Look.Colour, ColourNumber::ByLayer);
    EXPECT_EQ(Circle.Thickness, 0.0f);
    ExpectPoint(Circle.Normal, 0, 0, 1);
    EXPECT_EQ(Circle.Radius, 7.0f);
    EXPECT_STREQ(Circle.Layer, "PIPES");
    EXPECT_STREQ(Circle.Handle, "10");
    ExpectPoint(Circle.Center, 1, 2, 0);
}

TEST_F(EntityReader, Read3DFaceKeepsTheFourthCornerOfTheFaceBefore) {
    // The first face ever read without a fourth corner has it at the origin.
    Input(Grp(8, "A") + Grp(62, "4") + Grp(10, "1") + Grp(20, "1") + Grp(30, "1") + Grp(11, "2") + Grp(21, "2") +
          Grp(31, "2") + Grp(12, "3") + Grp(22, "3") + Grp(32, "3") + Grp(0, "3DFACE") +
          Grp(13, "9") + Grp(23, "8") + Grp(33, "7") + Grp(0, "3DFACE") +
          Grp(10, "5") + Grp(20, "5") + Grp(30, "5") + Grp(0, "EOF"));
    Read3DFace();
    ExpectPoint(Face3D.p[3], 0, 0, 0);
    EXPECT_EQ(Face3D.Look.Colour, 4);
    In >> Group;
    Read3DFace();
    ExpectPoint(Face3D.p[3], 9, 8, 7);
    In >> Group;
    Read3DFace();
    EXPECT_EQ(Face3D.Look.Colour, ColourNumber::ByLayer);
    EXPECT_STREQ(Face3D.Layer, "A");
    ExpectPoint(Face3D.p[0], 5, 5, 5);
    ExpectPoint(Face3D.p[1], 2, 2, 2);
    ExpectPoint(Face3D.p[2], 3, 3, 3);
    ExpectPoint(Face3D.p[3], 9, 8, 7);
}

TEST_F(EntityReader, ReadInsertResetsItsDefaultsAndItsLook) {
    Input(Grp(2, "A") + Grp(8, "L") + Grp(5, "7") + Grp(10, "1") + Grp(20, "2") + Grp(30, "3") + Grp(41, "2") +
          Grp(42, "3") + Grp(43, "4") + Grp(44, "5") + Grp(45, "6") + Grp(50, "45") + Grp(62, "3") + Grp(66, "2") +
          Grp(70, "2") + Grp(71, "5") + Grp(210, "0") + Grp(220, "0") + Grp(230, "1") + Grp(0, "INSERT") +
          Grp(2, "B") + Grp(0, "EOF"));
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
    // An INSERT without group 62 is by layer, not the colour of the one before.
    EXPECT_EQ(Insert.Look.Colour, ColourNumber::ByLayer);
    EXPECT_STREQ(Insert.Layer, "L");
    EXPECT_STREQ(Insert.Handle, "7");
    ExpectPoint(Insert.Insertion, 1, 2, 3);
}

// Each reader stops at the first group with code 0, whatever its value, and
// hands it back; a value that names an entity under another code is data.
TEST_F(EntityReader, ReadersHandBackTheGroupThatEndsTheEntity) {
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
        Input(Grp(8, "3DFACE") + Grp(999, "CIRCLE") + Grp(0, "ENDSEC") + Grp(0, "EOF"));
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
TEST_F(EntityReader, ReadInsertSkipsItsAttributes) {
    const std::string Header = Grp(8, "DOORS") + Grp(2, "DOOR") + Grp(10, "1") + Grp(20, "2") + Grp(30, "3");
    const std::string Attrib = Grp(0, "ATTRIB") + Grp(8, "TAGS") + Grp(10, "9") + Grp(20, "9") + Grp(30, "9") +
                               Grp(2, "NUMBER") + Grp(1, "17") + Grp(70, "0");
    const std::string Face = Grp(0, "3DFACE") + Grp(8, "WALL");
    const struct {
        const char* name;
        std::string text;
        int lastread;     // on return
        int code;         // the group the next read delivers
        const char* value;
    } Cases[] = {
        {"two attributes, a SEQEND with its layer only", Header + Grp(66, "1") + Attrib + Attrib +
             Grp(0, "SEQEND") + Grp(8, "DOORS") + Face, 1, 0, "3DFACE"},
        {"a SEQEND with a handle", Header + Grp(66, "1") + Attrib + Grp(0, "SEQEND") + Grp(5, "3A") +
             Grp(8, "DOORS") + Face, 0, 0, "3DFACE"},
        {"no attribute before the SEQEND", Header + Grp(66, "1") + Grp(0, "SEQEND") + Grp(8, "DOORS") + Face,
             1, 0, "3DFACE"},
        {"an attribute text SEQEND ends the skip", Header + Grp(66, "1") + Grp(0, "ATTRIB") + Grp(8, "TAGS") +
             Grp(1, "SEQEND") + Grp(2, "TAG") + Grp(70, "0") + Grp(0, "SEQEND") + Grp(8, "DOORS") + Face,
             0, 0, "SEQEND"},
        {"66 = 2 announces nothing here", Header + Grp(66, "2") + Attrib + Grp(0, "SEQEND") + Grp(8, "DOORS"),
             1, 0, "ATTRIB"},
        {"66 = 0", Header + Grp(66, "0") + Face, 1, 0, "3DFACE"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        TrivexTest::ResetProgram();
        Input(c.text + Grp(0, "EOF"));
        ReadInsert();
        EXPECT_EQ(Group.lastread, c.lastread);
        EXPECT_STREQ(Insert.Layer, "DOORS");
        EXPECT_STREQ(Insert.Name, "DOOR");
        ExpectPoint(Insert.Insertion, 1, 2, 3);
        ExpectNext(c.code, c.value);
    }
}

// Every reader takes the look groups, whatever else it reads, and starts
// each entity from the default look: the record before leaves none behind.
TEST_F(EntityReader, EveryReaderTakesTheLookGroupsAndResetsThem) {
    struct Reader {
        const char* name;
        void (*read)();
        const Look_Type* look;
        std::string own;  // groups of its own kind, so that its switch is used
    };
    const Reader Readers[] = {
        {"CIRCLE", ReadCircle, &Circle.Look, Grp(40, "1")},
        {"3DFACE", Read3DFace, &Face3D.Look, Grp(10, "1") + Grp(13, "2")},
        {"INSERT", ReadInsert, &Insert.Look, Grp(2, "B")},
        {"VERTEX", ReadVertex, &Vertex.Look, Grp(70, "64") + Grp(71, "1")},
        {"SOLID", ReadSolid, &Solid.Look, Grp(12, "1") + Grp(39, "2")},
        {"LINE", ReadLine, &Line.Look, Grp(11, "1")},
        {"ARC", ReadArc, &Arc.Look, Grp(50, "1")},
        {"LWPOLYLINE", ReadLwPolyline, &Outline.Look, Grp(10, "1") + Grp(20, "2")},
        {"MESH", ReadSubDMesh, &SubDMesh.Look, Grp(92, "0")},
    };
    const std::string Look = Grp(60, "1") + Grp(62, "0") + Grp(67, "1") + Grp(420, "16744448") +
                             Grp(440, "33554559");
    for (const auto& r : Readers) {
        SCOPED_TRACE(r.name);
        TrivexTest::ResetProgram();
        // The look groups first, among and after the kind's own.
        Input(Grp(8, "L") + Look + r.own + Grp(62, "7") + Grp(0, r.name) + r.own + Grp(0, "EOF"));
        r.read();
        EXPECT_EQ(r.look->Invisible, 1);
        EXPECT_EQ(r.look->Colour, 7);
        EXPECT_EQ(r.look->PaperSpace, 1);
        EXPECT_EQ(r.look->TrueColour, 0xFF8000);
        EXPECT_EQ(r.look->Transparency, 0x0200007F);
        In >> Group;
        r.read();
        EXPECT_EQ(r.look->Invisible, 0);
        EXPECT_EQ(r.look->Colour, ColourNumber::ByLayer);
        EXPECT_EQ(r.look->PaperSpace, 0);
        EXPECT_EQ(r.look->TrueColour, -1);
        EXPECT_EQ(r.look->Transparency, 0);
    }
}

}  // namespace
