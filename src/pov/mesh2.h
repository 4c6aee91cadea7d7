// mesh2 output (option m): a polyface or polygon mesh, or a run of 3DFACEs
// of one layer, as one mesh2 statement that stores each vertex once and
// names it by index. The triangles are those the triangle writers would
// write, in their order and corner order, dropped by the same rule.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records.h"

namespace Trivex {

// One mesh2's content. Vertex k of the statement is Vertices[Order[k]]
// (Vertices[k] when Order is null), with the normal Normals[Order[k]] when
// Normals is not null; the triangles name vertices by k.
struct Mesh2_Type {
    const point* Vertices;
    const point* Normals;  // null: flat triangles, no normal lists
    const std::int32_t* Order;
    std::int32_t VertexCount;
    const std::int32_t (*Triangles)[3];
    std::int32_t TriangleCount;
};

// Writes the mesh2 at the current level: in Single mode inside an object
// with the texture of Layer and Look (look.h), in Multiple mode bare. Nothing is written for
// a mesh without triangles, which POV-Ray refuses. Degenerate triangles
// (see write_mesh2.cpp) are kept, as POV-Ray takes them in a mesh2 without
// a word, and counted in one warning on std::cerr. Leaves index as found.
void WriteMesh2(Mesh2_Type Mesh2, const char* Layer, const Look_Type& Look, WriteMode Mode);

// The polyline just read (the same arguments as WriteMesh) as one mesh2;
// faces and cells are walked and split as WriteMesh does, with its warnings.
void WritePolyLineMesh2(PolyLine_Type PolyLine, const point* Mesh, const point* Normals,
                        const std::int32_t (*Faces)[4], const std::int32_t* VCount, WriteMode Mode);
// Frees WritePolyLineMesh2's storage, as at program start (ResetProgram).
void ResetPolyLineMesh2();

// The run of 3DFACEs being gathered: consecutive faces of one layer in one
// section or block. Coincident corners (operator==) are merged.
// AddFaceToRun ends the run first when the face's layer differs (with the
// ready scene, its look as well), and ends it
// after RunFaceLimit faces that gave triangles, so that memory stays bounded.
// EndFaceRun writes what is gathered (nothing when empty) and starts afresh;
// the walker calls it at any other entity and at the end of a section or
// block, and ExitProgram calls it so that an error keeps the faces read.
constexpr std::int32_t RunFaceLimit = 65536;
void AddFaceToRun(const Face3D_Type& Face3D, WriteMode Mode);
void EndFaceRun();
// Forgets the run unwritten and frees its storage (tests, fuzzing).
void ResetFaceRun();

// Makes an array of size_of-byte slots, whose capacity is slots, hold slot
// wanted, doubling; ends the run with a message when memory is out.
void GrowSlots(void*& array, std::int32_t& slots, std::int64_t wanted, std::size_t size_of);

}  // namespace Trivex
