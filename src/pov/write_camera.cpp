// The camera writer: each view of the VIEW table becomes a comment line
// with its name and a camera statement, the view's shift added to x and y
// of both points. Reads CameraOn and index; writes to Out. Twist and lens
// do not enter the text; the name enters the comment by the rule of
// scene_text.h. With the ready scene each camera stands under the guard
// the scene declares (CameraGuard).
#include <iostream>

#include "names.h"
#include "options.h"
#include "output.h"
#include "povout.h"
#include "progress.h"
#include "scene_text.h"
#include "shown_text.h"

namespace Trivex {

static inline float Shifted(float coordinate, float shift) {
    return static_cast<float>(static_cast<long double>(coordinate) + shift);
}

std::int64_t CameraGuard = -1;

// Closer than this as written, and POV-Ray cannot aim the camera (it
// refuses 1e-6, takes 1e-5).
constexpr double ShortestAim = 1e-4;

void WriteCamera(ViewPort_Type View) {
    if (CameraOn == 0) return;
    const point location = {Shifted(View.Location.x, View.Shift.x), Shifted(View.Location.y, View.Shift.y),
                            View.Location.z};
    const point target = {Shifted(View.LookAt.x, View.Shift.x), Shifted(View.LookAt.y, View.Shift.y),
                          View.LookAt.z};
    char from[VectorTextSize], to[VectorTextSize];
    FormatVector(location, from);
    FormatVector(target, to);
    if (!(WrittenDistance(from, to) >= ShortestAim)) {
        // No direction to look in: the scene's own camera frames the drawing.
        EraseProgress();
        std::cerr << "Warning : View \"" << Escaped{View.Name} << "\" looks from " << from
                  << " at the same point; no camera written for it.\n";
        Put("// Camera : ");
        PutCommentText(View.Name);
        Put(" (none: it looks from its target)\n\n");
        return;
    }
    ++Written.Cameras;
    // With the ready scene each camera gives way to the scene's own, which
    // declares the guard: POV-Ray warns of a second camera and takes the
    // last. Used on its own the include keeps its cameras.
    if (ReadyScene) {
        if (CameraGuard < 0) CameraGuard = MadeIdentifier("Scene_Camera");
        Put("#ifndef (");
        Put(TextOf(Identifiers, static_cast<std::uint32_t>(CameraGuard)));
        Put(")\n");
    }
    Put("// Camera : ");
    PutCommentText(View.Name);
    Put("\n");
    const int L = index;
    Put(Indent(L));
    Put("camera {\n");
    index = static_cast<std::int16_t>(L + 1);
    WriteVectorLine("location ", location);
    WriteVectorLine("look_at ", target);
    index = static_cast<std::int16_t>(L);
    Put(Indent(L));
    Put(ReadyScene ? "}\n#end\n\n" : "}\n\n");
}

}  // namespace Trivex
