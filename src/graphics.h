// The wireframe preview of a polyline mesh, drawn on the screen of
// screen.h from the global mesh arrays and PolyLine's bounding box.
#pragma once
#include <cstdint>

namespace Trivex {

// Draws the polyline just read (grid for flag 16, faces for flag 64,
// nothing otherwise), writes "Press any key" and waits for a key.
void PreviewPolyLine(std::int32_t Vertex_Count, std::int32_t Face_Count, std::int32_t M, std::int32_t N,
                     int M_wrap, int N_wrap);

}  // namespace Trivex
