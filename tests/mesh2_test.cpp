// mesh2 output (+m): the statement's layout and line breaks, the rule for
// degenerate triangles, the cut of a 3DFACE run at its face limit, and,
// over every fixture and corpus drawing, the same triangles in the same
// order, corner order and warnings as the triangle writers give.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "polyline_text.h"
#include "pov/mesh2.h"
#include "process.h"

namespace fs = std::filesystem;
using namespace Trivex;
using namespace TrivexTest;

namespace {

using Mesh2Writer = Converter;

// "<0,0,0>, <1,0,0>, ..." for vertices 0 .. n-1 at (k, 0, 0).
std::vector<point> Row(int n) {
    std::vector<point> p;
    for (int k = 0; k < n; ++k) p.push_back({static_cast<float>(k), 0.0f, 0.0f});
    return p;
}

TEST_F(Mesh2Writer, BreaksListsAfterEightItems) {
    const struct {
        int Vertices;
        const char* Lines;  // the vertex list's item lines
    } Cases[] = {
        {3, "      <0,0,0>, <1,0,0>, <2,0,0>\n"},
        {8, "      <0,0,0>, <1,0,0>, <2,0,0>, <3,0,0>, <4,0,0>, <5,0,0>, <6,0,0>, <7,0,0>\n"},
        {9, "      <0,0,0>, <1,0,0>, <2,0,0>, <3,0,0>, <4,0,0>, <5,0,0>, <6,0,0>, <7,0,0>,\n"
            "      <8,0,0>\n"},
        {16, "      <0,0,0>, <1,0,0>, <2,0,0>, <3,0,0>, <4,0,0>, <5,0,0>, <6,0,0>, <7,0,0>,\n"
             "      <8,0,0>, <9,0,0>, <10,0,0>, <11,0,0>, <12,0,0>, <13,0,0>, <14,0,0>, <15,0,0>\n"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Vertices);
        Scene.clear();
        std::vector<point> p = Row(c.Vertices);
        p[1].y = 1;  // one triangle that is not degenerate
        const std::int32_t triangles[1][3] = {{0, 1, 2}};
        char layer[] = "WALL_PAINT";
        WriteMesh2({p.data(), nullptr, nullptr, c.Vertices, triangles, 1}, layer, DefaultLook, Single);
        std::string lines = c.Lines;
        if (c.Vertices >= 2) lines.replace(lines.find("<1,0,0>"), 7, "<1,1,0>");
        EXPECT_EQ(WrittenLF(), "object {\n  mesh2 {\n    vertex_vectors { " + std::to_string(c.Vertices) + ",\n" +
                                   lines + "    }\n    face_indices { 1,\n      <0,1,2>\n    }\n  }\n" +
                                   "  texture { Wall_Paint }\n}\n\n");
        EXPECT_STREQ(layer, "WALL_PAINT");  // the caller's name is not converted
        EXPECT_EQ(Trivex::index, 0);
    }
}

TEST_F(Mesh2Writer, SmoothInABlockThroughTheVertexOrder) {
    // Vertices 4, 2 and 7 of the arrays, as a mesh2 of three vertices.
    std::vector<point> p(8), n(8);
    p[4] = {0, 0, 0}, p[2] = {1, 0, 0}, p[7] = {0, 1, 0};
    n[4] = n[2] = n[7] = {0, 0, 1};
    const std::int32_t order[3] = {4, 2, 7};
    const std::int32_t triangles[1][3] = {{0, 1, 2}};
    Trivex::index = 1;
    WriteMesh2({p.data(), n.data(), order, 3, triangles, 1}, "IGNORED", DefaultLook, Multiple);
    EXPECT_EQ(WrittenLF(),
              "  mesh2 {\n"
              "    vertex_vectors { 3,\n      <0,0,0>, <1,0,0>, <0,1,0>\n    }\n"
              "    normal_vectors { 3,\n      <0,0,1>, <0,0,1>, <0,0,1>\n    }\n"
              "    face_indices { 1,\n      <0,1,2>\n    }\n"
              "    normal_indices { 1,\n      <0,1,2>\n    }\n"
              "  }\n");
    EXPECT_EQ(Trivex::index, 1);
    EXPECT_EQ(Errors.str(), "");
}

TEST_F(Mesh2Writer, NothingForAMeshWithoutTriangles) {
    // POV-Ray refuses a mesh2 without faces; WriteMesh would write the
    // wrapper and the texture.
    point p[1] = {{0, 0, 0}};
    WriteMesh2({p, nullptr, nullptr, 1, nullptr, 0}, "STONE", DefaultLook, Single);
    EXPECT_EQ(Written(), "");
}

// What POV-Ray 3.7 says "Degenerate triangle" of, as a smooth_triangle on
// (0,0,0), (1,0,0), (0,1,0): tried with POV-Ray itself.
TEST_F(Mesh2Writer, WarnsOfWhatPovRayCallsDegenerate) {
    const point Z = {0, 0, 1};
    const struct {
        const char* Why;
        point p[3], n[3];
        bool Smooth, Degenerate;
    } Cases[] = {
        {"flat", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, false, false},
        {"distinct corners on a line", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {}, false, true},
        {"normals on one side", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Z, Z, {1, 0, 1e-4f}}, true, false},
        {"all on the other side", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, true, false},
        {"one flipped", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Z, Z, {0, 0, -1}}, true, true},
        {"one just below", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Z, Z, {1, 0, -1e-4f}}, true, true},
        {"one in the plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Z, {0, 1, 0}, Z}, true, true},
        {"one zero", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, Z, Z}, true, true},
    };
    const std::int32_t triangles[1][3] = {{0, 1, 2}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        Errors.str("");
        WriteMesh2({c.p, c.Smooth ? c.n : nullptr, nullptr, 3, triangles, 1}, "0", DefaultLook, Single);
        EXPECT_EQ(Errors.str(), c.Degenerate ? "Warning : 1 degenerate triangle in mesh2, left as it is.\n" : "");
    }
}

using FaceRun = Converter;

TEST_F(FaceRun, CutAtTheFaceLimit) {
    // RunFaceLimit + 1 squares side by side, sharing their edges.
    Face3D_Type face{};
    std::strcpy(face.Layer, "0");
    for (std::int32_t k = 0; k <= RunFaceLimit; ++k) {
        const float x = static_cast<float>(k);
        face.p[0] = {x, 0, 0}, face.p[1] = {x + 1, 0, 0}, face.p[2] = {x + 1, 1, 0}, face.p[3] = {x, 1, 0};
        AddFaceToRun(face, Single);
    }
    std::string first = WrittenLF();
    EndFaceRun();
    std::string second = WrittenLF().substr(first.size());
    // The first mesh2: each inner corner once, 2 triangles a face.
    EXPECT_NE(first.find("vertex_vectors { " + std::to_string(2 * RunFaceLimit + 2) + ",\n"), std::string::npos);
    EXPECT_NE(first.find("face_indices { " + std::to_string(2 * RunFaceLimit) + ",\n"), std::string::npos);
    EXPECT_EQ(second,
              "object {\n  mesh2 {\n    vertex_vectors { 4,\n      <65536,0,0>, <65537,0,0>, <65537,1,0>, <65536,1,0>\n"
              "    }\n    face_indices { 2,\n      <0,1,2>, <0,2,3>\n    }\n  }\n"
              "  texture { pigment { color red 0.5 green 0.5 blue 0.5 } }\n}\n\n");
}

// The triangles of a scene's text in order, each as its position vectors
// and then its normal vectors: triangle and smooth_triangle statements, and
// the faces of each mesh2 looked up in its lists.
std::vector<std::vector<std::string>> Triangles(const std::string& scene) {
    static const std::regex Vector("<[^<>]*>");
    std::vector<std::vector<std::string>> out;
    auto vectors = [](const std::string& text) {
        std::vector<std::string> v;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), Vector); it != std::sregex_iterator(); ++it)
            v.push_back(it->str());
        return v;
    };
    auto list = [&](const std::string& body, const char* keyword) {
        std::size_t at = body.find(keyword);
        if (at == std::string::npos) return std::vector<std::string>();
        std::size_t end = body.find('}', at);
        return vectors(body.substr(at, end - at));
    };
    auto indices = [](const std::string& item) {
        std::vector<int> k(3);
        std::sscanf(item.c_str(), "<%d,%d,%d>", &k[0], &k[1], &k[2]);
        return k;
    };
    std::size_t pos = 0;
    while (pos < scene.size()) {
        std::size_t eol = scene.find('\n', pos);
        if (eol == std::string::npos) eol = scene.size();
        std::string line = scene.substr(pos, eol - pos);
        std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 7, "mesh2 {") == 0) {
            // The mesh2 ends at the first line that closes it at its own level.
            std::string close(start + 2, ' ');
            close.front() = '\n';
            close.back() = '}';
            std::size_t end = scene.find(close, eol);
            std::string body = scene.substr(eol, end - eol);
            auto vertices = list(body, "vertex_vectors"), normals = list(body, "normal_vectors");
            auto faces = list(body, "face_indices"), normal_faces = list(body, "normal_indices");
            EXPECT_EQ(normals.empty(), normal_faces.empty());
            for (std::size_t f = 0; f < faces.size(); ++f) {
                std::vector<std::string> t;
                for (int k : indices(faces[f])) t.push_back(vertices.at(k));
                if (!normals.empty())
                    for (int k : indices(normal_faces.at(f))) t.push_back(normals.at(k));
                out.push_back(t);
            }
            pos = end + close.size();
            continue;
        }
        if (start != std::string::npos && line.compare(start, 11, "triangle { ") == 0) {
            out.push_back(vectors(line));
        } else if (start != std::string::npos && line.compare(start, 18, "smooth_triangle { ") == 0) {
            std::vector<std::string> v = vectors(line), t;
            for (int k = 0; k < 6; k += 2) t.push_back(v[k]);
            for (int k = 1; k < 6; k += 2) t.push_back(v[k]);
            out.push_back(t);
        }
        pos = eol + 1;
    }
    return out;
}

std::vector<fs::path> Drawings() {
    std::vector<fs::path> files = {fs::path(TRIVEX_SOURCE_DIR) / "samples" / "SAMPLE.DXF"};
    fs::path corpus = fs::path(TRIVEX_SOURCE_DIR) / ".." / "shared" / "corpus";
    for (const fs::path& dir : {fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases", corpus, corpus / "generated"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string ext = e.path().extension().string();
            if (ext == ".DXF" || ext == ".dxf") files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Standard error without the lines that only mesh2 gives.
std::string TriangleWarnings(const std::string& errors) {
    static const std::regex Degenerate("Warning : [0-9]+ degenerate triangles? in mesh2, left as (it is|they are)\\.\n");
    return std::regex_replace(errors, Degenerate, "");
}

TEST_F(Mesh2Writer, SameTrianglesAsTheTriangleWriters) {
    int meshes = 0;
    for (const fs::path& file : Drawings()) {
        const std::string text = ReadFile(file);
        for (int smooth = 0; smooth <= 1; ++smooth) {
            SCOPED_TRACE(file.filename().string() + (smooth ? " smooth" : " flat"));
            std::string scene[2], errors[2];
            int status[2];
            for (int m = 0; m <= 1; ++m) {
                ResetProgram();
                SmoothTriangles = static_cast<std::int16_t>(smooth);
                Mesh2Output = static_cast<std::int16_t>(m);
                Errors.str("");
                AttachOutput(&scene[m]);
                status[m] = ConvertInMemory(text.data(), text.size());
                errors[m] = Errors.str();
                scene[m].erase(std::remove(scene[m].begin(), scene[m].end(), '\r'), scene[m].end());
            }
            EXPECT_EQ(status[1], status[0]);
            EXPECT_EQ(TriangleWarnings(errors[1]), errors[0]);
            EXPECT_EQ(scene[1].find("triangle {"), std::string::npos);
            const auto expected = Triangles(scene[0]), got = Triangles(scene[1]);
            EXPECT_EQ(got.size(), expected.size());
            EXPECT_TRUE(got == expected);
            for (std::size_t p = scene[1].find("mesh2 {"); p != std::string::npos; p = scene[1].find("mesh2 {", p + 1))
                ++meshes;
        }
    }
    EXPECT_GT(meshes, 10);  // the fixtures hold meshes to compare
}

// Every prefix of the mesh2 fixtures, with +m: an error may cut a run at any
// point, and the run's storage must come through it.
TEST_F(Mesh2Writer, SurvivesEveryPrefix) {
    for (const char* name : {"MESH2.DXF", "MESH2_BLOCK.DXF", "MESH2_TRUNCATED.DXF"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadFile(fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases" / name);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            ResetProgram();
            Mesh2Output = 1;
            Scene.clear();
            AttachOutput(&Scene);
            int status = ConvertInMemory(text.data(), cut);
            if (status != 0 && status != 1) ADD_FAILURE() << "status " << status << " at " << cut;
            // A mesh2 is written whole or not at all.
            std::size_t opened = 0, counted = 0;
            for (std::size_t p = Scene.find("mesh2 {"); p != std::string::npos; p = Scene.find("mesh2 {", p + 1)) ++opened;
            for (std::size_t p = Scene.find("face_indices {"); p != std::string::npos;
                 p = Scene.find("face_indices {", p + 1))
                ++counted;
            EXPECT_EQ(opened, counted) << "at " << cut;
        }
    }
}

}  // namespace
