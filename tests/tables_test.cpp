// The TABLES section reader: the VIEW table found among the others, each
// entry read into View (never reset between entries), R12 and R2000 table
// headers, and the sections after TABLES still read.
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

std::string Table(const std::string& name, const std::string& header, const std::string& entries) {
    return G(0, "TABLE") + G(2, name) + header + entries + G(0, "ENDTAB");
}

// The tables an R12 drawing holds before its VIEW table; the layer names
// can be chosen to catch a search that looks at codes.
std::string TablesBefore(const std::string& layer = "WALL_PAINT") {
    return Table("VPORT", G(70, "1"),
                 G(0, "VPORT") + G(2, "*ACTIVE") + G(70, "0") + G(10, "0.0") + G(20, "0.0") + G(11, "1.0") +
                     G(21, "1.0") + G(12, "5.0") + G(22, "4.0") + G(40, "9.0") + G(41, "1.5")) +
           Table("LTYPE", G(70, "1"),
                 G(0, "LTYPE") + G(2, "CONTINUOUS") + G(70, "64") + G(3, "Solid line") + G(72, "65") +
                     G(73, "0") + G(40, "0.0")) +
           Table("LAYER", G(70, "2"),
                 G(0, "LAYER") + G(2, "0") + G(70, "0") + G(62, "7") + G(6, "CONTINUOUS") + G(0, "LAYER") +
                     G(2, layer) + G(70, "0") + G(62, "1") + G(6, "CONTINUOUS"));
}

// A UCS entry carries codes 10 to 32 too: read as a view it would show.
std::string TablesAfter() {
    return Table("UCS", G(70, "1"),
                 G(0, "UCS") + G(2, "TILTED") + G(70, "0") + G(10, "7") + G(20, "7") + G(30, "7") + G(11, "8") +
                     G(21, "8") + G(31, "8") + G(12, "9") + G(22, "9") + G(32, "9"));
}

struct ViewValues {
    const char* name;
    const char* x, *y, *z;     // 11, 21, 31
    const char* tx, *ty, *tz;  // 12, 22, 32
    const char* height;        // 40
    const char* width;         // 41, left out when null
};

std::string ViewEntry(const ViewValues& v) {
    std::string e = G(0, "VIEW") + G(2, v.name) + G(70, "0") + G(40, v.height) + G(10, "3.0") + G(20, "4.0");
    if (v.width) e += G(41, v.width);
    return e + G(11, v.x) + G(21, v.y) + G(31, v.z) + G(12, v.tx) + G(22, v.ty) + G(32, v.tz) + G(42, "50.0") +
           G(43, "0.0") + G(44, "0.0") + G(50, "0.0") + G(71, "0");
}

void ExpectPoint(point p, float x, float y, float z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

// Reads the section body as the run hands it over, the name group current.
void ReadTables(Converter& t, const std::string& body) {
    t.Input(G(2, "TABLES") + body + G(0, "ENDSEC") + G(0, "EOF"));
    In >> Group;
    TablesSection();
}

void ExpectSectionEnd() {
    EXPECT_STREQ(Group.value, "ENDSEC");
    EXPECT_EQ(Group.lastread, 0);
    In >> Group;
    EXPECT_STREQ(Group.value, "EOF");
}

TEST_F(Converter, ReadsTheViewTableAmongTheOthers) {
    const std::string views = ViewEntry({"FRONT", "0", "-10", "2", "0", "0", "1", "6", "8"}) +
                              ViewEntry({"TOP", "0", "0", "20", "1", "1", "0", "12", "16"}) +
                              ViewEntry({"ISO", "-5", "-6", "7", "2", "3", "4", "10", "20"});
    ReadTables(*this, TablesBefore() + Table("VIEW", G(70, "3"), views) + TablesAfter());
    ExpectSectionEnd();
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
    EXPECT_STREQ(View.Name, "ISO");
    ExpectPoint(View.Location, -5, -6, 7);
    ExpectPoint(View.LookAt, 2, 3, 4);
    ExpectPoint(View.Shift, 10, 20, 0);
    EXPECT_EQ(View.Lens, 50.0f);
    EXPECT_EQ(View.TwistAngle, 0.0f);
}

// A VIEW after the ENDTAB is no entry: the rest of the section is skipped.
TEST_F(Converter, AViewEntryKeepsWhatItDoesNotGive) {
    const std::string views = ViewEntry({"FIRST", "1", "2", "3", "0", "0", "0", "6", "8"}) +
                              ViewEntry({"SECOND", "4", "5", "6", "1", "1", "1", "12", nullptr});
    ReadTables(*this, Table("VIEW", G(70, "2"), views) + G(0, "VIEW") + G(2, "") + G(50, "15"));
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
    EXPECT_STREQ(View.Name, "SECOND");
    EXPECT_EQ(View.TwistAngle, 0.0f);
    ExpectPoint(View.Shift, 12, 8, 0);
}

TEST_F(Converter, ReadsAnR2000ViewTable) {
    const std::string header = G(5, "6") + G(330, "0") + G(100, "AcDbSymbolTable") + G(70, "1");
    const std::string entry = G(0, "VIEW") + G(5, "2E") + G(330, "6") + G(100, "AcDbSymbolTableRecord") +
                              G(100, "AcDbViewTableRecord") + G(2, "PLAN") + G(70, "0") + G(40, "3") +
                              G(10, "1") + G(20, "1") + G(41, "4") + G(11, "0") + G(21, "0") + G(31, "1") +
                              G(12, "2") + G(22, "3") + G(32, "0") + G(42, "35") + G(43, "0") + G(44, "0") +
                              G(50, "30") + G(71, "0") + G(281, "0") + G(72, "0");
    ReadTables(*this, TablesBefore() + Table("VIEW", header, entry) + TablesAfter());
    ExpectSectionEnd();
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
TEST_F(Converter, NoViewIsReadWithoutAViewTableFirst) {
    const std::string views = Table("VIEW", G(70, "1"), ViewEntry({"FRONT", "1", "2", "3", "4", "5", "6", "7", "8"}));
    const struct {
        const char* name;
        std::string body;
    } Cases[] = {
        {"a layer named VIEW before the table", TablesBefore("VIEW") + views},
        {"an empty VIEW table", TablesBefore() + Table("VIEW", G(70, "0"), "") + TablesAfter()},
        {"no VIEW table", TablesBefore() + TablesAfter()},
        {"an empty section", ""},
    };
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
TEST_F(Converter, CameraOptionAndAnEmptyName) {
    const std::string views = Table("VIEW", G(70, "2"),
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
    CameraOn = 0;
    ReadTables(*this, TablesBefore() + views);
    ExpectSectionEnd();
    EXPECT_EQ(Written(), "");
    EXPECT_STREQ(View.Name, "BACK");
}

TEST_F(Converter, TheSectionAfterTablesIsStillRead) {
    std::string drawing = G(0, "SECTION") + G(2, "TABLES") + TablesBefore() + TablesAfter() + G(0, "ENDSEC") +
                          G(0, "SECTION") + G(2, "ENTITIES") + G(0, "3DFACE") + G(8, "FLOOR") + G(10, "1") +
                          G(11, "2") + G(12, "2") + G(22, "1") + G(13, "2") + G(23, "1") + G(0, "ENDSEC") +
                          G(0, "EOF");
    EXPECT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
    EXPECT_STREQ(Face3D.Layer, "FLOOR");
    EXPECT_EQ(Face3D.p[0].x, 1.0f);
    EXPECT_EQ(WrittenLF(), "object {\n"
                           "  triangle { <1,0,0>, <2,0,0>, <2,1,0>}\n"
                           "  texture { Floor }\n"
                           "}\n\n");
}

}  // namespace
