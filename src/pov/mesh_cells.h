// The cells of a small polygon mesh judged all at once before they are
// written: which of each cell's triangles stand and whether POV-Ray surely
// takes their normals, computed for several cells side by side in the
// vector unit from the grid laid out column by column. The answers are
// those the cell writers reach one cell at a time (smooth_rule.h).
#pragma once

#include <cstdint>

#include "records.h"

namespace Trivex {

// The most vertices a judged grid has: its copy, column by column with the
// first row and column repeated after the last, stays in the first cache.
constexpr std::int32_t JudgedGridVertices = 1024;

// A cell's judgement: the triangles that stand (FirstTriangle,
// SecondTriangle), and CellUnclear when one of them has normals that the
// quick judgement cannot call standing (the writer decides it the exact way).
enum { CellUnclear = 4 };

// The cells of the grid M x N (closed in M or N by M_wrap, N_wrap), which
// has all its vertices and at most JudgedGridVertices of them, in
// ForEachCell's order: Corner[k] the vertex numbers of cell k and Judged[k]
// its judgement, with the normals when Normals is not null. Returns the
// number of cells. Both arrays hold JudgedGridCells entries.
// 1 when the cells go eight at a time (the processor has AVX2), else four.
extern int WideCellJudging;

constexpr std::int32_t JudgedGridCells = JudgedGridVertices + 8;
std::int32_t JudgeGridCells(const point* Mesh, const point* Normals, std::int32_t M, std::int32_t N, int M_wrap,
                            int N_wrap, std::int32_t (*Corner)[4], std::int32_t* Judged);

// The face records Faces[0 .. Count - 1] of a polyface mesh of Vertex_Count
// vertices, at most JudgedGridVertices, the same way: a record of four
// corners in the mesh judged into Judged[f] with its vertex numbers in
// Corner[f]; one of another count n in the mesh gets -1 - n and its first
// (up to four) vertex numbers, for the general way; one naming a vertex the
// mesh does not have gets 0 (no triangle). Count at most JudgedGridCells - 8.
std::int32_t JudgeFaceRecords(const point* Mesh, const point* Normals, const std::int32_t (*Faces)[4],
                              const std::int32_t* VCount, std::int32_t Count, std::int32_t Vertex_Count,
                              std::int32_t (*Corner)[4], std::int32_t* Judged);

}  // namespace Trivex
