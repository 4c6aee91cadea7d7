// DXF text of one POLYLINE for the mesh reader and writer tests: the
// header, mesh vertices, face records and the closing SEQEND, and a fixture
// that reads it the way the entity walker does.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace TrivexTest {

inline std::string Num(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%.9g", v);
    return t;
}

// The header up to the group 0 of the first vertex, with 66 = 1.
inline std::string PolyHeader(int flags, int m = 0, int n = 0, const char* layer = "MESH") {
    return Grp(0, "POLYLINE") + Grp(8, layer) + Grp(66, 1) + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
           Grp(70, flags) + Grp(71, m) + Grp(72, n);
}
inline std::string MeshVertex(double x, double y, double z, int flags = 192) {
    return Grp(0, "VERTEX") + Grp(8, "MESH") + Grp(10, Num(x)) + Grp(20, Num(y)) + Grp(30, Num(z)) +
           Grp(70, flags);
}
// A face record with groups 71, 72, ... for the corners given.
inline std::string FaceRecord(const std::vector<int>& corners) {
    std::string t = Grp(0, "VERTEX") + Grp(8, "MESH") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") + Grp(70, 128);
    for (std::size_t k = 0; k < corners.size(); ++k) t += Grp(71 + static_cast<int>(k), corners[k]);
    return t;
}
// A face record with its index groups as given, repeats and all.
inline std::string FaceGroups(const std::vector<std::pair<int, int>>& groups) {
    std::string t = Grp(0, "VERTEX") + Grp(70, 128);
    for (const auto& g : groups) t += Grp(g.first, g.second);
    return t;
}
// SEQEND with a group of its own, then the next entity.
inline std::string SeqEnd() { return Grp(0, "SEQEND") + Grp(8, "MESH") + Grp(0, "3DFACE"); }

// Vertex (row m, column n) of an M x N grid at (n, m, 0), row after row.
inline std::string GridVertices(int M, int N) {
    std::string t;
    for (int m = 0; m < M; ++m)
        for (int n = 0; n < N; ++n) t += MeshVertex(n, m, 0, 64);
    return t;
}

struct PolyLineText : Converter {
    // Reads the POLYLINE at the start of the text as the walker does: its
    // name group first, then the reader.
    void Read(const std::string& text) {
        Input(text);
        Trivex::In >> Trivex::Group;
        ASSERT_STREQ(Trivex::Group.value, "POLYLINE");
        Trivex::ReadPolyLine();
    }
    // The mesh just read, written as the walker writes it.
    void Write(Trivex::WriteMode Mode) {
        using namespace Trivex;
        WriteMesh(PolyLine, Mesh, Normals, Faces, VCount, Mode);
    }
    // Standard error so far, and cleared.
    std::string TakeErrors() {
        std::string e = Errors.str();
        Errors.str("");
        return e;
    }
};

}  // namespace TrivexTest
