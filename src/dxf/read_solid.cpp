// The SOLID and TRACE reader (+f, and +w): one entity's corners, thickness and
// extrusion direction into Solid (geometry.h). Reads In into Group from the
// group after the name up to the next code 0, which it leaves pushed back.
// Unlike the older readers it resets every field it fills but the layer
// and the handle: a corner the entity does not give is the origin, and a
// missing fourth corner is the third, as DXF defines it.
#include "geometry.h"
#include "readers.h"

namespace Trivex {

void ReadSolid() {
    Solid.Look = DefaultLook;
    for (auto& p : Solid.p) p = ZeroVector;
    Solid.Thickness = 0.0f;
    Solid.Normal = ZUnit;
    int fourth = 0;
    // Group 38, the elevation of releases before R12, stands for corner
    // heights the entity leaves at 0.
    float elevation = 0.0f;
    In >> Group;
    while (Group.code != 0) {
        if (float* coordinate = PointCoordinate(Solid.p, 4, Group.code)) {
            Assign(*coordinate, Group);
            fourth |= Group.code % 10 == 3;  // 13, 23 or 33
        } else {
            switch (Group.code) {
                case 5: Assign(Solid.Handle, Group); break;
                case 8: Assign(Solid.Layer, Group); break;
                case 38: Assign(elevation, Group); break;
                case 39: Assign(Solid.Thickness, Group); break;
                case 210: Assign(Solid.Normal.x, Group); break;
                case 220: Assign(Solid.Normal.y, Group); break;
                case 230: Assign(Solid.Normal.z, Group); break;
                default: ReadLookGroup(Solid.Look); break;
            }
        }
        In >> Group;
    }
    if (!fourth) Solid.p[3] = Solid.p[2];
    if (elevation != 0.0f)
        for (auto& p : Solid.p)
            if (p.z == 0.0f) p.z = elevation;
    Group.lastread = 1;
}

}  // namespace Trivex
