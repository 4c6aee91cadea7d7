// The faces of ACIS bodies (acis/acis.h) cut into triangles: a planar face
// by the triangulation of its outer loop and holes, a face on a cone,
// sphere or torus by a grid over its own parameters bounded by its loops,
// every vertex with the surface's normal there, in the body's transform.
// Owns SolidMesh; reads AcisModel.
#pragma once
#include <cstdint>

#include "acis/acis.h"

namespace Trivex {

struct SolidTriangle_Type {
    std::int32_t v[3];  // into SolidMesh.Points and SolidMesh.Normals
    std::int32_t Smooth;  // 1 on a curved face: its normals are the surface's
    std::int32_t Face;    // in AcisModel.Faces
};

struct SolidMesh_Type {
    double (*Points)[3];
    double (*Normals)[3];
    std::int32_t PointCount, PointSlots, NormalSlots;
    SolidTriangle_Type* Triangles;
    std::int32_t TriangleCount, TriangleSlots;
    // faces of AcisModel drawn, and left out as their loops could not be
    // made into a region of their surface
    std::int64_t FacesDrawn, FacesLeft;
};
extern SolidMesh_Type SolidMesh;

// Past this many points or triangles a body is refused.
constexpr std::int32_t SolidMeshLimit = 1 << 22;

// Segments for an arc of this sweep (radians, either sign), by the one
// chord rule (chord.h).
int SolidArcSegments(double sweep);

// Every face of AcisModel into SolidMesh, replacing what it held. Returns
// 0 when the mesh would pass SolidMeshLimit (it is then empty), else 1.
int TessellateAcisModel();

// A point of a surface at its parameters (u about the axis or pole, v
// along it or from the equator), in the body's own coordinates, with the
// surface's unit normal there (outward for Outward 1). Planes take u and
// v along Axis and Normal x Axis.
void SurfacePoint(const AcisSurface_Type& s, double u, double v, double p[3], double n[3]);
// The parameters of a point on (or near) the surface; u in (-pi, pi].
void SurfaceParameters(const AcisSurface_Type& s, const double p[3], double* u, double* v);

// Gives SolidMesh's memory back (ResetProgram).
void ResetSolidMesh();

}  // namespace Trivex
