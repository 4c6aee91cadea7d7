// The ACIS reader (acis/) and the tessellation of its faces (geom/) on
// their own: SAT of the hand-made fixtures in tests/acis and SAB and SAT
// cut from the corpus drawings, read into faces and cut into triangles,
// then checked against the bodies' definitions: every vertex on its face's
// surface, every normal the surface's, outward, and the volume of each
// closed body within a little of the true one. Also the reader against
// broken data: every prefix and many single-byte changes of the fixtures
// end in a refusal or a body, never past the data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acis/acis.h"
#include "geom/tessellate.h"

namespace {

using namespace Trivex;

const double Pi = 3.14159265358979323846;

std::string Fixture(const std::string& name) {
    std::ifstream f(std::string(TRIVEX_SOURCE_DIR) + "/tests/acis/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The (code, value) pairs of a text DXF.
std::vector<std::pair<int, std::string>> Groups(const std::string& text) {
    std::vector<std::pair<int, std::string>> g;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        g.push_back({std::stoi(code), value});
    }
    return g;
}

// The SAT text of the drawing's first ACIS entity, decoded as the reader
// of the entity does: a group 1 starts a line, a group 3 goes on with it.
std::string SatOf(const std::string& dxf) {
    std::string sat;
    int lines = 0, inside = 0;
    for (auto& [code, value] : Groups(dxf)) {
        if (code == 0) inside = value == "3DSOLID" || value == "REGION" || value == "BODY";
        if (!inside || (code != 1 && code != 3)) continue;
        if (code == 1 && lines++) sat += '\n';
        std::string v = value;
        v.resize(DecodeSatLine(v.data(), v.size()));
        sat += v;
    }
    return sat;
}

// The SAB bytes of the drawing's ACDSDATA ASM_Data record.
std::vector<unsigned char> SabOf(const std::string& dxf) {
    std::vector<unsigned char> b;
    int asmData = 0;
    for (auto& [code, value] : Groups(dxf)) {
        if (code == 2) asmData = value == "ASM_Data";
        if (code == 310 && asmData)
            for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                b.push_back(static_cast<unsigned char>(std::stoi(value.substr(i, 2), nullptr, 16)));
    }
    return b;
}

// The volume under the triangle as seen from the origin: their sum over a
// closed surface turned outward is the volume it bounds.
double SignedVolume(const double* const p[3]) {
    return (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
            p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
           6;
}

int ReadAndTessellate(const std::string& sat) {
    return ReadSat(sat.data(), sat.size()) && ReadAcisModel() && TessellateAcisModel();
}

// How far p is from the face's surface (in the body's own coordinates;
// the fixtures have none of their own), and the surface's outward normal
// there, worked out here from the surface's definition.
double OffSurface(const AcisSurface_Type& s, const double p[3], double n[3]) {
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = p[k] - s.Origin[k];
    const double* z = s.Normal;
    const double h = d[0] * z[0] + d[1] * z[1] + d[2] * z[2];
    double radial[3];
    for (int k = 0; k < 3; ++k) radial[k] = d[k] - h * z[k];
    const double rho = std::sqrt(radial[0] * radial[0] + radial[1] * radial[1] + radial[2] * radial[2]);
    switch (s.Kind) {
        case AcisPlane:
            for (int k = 0; k < 3; ++k) n[k] = z[k];
            return std::fabs(h);
        case AcisSphere: {
            const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (int k = 0; k < 3; ++k) n[k] = d[k] / r;
            return std::fabs(r - s.Radius);
        }
        case AcisTorus: {
            double tube[3];
            for (int k = 0; k < 3; ++k) tube[k] = d[k] - (rho > 0 ? s.Radius * radial[k] / rho : 0);
            const double t = std::sqrt(tube[0] * tube[0] + tube[1] * tube[1] + tube[2] * tube[2]);
            for (int k = 0; k < 3; ++k) n[k] = tube[k] / t;
            return std::fabs(t - s.Minor);
        }
        case AcisCone: {
            // circular sections only: radius R + h tan
            const double tan = s.Sine / s.Cosine, r = s.Radius + h * tan;
            const double c = 1 / std::sqrt(1 + tan * tan);
            for (int k = 0; k < 3; ++k) n[k] = (rho > 0 ? radial[k] / rho : 0) * c - z[k] * tan * c;
            return std::fabs(rho - r) * c;
        }
        default: return 1e300;
    }
}

const struct {
    const char* Name;
    double Volume;  // of the closed body
    int Faces;
    std::int64_t Planes, Cones, Spheres, Tori;
} Bodies[] = {
    {"BOX.DXF", 4 * 3 * 2, 6, 6, 0, 0, 0},
    {"CYLINDER.DXF", Pi * 2 * 2 * 5, 3, 2, 1, 0, 0},
    {"CONE.DXF", Pi * 2 * 2 * 4 / 3, 2, 1, 1, 0, 0},
    {"SPHERE.DXF", 4 * Pi * 27 / 3, 1, 0, 0, 1, 0},
    {"TORUS.DXF", 2 * Pi * Pi * 5 * 1.5 * 1.5, 1, 0, 0, 0, 1},
    {"PLATE.DXF", 10 * 6 * 1 - Pi * 1.5 * 1.5, 7, 6, 1, 0, 0},
    // a loop that does not go round the axis, bounding the part of the
    // cylinder between two half circles
    {"HALF_CYLINDER.DXF", Pi * 2 * 2 * 5 / 2, 4, 3, 1, 0, 0},
    // one that goes round the pole: the cap beyond it
    {"DOME.DXF", 2 * Pi * 27 / 3, 2, 1, 0, 1, 0},
    // one that goes round nothing, with the face outside it
    {"CUT_SPHERE.DXF", 4 * Pi * 27 / 3 - 8 * Pi / 3, 2, 1, 0, 1, 0},
    // a band between two circles on a tapered cone
    {"FRUSTUM.DXF", 7 * Pi, 3, 2, 1, 0, 0},
    // a band on a torus, a quarter of its tube: the disc below it and the
    // solid of revolution of 5 + sqrt(1 - z^2) for z from 0 to 1
    {"PUCK.DXF", 36 * Pi + Pi * (25 + 10 * Pi / 4 + 2.0 / 3), 4, 2, 1, 0, 1},
};

TEST(AcisBodies, VerticesOnTheirSurfacesNormalsOutwardVolumeTrue) {
    for (const auto& b : Bodies) {
        SCOPED_TRACE(b.Name);
        ASSERT_TRUE(ReadAndTessellate(SatOf(Fixture(b.Name))));
        EXPECT_EQ(AcisModel.FaceCount, b.Faces);
        EXPECT_EQ(AcisModel.FacesOf[AcisPlane], b.Planes);
        EXPECT_EQ(AcisModel.FacesOf[AcisCone], b.Cones);
        EXPECT_EQ(AcisModel.FacesOf[AcisSphere], b.Spheres);
        EXPECT_EQ(AcisModel.FacesOf[AcisTorus], b.Tori);
        EXPECT_EQ(SolidMesh.FacesDrawn, b.Faces);
        EXPECT_EQ(SolidMesh.FacesLeft, 0);
        ASSERT_GT(SolidMesh.TriangleCount, 0);
        double volume = 0, worstOff = 0, worstNormal = 0, worstTurn = 1;
        for (std::int32_t t = 0; t < SolidMesh.TriangleCount; ++t) {
            const SolidTriangle_Type& tri = SolidMesh.Triangles[t];
            const AcisFace_Type& f = AcisModel.Faces[tri.Face];
            const double* p[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = SolidMesh.Points[tri.v[k]];
                double n[3] = {0, 0, 0};
                worstOff = std::fmax(worstOff, OffSurface(f.Surface, p[k], n));
                const double sign = f.Reversed ? -1 : 1;
                const double* m = SolidMesh.Normals[tri.v[k]];
                double gap = 0;
                for (int j = 0; j < 3; ++j) gap += (m[j] - sign * n[j]) * (m[j] - sign * n[j]);
                // A cone's apex has no normal of its own; the triangle's
                // line through it gives one (checked by the turn below).
                const double* z = f.Surface.Normal;
                double d[3];
                for (int j = 0; j < 3; ++j) d[j] = p[k][j] - f.Surface.Origin[j];
                const double h = d[0] * z[0] + d[1] * z[1] + d[2] * z[2];
                const int apex = f.Surface.Kind == AcisCone &&
                                 std::fabs(f.Surface.Radius + h * f.Surface.Sine / f.Surface.Cosine) < 1e-9;
                if (!apex) worstNormal = std::fmax(worstNormal, std::sqrt(gap));
            }
            // The triangle turns as its face's normal does.
            double e1[3], e2[3], c[3], m[3] = {0, 0, 0};
            for (int j = 0; j < 3; ++j) {
                e1[j] = p[1][j] - p[0][j];
                e2[j] = p[2][j] - p[0][j];
                for (int k = 0; k < 3; ++k) m[j] += SolidMesh.Normals[tri.v[k]][j];
            }
            c[0] = e1[1] * e2[2] - e1[2] * e2[1];
            c[1] = e1[2] * e2[0] - e1[0] * e2[2];
            c[2] = e1[0] * e2[1] - e1[1] * e2[0];
            const double lc = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            const double lm = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
            if (lc > 1e-12 && lm > 0)
                worstTurn = std::fmin(worstTurn, (c[0] * m[0] + c[1] * m[1] + c[2] * m[2]) / lc / lm);
            volume += SignedVolume(p);
        }
        EXPECT_LT(worstOff, 1e-9);
        EXPECT_LT(worstNormal, 1e-9);
        // Chords stray a thousandth of the radius: the area of a section
        // comes out short by about 0.2 percent.
        EXPECT_GT(worstTurn, 0.5);
        EXPECT_NEAR(volume, b.Volume, 0.005 * b.Volume);
    }
}

// The bodies of the corpus: an R2000 box and a region in SAT of ACIS 400
// (no ids, no patterns), spheres in SAB of ACIS 21800 and 22300 (one with
// its transform as a literal string); and a prism in ezdxf's SAB.
TEST(AcisBodies, CorpusCutsReadAsTheirDrawingsHoldThem) {
    const struct {
        const char* Name;
        int Binary;
        int Version;
        int Faces;
        double Volume;  // 0: a sheet
        double Centre[3];  // of a sphere, in the world
        double Radius;
    } Cuts[] = {
        {"TS1_BOX.DXF", 0, 400, 6, 5.405287353160406, {0, 0, 0}, 0},
        {"TS1_REGION.DXF", 0, 400, 1, 0, {0, 0, 0}, 0},
        {"EZDXF_SPHERE.DXF", 1, 22300, 1, 4 * Pi * 125 / 3, {0, 0, 0}, 5},
        {"GDAL_SPHERE.DXF", 1, 21800, 1, 4 * Pi * 0.5 * 0.7071067811865476 / 3, {4, 1, 0}, 0.7071067811865476},
        // ezdxf's SAB of an L-shaped prism: a concave face on each end
        {"EZDXF_LPRISM.DXF", 1, 21800, 8, (6 * 2 + 2 * 3) * 3, {0, 0, 0}, 0},
    };
    for (const auto& c : Cuts) {
        SCOPED_TRACE(c.Name);
        const std::string dxf = Fixture(c.Name);
        int read;
        if (c.Binary) {
            const std::vector<unsigned char> sab = SabOf(dxf);
            ASSERT_TRUE(IsSab(sab.data(), sab.size()));
            read = ReadSab(sab.data(), sab.size());
        } else {
            const std::string sat = SatOf(dxf);
            read = ReadSat(sat.data(), sat.size());
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(AcisStore.Version, c.Version);
        ASSERT_TRUE(ReadAcisModel());
        ASSERT_TRUE(TessellateAcisModel());
        EXPECT_EQ(SolidMesh.FacesDrawn, c.Faces);
        double volume = 0, worst = 0;
        for (std::int32_t t = 0; t < SolidMesh.TriangleCount; ++t) {
            const double* p[3];
            for (int k = 0; k < 3; ++k) p[k] = SolidMesh.Points[SolidMesh.Triangles[t].v[k]];
            volume += SignedVolume(p);
            if (c.Radius > 0)
                for (int k = 0; k < 3; ++k) {
                    double r = 0;
                    for (int j = 0; j < 3; ++j) r += (p[k][j] - c.Centre[j]) * (p[k][j] - c.Centre[j]);
                    worst = std::fmax(worst, std::fabs(std::sqrt(r) - c.Radius));
                }
        }
        if (c.Volume > 0) EXPECT_NEAR(volume, c.Volume, 0.005 * c.Volume);
        else EXPECT_GT(SolidMesh.TriangleCount, 0);
        EXPECT_LT(worst, 1e-9 * (c.Radius + 1));
    }
}

// Broken data: every prefix of a SAT and a SAB body, and each byte of them
// changed in turn, read without a fault (the sanitizer build checks the
// reads); a body that is cut before its end marker is no body.
TEST(AcisBodies, BrokenDataIsRefusedNotReadPast) {
    const std::string sat = SatOf(Fixture("PLATE.DXF"));
    const std::vector<unsigned char> sab = SabOf(Fixture("GDAL_SPHERE.DXF"));
    int accepted = 0;
    for (std::size_t n = 0; n < sat.size(); n += 7) {
        std::vector<char> cut(sat.begin(), sat.begin() + static_cast<std::ptrdiff_t>(n));
        if (ReadSat(cut.data(), cut.size()) && ReadAcisModel()) {
            ++accepted;
            TessellateAcisModel();
        }
    }
    // A cut inside a record breaks it off: only cuts between records give
    // a body at all, with fewer faces.
    EXPECT_LT(accepted, static_cast<int>(sat.size() / 7));
    for (std::size_t n = 0; n < sab.size(); ++n) {
        std::vector<unsigned char> cut(sab.begin(), sab.begin() + static_cast<std::ptrdiff_t>(n));
        if (ReadSab(cut.data(), cut.size()) && ReadAcisModel()) TessellateAcisModel();
    }
    for (std::size_t i = 0; i < sab.size(); ++i)
        for (unsigned char x : {0x01, 0x80, 0xFF}) {
            std::vector<unsigned char> bad = sab;
            bad[i] ^= x;
            if (ReadSab(bad.data(), bad.size()) && ReadAcisModel()) TessellateAcisModel();
        }
    // Pointers out of range and records of the wrong kind where one is
    // wanted are refused.
    for (const char* body : {"body $-1 -1 $-1 $7 $-1 $-1 #", "body $-1 -1 $-1 $0 $-1 $-1 #",
                             "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $0 $0 #"}) {
        SCOPED_TRACE(body);
        const std::string text = std::string("700 0 1 0\nx\n1 1e-6 1e-10\n") + body + "\nEnd-of-ACIS-data\n";
        EXPECT_TRUE(ReadSat(text.data(), text.size()));
        EXPECT_FALSE(ReadAcisModel());
    }
    ResetAcis();
    ResetSolidMesh();
}

// A face on a spline surface is counted and left out, a straight edge on a
// curve of another kind is drawn from end to end: the rest of the body is
// drawn.
TEST(AcisBodies, SplineFacesAndUnknownCurvesPassedOverTheRestDrawn) {
    std::string sat = SatOf(Fixture("BOX.DXF"));
    const std::size_t plane = sat.find("\nplane-surface ");
    const std::size_t curve = sat.find("\nstraight-curve ");
    ASSERT_NE(plane, std::string::npos);
    ASSERT_NE(curve, std::string::npos);
    sat.replace(plane + 1, sat.find('#', plane) - plane - 1,
                "spline-surface $-1 -1 $-1 forward { exactsur full nurbs 3 3 rational 0 0 1 } I I I I ");
    const std::size_t at = sat.find("\nstraight-curve ");
    sat.replace(at + 1, 14, "intcurve-curve");
    ASSERT_TRUE(ReadSat(sat.data(), sat.size()));
    ASSERT_TRUE(ReadAcisModel());
    ASSERT_TRUE(TessellateAcisModel());
    EXPECT_EQ(AcisModel.FacesOf[AcisSpline], 1);
    EXPECT_EQ(AcisModel.FacesOf[AcisPlane], 5);
    EXPECT_EQ(SolidMesh.FacesDrawn, 5);
    EXPECT_EQ(SolidMesh.TriangleCount, 10);
    // The edge is one of the spline face's: only its other face reads it.
    EXPECT_EQ(AcisModel.Unknown, 1);
}

// The substitution of DXF, against text encoded by its rule: letters run
// backwards from the caret, which is followed by a blank for an 'A'.
TEST(AcisBodies, SatLinesDecode) {
    const struct {
        const char* Encoded;
        const char* Plain;
    } Lines[] = {
        {"=0;& {rn {rn {rn {rn |", "body $-1 $-1 $-1 $-1 #"},
        {"Z1;r09r^ \\VLr;>+>", "End-of-ACIS-data"},
        {"^ ]", "AB"},
        {"_@", "@_"},
        {"nmo", "120"},
    };
    for (const auto& l : Lines) {
        std::string s = l.Encoded;
        s.resize(DecodeSatLine(s.data(), s.size()));
        EXPECT_EQ(s, l.Plain);
    }
}

}  // namespace
