// mesh2 output (option m): a polyface or polygon mesh, or a run of 3DFACEs
// of one layer, as one mesh2 statement that stores each vertex once and
// names it by index. The triangles are those the triangle writers would
// write, in their order and corner order, dropped by the same rule.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry.h"
#include "povout.h"
#include "records.h"
#include "vector.h"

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
// a word, and counted in one warning on std::cerr. Flat is that count for
// a flat mesh2 when its maker has it (FlatDegenerate), else negative.
// Leaves index as found.
void WriteMesh2(Mesh2_Type Mesh2, const char* Layer, const Look_Type& Look, WriteMode Mode,
                std::int64_t Flat = -1);

// Nearly every triangle is far from a line: one component of the cross
// product, its two products taken in double, shows it. A side (a
// difference of floats) and a product come within 2^-51 of their values in
// double, within 2^-62 in long double, and nothing overflows or underflows
// in either for floats; so products apart by more than 2^-40 of their size
// in double are apart in long double too, and their difference is no zero.
// An infinity or a NaN fails the test and takes the long way.
inline int Apart(double a, double b) { return std::fabs(a - b) > 0x1p-40 * (std::fabs(a) + std::fabs(b)); }

inline int SurelyOffALine(const point& a, const point& b, const point& c) {
    const double u[3] = {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y,
                         static_cast<double>(b.z) - a.z};
    const double v[3] = {static_cast<double>(c.x) - a.x, static_cast<double>(c.y) - a.y,
                         static_cast<double>(c.z) - a.z};
    return Apart(u[0] * v[1], u[1] * v[0]) || Apart(u[1] * v[2], u[2] * v[1]) || Apart(u[2] * v[0], u[0] * v[2]);
}
// Whether three corners lie on one line, in long double: the long way.
int OnALine(const point& a, const point& b, const point& c);
// A flat triangle that POV-Ray calls degenerate: three corners on a line.
inline int FlatDegenerate(const point& a, const point& b, const point& c) {
    return !SurelyOffALine(a, b, c) && OnALine(a, b, c);
}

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

// A block's mesh2 with +m (block_mesh2.cpp): held from StartBlockMesh2 on,
// and merged, those of one layer (and look with the ready scene: one
// texture), flat or smooth alike, into one mesh2; a smooth one keeps its
// own vertices and normals. HoldMesh2 takes
// a copy of one that WriteMesh2 is given (1) and draws it into the ready
// scene's box; it writes what is held first when the vertices and
// triangles held would exceed HeldMesh2Limit, or a group more than
// HeldGroupLimit be needed, and leaves a larger one to be written at once
// (0). WriteHeldMesh2 writes what is held (the block's end, an error exit),
// each group in the order first met; EndBlockMesh2 that and stops holding.
// WritingHeldMesh2 is 1 while they are written: drawn already.
constexpr std::int32_t HeldMesh2Limit = 1 << 17;
constexpr std::int32_t HeldGroupLimit = 64;
void StartBlockMesh2();
int HoldMesh2(const Mesh2_Type& Mesh2, const char* Layer, const Look_Type& Look, WriteMode Mode);
void WriteHeldMesh2();
void EndBlockMesh2();
int WritingHeldMesh2();
// The corner sets of one entity of the shape writer (a SOLID, a wall, a
// solid fill) held as one flat piece, the triangles the triangle writer
// would write; 0 when it is to write them itself.
int HoldShape(const CornerSet_Type* Sets, std::int32_t Count, const char* Layer, const Look_Type& Look,
              WriteMode Mode);
// Forgets what is held unwritten and frees the storage (ResetProgram).
void ResetBlockMesh2();

// Which triangles of four corners stand, as TrianglesOf gives them: none
// with two equal corners (operator==). In the vector unit, all six
// comparisons at once: the corners as x, y, z and a fourth lane that is
// not looked at.
#if defined(__SSE2__)
inline int FourCornerTriangles(__m128 a, __m128 b, __m128 c, __m128 d) {
    // The lanes of four comparisons packed into the bytes of one mask, a
    // nibble each (ab, bc, ca, cd), the fifth (da) apart; a pair is equal
    // when the x, y and z bits of its nibble are all set.
    const __m128i ab = _mm_castps_si128(_mm_cmpeq_ps(a, b)), bc = _mm_castps_si128(_mm_cmpeq_ps(b, c)),
                  ca = _mm_castps_si128(_mm_cmpeq_ps(c, a)), cd = _mm_castps_si128(_mm_cmpeq_ps(c, d));
    const int m = _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(ab, bc), _mm_packs_epi32(ca, cd)));
    const int equal = m & m >> 1 & m >> 2;
    const int first = (equal & 0x111) == 0;
    const int second = (equal & 0x1100) == 0 && (_mm_movemask_ps(_mm_cmpeq_ps(d, a)) & 7) != 7;
    return (first ? FirstTriangle : 0) | (second ? SecondTriangle : 0);
}
// A point in the lanes, without reading past it.
inline __m128 PointLanes(const point& p) {
    const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p.x)));
    return _mm_movelh_ps(xy, _mm_load_ss(&p.z));
}
#endif
inline int FourCornerTriangles(const point& a, const point& b, const point& c, const point& d) {
#if defined(__SSE2__)
    return FourCornerTriangles(PointLanes(a), PointLanes(b), PointLanes(c), PointLanes(d));
#else
    const int first = !(a == b || b == c || c == a);
    const int second = !(a == c || c == d || d == a);
    return (first ? FirstTriangle : 0) | (second ? SecondTriangle : 0);
#endif
}

// The decimal digits of v at s, as std::to_chars writes them; returns
// their end. Stores up to ten bytes from s, whatever the length.
char* AppendIndex(char* s, std::uint32_t v);

// Makes an array of size_of-byte slots, whose capacity is slots, hold slot
// wanted, doubling; ends the run with a message when memory is out.
void GrowSlots(void*& array, std::int32_t& slots, std::int64_t wanted, std::size_t size_of);

}  // namespace Trivex
