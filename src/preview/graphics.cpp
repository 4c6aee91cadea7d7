// The wireframe preview: fits the bounding box of PolyLine to the screen and
// draws the mesh arrays (Mesh, Normals, Faces, VCount) on the canvas of
// screen.h, then the prompt and the key wait. Reads SmoothTriangles; owns
// nothing. Vertex numbers that name no vertex of the mesh draw nothing.
#include "graphics.h"

#include <cmath>

#include "options.h"
#include "records.h"
#include "screen.h"

namespace Trivex {

constexpr float FitWidth = 600.0f;
constexpr float FitHeight = 440.0f;

void Adjust(float& scale, float& ax, float& ay) {
    point lo = PolyLine.min, hi = PolyLine.max;
    float sx = hi.x != lo.x ? static_cast<float>(FitWidth / (static_cast<Extended>(hi.x) - lo.x)) : 1.0f;
    float sy = hi.y != lo.y ? static_cast<float>(FitHeight / (static_cast<Extended>(hi.y) - lo.y)) : 1.0f;
    scale = sx < sy ? sx : sy;
    ax = static_cast<float>(-static_cast<Extended>(scale) * lo.x);
    ay = static_cast<float>(-static_cast<Extended>(scale) * lo.y);
}

static int Stored(std::int64_t v, std::int32_t Vertex_Count) { return VertexInMesh(v, Vertex_Count) && v < MeshSlots; }

// Pixel of a plan point, truncated toward zero. 0 when it falls outside the
// 16 bits of a screen coordinate (a tiny box gives a huge scale): such a
// line is left out, since clamping its end would draw it in a direction it
// does not have.
static int Project(double x, double y, float sc, float ax, float ay, std::int16_t& column, std::int16_t& row) {
    double c = std::trunc(x * sc + ax), r = std::trunc(y * sc + ay);
    if (!(c >= -32768.0 && c <= 32767.0 && r >= -32768.0 && r <= 32767.0)) return 0;
    column = static_cast<std::int16_t>(c);
    row = static_cast<std::int16_t>(r);
    return 1;
}

static void PlanLine(double x1, double y1, double x2, double y2, float sc, float ax, float ay) {
    std::int16_t c1, r1, c2, r2;
    if (Project(x1, y1, sc, ax, ay, c1, r1) && Project(x2, y2, sc, ax, ay, c2, r2)) line(c1, r1, c2, r2);
}

static void Edge(std::int64_t from, std::int64_t to, std::int32_t Vertex_Count, float sc, float ax, float ay) {
    if (!Stored(from, Vertex_Count) || !Stored(to, Vertex_Count)) return;
    PlanLine(Mesh[from].x, Mesh[from].y, Mesh[to].x, Mesh[to].y, sc, ax, ay);
}

void DrawNormals(std::int32_t Vertex_Count, float sc, float ax, float ay) {
    setcolor(1);
    for (std::int32_t v = 1; Stored(v, Vertex_Count); ++v) {
        point p = Mesh[v], n = Normals[v];
        PlanLine(p.x, p.y, static_cast<double>(p.x) + n.x, static_cast<double>(p.y) + n.y, sc, ax, ay);
    }
}

void DrawPolyfaceMesh(std::int32_t Vertex_Count, std::int32_t Face_Count) {
    float scale, ax, ay;
    Adjust(scale, ax, ay);
    setcolor(15);
    // As in the reader and the writers: a face naming a vertex the mesh
    // lacks, or with more corners than are kept, is left out whole.
    const std::int32_t stored = Face_Count < FaceSlots ? Face_Count : FaceSlots;
    ForEachFace(Faces, VCount, stored, Vertex_Count, [&](const std::int32_t Face[4], std::int32_t corners) {
        if (corners > 4) return;
        for (std::int32_t j = 0; j < corners; ++j) {
            std::int32_t from = Face[j], to = Face[(j + 1) % corners];
            setcolor(from < 0 ? 2 : 15);
            Edge(CornerVertex(from), CornerVertex(to), Vertex_Count, scale, ax, ay);
        }
    });
    if (SmoothTriangles) DrawNormals(Vertex_Count, scale, ax, ay);
}

// A grid line is drawn when both its ends are vertices of the mesh, so a
// row read in part shows as far as it goes; the cell walk would leave out
// every cell it touches, so the grid is drawn line by line. Vertex numbers
// grow along each chain, so a chain ends at its first end that names none:
// a header's M and N cannot make the preview walk more than the vertices
// there are.
void DrawPolygonMesh(std::int32_t Vertex_Count, std::int32_t M, std::int32_t N, int M_wrap, int N_wrap) {
    float scale, ax, ay;
    Adjust(scale, ax, ay);
    setcolor(15);
    auto vertex = [N](std::int64_t m, std::int64_t n) { return GridVertex(m, n, N); };
    for (std::int64_t n = 0; n < N && Stored(vertex(0, n), Vertex_Count); ++n) {
        for (std::int64_t j = 1; j < static_cast<std::int64_t>(M) + M_wrap; ++j) {
            if (!Stored(vertex(j - 1, n), Vertex_Count)) break;
            Edge(vertex(j % M, n), vertex(j - 1, n), Vertex_Count, scale, ax, ay);
        }
    }
    for (std::int64_t m = 0; m < M && Stored(vertex(m, 0), Vertex_Count); ++m) {
        for (std::int64_t j = 1; j < static_cast<std::int64_t>(N) + N_wrap; ++j) {
            if (!Stored(vertex(m, j - 1), Vertex_Count)) break;
            Edge(vertex(m, j % N), vertex(m, j - 1), Vertex_Count, scale, ax, ay);
        }
    }
    if (SmoothTriangles) DrawNormals(Vertex_Count, scale, ax, ay);
}

void PreviewPolyLine(std::int32_t Vertex_Count, std::int32_t Face_Count, std::int32_t M, std::int32_t N,
                     int M_wrap, int N_wrap) {
    if (PolyLine.Type & PolyLineFlag::PolygonMesh) DrawPolygonMesh(Vertex_Count, M, N, M_wrap, N_wrap);
    else if (PolyLine.Type & PolyLineFlag::PolyfaceMesh) DrawPolyfaceMesh(Vertex_Count, Face_Count);
    setcolor(15);
    outtextxy(0, 470, "Press any key");
    getch();
}

}  // namespace Trivex
