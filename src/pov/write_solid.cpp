// The SOLID and TRACE writer (+f, and +w for flat ones): the corners run
// 1, 2, 4, 3 (DXF's order for these two), taken from the entity's frame
// into the world; a flat one is one or two triangles, one with a thickness
// a closed prism along its extrusion direction. Written through the shape
// writer; writes to Out.
#include "ocs.h"
#include "povout.h"

namespace Trivex {

void WriteSolidEntity(Solid_Type Solid, WriteMode Mode) {
    const Ocs_Type ocs = OcsOf(Solid.Normal);
    // A fourth corner equal to the third makes a triangle.
    const int n = Solid.p[3] == Solid.p[2] ? 3 : 4;
    const point* corner[4] = {&Solid.p[0], &Solid.p[1], n == 4 ? &Solid.p[3] : &Solid.p[2], &Solid.p[2]};
    long double bottom[4][3], top[4][3];
    const long double t = Solid.Thickness;
    // Along the frame's z axis, whatever the length of the normal.
    const long double up[3] = {0, 0, 1};
    long double dir[3];
    OcsToWorld(ocs, up, dir);
    for (int k = 0; k < n; ++k) {
        const long double q[3] = {corner[k]->x, corner[k]->y, corner[k]->z};
        OcsToWorld(ocs, q, bottom[k]);
        for (int c = 0; c < 3; ++c) top[k][c] = bottom[k][c] + t * dir[c];
    }
    point b[4], u[4];
    for (int k = 0; k < n; ++k) {
        b[k] = Rounded(bottom[k]);
        u[k] = Rounded(top[k]);
    }
    BeginShape();
    AddShapeSet(b[0], b[1], b[2], n == 4 ? b[3] : b[2]);
    if (Solid.Thickness != 0.0f) {
        AddShapeSet(u[0], u[1], u[2], n == 4 ? u[3] : u[2]);
        for (int k = 0; k < n; ++k) {
            const int next = (k + 1) % n;
            AddShapeSet(b[k], b[next], u[next], u[k]);
        }
    }
    WriteShape(Solid.Layer, Solid.Look, Mode);
}

}  // namespace Trivex
