// The look of entities in the scene: the texture statement every writer
// calls, and what the walker asks of each entity read. Reads ReadyScene;
// writes to Out; counts what the ready scene leaves hidden.
#include "look.h"

#include "povout.h"

namespace Trivex {

void WriteTexture(char* Layer, const Look_Type& Look, WriteMode Mode) {
    (void)Look;
    (void)Mode;
    WriteTexture(Layer);
}

std::int64_t HiddenCount[HiddenKinds];

void ResetLook() {
    for (auto& n : HiddenCount) n = 0;
}

int ShownInScene(const char* Layer, const Look_Type& Look) {
    (void)Layer;
    int why = -1;
    if (Look.Invisible == 1) why = Invisible;
    else if (Look.PaperSpace == 1) why = InPaperSpace;
    if (why < 0) return 1;
    ++HiddenCount[why];
    return 0;
}

WriteMode SceneMemberMode(const char* Layer, const Look_Type& Look, WriteMode Mode) {
    (void)Layer;
    (void)Look;
    return Mode;
}

}  // namespace Trivex
