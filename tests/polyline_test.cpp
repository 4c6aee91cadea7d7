// The polyline mesh reader: header and vertex records, vertex numbering,
// face records, the growing storage, the checks on vertex numbers and the
// accumulated vertex normals of polyface and polygon meshes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "binary_dxf.h"
#include "extended_reference.h"
#include "polyline_text.h"

using namespace Trivex;
using namespace TrivexTest;

namespace {

const char* const MeshWarning = "Warning : Mesh refers to vertices it does not have. Faces skipped.\n";
const point Junk = {9, 9, 9};

void ExpectNear(point p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-7);
    EXPECT_NEAR(p.y, y, 1e-7);
    EXPECT_NEAR(p.z, z, 1e-7);
}

// Vertices 1 to 3 of the polyface triangle, 4 above the origin.
std::string Corners() {
    return MeshVertex(0, 0, 0) + MeshVertex(1, 0, 0) + MeshVertex(0, 1, 0) + MeshVertex(0, 0, 1);
}

using ReadPolyLineTest = PolyLineText;

TEST_F(ReadPolyLineTest, PolyfaceTriangle) {
    Mesh[0] = Junk;
    Read(PolyHeader(64, 3, 1) + MeshVertex(0, 0, 0) + MeshVertex(1, 0, 0) + MeshVertex(0, 1, 0) +
         FaceRecord({1, 2, 3}) + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 4);
    EXPECT_EQ(PolyLine.F_Count, 1);
    EXPECT_EQ(PolyLine.Type, 64);
    EXPECT_EQ(PolyLine.M_Count, 3);
    EXPECT_EQ(PolyLine.N_Count, 1);
    EXPECT_STREQ(PolyLine.Layer, "MESH");
    EXPECT_EQ(PolyLine.Look.Colour, ColourNumber::ByLayer);
    ExpectPoint(Mesh[0], 0, 0, 0);
    ExpectPoint(Mesh[2], 1, 0, 0);
    ExpectPoint(Mesh[3], 0, 1, 0);
    EXPECT_EQ(VCount[0], 3);
    EXPECT_EQ(Faces[0][0], 1);
    EXPECT_EQ(Faces[0][1], 2);
    EXPECT_EQ(Faces[0][2], 3);
    for (int v = 1; v <= 3; ++v) ExpectPoint(Normals[v], 0, 0, 1);
    ExpectPoint(PolyLine.min, 0, 0, 0);
    ExpectPoint(PolyLine.max, 1, 1, 0);
    EXPECT_EQ(TakeErrors(), "");
    // SEQEND is consumed; its own group comes next.
    EXPECT_EQ(Group.lastread, 0);
    In >> Group;
    EXPECT_EQ(Group.code, 8);
    EXPECT_STREQ(Group.value, "MESH");
}

TEST_F(ReadPolyLineTest, GridCellOfTwoByTwo) {
    Read(PolyHeader(16, 2, 2) + GridVertices(2, 2) + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 5);
    EXPECT_EQ(PolyLine.F_Count, 0);
    EXPECT_EQ(Fc[0], 4);
    EXPECT_EQ(Fc[1], 2);
    EXPECT_EQ(Fc[2], 1);
    EXPECT_EQ(Fc[3], 3);
    ExpectPoint(Mesh[2], 1, 0, 0);
    ExpectPoint(Mesh[3], 0, 1, 0);
    for (int v = 1; v <= 4; ++v) ExpectPoint(Normals[v], 0, 0, 1);
}

TEST_F(ReadPolyLineTest, NormalRenormalisedAfterEveryContribution) {
    // At vertex 1 the face (1,2,3) gives (0,0,1), (1,3,4) gives (1,0,0) and
    // (1,4,2) gives (0,1,0).
    const std::vector<int> Z = {1, 2, 3}, X = {1, 3, 4}, Y = {1, 4, 2};
    const struct {
        const char* Order;
        std::vector<std::vector<int>> Faces;
        double x, y, z;
    } Cases[] = {
        {"z, x, y", {Z, X, Y}, 0.5, 0.70710678, 0.5},
        {"x, y, z", {X, Y, Z}, 0.5, 0.5, 0.70710678},
        {"y, z, x", {Y, Z, X}, 0.70710678, 0.5, 0.5},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Order);
        std::string text = PolyHeader(64) + Corners();
        for (const auto& f : c.Faces) text += FaceRecord(f);
        Read(text + SeqEnd());
        ExpectNear(Normals[1], c.x, c.y, c.z);
    }
}

TEST_F(ReadPolyLineTest, CollapsedCellTakesItsFourthCorner) {
    // 2 x 2 grids whose cell has Fc = 4, 2, 1, 3; one corner lies on vertex 2.
    const struct {
        const char* Why;
        point p[4];
    } Cases[] = {
        {"Fc[0] on Fc[1]", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
        {"Fc[2] on Fc[1]", {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        std::string text = PolyHeader(16, 2, 2);
        for (const point& p : c.p) text += MeshVertex(p.x, p.y, p.z, 64);
        Read(text + SeqEnd());
        for (int v = 1; v <= 4; ++v) ExpectPoint(Normals[v], 0, 0, 1);
    }
}

TEST_F(ReadPolyLineTest, ClosedGridJoinsTheSeam) {
    // A square tube, two rings of four: vertex (m, n) at angle 90n degrees,
    // height m. The cells' normals point outward.
    auto tube = [](int flags) {
        std::string t = PolyHeader(16 | flags, 2, 4);
        const double X[4] = {1, 0, -1, 0}, Y[4] = {0, 1, 0, -1};
        for (int m = 0; m < 2; ++m)
            for (int n = 0; n < 4; ++n) t += MeshVertex(X[n], Y[n], m, 64);
        return t + SeqEnd();
    };
    Read(tube(32));
    const float Radial[4][3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (int v = 1; v <= 8; ++v) {
        SCOPED_TRACE(v);
        const float* r = Radial[(v - 1) % 4];
        ExpectPoint(Normals[v], r[0], r[1], r[2]);
    }
    // Open, the seam's columns only see the one cell beside them.
    Read(tube(0));
    ExpectNear(Normals[1], 0.70710678, 0.70710678, 0);
    ExpectNear(Normals[4], -0.70710678, -0.70710678, 0);
    ExpectPoint(Normals[2], 0, 1, 0);
}

TEST_F(ReadPolyLineTest, PolyfaceCube) {
    const float P[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::string text = PolyHeader(64, 8, 6);
    for (const auto& p : P) text += MeshVertex(p[0], p[1], p[2]);
    // Counter-clockwise seen from outside.
    for (const auto& f : std::vector<std::vector<int>>{
             {1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5}, {4, 8, 7, 3}, {1, 5, 8, 4}, {2, 3, 7, 6}})
        text += FaceRecord(f);
    Read(text + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 9);
    EXPECT_EQ(PolyLine.F_Count, 6);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(VCount[f], 4);
    for (int v = 1; v <= 8; ++v) {
        SCOPED_TRACE(v);
        const float* p = P[v - 1];
        ExpectPoint(Mesh[v], p[0], p[1], p[2]);
        // Three axis contributions, renormalised one by one: 1/2, 1/2 and
        // 1/sqrt(2) in some order, each pointing away from the centre.
        point n = Normals[v];
        const float c[3] = {n.x, n.y, n.z};
        std::vector<float> size;
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(c[k] * (p[k] - 0.5f), 0.0f);
            size.push_back(std::fabs(c[k]));
        }
        std::sort(size.begin(), size.end());
        EXPECT_NEAR(size[0], 0.5, 1e-7);
        EXPECT_NEAR(size[1], 0.5, 1e-7);
        EXPECT_NEAR(size[2], 0.70710678, 1e-7);
    }
}

// Vertex numbers past 16 bits: a text file gives them whole, the sign the
// edge's visibility. A binary file gives 16 bits: a negative one names
// vertex 65536 + v where the mesh has that vertex, else -v (a hidden edge).
TEST_F(ReadPolyLineTest, VertexNumbersPast16Bits) {
    const struct {
        const char* Why;
        bool binary;
        int vertices;
        std::vector<int> given;     // as a text file writes them
        std::vector<int> expected;  // Faces[0]
    } Cases[] = {
        {"text: 39998 is 39998", false, 40000, {39998, 39999, 40000}, {39998, 39999, 40000}},
        {"text: the sign is the edge's", false, 40000, {-39998, 39999, -3}, {-39998, 39999, -3}},
        {"text: past the mesh, left out", false, 40000, {1, 2, 40001}, {1, 2, 40001}},
        {"binary: 39998 in 16 bits", true, 40000, {39998, 39999, 40000}, {39998, 39999, 40000}},
        {"binary: a small hidden edge stays one", true, 40000, {-5, 32767, 32768}, {-5, 32767, 32768}},
        {"binary: no such vertex, so a hidden edge", true, 30000, {39998, 2, 3}, {39998 - 65536, 2, 3}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        ResetRecords();
        std::string text = PolyHeader(64);
        for (int v = 0; v < c.vertices; ++v) text += MeshVertex(v % 200, v / 200, 0);
        text += FaceRecord(c.given) + SeqEnd();
        if (c.binary) {
            BinaryDxf b;
            b.r12 = true;
            AppendText(b, text);
            Read(b.bytes);
        } else {
            Read(text);
        }
        ASSERT_EQ(PolyLine.V_Count, c.vertices + 1);
        ASSERT_EQ(VCount[0], 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Faces[0][k], c.expected[k]) << k;
        const bool inside = c.expected[2] != 40001;
        EXPECT_EQ(TakeErrors(), inside ? "" : MeshWarning);
    }
}

TEST_F(ReadPolyLineTest, FaceCornersByNumber) {
    const struct {
        const char* Why;
        std::vector<int> Face;
        int VCount;
        int Last;   // Faces[0][VCount - 1]
        point n0;   // Normals[0] after: the origin's slot is never reset
    } Cases[] = {
        {"signs dropped", {-1, 2, -3}, 3, -3, Junk},
        {"71 = -2 reaches vertex 2", {-2, 3, 1}, 3, 1, Junk},
        {"74 = 0 names no corner: a triangle", {1, 2, 3, 0}, 3, 3, Junk},
        {"a 0 in the middle is passed over", {1, 0, 2, 3}, 3, 3, Junk},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        ResetRecords();
        Normals[0] = {0, 0, 0.5f};
        // The unit square less its corner at the origin.
        Read(PolyHeader(64) + MeshVertex(1, 0, 0) + MeshVertex(1, 1, 0) + MeshVertex(0, 1, 0) + FaceRecord(c.Face) +
             SeqEnd());
        EXPECT_EQ(VCount[0], c.VCount);
        EXPECT_EQ(Faces[0][0], c.Face[0]);
        EXPECT_EQ(Faces[0][c.VCount - 1], c.Last);
        for (int v = 1; v <= 3; ++v) ExpectPoint(Normals[v], 0, 0, 1);
        if (c.VCount == 4)
            ExpectPoint(Normals[0], 0, 0, 1);
        else
            ExpectPoint(Normals[0], 0, 0, 0.5f);
        EXPECT_EQ(TakeErrors(), "");
    }
}

TEST_F(ReadPolyLineTest, SmoothingOffComputesNoNormal) {
    SmoothTriangles = 0;
    for (int v = 0; v <= 4; ++v) Normals[v] = Junk;
    Read(PolyHeader(64) + Corners() + FaceRecord({1, 2, 3}) + SeqEnd());
    for (int v = 1; v <= 4; ++v) ExpectPoint(Normals[v], 0, 0, 0);
    ExpectPoint(Normals[0], 9, 9, 9);
    Read(PolyHeader(16, 2, 2) + GridVertices(2, 2) + SeqEnd());
    for (int v = 1; v <= 4; ++v) ExpectPoint(Normals[v], 0, 0, 0);
}

TEST_F(ReadPolyLineTest, ThreeDPolylineReadAndDropped) {
    Mesh[1] = Junk;
    Read(PolyHeader(8) + MeshVertex(1, 2, 3, 32) + MeshVertex(4, 5, 6, 32) + MeshVertex(7, 8, 9, 32) + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 1);
    EXPECT_EQ(PolyLine.F_Count, 0);
    ExpectPoint(Mesh[1], 9, 9, 9);
    ExpectPoint(PolyLine.min, MaxVector.x, MaxVector.y, MaxVector.z);
    ExpectPoint(PolyLine.max, MinVector.x, MinVector.y, MinVector.z);
    In >> Group;
    EXPECT_STREQ(Group.value, "MESH");
}

TEST_F(ReadPolyLineTest, VertexLoopEndsAtExactlySeqend) {
    // Any other name starts one more vertex record.
    Read(PolyHeader(64) + MeshVertex(1, 0, 0) + Grp(0, "seqend") + Grp(70, 64) + Grp(10, "5") + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 3);
    ExpectPoint(Mesh[2], 5, 0, 0);
    Read(PolyHeader(64) + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 1);
    EXPECT_EQ(PolyLine.F_Count, 0);
}

TEST_F(ReadPolyLineTest, VerticesFollowFlag) {
    const std::string Triangle = MeshVertex(0, 0, 0) + MeshVertex(1, 0, 0) + MeshVertex(0, 1, 0) + FaceRecord({1, 2, 3});
    const std::string Bare = Grp(0, "POLYLINE") + Grp(8, "MESH") + Grp(70, 64);
    const struct {
        const char* Why;
        std::string Text;
        int V_Count;
        const char* Next;  // the group read after the reader returns
    } Cases[] = {
        {"no 66, a VERTEX follows", Bare + Triangle + SeqEnd(), 4, "MESH"},
        {"no 66, another entity follows", Bare + Grp(0, "3DFACE") + Grp(8, "X"), 0, "3DFACE"},
        {"no 66, SEQEND at once", Bare + SeqEnd(), 0, "SEQEND"},
        {"66 = 0 reads no VERTEX", Bare + Grp(66, 0) + Triangle + SeqEnd(), 0, "VERTEX"},
        {"66 = 1", Bare + Grp(66, 1) + Triangle + SeqEnd(), 4, "MESH"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Read(c.Text);
        EXPECT_EQ(PolyLine.V_Count, c.V_Count);
        EXPECT_EQ(PolyLine.F_Count, c.V_Count ? 1 : 0);
        EXPECT_EQ(Group.lastread, c.V_Count ? 0 : 1);
        In >> Group;
        EXPECT_STREQ(Group.value, c.Next);
    }
}

TEST_F(ReadPolyLineTest, VertexRecord) {
    const struct {
        const char* Why;
        std::string Groups;
        int VCount;
        int Face[4];
    } Cases[] = {
        {"three index groups", Grp(71, 1) + Grp(72, 2) + Grp(73, 3), 3, {1, 2, 3, 0}},
        {"a fourth group of 0 adds no corner", Grp(71, 1) + Grp(72, 2) + Grp(73, 3) + Grp(74, 0), 3, {1, 2, 3, 0}},
        {"corners close up over a 0", Grp(71, 1) + Grp(72, 0) + Grp(73, 2) + Grp(74, 3), 3, {1, 2, 3, 0}},
        {"two zeros leave two corners", Grp(71, 0) + Grp(72, 5) + Grp(73, 0) + Grp(74, -6), 2, {5, -6, 0, 0}},
        // The slot no group gave names no vertex either.
        {"a repeat overwrites", Grp(71, 1) + Grp(72, 2) + Grp(71, -4), 2, {-4, 2, 0, 0}},
        {"five groups keep their count", Grp(71, 1) + Grp(72, 0) + Grp(73, 3) + Grp(74, 4) + Grp(72, 0), 5, {1, 0, 3, 4}},
        {"none", Grp(40, "2.5") + Grp(42, "1"), 0, {0, 0, 0, 0}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        // What the record before left behind: only Layer and Handle stay.
        Vertex.Look.Colour = 5;
        Vertex.Type = 192;
        Vertex.Location = Junk;
        for (auto& f : Vertex.Face) f = 7;
        Vertex.VCount = 9;
        std::strcpy(Vertex.Layer, "KEPT");
        Input(c.Groups + Grp(0, "VERTEX"));
        ReadVertex();
        EXPECT_EQ(Vertex.VCount, c.VCount);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Vertex.Face[k], c.Face[k]);
        EXPECT_EQ(Vertex.Look.Colour, ColourNumber::ByLayer);
        EXPECT_EQ(Vertex.Type, 0);
        ExpectPoint(Vertex.Location, 0, 0, 0);
        EXPECT_STREQ(Vertex.Layer, "KEPT");
        EXPECT_EQ(Group.lastread, 1);
        EXPECT_STREQ(Group.value, "VERTEX");
    }
    Input(Grp(8, "L") + Grp(5, "2F") + Grp(10, "1.5") + Grp(20, "-2") + Grp(30, "3") + Grp(62, 4) + Grp(70, 64) +
          Grp(0, "SEQEND"));
    ReadVertex();
    EXPECT_STREQ(Vertex.Layer, "L");
    EXPECT_STREQ(Vertex.Handle, "2F");
    ExpectPoint(Vertex.Location, 1.5f, -2, 3);
    EXPECT_EQ(Vertex.Look.Colour, 4);
    EXPECT_EQ(Vertex.Type, 64);
}

TEST_F(ReadPolyLineTest, FaceOfMoreThanFourIndexGroupsKeepsItsCount) {
    // Vertex 4 stands off the plane: were the long faces shaded, vertices
    // 2 and 3 would tilt.
    for (int k = 0; k < 4; ++k) Faces[3][k] = 7;
    Read(PolyHeader(64) + Corners() + FaceRecord({1, 2, 3}) +
         FaceGroups({{71, 1}, {72, 2}, {73, 3}, {74, 4}, {71, 4}}) +
         FaceGroups({{71, 4}, {72, 2}, {73, 3}, {74, 1}, {72, 1}, {73, 2}}) + SeqEnd());
    EXPECT_EQ(PolyLine.F_Count, 3);
    EXPECT_EQ(VCount[1], 5);
    EXPECT_EQ(VCount[2], 6);
    const int Long[4] = {4, 2, 3, 4};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Faces[1][k], Long[k]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Faces[3][k], 7);  // the slot after the last face
    for (int v = 1; v <= 3; ++v) ExpectPoint(Normals[v], 0, 0, 1);
    ExpectPoint(Normals[4], 0, 0, 0);
    EXPECT_EQ(TakeErrors(), "");
}

TEST_F(ReadPolyLineTest, StoresEveryVertexAndFace) {
    // 1000 vertices and 998 faces, far past the first 350 slots; vertex k
    // at (k, k * k), so every face turns counter-clockwise.
    std::string text = PolyHeader(64, 1000, 998);
    for (int k = 1; k <= 1000; ++k) text += MeshVertex(k, k * k, 0);
    for (int k = 1; k <= 998; ++k) text += FaceRecord({k, k + 1, k + 2});
    Read(text + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 1001);
    EXPECT_EQ(PolyLine.F_Count, 998);
    EXPECT_GE(MeshSlots, 1001);
    EXPECT_GE(FaceSlots, 998);
    for (int k = 1; k <= 1000; ++k) {
        SCOPED_TRACE(k);
        ExpectPoint(Mesh[k], k, k * k, 0);
        ExpectPoint(Normals[k], 0, 0, 1);
    }
    for (int k : {1, 349, 350, 351, 998}) {
        EXPECT_EQ(Faces[k - 1][0], k);
        EXPECT_EQ(Faces[k - 1][2], k + 2);
        EXPECT_EQ(VCount[k - 1], 3);
    }
    ExpectPoint(PolyLine.min, 1, 1, 0);
    ExpectPoint(PolyLine.max, 1000, 1000000, 0);
    EXPECT_EQ(TakeErrors(), "");

    // The next, smaller polyline reuses the storage; slot 9 still holds a
    // vertex of the last one, but not one of this polyline.
    const std::int32_t slots = MeshSlots;
    Read(PolyHeader(64) + MeshVertex(0, 0, 0) + MeshVertex(1, 0, 0) + MeshVertex(0, 1, 0) + FaceRecord({1, 2, 9}) +
         SeqEnd());
    EXPECT_EQ(MeshSlots, slots);
    EXPECT_EQ(PolyLine.V_Count, 4);
    for (int v = 1; v <= 3; ++v) ExpectPoint(Normals[v], 0, 0, 0);
    EXPECT_EQ(TakeErrors(), MeshWarning);
}

TEST_F(ReadPolyLineTest, BoundsStartAtPlusMinus3_4e38NotAtTheFloatLimits) {
    // The running bounds start at +-3.4e38: a coordinate at the float limit
    // on one side only moves the bound of that side, and leaves the other at
    // its start, inside the vertex.
    const double Top = 3.4028234663852886e38;  // the largest float
    Read(PolyHeader(64) + MeshVertex(Top, -Top, 1) + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 2);
    ExpectPoint(PolyLine.min, 3.4e38f, -0x1.fffffep127f, 1);
    ExpectPoint(PolyLine.max, 0x1.fffffep127f, -3.4e38f, 1);
}

TEST_F(ReadPolyLineTest, GridNumbersPastSixteenBits) {
    // 2 x 20000: vertex numbers up to 40000.
    Read(PolyHeader(16, 2, 20000) + GridVertices(2, 20000) + SeqEnd());
    EXPECT_EQ(PolyLine.V_Count, 40001);
    EXPECT_EQ(TakeErrors(), "");
    EXPECT_EQ(Fc[0], 40000);
    ExpectPoint(Mesh[40000], 19999, 1, 0);
    for (int v : {1, 20000, 20001, 32767, 32768, 40000}) {
        SCOPED_TRACE(v);
        ExpectPoint(Normals[v], 0, 0, 1);
    }
}

TEST_F(ReadPolyLineTest, NumbersNamingNoVertexAreSkipped) {
    const std::string Triangle = MeshVertex(0, 0, 0) + MeshVertex(1, 0, 0) + MeshVertex(0, 1, 0);
    const struct {
        const char* Why;
        std::string Text;
        std::vector<int> Up;    // vertices whose normal is (0, 0, 1)
        std::vector<int> Zero;  // vertices whose normal stays zero
        const char* Warning;
    } Cases[] = {
        {"one past the last vertex", PolyHeader(64) + Triangle + FaceRecord({1, 2, 3}) + FaceRecord({3, 2, 4}),
         {1, 2, 3}, {}, MeshWarning},
        {"far past the storage", PolyHeader(64) + Triangle + FaceRecord({32767, 2, 1}) + FaceRecord({1, 2, 3}) +
         FaceRecord({-32768, 3, 2}), {1, 2, 3}, {}, MeshWarning},
        {"a bad fourth corner", PolyHeader(64) + Triangle + FaceRecord({1, 2, 3, 5}), {}, {1, 2, 3}, MeshWarning},
        {"a corner of -2^31, whose magnitude is no int", PolyHeader(64) + Triangle + FaceRecord({1, 2, 3, INT32_MIN}),
         {}, {1, 2, 3}, MeshWarning},
        {"a negative corner of a quad is its vertex", PolyHeader(64) + Triangle + MeshVertex(1, 1, 0) +
         FaceRecord({1, -2, 4, -3}), {1, 2, 3, 4}, {}, ""},
        {"a face before its vertices is judged at the end", PolyHeader(64) + FaceRecord({1, 2, 3}) + Triangle,
         {1, 2, 3}, {}, ""},
        {"grid of 3 x 3 over five vertices",
         PolyHeader(16, 3, 3) + GridVertices(1, 3) + MeshVertex(0, 1, 0, 64) + MeshVertex(1, 1, 0, 64),
         {1, 2, 4, 5}, {3}, MeshWarning},
        {"closed grid of 32767 x 32767 over four vertices",
         PolyHeader(16 | 1 | 32, 32767, 32767) + GridVertices(2, 2), {}, {1, 2, 3, 4}, MeshWarning},
        {"grid without vertices", PolyHeader(16, 2, 2) + Grp(66, 0), {}, {}, MeshWarning},
        {"face records inside a grid count too", PolyHeader(16, 2, 2) + GridVertices(2, 2) + FaceRecord({1, 2, 7}),
         {1, 2, 3, 4}, {}, MeshWarning},
    };
    for (int smooth = 1; smooth >= 0; --smooth) {
        for (const auto& c : Cases) {
            SCOPED_TRACE(std::string(c.Why) + (smooth ? ", smooth" : ", flat"));
            SmoothTriangles = static_cast<std::int16_t>(smooth);
            Read(c.Text + SeqEnd());
            for (int v : c.Up) ExpectPoint(Normals[v], 0, 0, smooth ? 1 : 0);
            for (int v : c.Zero) ExpectPoint(Normals[v], 0, 0, 0);
            EXPECT_EQ(TakeErrors(), c.Warning);
        }
    }
}

// The normals of random meshes, bit for bit, against the sums done one
// corner after another in 80-bit arithmetic, in the order of the walk:
// ordinary, huge, tiny and flat coordinates, points given twice, faces that
// name a vertex twice, triangles, closed grids and collapsed cells. Faces
// laid row by row over the vertices, as meshes list them, and grids of up
// to 12 x 12 share vertices with their neighbours, which the quick sums of
// several sets at once must take in turn. Two grids of six rows of two
// whose sums of a cell's contribution with a normal, first or second of a
// vertex's, need the extended way.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Rows of two vertices; found by search.
const point FirstSumNear[12] = {
    {1.02201915f, 0.249215454f, 0.749106944f}, {2.23413038f, 0.07464315f, 0.414422601f},
    {1.11889935f, 1.17063117f, 0.637860656f},  {2.07181835f, 1.2141062f, 0.757128f},
    {1.17538476f, 2.17832565f, 0.289977729f},  {2.21700525f, 2.03707695f, 0.309522688f},
    {1.2594353f, 3.04149508f, 0.444836438f},   {2.13711357f, 3.2287848f, 0.779904723f},
    {1.08987665f, 4.06913567f, 0.101632252f},  {2.18330622f, 4.22230196f, 0.998769104f},
    {1.10771596f, 5.13997555f, 0.900350392f},  {2.01682973f, 5.15502357f, 0.764923871f}};
const point SecondSumNear[12] = {
    {1.22940433f, 0.0107315117f, 0.68050921f}, {2.1359539f, 0.261198252f, 0.543939888f},
    {1.06273198f, 1.02542162f, 0.322912365f},  {2.15636444f, 1.26677322f, 0.632315576f},
    {1.16852856f, 2.19852495f, 0.688900888f},  {2.09849191f, 2.14878798f, 0.553374588f},
    {1.23077404f, 3.08857393f, 0.39544943f},   {2.14972329f, 3.19284153f, 0.17803362f},
    {1.06344283f, 4.25004625f, 0.714285493f},  {2.14727926f, 4.11092615f, 0.816752195f},
    {1.00193715f, 5.18849897f, 0.8475492f},    {2.15885925f, 5.01810312f, 0.0694534406f}};

TEST_F(ReadPolyLineTest, NormalsAreTheExtendedSums) {
    // Both register widths where the processor has the wider; as it was
    // after.
    struct Kept {
        int wide = WideNormals;
        ~Kept() { WideNormals = wide; }
    } kept;
    for (int wide = kept.wide; wide >= 0; --wide) {
        SCOPED_TRACE(wide ? "four doubles a register" : "two doubles a register");
        WideNormals = wide;
        std::mt19937 g(31);
        auto coordinate = [&](int kind, double at) {
            const double noise = static_cast<double>(g() % 1000) / 1000.0;
            switch (kind) {
                case 0: return at + noise;
                case 1: return (at + noise) * 1e30;
                case 2: return (at + noise) * 1e-30;
                default: return g() % 3 ? 0.0 : at + noise;  // mostly flat
            }
        };
        for (int trial = 0; trial < 42; ++trial) {
            SCOPED_TRACE(trial);
            const int kind = trial % 4;
            std::vector<point> given;
            std::string text;
            const point* fixed = trial == 40 ? FirstSumNear : trial == 41 ? SecondSumNear : nullptr;
            const int grid = fixed || trial % 2;
            int M = 0, N = 0, flags = 64;
            if (fixed) {
                M = 6, N = 2, flags = 16;
            } else if (grid) {
                M = 2 + static_cast<int>(g() % 11);
                N = 2 + static_cast<int>(g() % 11);
                flags = 16 | (g() % 2 ? 1 : 0) | (g() % 2 ? 32 : 0);
            }
            const int vertices = grid ? M * N : 8 + static_cast<int>(g() % 30);
            text = PolyHeader(flags, M, N);
            for (int v = 0; v < vertices; ++v) {
                point p = {static_cast<float>(coordinate(kind, v % 5)), static_cast<float>(coordinate(kind, v / 5)),
                           static_cast<float>(coordinate(kind, 0))};
                if (v > 0 && g() % 6 == 0) p = given[g() % given.size()];  // a point given twice
                if (fixed) p = fixed[v];
                given.push_back(p);
                text += MeshVertex(p.x, p.y, p.z, grid ? 64 : 192);
            }
            if (!grid && (trial / 4) % 2) {
                // Rows of five vertices, a quad on each four neighbours, now
                // and then a triangle between them.
                for (int v = 1; v + 6 <= vertices; ++v) {
                    if (v % 5 == 0) continue;
                    std::vector<int> corners = {v, v + 1, v + 6, v + 5};
                    if (g() % 9 == 0) corners.pop_back();
                    for (int& c : corners)
                        if (g() % 4 == 0) c = -c;
                    text += FaceRecord(corners);
                }
            } else if (!grid) {
                for (int f = 0; f < 80; ++f) {
                    std::vector<int> corners;
                    const int n = g() % 3 ? 4 : 3;
                    for (int k = 0; k < n; ++k) {
                        int v = 1 + static_cast<int>(g() % vertices);
                        if (k > 0 && g() % 8 == 0) v = corners[0];  // a vertex named twice
                        corners.push_back(g() % 4 ? v : -v);
                    }
                    text += FaceRecord(corners);
                }
            }
            Read(text + SeqEnd());
            ASSERT_EQ(PolyLine.V_Count, vertices + 1);
            std::vector<point> want(static_cast<std::size_t>(vertices) + 1, ZeroVector);
            auto add = [&](std::int64_t v, point c) { want[v] = Unit80(c + want[v]); };
            ForEachFace(Faces, VCount, PolyLine.F_Count, PolyLine.V_Count, [&](const std::int32_t* Face, std::int32_t n) {
                if (n < 3 || n > 4) return;
                for (std::int32_t i = 0; i < n; ++i) {
                    const std::int64_t v = CornerVertex(Face[i]);
                    const point p = Mesh[v], p1 = Mesh[CornerVertex(Face[(i + n - 1) % n])],
                                p2 = Mesh[CornerVertex(Face[(i + 1) % n])];
                    add(v, Unit80(Cross80(p1 - p, p - p2)));
                }
            });
            std::int32_t corner[4];
            if (grid)
                ForEachCell(PolyLine, PolyLine.V_Count, corner, [&](const std::int32_t* c) {
                    point p = Mesh[c[1]], p1 = Mesh[c[0]], p2 = Mesh[c[2]];
                    if (p == p1)
                        p1 = Mesh[c[3]];
                    else if (p == p2)
                        p2 = Mesh[c[3]];
                    const point contribution = Unit80(Cross80(p2 - p, p - p1));
                    for (int k = 0; k < 4; ++k) add(c[k], contribution);
                });
            for (int v = 1; v <= vertices; ++v) {
                const point n = Normals[v], w = want[static_cast<std::size_t>(v)];
                ASSERT_TRUE(Bits(n.x) == Bits(w.x) && Bits(n.y) == Bits(w.y) && Bits(n.z) == Bits(w.z))
                    << "vertex " << v << ": " << n.x << " " << n.y << " " << n.z << " for " << w.x << " " << w.y << " "
                    << w.z;
            }
        }
    }
}

}  // namespace
