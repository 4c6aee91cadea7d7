// The scene ready to render (option r): a .pov file that declares a texture
// for every layer the include uses, coloured as the drawing's LAYER table
// says, includes the include, and adds a camera that frames the whole
// drawing (z up, right-handed, as the drawing is; only its dense part when a
// few far-off objects would make the rest a speck; a flat drawing with
// wires as a plan) and lights placed from that box. Owns the layer colours
// and the first view noted during the run; the names and boxes come from
// names.h and bounds.h.
#pragma once
#include <cstdint>

#include "records.h"

namespace Trivex {

// A LAYER table entry: its name (as read), its colour number (group 62;
// negative when the layer is off) and its flags (group 70; bit 1 frozen).
// The first entry of a name counts. Kept only with ReadyScene on.
void NoteLayer(const char* Name, std::int16_t Colour, std::int16_t Flags);
// Why the entities of a layer (named as the texture rule leaves it) are
// hidden: OnLayerFrozen, OnLayerOff (look.h), or -1 when they show.
int LayerHiddenBy(const char* Texture);
// A VIEW table entry; the first one sets the scene camera's direction.
void NoteView(const ViewPort_Type& View);

// The sRGB colour (0xRRGGBB) a layer's texture gets: its LAYER table colour
// through the DXF colour index, or a neutral grey.
std::uint32_t LayerColour(const char* Texture);
extern const std::uint32_t DxfColours[256];
constexpr std::uint32_t NoColour = 0xB3B3B3;

// Writes the scene to Out. Include is the include file's name as TRIVEX was
// given it (the scene's #include names it so, which POV-Ray finds from the
// folder TRIVEX ran in), Scene the scene's own, Folder that folder, for the
// command in the head comment that renders it from elsewhere.
void WriteReadyScene(const char* Include, const char* Scene, const char* Folder);
// After WriteReadyScene: how many of the points drawn lie outside the
// camera's frame (an estimate from a sample of them); 0 when it frames all.
double PointsOutsideFrame();

// Every global of the scene writers as at program start: the names and
// their boxes (names.h), the scene box (bounds.h), the layer colours, the
// hidden counts (look.h) and the first view. One run's worth; the next run
// starts from here.
void ResetScene();

}  // namespace Trivex
