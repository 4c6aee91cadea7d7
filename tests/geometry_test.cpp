// Full geometry (+f): the frame of an extrusion direction, the readers of
// SOLID, MESH and LWPOLYLINE, the segments of an arc, and the rule that a
// drawing using none of it converts to the same text with +f as without.
// The positions of whole drawings are checked against ezdxf by
// geometry_check.py.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "harness.h"
#include "ocs.h"

using namespace Trivex;
using TrivexTest::Converter;
using TrivexTest::ExpectPoint;
using TrivexTest::Grp;

namespace {

std::string Section(const std::string& name, const std::string& body) {
    return Grp(0, "SECTION") + Grp(2, name) + body + Grp(0, "ENDSEC");
}

struct FullGeometryTest : Converter {
    std::string Drawing;
    // The text of a whole drawing converted in memory, and its errors.
    std::string Convert(const std::string& text, int full) {
        TrivexTest::ResetProgram();
        FullGeometry = static_cast<std::int16_t>(full);
        Scene.clear();
        Errors.str("");
        AttachOutput(&Scene);
        Drawing = text;
        EXPECT_EQ(ConvertInMemory(Drawing.data(), Drawing.size()), 0);
        return WrittenLF();
    }
};

// The axes of the arbitrary axis algorithm; ezdxf's OCS gives the same.
TEST(Ocs, AxesOfTheArbitraryAxisAlgorithm) {
    const struct {
        const char* Why;
        point Normal;
        int Identity;
        double ax[3], ay[3];
    } Cases[] = {
        {"world z", {0, 0, 1}, 1, {1, 0, 0}, {0, 1, 0}},
        {"no direction: as given", {0, 0, 0}, 1, {1, 0, 0}, {0, 1, 0}},
        {"not finite: as given", {0, INFINITY, 1}, 1, {1, 0, 0}, {0, 1, 0}},
        {"mirrored", {0, 0, -1}, 0, {-1, 0, 0}, {0, 1, 0}},
        {"a long z", {0, 0, 3}, 0, {1, 0, 0}, {0, 1, 0}},
        {"along x", {1, 0, 0}, 0, {0, 1, 0}, {0, 0, 1}},
        {"along -y", {0, -1, 0}, 0, {1, 0, 0}, {0, 0, 1}},
        // Either side of 1/64 = 0.015625: world y, then world z, makes x.
        {"just within 1/64", {0.0156f, 0, 1}, 0, {0.999878342, 0, -0.015598102}, {0, 1, 0}},
        {"just past 1/64", {0.0157f, 0, 1}, 0, {0, 1, 0}, {-0.999876778, 0, 0.015698065}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Ocs_Type o = OcsOf(c.Normal);
        EXPECT_EQ(o.identity, c.Identity);
        if (o.identity) continue;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(static_cast<double>(o.ax[k]), c.ax[k], 1e-7);
            EXPECT_NEAR(static_cast<double>(o.ay[k]), c.ay[k], 1e-7);
        }
    }
}

// What the default converts, and what it passes over: with +f the same
// text, and the same kinds named as passed over (without a thickness the
// line work has no surface to write).
TEST_F(FullGeometryTest, ChangesNothingADrawingDoesNotUse) {
    const std::string block = Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, "SEAT") + Grp(70, 0) + Grp(10, "0") +
                              Grp(20, "0") + Grp(30, "0") + Grp(0, "CIRCLE") + Grp(8, "0") + Grp(10, "1") +
                              Grp(20, "1") + Grp(30, "0") + Grp(40, "1") + Grp(0, "ENDBLK") + Grp(8, "0");
    const std::string thin = Grp(0, "LINE") + Grp(8, "0") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
                             Grp(11, "1") + Grp(21, "1") + Grp(31, "0") + Grp(0, "ARC") + Grp(8, "0") +
                             Grp(10, "0") + Grp(20, "0") + Grp(30, "0") + Grp(40, "1") + Grp(50, "0") + Grp(51, "90") +
                             Grp(0, "LWPOLYLINE") + Grp(8, "0") + Grp(90, 2) + Grp(10, "0") + Grp(20, "0") +
                             Grp(10, "1") + Grp(20, "0") + Grp(0, "POLYLINE") + Grp(8, "0") + Grp(66, 1) +
                             Grp(70, 0) + Grp(0, "VERTEX") + Grp(10, "0") + Grp(20, "0") + Grp(0, "VERTEX") +
                             Grp(10, "1") + Grp(20, "1") + Grp(0, "SEQEND") + Grp(8, "0") + Grp(0, "TEXT") +
                             Grp(8, "0") + Grp(1, "SOLID");
    const std::string plain = Grp(0, "INSERT") + Grp(8, "CHAIRS") + Grp(2, "SEAT") + Grp(10, "2") + Grp(20, "3") +
                              Grp(30, "0") + Grp(41, "2") + Grp(42, "2") + Grp(43, "2") + Grp(0, "INSERT") +
                              Grp(8, "CHAIRS") + Grp(2, "SEAT") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
                              Grp(41, "1") + Grp(42, "1") + Grp(43, "1") + Grp(50, "0") + Grp(70, 1) + Grp(71, 1) +
                              Grp(210, "0") + Grp(220, "0") + Grp(230, "1");
    const std::string face = Grp(0, "3DFACE") + Grp(8, "0") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
                             Grp(11, "1") + Grp(21, "0") + Grp(31, "0") + Grp(12, "1") + Grp(22, "1") + Grp(32, "0") +
                             Grp(13, "1") + Grp(23, "1") + Grp(33, "0");
    const std::string drawing =
        Section("BLOCKS", block) + Section("ENTITIES", plain + thin + face) + Grp(0, "EOF");
    const char* const note = "Not converted, passed over : 1 LINE, 1 ARC, 1 LWPOLYLINE, 1 POLYLINE (2-D), 1 TEXT\n";
    const std::string without = Convert(drawing, 0);
    EXPECT_EQ(Errors.str(), note);
    EXPECT_NE(without, "");
    EXPECT_EQ(Convert(drawing, 1), without);
    EXPECT_EQ(Errors.str(), note);
}

// The new kinds are the default's to pass over, named as such.
TEST_F(FullGeometryTest, NewKindsOnlyWithTheOption) {
    const std::string drawing =
        Section("ENTITIES", Grp(0, "SOLID") + Grp(8, "0") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") + Grp(11, "1") +
                                Grp(21, "0") + Grp(31, "0") + Grp(12, "0") + Grp(22, "1") + Grp(32, "0") +
                                Grp(0, "LINE") + Grp(8, "0") + Grp(11, "1") + Grp(39, "1") + Grp(0, "3DSOLID") +
                                Grp(8, "0") + Grp(0, "MESH") + Grp(8, "0") + Grp(92, 3) + Grp(10, "0") + Grp(20, "0") +
                                Grp(30, "0") + Grp(10, "1") + Grp(20, "0") + Grp(30, "0") + Grp(10, "0") +
                                Grp(20, "1") + Grp(30, "0") + Grp(93, 4) + Grp(90, 3) + Grp(90, 0) + Grp(90, 1) +
                                Grp(90, 2)) +
        Grp(0, "EOF");
    EXPECT_EQ(Convert(drawing, 0), "");
    EXPECT_EQ(Errors.str(),
              "Not converted, passed over : 1 SOLID, 1 LINE, 1 3DSOLID, 1 MESH\n"
              "Nothing converted. Options that convert more kinds : +f (full), +w (wires)\n");
    // A SOLID of three corners (the fourth the third), a wall, a mesh.
    EXPECT_EQ(Convert(drawing, 1),
              "object {\n  triangle { <0,0,0>, <1,0,0>, <0,1,0>}\n  texture { pigment { color red 0.5 green 0.5 "
              "blue 0.5 } }\n}\n\n"
              "union {\n  triangle { <0,0,0>, <1,0,0>, <1,0,1>}\n  triangle { <0,0,0>, <1,0,1>, <0,0,1>}\n"
              "  texture { pigment { color red 0.5 green 0.5 blue 0.5 } }\n}\n\n"
              "object {\n  union {\n    smooth_triangle { <0,0,0>, <0,0,1>, <1,0,0>, <0,0,1>, <0,1,0>, <0,0,1>}\n"
              "    texture { pigment { color red 0.5 green 0.5 blue 0.5 } }\n  }\n}\n\n");
    // With the option a solid is read; this one has no data to read.
    EXPECT_EQ(Errors.str(),
              "Warning : 3DSOLID (no handle) has no ACIS data that can be found, passed over.\n"
              "Not converted, passed over : 1 3DSOLID\n");
}

TEST_F(FullGeometryTest, SolidCorners) {
    const struct {
        const char* Why;
        std::string Groups;
        point p[4];
    } Cases[] = {
        {"a fourth corner not given is the third",
         Grp(10, "1") + Grp(20, "2") + Grp(11, "3") + Grp(12, "4") + Grp(22, "5"),
         {{1, 2, 0}, {3, 0, 0}, {4, 5, 0}, {4, 5, 0}}},
        {"the old elevation where a height is 0",
         Grp(38, "7") + Grp(10, "1") + Grp(30, "2") + Grp(11, "3") + Grp(12, "4") + Grp(13, "5"),
         {{1, 0, 2}, {3, 0, 7}, {4, 0, 7}, {5, 0, 7}}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Solid.p[0] = Solid.p[3] = {9, 9, 9};  // what the SOLID before left
        Input(c.Groups + Grp(0, "SOLID"));
        ReadSolid();
        for (int k = 0; k < 4; ++k) ExpectPoint(Solid.p[k], c.p[k].x, c.p[k].y, c.p[k].z);
        EXPECT_EQ(Group.lastread, 1);
        EXPECT_STREQ(Group.value, "SOLID");
    }
}

// Level-0 vertices and faces only: the 90 groups of the edge list and the
// overrides are no faces, and a face of five corners becomes a fan.
TEST_F(FullGeometryTest, SubDMeshFacesAndVertices) {
    std::string text = Grp(8, "ROOF") + Grp(100, "AcDbSubDMesh") + Grp(71, 2) + Grp(91, 0) + Grp(92, 6);
    const float xy[6][2] = {{0, 0}, {2, 0}, {3, 1}, {1, 2}, {-1, 1}, {5, 5}};
    for (const auto& v : xy) text += Grp(10, std::to_string(v[0])) + Grp(20, std::to_string(v[1])) + Grp(30, "1");
    text += Grp(93, 11) + Grp(90, 5);
    for (int i = 0; i < 5; ++i) text += Grp(90, i);
    text += Grp(90, 3) + Grp(90, 0) + Grp(90, 1) + Grp(90, 5);
    text += Grp(94, 1) + Grp(90, 0) + Grp(90, 1) + Grp(95, 0) + Grp(90, 1) + Grp(90, 2) + Grp(0, "EOF");
    Input(text);
    ReadSubDMesh();
    EXPECT_EQ(SubDMesh.V_Count, 7);
    ExpectPoint(Mesh[6], 5, 5, 1);
    ASSERT_EQ(SubDMesh.F_Count, 4);
    const int expected[4][3] = {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 2, 6}};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(VCount[f], 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Faces[f][k], expected[f][k]);
    }
    EXPECT_EQ(SubDMesh.Type, PolyLineFlag::PolyfaceMesh);
    EXPECT_STREQ(SubDMesh.Layer, "ROOF");
    EXPECT_STREQ(Group.value, "EOF");
    EXPECT_EQ(Group.lastread, 1);
}

TEST_F(FullGeometryTest, LwPolylineVertices) {
    Input(Grp(8, "FENCE") + Grp(90, 3) + Grp(70, 1) + Grp(38, "2") + Grp(39, "1.5") + Grp(10, "1") + Grp(20, "2") +
          Grp(42, "0.5") + Grp(10, "3") + Grp(20, "4") + Grp(40, "0.1") + Grp(10, "5") + Grp(20, "6") +
          Grp(0, "EOF"));
    ReadLwPolyline();
    ASSERT_EQ(Outline.Count, 3);
    EXPECT_EQ(Outline.Closed, 1);
    EXPECT_EQ(Outline.Elevation, 2.0f);
    EXPECT_EQ(Outline.Thickness, 1.5f);
    const float v[3][3] = {{1, 2, 0.5f}, {3, 4, 0}, {5, 6, 0}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(OutlineVertices[k].x, v[k][0]);
        EXPECT_EQ(OutlineVertices[k].y, v[k][1]);
        EXPECT_EQ(OutlineVertices[k].Bulge, v[k][2]);
    }
}

// Every chord of an arc's wall strays less than a thousandth of the radius
// from the arc, with no more segments than that needs.
TEST_F(FullGeometryTest, ArcSegmentsKeepTheChordErrorUnderAThousandth) {
    const struct {
        float Start, End;
        int Segments;
    } Cases[] = {{0, 360, 71}, {350, 10, 4}, {0, 1, 1}, {90, 90, 0}, {-90, 270, 71}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::to_string(c.Start) + " to " + std::to_string(c.End));
        Scene.clear();
        Arc_Type a{};
        a.Radius = 1000;
        a.Center = {5, 5, 0};
        a.Normal = ZUnit;
        a.Thickness = 1;
        a.StartAngle = c.Start;
        a.EndAngle = c.End;
        WriteArcEntity(a, Multiple);
        std::istringstream lines(WrittenLF());
        std::string line;
        int triangles = 0;
        double worst = 0;
        while (std::getline(lines, line)) {
            float p[3][3];
            ASSERT_EQ(std::sscanf(line.c_str(), " triangle { <%f,%f,%f>, <%f,%f,%f>, <%f,%f,%f>}", &p[0][0], &p[0][1],
                                  &p[0][2], &p[1][0], &p[1][1], &p[1][2], &p[2][0], &p[2][1], &p[2][2]),
                      9);
            ++triangles;
            if (triangles % 2 == 0) continue;
            // The first triangle of a side holds the chord at the foot.
            const double mx = (p[0][0] + p[1][0]) / 2.0 - 5, my = (p[0][1] + p[1][1]) / 2.0 - 5;
            worst = std::fmax(worst, 1000 - std::sqrt(mx * mx + my * my));
        }
        EXPECT_EQ(triangles, 2 * c.Segments);
        EXPECT_LT(worst, 1.0);
    }
}

// The base point goes into the declaration, only with +f.
TEST_F(Converter, BlockBasePointSubtractedWithFullGeometryOnly) {
    Block_Type b{};
    std::strcpy(b.Name, "B");
    std::strcpy(b.Layer, "0");
    b.Base = {1, -2, 0.5f};
    for (int full = 0; full <= 1; ++full) {
        Scene.clear();
        FullGeometry = static_cast<std::int16_t>(full);
        WriteBlockStart(b);
        WriteBlockEnd(b);
        EXPECT_EQ(WrittenLF(), std::string("#declare B = union {\n") + (full ? "  translate <-1,2,-0.5>\n" : "") +
                                   "  texture { pigment { color red 0.5 green 0.5 blue 0.5 } }\n}\n\n");
    }
}

}  // namespace

namespace {

// A damaged array count cannot fill the disk: 100,000 objects at most.
TEST_F(FullGeometryTest, ArrayCutAtItsLimit) {
    Insert_Type i{};
    std::strcpy(i.Name, "B");
    std::strcpy(i.Layer, "0");
    i.Scale = {1, 1, 1};
    i.ColumnCount = 400;
    i.RowCount = 300;
    i.ColumnSpacing = i.RowSpacing = 1;
    FullGeometry = 1;
    WriteInsertEntity(i, Single);
    const std::string text = Written();
    std::size_t objects = 0;
    for (std::size_t at = 0; (at = text.find("object {", at)) != std::string::npos; ++at) ++objects;
    EXPECT_EQ(objects, 100000u);
    EXPECT_EQ(Errors.str(), "Warning : Array of 120000 inserts cut at 100000.\n");
}

}  // namespace
