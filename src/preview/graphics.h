// The wireframe preview of a polyline mesh: the plan (x and y) of the mesh
// just read, fitted to the screen of screen.h, with its vertex normals when
// SmoothTriangles is set. Reads PolyLine's type and bounding box and the
// mesh arrays Mesh, Normals, Faces and VCount (records.h); owns nothing.
#pragma once
#include <cstdint>

namespace Trivex {

// The fit of PolyLine's bounding box into 600 x 440 pixels: scale (pixels
// per drawing unit) and the pixel offsets ax, ay, so that (min.x, min.y)
// lands on pixel (0, 0). A flat direction counts as scale 1 there.
void Adjust(float& scale, float& ax, float& ay);
// Vertex normals of vertices 1 to Vertex_Count - 1 in colour 1, each from
// the vertex to the vertex plus its normal, at the drawing's own scale.
void DrawNormals(std::int32_t Vertex_Count, float sc, float ax, float ay);
// The outline of faces 0 to Face_Count - 1, each edge white, or green when
// its first corner's number is negative; then the normals.
void DrawPolyfaceMesh(std::int32_t Vertex_Count, std::int32_t Face_Count);
// The grid lines of an M x N polygon mesh in white, all lines along M before
// those along N, closing lines where the mesh wraps; then the normals.
void DrawPolygonMesh(std::int32_t Vertex_Count, std::int32_t M, std::int32_t N, int M_wrap, int N_wrap);

// Draws the polyline just read (grid for flag 16, faces for flag 64,
// nothing otherwise), writes "Press any key" and waits for a key.
void PreviewPolyLine(std::int32_t Vertex_Count, std::int32_t Face_Count, std::int32_t M, std::int32_t N,
                     int M_wrap, int N_wrap);

}  // namespace Trivex
