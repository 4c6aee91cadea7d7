// The texts a mesh keeps by vertex number: the triangles written through
// them are those of the corner-set writers, across meshes that reuse the
// same vertex numbers for other points, past the vertices kept, and for
// cells that name one vertex twice.
#include <string>
#include <vector>

#include "harness.h"

using namespace Trivex;
using MeshTexts = TrivexTest::Converter;

namespace {

// Points and normals for vertex numbers up to 1100, different for each
// round; vertex 7 repeats vertex 3 so that a cell can name equal corners,
// and vertex 10 has a zero normal, so that smooth cells through it are
// mended.
void Fill(std::vector<point>& mesh, std::vector<point>& normals, int round) {
    mesh.assign(1100, ZeroVector);
    normals.assign(1100, ZeroVector);
    for (int v = 0; v < 1100; ++v) {
        mesh[v] = {static_cast<float>(v % 37) + 0.25f * round, static_cast<float>(v / 37) - 0.5f * round,
                   static_cast<float>((v * 7919 + round) % 1000) / 64.0f};
        normals[v] = Unit({static_cast<float>(v % 5 + round), 1.0f, static_cast<float>(v % 3)});
    }
    mesh[7] = mesh[3];
    normals[10] = ZeroVector;
}

// Cells by vertex numbers: neighbours that share vertices, the last kept
// vertex and the first past it, a repeated vertex, three-corner faces,
// cells through the vertex of zero normal.
const std::vector<std::vector<std::int64_t>> Cells = {
    {1, 2, 3, 4}, {2, 5, 6, 3}, {3, 6, 8, 7}, {1, 2, 3, 4}, {1022, 1023, 1024, 1025},
    {1023, 1024, 1090, 1023}, {3, 7, 9}, {0, 1, 2}, {1024, 1025, 1026, 1027}, {5, 6, 3, 2},
    {10, 11, 48, 47}, {9, 10, 47, 46},
};

std::string ByVertexNumbers(const std::vector<point>& mesh, const std::vector<point>& normals, int smooth) {
    std::string text;
    AttachOutput(&text);
    StartMeshTexts(mesh.data(), smooth ? normals.data() : nullptr, static_cast<std::int32_t>(mesh.size()));
    for (const auto& cell : Cells)
        WriteMeshCorners(mesh.data(), normals.data(), cell.data(), static_cast<int>(cell.size()), smooth);
    CloseOutput();
    return text;
}

std::string ByCornerSets(const std::vector<point>& mesh, const std::vector<point>& normals, int smooth) {
    std::string text;
    AttachOutput(&text);
    for (const auto& cell : Cells) {
        Face3D_Type face{}, normal{};
        for (std::size_t k = 0; k < cell.size(); ++k) {
            face.p[k] = mesh[static_cast<std::size_t>(cell[k])];
            normal.p[k] = normals[static_cast<std::size_t>(cell[k])];
        }
        if (smooth)
            WriteSmoothTriangle(face, normal, static_cast<int>(cell.size()));
        else
            WriteTriangle(face, static_cast<int>(cell.size()));
    }
    CloseOutput();
    return text;
}

TEST_F(MeshTexts, WriteWhatTheCornerSetsWrite) {
    std::vector<point> mesh, normals;
    for (int round = 0; round < 3; ++round) {
        for (int smooth = 0; smooth < 2; ++smooth) {
            SCOPED_TRACE("round " + std::to_string(round) + (smooth ? ", smooth" : ", flat"));
            Fill(mesh, normals, round);
            std::string expected = ByCornerSets(mesh, normals, smooth);
            ASSERT_NE(expected.find("triangle"), std::string::npos);
            EXPECT_EQ(ByVertexNumbers(mesh, normals, smooth), expected);
        }
    }
}

}  // namespace
