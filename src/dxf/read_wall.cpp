// The LINE and ARC readers (+f): one entity into Line or Arc (geometry.h).
// Each reads In into Group from the group after the name up to the next
// code 0, which it leaves pushed back, and resets every field it fills but
// the layer and the handle, which carry over as in the older readers.
#include "geometry.h"
#include "readers.h"

namespace Trivex {

void ReadLine() {
    Line.Look = DefaultLook;
    Line.Start = Line.End = ZeroVector;
    Line.Thickness = 0.0f;
    Line.Normal = ZUnit;
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 5: Assign(Line.Handle, Group); break;
            case 8: Assign(Line.Layer, Group); break;
            case 10: Assign(Line.Start.x, Group); break;
            case 20: Assign(Line.Start.y, Group); break;
            case 30: Assign(Line.Start.z, Group); break;
            case 11: Assign(Line.End.x, Group); break;
            case 21: Assign(Line.End.y, Group); break;
            case 31: Assign(Line.End.z, Group); break;
            case 39: Assign(Line.Thickness, Group); break;
            case 210: Assign(Line.Normal.x, Group); break;
            case 220: Assign(Line.Normal.y, Group); break;
            case 230: Assign(Line.Normal.z, Group); break;
            default: ReadLookGroup(Line.Look); break;
        }
        In >> Group;
    }
    Group.lastread = 1;
}

void ReadArc() {
    Arc.Look = DefaultLook;
    Arc.Center = ZeroVector;
    Arc.Radius = Arc.StartAngle = Arc.EndAngle = Arc.Thickness = 0.0f;
    Arc.Normal = ZUnit;
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 5: Assign(Arc.Handle, Group); break;
            case 8: Assign(Arc.Layer, Group); break;
            case 10: Assign(Arc.Center.x, Group); break;
            case 20: Assign(Arc.Center.y, Group); break;
            case 30: Assign(Arc.Center.z, Group); break;
            case 39: Assign(Arc.Thickness, Group); break;
            case 40: Assign(Arc.Radius, Group); break;
            case 50: Assign(Arc.StartAngle, Group); break;
            case 51: Assign(Arc.EndAngle, Group); break;
            case 210: Assign(Arc.Normal.x, Group); break;
            case 220: Assign(Arc.Normal.y, Group); break;
            case 230: Assign(Arc.Normal.z, Group); break;
            default: ReadLookGroup(Arc.Look); break;
        }
        In >> Group;
    }
    Group.lastread = 1;
}

}  // namespace Trivex
