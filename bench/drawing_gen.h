// Generated drawings for the benchmarks: 3DFACEs, polyface meshes and
// polygon meshes in the layout R12 writers use, from a fixed seed.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace TrivexBench {

// The default state is fixed, so a fresh Random repeats the same sequence on each run. The state
// must never be zero, since shifts and XORs would keep it zero.
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    double Next() {  // in [0, 1)
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits over 2^53 fit a double exactly, so the result cannot round up to 1.
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

// Number(s, 10, 1.5) appends " 10\n1.500000\n": the code on one line, padded to three places, the
// value on the next.
inline void Number(std::string& s, int code, double value) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d\n%.6f\n", code, value);
    s += line;
}

inline void Text(std::string& s, int code, const char* value) {
    char line[300];
    std::snprintf(line, sizeof line, "%3d\n%s\n", code, value);
    s += line;
}

inline std::string Head() {
    // ENTITIES is left open here: entities are appended straight after it, and Tail closes it.
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n";
}

inline std::string Tail() { return "  0\nENDSEC\n  0\nEOF\n"; }

inline void Face(std::string& s, Random& r) {
    Text(s, 0, "3DFACE");
    Text(s, 8, "WALL_PAINT");
    double x = r.Next() * 1000, y = r.Next() * 1000, z = r.Next() * 100;
    for (int c = 0; c < 4; ++c) {
        // The corners run round a unit square: (x, y), (x+1, y), (x+1, y+1), (x, y+1). Codes 10 to
        // 13 hold x, 20 to 23 y and 30 to 33 z.
        Number(s, 10 + c, x + (c == 1 || c == 2));
        Number(s, 20 + c, y + (c >= 2));
        Number(s, 30 + c, z + r.Next());
    }
}

// A polyface sphere-like blob of about `vertices` vertices in a grid of
// quads, each face record naming four of them.
inline void Polyface(std::string& s, Random& r, int rows, int columns) {
    Text(s, 0, "POLYLINE");
    Text(s, 8, "MESHES");
    Text(s, 66, "1");
    Number(s, 10, 0); Number(s, 20, 0); Number(s, 30, 0);
    Text(s, 70, "64");
    // For 18 x 18 this gives 324 vertices, and group 72 gives 17 * 17 = 289 faces.
    Text(s, 71, std::to_string(rows * columns).c_str());
    Text(s, 72, std::to_string((rows - 1) * (columns - 1)).c_str());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            Text(s, 0, "VERTEX");
            Text(s, 8, "MESHES");
            Number(s, 10, j + r.Next() * 0.1);
            Number(s, 20, i + r.Next() * 0.1);
            Number(s, 30, r.Next());
            Text(s, 70, "192");
        }
    for (int i = 1; i < rows; ++i)
        for (int j = 1; j < columns; ++j) {
            Text(s, 0, "VERTEX");
            Text(s, 8, "MESHES");
            Number(s, 10, 0); Number(s, 20, 0); Number(s, 30, 0);
            // 128 without 64 marks a face record; the position vertices above carry both, 192.
            Text(s, 70, "128");
            // Vertex numbers count from 1 in the order written above, row by row. With 18 columns
            // the first quad names 1, 2, 20, 19, which goes round its edge.
            Text(s, 71, std::to_string((i - 1) * columns + j).c_str());
            Text(s, 72, std::to_string((i - 1) * columns + j + 1).c_str());
            Text(s, 73, std::to_string(i * columns + j + 1).c_str());
            Text(s, 74, std::to_string(i * columns + j).c_str());
        }
    Text(s, 0, "SEQEND");
    Text(s, 8, "MESHES");
}

// An open M x N polygon mesh.
inline void PolygonMesh(std::string& s, Random& r, int m, int n) {
    Text(s, 0, "POLYLINE");
    Text(s, 8, "SURFACE");
    Text(s, 66, "1");
    Number(s, 10, 0); Number(s, 20, 0); Number(s, 30, 0);
    // 16 marks a polygon mesh; without the bits 1 and 32 it is closed in neither direction.
    Text(s, 70, "16");
    Text(s, 71, std::to_string(m).c_str());
    Text(s, 72, std::to_string(n).c_str());
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            Text(s, 0, "VERTEX");
            Text(s, 8, "SURFACE");
            // N runs fastest, so the vertices must come in this loop order to match the counts in
            // 71 and 72.
            Number(s, 10, j);
            Number(s, 20, i);
            Number(s, 30, r.Next());
            Text(s, 70, "64");
        }
    Text(s, 0, "SEQEND");
    Text(s, 8, "SURFACE");
}

}  // namespace TrivexBench
