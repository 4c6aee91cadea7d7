// The TABLES section reader: the VIEW table found among the others, each
// entry read into View (never reset between entries), R12 and R2000 table
// headers, and the sections after TABLES still read.
#include <cstdio>
#include <string>

#include "harness.h"

using namespace Trivex;
using TableReader = TrivexTest::Converter;
using TrivexTest::ExpectPoint;
using TrivexTest::Grp;

namespace {

// Wraps the entries as a whole table. The header stands between the name and the first entry, so
// one helper serves both R12, where it is the 70 count alone, and R2000, where handles and class
// markers precede that count.
std::string Table(const std::string& name, const std::string& header, const std::string& entries) {
    return Grp(0, "TABLE") + Grp(2, name) + header + entries + Grp(0, "ENDTAB");
}

// The tables an R12 drawing holds before its VIEW table; the layer names
// can be chosen to catch a search that looks at codes.
std::string TablesBefore(const std::string& layer = "WALL_PAINT") {
    // The VPORT entry uses codes 10 to 22, 40 and 41, as a VIEW entry does. Were it read as a
    // view, its 9.0 and 1.5 would land in View.Shift and a camera too many would be written.
    return Table("VPORT", Grp(70, "1"),
                 Grp(0, "VPORT") + Grp(2, "*ACTIVE") + Grp(70, "0") + Grp(10, "0.0") + Grp(20, "0.0") + Grp(11, "1.0") +
                     Grp(21, "1.0") + Grp(12, "5.0") + Grp(22, "4.0") + Grp(40, "9.0") + Grp(41, "1.5")) +
           Table("LTYPE", Grp(70, "1"),
                 Grp(0, "LTYPE") + Grp(2, "CONTINUOUS") + Grp(70, "64") + Grp(3, "Solid line") + Grp(72, "65") +
                     Grp(73, "0") + Grp(40, "0.0")) +
           Table("LAYER", Grp(70, "2"),
                 Grp(0, "LAYER") + Grp(2, "0") + Grp(70, "0") + Grp(62, "7") + Grp(6, "CONTINUOUS") + Grp(0, "LAYER") +
                     Grp(2, layer) + Grp(70, "0") + Grp(62, "1") + Grp(6, "CONTINUOUS"));
}

// A UCS entry carries codes 10 to 32 too: read as a view it would show.
std::string TablesAfter() {
    return Table("UCS", Grp(70, "1"),
                 Grp(0, "UCS") + Grp(2, "TILTED") + Grp(70, "0") + Grp(10, "7") + Grp(20, "7") + Grp(30, "7") + Grp(11, "8") +
                     Grp(21, "8") + Grp(31, "8") + Grp(12, "9") + Grp(22, "9") + Grp(32, "9"));
}

// The values are kept as text, so each test decides the exact characters the reader has to parse.
// The tests fill the struct by position: name, location, target, then the two sizes.
struct ViewValues {
    const char* name;
    const char* x, *y, *z;     // 11, 21, 31
    const char* tx, *ty, *tz;  // 12, 22, 32
    const char* height;        // 40
    const char* width;         // 41, left out when null
};

// The centre in codes 10 and 20 is fixed at 3,4 and must leave no trace: the cameras expected by
// the tests are made from the two points and the codes 40 and 41 alone.
std::string ViewEntry(const ViewValues& v) {
    std::string e = Grp(0, "VIEW") + Grp(2, v.name) + Grp(70, "0") + Grp(40, v.height) + Grp(10, "3.0") + Grp(20, "4.0");
    // Without the 41 group the reader has nothing to store for it, which lets a test see what
    // stays from the entry before.
    if (v.width) e += Grp(41, v.width);
    return e + Grp(11, v.x) + Grp(21, v.y) + Grp(31, v.z) + Grp(12, v.tx) + Grp(22, v.ty) + Grp(32, v.tz) + Grp(42, "50.0") +
           Grp(43, "0.0") + Grp(44, "0.0") + Grp(50, "0.0") + Grp(71, "0");
}

// Reads the section body as the run hands it over, the name group current.
void ReadTables(TableReader& t, const std::string& body) {
    t.Input(Grp(2, "TABLES") + body + Grp(0, "ENDSEC") + Grp(0, "EOF"));
    // TablesSection expects the name group 2 TABLES to be already read and in Group, so it is
    // loaded here before the call.
    In >> Group;
    TablesSection();
}

// Checks that the reader stopped on ENDSEC itself, with that group used up (lastread 0): the next
// read must bring EOF. If the reader ran on too far or stopped short, one of the two values would
// differ. The check reads a group, so it moves the input on and can be made once per input.
void ExpectSectionEnd() {
    EXPECT_STREQ(Group.value, "ENDSEC");
    EXPECT_EQ(Group.lastread, 0);
    In >> Group;
    EXPECT_STREQ(Group.value, "EOF");
}

TEST_F(TableReader, ReadsTheViewTableAmongTheOthers) {
    const std::string views = ViewEntry({"FRONT", "0", "-10", "2", "0", "0", "1", "6", "8"}) +
                              ViewEntry({"TOP", "0", "0", "20", "1", "1", "0", "12", "16"}) +
                              ViewEntry({"ISO", "-5", "-6", "7", "2", "3", "4", "10", "20"});
    ReadTables(*this, TablesBefore() + Table("VIEW", Grp(70, "3"), views) + TablesAfter());
    ExpectSectionEnd();
    // Code 40 is added to x and code 41 to y of both points, while z stays. FRONT has its location
    // at 0,-10,2 with 40 = 6 and 41 = 8, which gives <6,-2,2>; its target 0,0,1 becomes <6,8,1>.
    EXPECT_EQ(WrittenLF(), "// Camera : FRONT\n"
                           "camera {\n"
                           "  location <6,-2,2>\n"
                           "  look_at <6,8,1>\n"
                           "}\n\n"
                           "// Camera : TOP\n"
                           "camera {\n"
                           "  location <12,16,20>\n"
                           "  look_at <13,17,0>\n"
                           "}\n\n"
                           "// Camera : ISO\n"
                           "camera {\n"
                           "  location <5,14,7>\n"
                           "  look_at <12,23,4>\n"
                           "}\n\n");
    // View still holds the last entry once the section is done. Its points are as the drawing gave
    // them, with the shift kept apart: -5,-6,7 here, against <5,14,7> in the output.
    EXPECT_STREQ(View.Name, "ISO");
    ExpectPoint(View.Location, -5, -6, 7);
    ExpectPoint(View.LookAt, 2, 3, 4);
    ExpectPoint(View.Shift, 10, 20, 0);
    EXPECT_EQ(View.Lens, 50.0f);
    EXPECT_EQ(View.TwistAngle, 0.0f);
}

// A VIEW after the ENDTAB is no entry: the rest of the section is skipped.
TEST_F(TableReader, AViewEntryKeepsWhatItDoesNotGive) {
    // SECOND has no 41, so the 8 of FIRST stays in Shift.y while 40 sets Shift.x to 12: 4,5,6 is
    // written as <16,13,6>. A reader that cleared View between entries would give y = 5.
    const std::string views = ViewEntry({"FIRST", "1", "2", "3", "0", "0", "0", "6", "8"}) +
                              ViewEntry({"SECOND", "4", "5", "6", "1", "1", "1", "12", nullptr});
    ReadTables(*this, Table("VIEW", Grp(70, "2"), views) + Grp(0, "VIEW") + Grp(2, "") + Grp(50, "15"));
    ExpectSectionEnd();
    EXPECT_EQ(WrittenLF(), "// Camera : FIRST\n"
                           "camera {\n"
                           "  location <7,10,3>\n"
                           "  look_at <6,8,0>\n"
                           "}\n\n"
                           "// Camera : SECOND\n"
                           "camera {\n"
                           "  location <16,13,6>\n"
                           "  look_at <13,9,1>\n"
                           "}\n\n");
    // The stray VIEW has an empty name and a 50 of 15. Had it been read, the name would be gone
    // and the twist would be 15.
    EXPECT_STREQ(View.Name, "SECOND");
    EXPECT_EQ(View.TwistAngle, 0.0f);
    ExpectPoint(View.Shift, 12, 8, 0);
}

TEST_F(TableReader, ReadsAnR2000ViewTable) {
    // The handle, owner and class marker come before the 70 here, and again before the name inside
    // the entry. The reader has to pass over them without losing its place.
    const std::string header = Grp(5, "6") + Grp(330, "0") + Grp(100, "AcDbSymbolTable") + Grp(70, "1");
    const std::string entry = Grp(0, "VIEW") + Grp(5, "2E") + Grp(330, "6") + Grp(100, "AcDbSymbolTableRecord") +
                              Grp(100, "AcDbViewTableRecord") + Grp(2, "PLAN") + Grp(70, "0") + Grp(40, "3") +
                              Grp(10, "1") + Grp(20, "1") + Grp(41, "4") + Grp(11, "0") + Grp(21, "0") + Grp(31, "1") +
                              Grp(12, "2") + Grp(22, "3") + Grp(32, "0") + Grp(42, "35") + Grp(43, "0") + Grp(44, "0") +
                              Grp(50, "30") + Grp(71, "0") + Grp(281, "0") + Grp(72, "0");
    ReadTables(*this, TablesBefore() + Table("VIEW", header, entry) + TablesAfter());
    ExpectSectionEnd();
    // The shift is 3,4, so 0,0,1 becomes <3,4,1> and 2,3,0 becomes <5,7,0>. The lens of 35 and the
    // twist of 30 are stored in View but do not appear in the camera.
    EXPECT_EQ(WrittenLF(), "// Camera : PLAN\n"
                           "camera {\n"
                           "  location <3,4,1>\n"
                           "  look_at <5,7,0>\n"
                           "}\n\n");
    EXPECT_STREQ(View.Name, "PLAN");
    ExpectPoint(View.Location, 0, 0, 1);
    ExpectPoint(View.LookAt, 2, 3, 0);
    ExpectPoint(View.Shift, 3, 4, 0);
    EXPECT_EQ(View.Lens, 35.0f);
    EXPECT_EQ(View.TwistAngle, 30.0f);
}

// The search stops at the first value VIEW, whatever its code: a layer of
// that name hides the table after it. An empty table gives nothing either.
TEST_F(TableReader, NoViewIsReadWithoutAViewTableFirst) {
    const std::string views = Table("VIEW", Grp(70, "1"), ViewEntry({"FRONT", "1", "2", "3", "4", "5", "6", "7", "8"}));
    const struct {
        const char* name;
        std::string body;
    } Cases[] = {
        {"a layer named VIEW before the table", TablesBefore("VIEW") + views},
        {"an empty VIEW table", TablesBefore() + Table("VIEW", Grp(70, "0"), "") + TablesAfter()},
        {"no VIEW table", TablesBefore() + TablesAfter()},
        {"an empty section", ""},
    };
    // Both the program state and the scene are cleared for each case, so that a view wrongly read
    // in one cannot show up in the next. In the case of the empty table, the UCS entry after it
    // must not be taken for its first view.
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        TrivexTest::ResetProgram();
        Scene.clear();
        ReadTables(*this, c.body);
        ExpectSectionEnd();
        EXPECT_EQ(Written(), "");
        EXPECT_STREQ(View.Name, "");
        ExpectPoint(View.Location, 0, 0, 0);
    }
}

// With the camera option off the views are still read, and nothing is
// written for them; an empty name gives a bare comment.
TEST_F(TableReader, CameraOptionAndAnEmptyName) {
    // With 40 and 41 at zero the shift is zero, so the points are written just as they were given.
    const std::string views = Table("VIEW", Grp(70, "2"),
                                    ViewEntry({"", "1", "2", "3", "0", "0", "0", "0", "0"}) +
                                        ViewEntry({"BACK", "4", "5", "6", "0", "0", "0", "0", "0"}));
    ReadTables(*this, TablesBefore() + views);
    EXPECT_EQ(WrittenLF(), "// Camera : \n"
                           "camera {\n"
                           "  location <1,2,3>\n"
                           "  look_at <0,0,0>\n"
                           "}\n\n"
                           "// Camera : BACK\n"
                           "camera {\n"
                           "  location <4,5,6>\n"
                           "  look_at <0,0,0>\n"
                           "}\n\n");
    TrivexTest::ResetProgram();
    Scene.clear();
    // Set after ResetProgram, so that the reset cannot undo it.
    CameraOn = 0;
    ReadTables(*this, TablesBefore() + views);
    ExpectSectionEnd();
    EXPECT_EQ(Written(), "");
    // The name of the last entry shows that both views were read although nothing was written.
    EXPECT_STREQ(View.Name, "BACK");
}

TEST_F(TableReader, TheSectionAfterTablesIsStillRead) {
    // There is no VIEW table here, so the search runs through the whole section. It must stop at
    // ENDSEC, or it would swallow the face in ENTITIES.
    std::string drawing = Grp(0, "SECTION") + Grp(2, "TABLES") + TablesBefore() + TablesAfter() + Grp(0, "ENDSEC") +
                          Grp(0, "SECTION") + Grp(2, "ENTITIES") + Grp(0, "3DFACE") + Grp(8, "FLOOR") + Grp(10, "1") +
                          Grp(11, "2") + Grp(12, "2") + Grp(22, "1") + Grp(13, "2") + Grp(23, "1") + Grp(0, "ENDSEC") +
                          Grp(0, "EOF");
    EXPECT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
    EXPECT_STREQ(Face3D.Layer, "FLOOR");
    EXPECT_EQ(Face3D.p[0].x, 1.0f);
    // Coordinates left out of the 3DFACE count as 0. Its fourth corner 2,1,0 equals the third, so
    // a single triangle is written instead of two.
    EXPECT_EQ(WrittenLF(), "object {\n"
                           "  triangle { <1,0,0>, <2,0,0>, <2,1,0>}\n"
                           "  texture { Floor }\n"
                           "}\n\n");
}

}  // namespace
