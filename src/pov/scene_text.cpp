// Comments and string literals of the scene, by the rule of scene_text.h.
#include "scene_text.h"

#include "output.h"

namespace Trivex {

void PutCommentText(const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        PutChar(IsControl(*c) ? ControlStandIn : static_cast<char>(*c));
}

void PutStringText(const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '\\' || *c == '"') PutChar('\\');
        PutChar(IsControl(*c) ? ControlStandIn : static_cast<char>(*c));
    }
}

}  // namespace Trivex
