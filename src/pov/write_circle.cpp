// The circle writers: a CIRCLE without thickness becomes a disc, one with a
// thickness a cylinder along its extrusion direction, both at the centre
// taken from the circle's frame into the world, wrapped with the
// texture of its layer at the top level. Reads and moves index; writes to
// Out. Neither the radius nor the normal is checked or normalised, but a
// cylinder whose ends, as written, lie closer than POV-Ray takes (its
// 1e-10, with a margin) is the disc it looks like, written so with a
// warning. With ReadyScene each disc and cylinder end adds the box of a
// ball of its radius to the box in use (bounds.h).
#include <iostream>

#include "bounds.h"
#include "ocs.h"
#include "options.h"
#include "output.h"
#include "look.h"
#include "povout.h"
#include "progress.h"
#include "shown_text.h"

namespace Trivex {

static void WriteDisc(const Circle_Type& Circle) {
    Put(Indent(index));
    Put("disc { ");
    WriteVector(Circle.Center);
    Put(", ");
    WriteVector(Circle.Normal);
    Put(", ");
    WriteNumber(Circle.Radius);
    Put(" }\n");
}

// Shorter than this between the ends as written, and POV-Ray refuses the
// cylinder ("Degenerate cylinder" below 1e-10).
constexpr double ShortestAxis = 1e-9;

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
        if (ReadyScene) AddDrawnBall(Circle.Center, Circle.Radius);
        WriteDisc(Circle);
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
    // The ends as POV-Ray will read them: a thickness lost to the float
    // at survey coordinates, an extrusion of no length (or NaN, written 0)
    // or a tiny one leave them at one point.
    char from[VectorTextSize], to[VectorTextSize];
    FormatVector(Circle.Center, from);
    FormatVector(e, to);
    if (!(WrittenDistance(from, to) >= ShortestAxis)) {
        EraseProgress();
        std::cerr << "Warning : Cylinder with both ends at " << from << " (layer \"" << Escaped{Circle.Layer}
                  << "\") written as a disc.\n";
        if (ReadyScene) AddDrawnBall(Circle.Center, Circle.Radius);
        WriteDisc(Circle);
        return;
    }
    if (ReadyScene) {
        AddDrawnBall(Circle.Center, Circle.Radius);
        AddDrawnBall(e, Circle.Radius);
    }
    Put(Indent(index));
    Put("cylinder { ");
    Put(from);
    Put(", ");
    Put(to);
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
