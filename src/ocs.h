// The object coordinate system of a planar entity: DXF gives a CIRCLE's,
// ARC's, SOLID's or INSERT's points in a frame set by its extrusion
// direction alone (groups 210/220/230), through the arbitrary axis
// algorithm. These turn such points into world coordinates. Pure
// functions: no globals.
#pragma once

#include "vector.h"

namespace Trivex {

struct Ocs_Type {
    int identity;      // 1: the world frame itself, points pass unchanged
    long double ax[3]; // the OCS x, y and z axes in world coordinates, unit
    long double ay[3];
    long double az[3];
};

// The frame of an extrusion direction. (0, 0, 1) exactly, and a direction
// with no length or not finite, give the identity: such points are taken
// as they stand.
Ocs_Type OcsOf(point Normal);

// A point of the frame in world coordinates, each coordinate summed in
// extended precision and rounded to float once.
point OcsToWorld(const Ocs_Type& Ocs, point p);
// The same without the rounding, for callers that go on computing.
void OcsToWorld(const Ocs_Type& Ocs, const long double p[3], long double world[3]);
// Such a point rounded to float, each coordinate once.
inline point Rounded(const long double w[3]) {
    return {static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2])};
}

}  // namespace Trivex
