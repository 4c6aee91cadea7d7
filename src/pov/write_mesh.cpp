// Mesh output: the polyline just read as triangles, grid cells of a polygon
// mesh or face records of a polyface mesh, each handed to the triangle
// writers as one corner set; wrapped in an object with a union and the
// layer's texture at the top level. Reads the mesh arrays it is given and
// SmoothTriangles; moves index and restores it; writes to Out.
#include "options.h"
#include "output.h"
#include "look.h"
#include "povout.h"
#include "mesh_cells.h"

namespace Trivex {

static std::int32_t JudgedCorners[JudgedGridCells][4];
static std::int32_t Judged[JudgedGridCells];

void WriteMesh(PolyLine_Type PolyLine, const point* Mesh, const point* Normals, const std::int32_t (*Faces)[4],
               const std::int32_t* VCount, WriteMode Mode) {
    if (!(PolyLine.Type & (PolyLineFlag::PolygonMesh | PolyLineFlag::PolyfaceMesh))) return;
    const int L = index;
    if (Mode == Single) {
        CountObject(L);
        Put(Indent(L));
        Put("object {\n");
        Put(Indent(L + 1));
        Put("union {\n");
        index = static_cast<std::int16_t>(L + 2);
    }
    const std::int32_t Vertex_Count = PolyLine.V_Count;
    const int smooth = SmoothTriangles != 0;

    // Faces and cells naming vertices the polyline did not give are left
    // out, by the same walk as the normal pass (the reader warns).
    std::int64_t V[4] = {};
    const std::int64_t gridVertices = std::int64_t{PolyLine.M_Count} * PolyLine.N_Count;
    // A small grid whose vertices all came, nearly every one: its cells
    // judged at once, its corners' texts all kept.
    const int grid = (PolyLine.Type & PolyLineFlag::PolygonMesh) != 0;
    const int judged =
        grid ? gridVertices < Vertex_Count && gridVertices < JudgedGridVertices &&
                   StartJudgedTexts(Mesh, smooth ? Normals : nullptr, static_cast<std::int32_t>(gridVertices + 1))
             : Vertex_Count <= JudgedGridVertices && StartJudgedTexts(Mesh, smooth ? Normals : nullptr, Vertex_Count);
    if (!judged) StartMeshTexts(Mesh, smooth ? Normals : nullptr, Vertex_Count);
    if (judged && !grid) {
        // A small polyface mesh, nearly every one: its face records judged
        // a run at a time.
        constexpr std::int32_t Run = JudgedGridCells - 8;
        for (std::int32_t f = 0; f < PolyLine.F_Count; f += Run) {
            const std::int32_t n = PolyLine.F_Count - f < Run ? PolyLine.F_Count - f : Run;
            JudgeFaceRecords(Mesh, smooth ? Normals : nullptr, Faces + f, VCount + f, n, Vertex_Count, JudgedCorners,
                             Judged);
            WriteJudgedCells(Mesh, Normals, JudgedCorners, Judged, n, smooth);
        }
    } else if (judged) {
        const std::int32_t cells =
            JudgeGridCells(Mesh, smooth ? Normals : nullptr, PolyLine.M_Count, PolyLine.N_Count,
                           (PolyLine.Type & PolyLineFlag::ClosedInM) ? 1 : 0,
                           (PolyLine.Type & PolyLineFlag::ClosedInN) ? 1 : 0, JudgedCorners, Judged);
        WriteJudgedCells(Mesh, Normals, JudgedCorners, Judged, cells, smooth);
    } else if (PolyLine.Type & PolyLineFlag::PolygonMesh) {
        std::int32_t C[4];
        ForEachCell(PolyLine, Vertex_Count, C, [&](const std::int32_t Corner[4]) {
            for (int k = 0; k < 4; ++k) V[k] = Corner[k];
            WriteMeshCorners(Mesh, Normals, V, 4, smooth);
        });
    } else {
        ForEachFace(Faces, VCount, PolyLine.F_Count, Vertex_Count, [&](const std::int32_t Corners[4], std::int32_t n) {
            // A face of more than four corners keeps its count, so that the
            // triangle writer warns and drops it; only four slots are read.
            for (std::int32_t k = 0; k < n && k < 4; ++k) V[k] = CornerVertex(Corners[k]);
            WriteMeshCorners(Mesh, Normals, V, n, smooth);
        });
    }

    if (Mode == Single) {
        WriteTexture(PolyLine.Layer, PolyLine.Look, Mode);
        index = static_cast<std::int16_t>(L + 1);
        Put(Indent(L + 1));
        Put("}\n");
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n\n");
    }
}

}  // namespace Trivex
