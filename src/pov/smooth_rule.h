// POV-Ray 3.7's rule for the corner normals of a smooth_triangle, and the
// mend of normals it would refuse: a smooth_triangle whose three normals do
// not all lie strictly on one side of its plane (a zero normal lies on
// neither) is dropped with "Degenerate triangle"; a mesh2 keeps it, but
// turns a zero normal into <1,0,0>.
#pragma once

#include "records.h"

namespace Trivex {

// 1 when POV-Ray drops the smooth_triangle (a, b, c) with the normals na,
// nb, nc for its normals: the triangle is no line (its corners span a
// plane) and its normals do not all stand strictly on one side of it. The
// sides are judged on the floats in long double where double could be
// wrong. A triangle whose corners lie on one line gives 0: it falls by the
// flat rule, whatever its normals.
int NormalsDropTriangle(point a, point b, point c, point na, point nb, point nc);

// The unit normal of the triangle (a, b, c), turned to the side where the
// sum of the given normals lies (as wound when that sum is none); zero for
// corners on one line.
point FaceNormalBeside(point a, point b, point c, point na, point nb, point nc);

// Mends the normals n[0..2] of the triangle p[0..2] that POV-Ray would drop
// for them: each zero normal takes the face's own normal. Returns 1 when
// the triangle then stands as a smooth_triangle, 0 when it is to be
// written flat.
int MendCornerNormals(const point p[3], point n[3]);

inline int IsZero(point n) { return n.x == 0.0f && n.y == 0.0f && n.z == 0.0f; }

}  // namespace Trivex
