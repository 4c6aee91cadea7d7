// The cells of a small polygon mesh judged side by side (mesh_cells.h):
// the grid's positions and normals copied column by column, one array an
// axis, so that the corners of the next cells down a column are the next
// floats of two columns. Each lane does what FirstStands, SecondStands and
// SetNormalsClearlyStand do for one cell, the same operations in the same
// order, so every answer is theirs.
#include "mesh_cells.h"

#include <cstring>

#include "povout.h"
#include "smooth_rule.h"
#include "records.h"
#include "vector4.h"

namespace Trivex {

namespace {

// Columns 0 to N of rows 0 to M, column N and row M repeating column and
// row 0 for the closed grids, with room for a whole vector read past the
// last row: (M + 1)(N + 1) is at most 2 JudgedGridVertices.
constexpr std::int32_t GridSlots = 2 * JudgedGridVertices + 8;
struct GridAxes {
    float axis[6][GridSlots];  // x, y, z of the positions, then of the normals
};
GridAxes Grid;

// The helpers below take and give whole vectors, which for eight lanes
// would pass them differently with and without AVX; they are always
// inlined into the one function that has it, so no call passes one.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float Floats4 __attribute__((vector_size(16)));
typedef std::int32_t Ints4 __attribute__((vector_size(16)));
typedef float Floats8 __attribute__((vector_size(32)));
typedef std::int32_t Ints8 __attribute__((vector_size(32)));

template <class V>
__attribute__((always_inline)) inline V LoadLanes(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Lanes of the corners a and b that are the same point, as == compares.
template <class V, class I>
__attribute__((always_inline)) inline I Same(const V* a, const V* b) {
    return (a[0] == b[0]) & (a[1] == b[1]) & (a[2] == b[2]);
}

// |x| + |y| + |z|, the sign bits cleared.
template <class V, class I>
__attribute__((always_inline)) inline V Size(const V* e) {
    const V x = reinterpret_cast<V>(reinterpret_cast<I>(e[0]) & 0x7fffffff),
            y = reinterpret_cast<V>(reinterpret_cast<I>(e[1]) & 0x7fffffff),
            z = reinterpret_cast<V>(reinterpret_cast<I>(e[2]) & 0x7fffffff);
    return (x + y) + z;
}

// QuickMargin times the sizes, LeastMargin where that is less; a NaN stays.
template <class V>
__attribute__((always_inline)) inline V Margin(const V& a, const V& b) {
    const V m = QuickMargin * (a * b), least = V{} + LeastMargin;
    return least > m ? least : m;
}

template <class V>
__attribute__((always_inline)) inline void Cross(const V* u, const V* v, V* x) {
    x[0] = u[1] * v[2] - u[2] * v[1];
    x[1] = u[2] * v[0] - u[0] * v[2];
    x[2] = u[0] * v[1] - u[1] * v[0];
}

template <class V>
__attribute__((always_inline)) inline V Dot(const V* x, const V* n) {
    return (x[0] * n[0] + x[1] * n[1]) + x[2] * n[2];
}

template <class V, class I>
__attribute__((always_inline)) inline I OneSide(const V& da, const V& db, const V& dc, const V& e) {
    const V below = -e;
    return ((da > e) & (db > e) & (dc > e)) | ((da < below) & (db < below) & (dc < below));
}

// The judgement of the corner sets whose corners p[k] and normals n[k]
// (Smooth) stand a set a lane, x, y, z apart.
template <class V, class I, int Smooth>
__attribute__((always_inline)) inline I JudgeCorners(const V (*p)[3], const V (*n)[3]) {
    const I across = Same<V, I>(p[0], p[2]);
    const I first = ~(Same<V, I>(p[0], p[1]) | Same<V, I>(p[1], p[2]) | across),
            second = ~(across | Same<V, I>(p[2], p[3]) | Same<V, I>(p[3], p[0]));
    I judgement = (first & int{FirstTriangle}) | (second & int{SecondTriangle});
    if (Smooth) {
        V e1[3], e2[3], e3[3];
        for (int c = 0; c < 3; ++c) e1[c] = p[1][c] - p[0][c], e2[c] = p[2][c] - p[0][c], e3[c] = p[3][c] - p[0][c];
        const V s1 = Size<V, I>(e1), s2 = Size<V, I>(e2), s3 = Size<V, I>(e3);
        const V m1 = Margin(s1, s2), m2 = Margin(s2, s3);
        V a[3], b[3];
        Cross(e1, e2, a);
        Cross(e2, e3, b);
        const I clearFirst = OneSide<V, I>(Dot(a, n[0]), Dot(a, n[1]), Dot(a, n[2]), m1);
        const I clearSecond = OneSide<V, I>(Dot(b, n[0]), Dot(b, n[2]), Dot(b, n[3]), m2);
        judgement |= ((first & ~clearFirst) | (second & ~clearSecond)) & int{CellUnclear};
    }
    return judgement;
}

// The cells of rows j to j + lanes - 1 down a column: corners 0 and 1 in
// the column right, 2 and 3 in the column left, as GridCell has them. A
// judgement a lane into judged, with the normals when Smooth.
template <class V, class I, int Smooth>
__attribute__((always_inline)) inline void JudgeLanes(const float* right, const float* left, std::int32_t j,
                                                      std::int32_t* judged) {
    V p[4][3], n[4][3];
    for (int c = 0; c < (Smooth ? 6 : 3); ++c) {
        V(&q)[4][3] = c < 3 ? p : n;
        q[0][c % 3] = LoadLanes<V>(right + c * GridSlots + j);
        q[1][c % 3] = LoadLanes<V>(right + c * GridSlots + j - 1);
        q[2][c % 3] = LoadLanes<V>(left + c * GridSlots + j - 1);
        q[3][c % 3] = LoadLanes<V>(left + c * GridSlots + j);
    }
    const I judgement = JudgeCorners<V, I, Smooth>(p, n);
    std::memcpy(judged, &judgement, sizeof judgement);
}

// Every column's cells, Lanes at a time; the last lanes of a column are
// judged again with the next one's first, or fall past the last cell.
template <class V, class I, int Smooth>
__attribute__((always_inline)) inline void JudgeColumns(std::int32_t M, std::int32_t Columns, std::int32_t Rows,
                                                        std::int32_t* judged) {
    constexpr int Lanes = sizeof(V) / sizeof(float);
    for (std::int32_t i = 1; i < Columns; ++i) {
        const float *right = Grid.axis[0] + i * (M + 1), *left = right - (M + 1);
        for (std::int32_t j = 1; j < Rows; j += Lanes) JudgeLanes<V, I, Smooth>(right, left, j, judged + (j - 1));
        judged += Rows - 1;
    }
}

void JudgeNarrow(std::int32_t M, std::int32_t Columns, std::int32_t Rows, int smooth, std::int32_t* judged) {
    if (smooth)
        JudgeColumns<Floats4, Ints4, 1>(M, Columns, Rows, judged);
    else
        JudgeColumns<Floats4, Ints4, 0>(M, Columns, Rows, judged);
}

#if defined(TRIVEX_WIDE_LANES)
TRIVEX_WIDE void JudgeWide(std::int32_t M, std::int32_t Columns, std::int32_t Rows, int smooth,
                           std::int32_t* judged) {
    if (smooth)
        JudgeColumns<Floats8, Ints8, 1>(M, Columns, Rows, judged);
    else
        JudgeColumns<Floats8, Ints8, 0>(M, Columns, Rows, judged);
}
#endif

// Four corner sets by their vertex numbers, a set a lane.
template <int Smooth>
inline void JudgeFourSets(const point* Mesh, const point* Normals, const std::int32_t (*corner)[4],
                          std::int32_t* judged) {
    Floats4 p[4][3], n[4][3];
    for (int k = 0; k < 4; ++k) {
#if defined(__SSE2__)
        const Points4 q = Gather4<4>(Mesh, &corner[0][k]);
        p[k][0] = q.x, p[k][1] = q.y, p[k][2] = q.z;
        if (Smooth) {
            const Points4 m = Gather4<4>(Normals, &corner[0][k]);
            n[k][0] = m.x, n[k][1] = m.y, n[k][2] = m.z;
        }
#else
        for (int c = 0; c < 3; ++c) {
            const int v[4] = {corner[0][k], corner[1][k], corner[2][k], corner[3][k]};
            auto axis = [c](const point& q) { return c == 0 ? q.x : c == 1 ? q.y : q.z; };
            p[k][c] = Floats4{axis(Mesh[v[0]]), axis(Mesh[v[1]]), axis(Mesh[v[2]]), axis(Mesh[v[3]])};
            if (Smooth)
                n[k][c] = Floats4{axis(Normals[v[0]]), axis(Normals[v[1]]), axis(Normals[v[2]]), axis(Normals[v[3]])};
        }
#endif
    }
    const Ints4 judgement = JudgeCorners<Floats4, Ints4, Smooth>(p, n);
    std::memcpy(judged, &judgement, sizeof judgement);
}

}  // namespace

std::int32_t JudgeFaceRecords(const point* Mesh, const point* Normals, const std::int32_t (*Faces)[4],
                              const std::int32_t* VCount, std::int32_t Count, std::int32_t Vertex_Count,
                              std::int32_t (*Corner)[4], std::int32_t* Judged) {
    // Records of four corners in the mesh are judged; the lanes of the
    // others read vertex 0 and take their own judgement after.
    constexpr std::int32_t Quad = 16;  // no judgement has this bit
    for (std::int32_t f = 0; f < Count; ++f) {
        const std::int32_t n = VCount[f];
        std::int32_t* v = Corner[f];
        if (n == 4 && QuadVertices(Faces[f], Vertex_Count, v)) {
            Judged[f] = Quad;
            continue;
        }
        v[0] = v[1] = v[2] = v[3] = 0;
        if (!FaceInMesh(Faces[f], n, Vertex_Count)) {
            Judged[f] = 0;  // left out: no triangle
            continue;
        }
        for (std::int32_t k = 0; k < n && k < 4; ++k) v[k] = static_cast<std::int32_t>(CornerVertex(Faces[f][k]));
        Judged[f] = -1 - n;
    }
    for (std::int32_t f = Count; f % 4 != 0; ++f) Corner[f][0] = Corner[f][1] = Corner[f][2] = Corner[f][3] = 0;
    for (std::int32_t f = 0; f < Count; f += 4) {
        std::int32_t judged[4];
        if (Normals)
            JudgeFourSets<1>(Mesh, Normals, Corner + f, judged);
        else
            JudgeFourSets<0>(Mesh, Normals, Corner + f, judged);
        for (int s = 0; s < 4 && f + s < Count; ++s)
            if (Judged[f + s] == Quad) Judged[f + s] = judged[s];
    }
    return Count;
}

#if defined(TRIVEX_WIDE_LANES)
int WideCellJudging = HasWideLanes();
#else
int WideCellJudging = 0;
#endif

std::int32_t JudgeGridCells(const point* Mesh, const point* Normals, std::int32_t M, std::int32_t N, int M_wrap,
                            int N_wrap, std::int32_t (*Corner)[4], std::int32_t* Judged) {
    const std::int32_t Columns = N + N_wrap, Rows = M + M_wrap;
    if (Columns <= 1 || Rows <= 1) return 0;
    // Column c of the grid is every N-th vertex from c + 1; the last row
    // and column slots repeat the first.
    for (std::int32_t c = 0; c <= N; ++c) {
        const point* q = Mesh + (c == N ? 0 : c) + 1;
        const point* n = Normals ? Normals + (q - Mesh) : nullptr;
        float* slot = Grid.axis[0] + c * (M + 1);
        for (std::int32_t r = 0; r < M; ++r, q += N, ++slot) {
            slot[0] = q->x;
            slot[GridSlots] = q->y;
            slot[2 * GridSlots] = q->z;
        }
        slot[0] = slot[-M];
        slot[GridSlots] = slot[GridSlots - M];
        slot[2 * GridSlots] = slot[2 * GridSlots - M];
        if (n) {
            slot -= M;
            for (std::int32_t r = 0; r < M; ++r, n += N, ++slot) {
                slot[3 * GridSlots] = n->x;
                slot[4 * GridSlots] = n->y;
                slot[5 * GridSlots] = n->z;
            }
            slot[3 * GridSlots] = slot[3 * GridSlots - M];
            slot[4 * GridSlots] = slot[4 * GridSlots - M];
            slot[5 * GridSlots] = slot[5 * GridSlots - M];
        }
    }
    std::int32_t k = 0;
    for (std::int32_t i = 1; i < Columns; ++i) {
        const std::int32_t a = (i == N ? 0 : i) + 1, b = i;
        for (std::int32_t j = 1; j < Rows; ++j, ++k) {
            const std::int32_t row0 = (j == M ? 0 : j) * N, row1 = (j - 1) * N;
            Corner[k][0] = row0 + a;
            Corner[k][1] = row1 + a;
            Corner[k][2] = row1 + b;
            Corner[k][3] = row0 + b;
        }
    }
#if defined(TRIVEX_WIDE_LANES)
    if (WideCellJudging) {
        JudgeWide(M, Columns, Rows, Normals != nullptr, Judged);
        return k;
    }
#endif
    JudgeNarrow(M, Columns, Rows, Normals != nullptr, Judged);
    return k;
}

}  // namespace Trivex
