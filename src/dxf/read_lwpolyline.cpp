// The LWPOLYLINE reader (+f): the header into Outline and the vertices into
// OutlineVertices (geometry.h). Reads In into Group from the group after
// the name up to the next code 0, which it leaves pushed back. Each group
// 10 starts a vertex; 20 and 42 belong to the vertex last started.
#include "geometry.h"
#include "readers.h"

namespace Trivex {

void ReadLwPolyline() {
    Outline.Look = DefaultLook;
    Outline.Closed = 0;
    Outline.Elevation = Outline.Thickness = 0.0f;
    Outline.Normal = ZUnit;
    Outline.Count = 0;
    Outline.Is3D = 0;
    std::int16_t flags = 0;
    // The constant width holds where no vertex gives a width of its own.
    float constant = 0.0f;
    int varying = 0;
    In >> Group;
    while (Group.code != 0) {
        OutlineVertex_Type* last = Outline.Count > 0 ? &OutlineVertices[Outline.Count - 1] : nullptr;
        switch (Group.code) {
            case 5: Assign(Outline.Handle, Group); break;
            case 8: Assign(Outline.Layer, Group); break;
            case 10:
                ReserveOutlineSlot(Outline.Count);
                last = &OutlineVertices[Outline.Count++];
                *last = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
                Assign(last->x, Group);
                break;
            case 20:
                if (last) Assign(last->y, Group);
                break;
            case 42:
                if (last) Assign(last->Bulge, Group);
                break;
            case 40:
                if (last) Assign(last->StartWidth, Group), varying = 1;
                break;
            case 41:
                if (last) Assign(last->EndWidth, Group), varying = 1;
                break;
            case 43: Assign(constant, Group); break;
            case 38: Assign(Outline.Elevation, Group); break;
            case 39: Assign(Outline.Thickness, Group); break;
            case 70: Assign(flags, Group); break;
            case 210: Assign(Outline.Normal.x, Group); break;
            case 220: Assign(Outline.Normal.y, Group); break;
            case 230: Assign(Outline.Normal.z, Group); break;
            default: ReadLookGroup(Outline.Look); break;
        }
        // A count past the 32-bit range cannot be stored; the rest is passed over.
        if (Outline.Count == INT32_MAX) break;
        In >> Group;
    }
    while (Group.code != 0) In >> Group;
    Outline.Closed = (flags & 1) ? 1 : 0;
    if (!varying) {
        for (std::int32_t i = 0; i < Outline.Count; ++i) OutlineVertices[i].StartWidth = OutlineVertices[i].EndWidth = constant;
    }
    Group.lastread = 1;
}

}  // namespace Trivex
