// How the drawing's look reaches the scene: the one texture statement every
// entity writer calls with its layer and look (records.h), and the walker's
// two questions about an entity just read: does it show, and does it stand
// in its block with a texture of its own. Without the ready scene (+r) the
// look is not read: the texture is the layer's, everything shows, and a
// block's members share the block's texture, as they always did.
#pragma once
#include <cstdint>


#include "options.h"
#include "records.h"

namespace Trivex {

// The texture statement of an entity at the current level. Single mode (an
// entity standing on its own, or a block member with a texture of its own,
// see MemberMode) and INSERTs in either mode write it; with the ready scene
// an INSERT inside a block whose colour comes from what places the block
// writes none. Layer may be changed in place, as WriteTexture(char*) does.
void WriteTexture(char* Layer, const Look_Type& Look, WriteMode Mode);

// 1 when the entity is to be converted: always without the ready scene;
// with it, not when invisible (60), in paper space (67) or on a layer that
// is off or frozen, each of which is counted for the end-of-run note.
int ShownInScene(const char* Layer, const Look_Type& Look);
inline int Shown(const char* Layer, const Look_Type& Look) { return !ReadyScene || ShownInScene(Layer, Look); }

// What the ready scene left hidden, by why, for the end-of-run note; emptied
// by ResetLook, which ResetScene calls.
enum HiddenKind { OnLayerOff, OnLayerFrozen, Invisible, InPaperSpace, HiddenKinds };
extern std::int64_t HiddenCount[HiddenKinds];
void ResetLook();

// The mode a block member is written in: Multiple (bare, taking the texture
// of what holds it) or Single (wrapped with a texture of its own). Without
// the ready scene, Mode itself.
WriteMode SceneMemberMode(const char* Layer, const Look_Type& Look, WriteMode Mode);
inline WriteMode MemberMode(const char* Layer, const Look_Type& Look, WriteMode Mode) {
    return ReadyScene ? SceneMemberMode(Layer, Look, Mode) : Mode;
}

// The same two questions of any record with a Layer and a Look, so that the
// walker asks them alike for every kind.
template <class Record>
inline int Shown(const Record& r) {
    return Shown(r.Layer, r.Look);
}
template <class Record>
inline WriteMode MemberMode(const Record& r, WriteMode Mode) {
    return MemberMode(r.Layer, r.Look, Mode);
}

}  // namespace Trivex
