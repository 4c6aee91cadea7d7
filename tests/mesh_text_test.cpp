// The texts a mesh keeps by vertex number: the triangles written through
// them are those of the corner-set writers, across meshes that reuse the
// same vertex numbers for other points, past the vertices kept, for cells
// that name one vertex twice, and for grids whose cells are judged at once.
#include <array>
#include <string>
#include <vector>

#include "harness.h"
#include "pov/mesh_cells.h"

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

// Grids written by WriteMesh, whose small meshes judge their cells all at
// once, against the same cells written one by one. Positions come from a
// few values so that cells have equal corners, near the origin or far; normals are random, some
// zero, some turned away, so that cells stand clearly, are mended or are
// dropped, and every grid is open or closed in M and N.
std::string GridCellByCell(const PolyLine_Type& grid, const std::vector<point>& mesh,
                           const std::vector<point>& normals, int smooth) {
    std::string text;
    AttachOutput(&text);
    StartMeshTexts(mesh.data(), smooth ? normals.data() : nullptr, grid.V_Count);
    std::int32_t corner[4];
    ForEachCell(grid, grid.V_Count, corner, [&](const std::int32_t c[4]) {
        const std::int64_t v[4] = {c[0], c[1], c[2], c[3]};
        WriteMeshCorners(mesh.data(), normals.data(), v, 4, smooth);
    });
    CloseOutput();
    return text;
}

TEST_F(MeshTexts, GridCellsJudgedAtOnceAreWrittenAsOneByOne) {
    struct Size {
        std::int16_t M, N;
    };
    // Lanes of four and eight, columns of one cell, and the largest grid
    // judged at once (31 x 33 = 1023 vertices).
    const Size sizes[] = {{2, 2}, {20, 20}, {9, 3}, {1, 12}, {12, 1}, {5, 17}, {31, 33}, {33, 31}};
    int smoothWritten = 0, flatInSmooth = 0;  // grids whose smooth text has such triangles
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Size size : sizes) {
        for (int variant = 0; variant < 12; ++variant) {
            // Far from the origin, texts of 40 bytes and more.
            const int closed = variant & 3, tilted = variant >> 2 == 1, far = variant >> 2 == 2;
            for (int smooth = 0; smooth < 2; ++smooth) {
                SCOPED_TRACE(std::to_string(size.M) + " x " + std::to_string(size.N) + ", closed " +
                             std::to_string(closed) + (tilted ? ", tilted" : far ? ", far" : "") + (smooth ? ", smooth" : ", flat"));
                PolyLine_Type grid{};
                grid.Type = static_cast<std::int16_t>(PolyLineFlag::PolygonMesh |
                                                      ((closed & 1) ? PolyLineFlag::ClosedInM : 0) |
                                                      ((closed & 2) ? PolyLineFlag::ClosedInN : 0));
                grid.M_Count = size.M;
                grid.N_Count = size.N;
                grid.V_Count = size.M * size.N + 1;
                std::vector<point> mesh(static_cast<std::size_t>(grid.V_Count) + 1, ZeroVector),
                    normals(mesh.size(), ZeroVector);
                for (std::size_t v = 1; v < mesh.size(); ++v) {
                    const std::uint32_t kind = next() >> 28;
                    if (tilted) {
                        // A tilted plane, some normals lying in it: their sides
                        // are within rounding of none.
                        const float x = static_cast<float>((v - 1) % static_cast<std::size_t>(size.N)),
                                    y = static_cast<float>((v - 1) / static_cast<std::size_t>(size.N));
                        mesh[v] = {x, y, 0.3f * x + 0.7f * y};
                        normals[v] = kind < 3   ? Unit({kind == 1 ? 1.0f : 0.0f, kind == 1 ? 0.0f : 1.0f,
                                                        kind == 1 ? 0.3f : 0.7f})
                                     : kind < 9 ? Unit({-0.3f, -0.7f, 1.0f})
                                                : Unit({0.3f, 0.7f, -1.0f});
                        continue;
                    }
                    mesh[v] = {static_cast<float>(next() >> 30), static_cast<float>(next() >> 30),
                               static_cast<float>(next() >> 29) * 0.5f};
                    if (far) mesh[v] = mesh[v] + point{-98765.43f, 12345.67f, -4321.09f};
                    normals[v] = kind == 0   ? ZeroVector
                                 : kind == 1 ? point{0.0f, 0.0f, -1.0f}
                                             : Unit({static_cast<float>(next() >> 24) / 128.0f - 1.0f,
                                                     static_cast<float>(next() >> 24) / 128.0f - 1.0f,
                                                     static_cast<float>(next() >> 24) / 256.0f});
                }
                SmoothTriangles = static_cast<std::int16_t>(smooth);
                const std::string expected = GridCellByCell(grid, mesh, normals, smooth);
                if (smooth) {
                    smoothWritten += expected.find("smooth_triangle") != std::string::npos;
                    flatInSmooth += expected.find("\ntriangle") != std::string::npos;
                }
                std::string text;
                const int wide = WideCellJudging;
                for (int lanes = 0; lanes < 1 + wide; ++lanes) {  // four at a time, then eight
                    WideCellJudging = lanes;
                    text.clear();
                    AttachOutput(&text);
                    WriteMesh(grid, mesh.data(), normals.data(), nullptr, nullptr, Multiple);
                    CloseOutput();
                    EXPECT_EQ(text, expected) << (lanes ? "eight" : "four") << " at a time";
                }
                WideCellJudging = wide;
            }
        }
    }
    EXPECT_GT(smoothWritten, 20);
    EXPECT_GT(flatInSmooth, 20);
}

// Polyface meshes written by WriteMesh, whose small meshes judge their
// face records a run at a time, against the records written one by one:
// four corners (some marked invisible, some repeated, some vertex 0), three,
// two and five corners, records naming vertices the mesh lacks, and more
// records than one run holds.
std::string FacesOneByOne(const PolyLine_Type& mesh, const std::vector<point>& points,
                          const std::vector<point>& normals, const std::vector<std::array<std::int32_t, 4>>& faces,
                          const std::vector<std::int32_t>& counts, int smooth) {
    std::string text;
    AttachOutput(&text);
    StartMeshTexts(points.data(), smooth ? normals.data() : nullptr, mesh.V_Count);
    std::int64_t v[4] = {};
    ForEachFace(reinterpret_cast<const std::int32_t(*)[4]>(faces.data()), counts.data(), mesh.F_Count, mesh.V_Count,
                [&](const std::int32_t corners[4], std::int32_t n) {
                    for (std::int32_t k = 0; k < n && k < 4; ++k) v[k] = CornerVertex(corners[k]);
                    WriteMeshCorners(points.data(), normals.data(), v, n, smooth);
                });
    CloseOutput();
    return text;
}

TEST_F(MeshTexts, FaceRecordsJudgedAtOnceAreWrittenAsOneByOne) {
    std::uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const std::int32_t vertices : {5, 300, 1024}) {
        for (const std::int32_t records : {3, 700, 2500}) {
            for (int smooth = 0; smooth < 2; ++smooth) {
                SCOPED_TRACE(std::to_string(vertices) + " vertices, " + std::to_string(records) + " records" +
                             (smooth ? ", smooth" : ", flat"));
                PolyLine_Type mesh{};
                mesh.Type = PolyLineFlag::PolyfaceMesh;
                mesh.V_Count = vertices;
                mesh.F_Count = records;
                std::vector<point> points(static_cast<std::size_t>(vertices) + 1, ZeroVector),
                    normals(points.size(), ZeroVector);
                for (std::size_t v = 1; v < points.size(); ++v) {
                    points[v] = {static_cast<float>(next() >> 29), static_cast<float>(next() >> 29),
                                 static_cast<float>(next() >> 28) * 0.25f};
                    const std::uint32_t kind = next() >> 29;
                    normals[v] = kind == 0 ? ZeroVector
                                           : Unit({static_cast<float>(next() >> 24) / 128.0f - 1.0f,
                                                   static_cast<float>(next() >> 24) / 128.0f - 1.0f,
                                                   static_cast<float>(next() >> 24) / 256.0f});
                }
                std::vector<std::array<std::int32_t, 4>> faces(static_cast<std::size_t>(records));
                std::vector<std::int32_t> counts(faces.size());
                for (std::size_t f = 0; f < faces.size(); ++f) {
                    const std::uint32_t kind = next() >> 28;
                    counts[f] = kind == 0 ? 3 : kind == 1 ? 2 : kind == 2 ? 5 : 4;
                    for (auto& c : faces[f]) {
                        c = static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(vertices));
                        if ((next() >> 28) == 0) c = -c;                       // an invisible edge
                        if ((next() >> 27) == 0) c = vertices + 3;             // no such vertex
                        if ((next() >> 28) == 0) c = faces[f][0];              // repeated
                    }
                }
                SmoothTriangles = static_cast<std::int16_t>(smooth);
                const std::string expected = FacesOneByOne(mesh, points, normals, faces, counts, smooth);
                if (records > 3) {
                    ASSERT_NE(expected.find("triangle"), std::string::npos);
                }
                std::string text;
                AttachOutput(&text);
                WriteMesh(mesh, points.data(), normals.data(), reinterpret_cast<const std::int32_t(*)[4]>(faces.data()),
                          counts.data(), Multiple);
                CloseOutput();
                EXPECT_EQ(text, expected);
            }
        }
    }
}
