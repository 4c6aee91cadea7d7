// Placeholder until the writers are built.
#include "povout.h"
namespace Trivex {
void WriteTriangle(Face3D_Type, int) {}
void WriteSmoothTriangle(Face3D_Type, Face3D_Type, int) {}
void WriteTriangleEntity(Face3D_Type, WriteMode) {}
}  // namespace Trivex
