// The POV-Ray scene writer: the indentation levels, the number format, the
// texture statement and one writer per statement kind. Owns index.
// Everything is appended to Out (output.h); records come by value.
#pragma once
#include <cstdint>

#include "geometry.h"
#include "names.h"
#include "records.h"

namespace Trivex {

extern std::int16_t index;

// What the include holds, counted as it is written, for the line that ends
// the run (ResetProgram empties it).
struct Written_Type {
    std::int64_t Objects = 0;    // statements at the top level, cameras and blocks aside
    std::int64_t Triangles = 0;  // triangle and smooth_triangle statements, and mesh2 triangles
    std::int64_t Blocks = 0;     // block declarations
    std::int64_t Cameras = 0;
};
extern Written_Type Written;
// Every writer that opens an object or a union at level L calls this: one
// object more when it stands at the top level.
inline void CountObject(int L) { Written.Objects += L == 0; }

// The blanks of a level, two a level, for levels 0 to 8 (the lists of a
// mesh2 go deeper than the statements); a level outside is held to the
// nearest one rather than read past the text.
inline constexpr char LevelBlanks[] = "                ";
constexpr int DeepestLevel = (sizeof LevelBlanks - 1) / 2;
inline const char* Blanks(int level) {
    return LevelBlanks + 2 * (DeepestLevel - (level < 0 ? 0 : level > DeepestLevel ? DeepestLevel : level));
}
// The indentation of a statement's level. Only levels 0 to 2 are ever
// reached; a level outside them is held to the nearest one.
inline const char* Indent(int level) { return Blanks(level > 2 ? 2 : level); }
// Its length: two blanks a level.
inline int IndentLength(int level) { return 2 * (level < 0 ? 0 : level > 2 ? 2 : level); }

// The number format: writes the value into text (at least 32 bytes) and
// returns the length. The value is widened exactly to 80 bits first.
int FormatNumber(long double value, char* text);
void WriteNumber(long double value);
// A float's text, as FormatNumber gives it, without the long double; text
// at least 32 bytes, as the digits are stored eight at a time.
int FormatCoordinate(float value, char* text);
// FormatNumber by the long double steps alone, never the integer way of
// floats: the reference the float way is checked against.
int FormatNumberExtended(long double value, char* text);
// "<x,y,z>"
void WriteVector(const point& p);
// The keyword (with its blank) and the vector, a line of its own at index.
void WriteVectorLine(const char* keyword, point v);
// The same text into text (VectorTextSize bytes at least); returns the length.
constexpr int VectorTextSize = 3 * 32 + 4;
int FormatVector(const point& p, char* text);
// The same text at s, without the NUL; returns its end.
char* AppendVector(const point& p, char* s);
// Vectors first to last - 1 (p[order[k]], or p[k] when order is null),
// ", " between them, at s, in one loop: a line of a mesh2 list. Returns
// the end.
char* AppendVectors(const point* p, const std::int32_t* order, std::int32_t first, std::int32_t last, char* s);
// The texts of count vectors from p on, each as AppendVector writes it:
// the k-th at text + k * stride (each with VectorTextSize bytes from its
// start, written in order, so that one may run on into the next), its
// length as an int at length, moved on by stride as well.
void FormatVectors(const point* p, std::int32_t count, char* text, std::ptrdiff_t stride, int* length);
// The same for count vertices as a smooth corner names them: the position
// and ", ", then, when n is given, the normal and ", " (each text with
// 2 * VectorTextSize + 4 bytes from its start).
void FormatCornerTexts(const point* p, const point* n, std::int32_t count, char* text, std::ptrdiff_t stride,
                       int* length);
// The distance between two points as POV-Ray reads their texts (FormatVector):
// a cylinder or a camera refuses ends that the texts bring together.
double WrittenDistance(const char* a, const char* b);

void TextureConvert(char* Texture);
// The texture statement of a layer; the name marked in SceneNames as used
// for a texture. An empty name gives "texture {  }", which POV-Ray takes.
void WriteTexture(char* Layer);
// The texture line last written when it is Layer's, and 1; 0, writing
// nothing, when it is not. Layer holds TextSize bytes and is left as it is.
int PutKeptTexture(const char* Layer);
// Forgets the last texture lines WriteTexture keeps for the next entities
// on the same layers (ResetProgram); changes no output.
void ResetTextureLine();
// A layer or block name as the scene's identifier (names.h): a valid
// identifier as it stands, any other name made into one, so that a
// drawing's names never turn into scene code of their own. Returns the
// name's number in Names.
std::uint32_t WriteName(const char* Name, NameUse use);

// Forgets the texts of recent vectors, as at program start (ResetProgram).
// A text depends on nothing but the vector, so this changes no output; it
// makes each fuzz input start from the same state.
void ResetRecentVectors();
// Which triangles of a corner set of Vertices corners stand: bit
// FirstTriangle for (p[0], p[1], p[2]), bit SecondTriangle for (p[0], p[2],
// p[3]) with four corners. A triangle with two equal corners is left out;
// the two are tested on their own. A count outside 3 to 4 is warned about
// on std::cerr and gives 0. Every writer of a corner set decides by this.
enum { FirstTriangle = 1, SecondTriangle = 2 };
int TrianglesOf(const Face3D_Type& Face, int Vertices);

// The corner sets come by reference: only their corners are read, and a
// record is 560 bytes, copied for every cell of a mesh otherwise.
void WriteTriangle(const Face3D_Type& Face, int Vertices);
void WriteSmoothTriangle(const Face3D_Type& Face, const Face3D_Type& Normal, int Vertices);
// One cell or face of the mesh being written, by its vertex numbers: the
// triangles of WriteTriangle (smooth 0) or WriteSmoothTriangle (smooth 1)
// on Mesh[Vertex[k]] with the normals Normals[Vertex[k]], k < Vertices (four
// at most are read). StartMeshTexts begins a mesh of Count vertices: the
// texts of its first vertices, positions and (Normals not null) normals,
// are kept for the rest of it; Mesh and Normals must not change until the
// next StartMeshTexts.
void StartMeshTexts(const point* Mesh, const point* Normals, std::int32_t Count);
void WriteMeshCorners(const point* Mesh, const point* Normals, const std::int64_t* Vertex, int Vertices,
                      int smooth);
// StartJudgedTexts begins a mesh of Count vertices, at most
// JudgedGridVertices (mesh_cells.h), written by WriteJudgedCells: the texts
// of all its vertices, positions and (Normals not null) normals, are kept
// as its corners have them. 0 when they are not, for the ways above.
int StartJudgedTexts(const point* Mesh, const point* Normals, std::int32_t Count);
// The Count cells or faces Corner of that mesh, judged by JudgeGridCells
// or JudgeFaceRecords into Judged: as WriteMeshCorners writes them one by
// one.
void WriteJudgedCells(const point* Mesh, const point* Normals, const std::int32_t (*Corner)[4],
                      const std::int32_t* Judged, std::int32_t Count, int smooth);
void WriteTriangleEntity(const Face3D_Type& Face3D, WriteMode Mode);
// How many triangles WriteTriangle writes for these four corners: 0, 1 or 2.
int StandingTriangles(const point p[4]);

void WriteCircleEntity(Circle_Type Circle, WriteMode Mode);
void WriteCylinder(Circle_Type Circle, EndMode End);

void WriteMesh(PolyLine_Type PolyLine, const point* Mesh, const point* Normals,
               const std::int32_t (*Faces)[4], const std::int32_t* VCount, WriteMode Mode);

void WriteBlockStart(Block_Type Block);
void WriteBlockEnd(Block_Type Block);
void WriteInsertEntity(Insert_Type Insert, WriteMode Mode);
// "object {" at the current level, then the block's name a level deeper,
// where index is left. Returns the name's number in Names.
std::uint32_t WriteInsertHead(const char* Name);

void WriteCamera(ViewPort_Type View);
// The identifier (its number in Identifiers) that the ready scene declares
// so that the include's cameras give way to its own; -1 until a camera is
// written with ReadyScene (ResetScene sets it back).
extern std::int64_t CameraGuard;

// --- full geometry (+f) ---
// An INSERT placed as DXF places it: scale by the signed factors, rotate
// about z, translate, the INSERT's frame by a matrix; one object for each
// column and row of an array (write_insert.cpp). WriteInsertEntity hands
// over to it when FullGeometry is set.
// Arrays write ArrayTotalLimit objects in all; ResetArrayObjects starts the
// count again (ResetProgram).
void ResetArrayObjects();
void WritePlacedInsert(Insert_Type Insert, WriteMode Mode);

// The triangles of one entity, gathered, then written flat with the
// wrapper of a 3DFACE: none gives no text, one an object, more a union
// (write_shape.cpp). A set of four corners is split as WriteTriangle does;
// a triangle repeats its third corner.
void BeginShape();
void AddShapeSet(point a, point b, point c, point d);
// Overlay, a texture line of its own, is layered over the texture.
void WriteShape(char* Layer, const Look_Type& Look, WriteMode Mode, const char* Overlay = nullptr);
// The triangles of the sets gathered that do not collapse to a line.
std::int64_t StandingShapeTriangles();

// Each writes nothing for an entity with no surface (write_solid.cpp,
// write_wall.cpp); MESH goes to WriteMesh.
void WriteSolidEntity(Solid_Type Solid, WriteMode Mode);
void WriteLineEntity(Line_Type Line, WriteMode Mode);
void WriteArcEntity(Arc_Type Arc, WriteMode Mode);
// The wall of an LWPOLYLINE or 2-D POLYLINE over its vertices in
// OutlineVertices.
void WriteOutlineEntity(Outline_Type Outline, WriteMode Mode);

// The bodies of an ACIS entity as tessellated into SolidMesh
// (geom/tessellate.h): triangles and smooth_triangles, or one mesh2 under
// Mesh2Output; nothing when no triangle stands (write_acis.cpp).
void WriteAcisEntity(AcisEntity_Type Entity, WriteMode Mode);
// Frees the mesh2 copy (ResetProgram).
void ResetAcisWriter();

// --- wires (+w) ---
// A TEXT, ATTRIB or MTEXT as text objects, one a line, on its plane
// (write_text.cpp); an invisible ATTRIB, and a text of blanks, write
// nothing. Its characters are in TextChars (annotation.h).
struct Text_Type;
void WriteTextEntity(Text_Type Text, WriteMode Mode);
// Wraps the lines of the plain text s (UTF-8, of the font's characters,
// lines ended by LF) at blanks, so that each line's advance in the font's
// units stays within most where its words allow (MTEXT's box width).
void WrapTextLines(char* s, long double most);
// A HATCH's boundary rings (annotation.h) filled as flat triangles in its
// frame at its elevation, islands as holes by its style; a pattern fill as
// a solid one of a lighter tint (write_hatch.cpp).
struct Hatch_Type;
void WriteHatchEntity(Hatch_Type Hatch, WriteMode Mode);
// Its rings as closed wires in its own look (an MPOLYGON's boundary).
void WriteHatchOutline(Hatch_Type Hatch, WriteMode Mode);
// Forgets the identifier a pattern fill in a block is declared under
// (ResetProgram).
void ResetHatchWriter();

// Gives back the text writer's storage and forgets its identifiers, as at
// program start (ResetProgram).
void ResetTextWriter();
// Forgets which glyphs are declared: at the start and end of each block
// declaration, which may be written out of its turn.
void ForgetGlyphDeclarations();

}  // namespace Trivex
