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
// see MemberMode) and INSERTs in either mode write it. Without the ready
// scene it is the layer's (WriteTexture(char*), which may change Layer in
// place). With it, it is the layer's in the entity's own colour: true
// colour (420), else the colour index (62), else the layer's; with its
// transparency (440) as transmit; a layer "0" or no layer is layer "0"; and
// an INSERT inside a block whose colour comes from what places the block
// writes none.
void WriteTexture(char* Layer, const Look_Type& Look, WriteMode Mode);

// 1 when the entity is to be converted: always without the ready scene;
// with it, not when invisible (60), in paper space (67) or on a layer that
// is off or frozen, each of which is counted for the end-of-run note.
int ShownInScene(const char* Layer, const Look_Type& Look);
inline int Shown(const char* Layer, const Look_Type& Look) { return !ReadyScene || ShownInScene(Layer, Look); }

// What the ready scene left hidden, by why; each is counted for the end-of-
// run note too (CountHidden, dxf/census.h), by why as its kind. These
// and the colour textures below are emptied by ResetLook, which ResetScene
// calls.
enum HiddenKind { OnLayerOff, OnLayerFrozen, Invisible, InPaperSpace, HiddenKinds };
extern std::int64_t HiddenCount[HiddenKinds];
void ResetLook();

// The textures the include names for a layer in a colour of an entity's
// own, each declared by the scene before the layer's (write_scene.cpp):
// Layer is the layer's number in Names, Identifier the texture's in
// Identifiers, Colour the colour index 1 to 255, TrueColourFlag with
// 0xRRGGBB, or ColourNumber::ByLayer for the layer's colour, and Transmit
// the transparency in hundredths.
constexpr std::int32_t TrueColourFlag = 0x1000000;
struct ColourTexture_Type {
    std::uint32_t Layer;
    std::uint32_t Identifier;
    std::int32_t Colour;
    std::int16_t Transmit;
};
extern ColourTexture_Type* ColourTextures;
extern std::uint32_t ColourTextureCount;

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
