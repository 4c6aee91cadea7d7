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
__attribute__((always_inline)) inline V Margin(V a, V b) {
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
__attribute__((always_inline)) inline I OneSide(V da, V db, V dc, V e) {
    const V below = -e;
    return ((da > e) & (db > e) & (dc > e)) | ((da < below) & (db < below) & (dc < below));
}

// The cells of rows j to j + lanes - 1 down a column: corners 0 and 1 in
// the column right, 2 and 3 in the column left, as GridCell has them. A
// judgement a lane into judged, with the normals when Smooth.
template <class V, class I, int Smooth>
__attribute__((always_inline)) inline void JudgeLanes(const float* right, const float* left, std::int32_t j,
                                                      std::int32_t* judged) {
    V p0[3], p1[3], p2[3], p3[3];
    for (int c = 0; c < 3; ++c) {
        p0[c] = LoadLanes<V>(right + c * GridSlots + j);
        p1[c] = LoadLanes<V>(right + c * GridSlots + j - 1);
        p2[c] = LoadLanes<V>(left + c * GridSlots + j - 1);
        p3[c] = LoadLanes<V>(left + c * GridSlots + j);
    }
    const I across = Same<V, I>(p0, p2);
    const I first = ~(Same<V, I>(p0, p1) | Same<V, I>(p1, p2) | across),
            second = ~(across | Same<V, I>(p2, p3) | Same<V, I>(p3, p0));
    I judgement = (first & int{FirstTriangle}) | (second & int{SecondTriangle});
    if (Smooth) {
        V n0[3], n1[3], n2[3], n3[3], e1[3], e2[3], e3[3];
        for (int c = 0; c < 3; ++c) {
            n0[c] = LoadLanes<V>(right + (3 + c) * GridSlots + j);
            n1[c] = LoadLanes<V>(right + (3 + c) * GridSlots + j - 1);
            n2[c] = LoadLanes<V>(left + (3 + c) * GridSlots + j - 1);
            n3[c] = LoadLanes<V>(left + (3 + c) * GridSlots + j);
            e1[c] = p1[c] - p0[c], e2[c] = p2[c] - p0[c], e3[c] = p3[c] - p0[c];
        }
        const V s1 = Size<V, I>(e1), s2 = Size<V, I>(e2), s3 = Size<V, I>(e3);
        const V m1 = Margin(s1, s2), m2 = Margin(s2, s3);
        V a[3], b[3];
        Cross(e1, e2, a);
        Cross(e2, e3, b);
        const I clearFirst = OneSide<V, I>(Dot(a, n0), Dot(a, n1), Dot(a, n2), m1);
        const I clearSecond = OneSide<V, I>(Dot(b, n0), Dot(b, n2), Dot(b, n3), m2);
        judgement |= ((first & ~clearFirst) | (second & ~clearSecond)) & int{CellUnclear};
    }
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

}  // namespace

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
