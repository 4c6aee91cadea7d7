// The circle writers: a CIRCLE without thickness becomes a disc, one with a
// thickness a cylinder along its extrusion direction, both at the centre
// taken from the circle's frame into the world, wrapped with the
// texture of its layer at the top level. Reads and moves index; writes to
// Out. Neither the radius nor the normal is checked or normalised. With
// ReadyScene each disc and cylinder end adds the box of a ball of its
// radius to the box in use (bounds.h).
#include "bounds.h"
#include "ocs.h"
#include "options.h"
#include "output.h"
#include "look.h"
#include "povout.h"

namespace Trivex {

void WriteCircleEntity(Circle_Type Circle, WriteMode Mode) {
    const int L = index;
    if (Mode == Single) {
        CountObject(L);
        Put(Indent(L));
        Put("object {\n");
        index = static_cast<std::int16_t>(L + 1);
    }
    // The centre is given in the circle's own frame; the normal (0, 0, 1)
    // leaves it exactly as it stands.
    Circle.Center = OcsToWorld(OcsOf(Circle.Normal), Circle.Center);
    if (Circle.Thickness == 0.0f) {
        if (ReadyScene) AddBall(*BoxInUse, Circle.Center, Circle.Radius);
        Put(Indent(index));
        Put("disc { ");
        WriteVector(Circle.Center);
        Put(", ");
        WriteVector(Circle.Normal);
        Put(", ");
        WriteNumber(Circle.Radius);
        Put(" }\n");
    } else {
        WriteCylinder(Circle, Closed);
    }
    if (Mode == Single) {
        WriteTexture(Circle.Layer, Circle.Look, Mode);
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n\n");
    }
}

static inline float EndOf(float center, float thickness, float normal) {
    return static_cast<float>(static_cast<long double>(center) +
                              static_cast<long double>(thickness) * normal);
}

void WriteCylinder(Circle_Type Circle, EndMode End) {
    point e = {EndOf(Circle.Center.x, Circle.Thickness, Circle.Normal.x),
               EndOf(Circle.Center.y, Circle.Thickness, Circle.Normal.y),
               EndOf(Circle.Center.z, Circle.Thickness, Circle.Normal.z)};
    if (ReadyScene) {
        AddBall(*BoxInUse, Circle.Center, Circle.Radius);
        AddBall(*BoxInUse, e, Circle.Radius);
    }
    Put(Indent(index));
    Put("cylinder { ");
    WriteVector(Circle.Center);
    Put(", ");
    WriteVector(e);
    Put(", ");
    WriteNumber(Circle.Radius);
    // Circles always come closed; the keyword is there for a caller that
    // wants the caps left off.
    if (End == Open) Put(" open");
    // The indentation again, inside the line: the blanks before the brace.
    Put(Indent(index));
    Put("}\n");
}

}  // namespace Trivex
