// The option flags, set once from the command line ("+word" on, "-word" off,
// the first letter counts) and read by the layers named beside each.
#pragma once
#include <cstdint>

namespace Trivex {

extern std::int16_t CameraOn;           // c, default 1: VIEW table cameras (write_camera)
extern std::int16_t ConvertLayerNames;  // l, default 1: mixed-case texture names (write_texture, write_scene)
extern std::int16_t SmoothTriangles;    // s, default 1: vertex normals, smooth_triangle (read_polyline, write_mesh, graphics)
extern std::int16_t GraphicsOn;         // g, default 0: the wireframe preview (run, read_polyline)
extern std::int16_t ReadyScene;         // r, default 0: a ready scene beside the include (run, write_scene, the boxes)
extern std::int16_t FullGeometry;       // f, default 0: INSERT rotation and arrays, more kinds (sections, read_polyline, write_block)
extern std::int16_t Mesh2Output;        // m, default 0: meshes and runs of 3DFACEs as mesh2 (sections)
extern std::int16_t WiresOn;            // w, default 0: line work without thickness as wires (sections, write_wire)

}  // namespace Trivex
