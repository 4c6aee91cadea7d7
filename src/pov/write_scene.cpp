// The scene writer of option r, and what it notes while the drawing is
// read: the colours of the LAYER table and the first VIEW. Reads Names,
// SceneNames and SceneBox; writes the scene to Out once the include is
// complete.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bounds.h"
#include "look.h"
#include "names.h"
#include "options.h"
#include "output.h"
#include "povout.h"
#include "scene.h"
#include "scene_text.h"

namespace Trivex {

// The LAYER table: names as the texture rule leaves them, and colours.
static TextTable_Type LayerNames;
static std::int16_t* LayerColours = nullptr;
static std::uint32_t LayerColourSlots = 0;

static ViewPort_Type FirstView;
static int HaveView = 0;

void NoteLayer(const char* Name, std::int16_t Colour) {
    if (!ReadyScene) return;
    char name[TextSize];
    std::strncpy(name, Name, TextSize - 1);
    name[TextSize - 1] = '\0';
    if (ConvertLayerNames != 0) TextureConvert(name);
    const std::size_t length = std::strlen(name);
    if (FindText(LayerNames, name, length) >= 0) return;
    const std::uint32_t n = AddText(LayerNames, name, length);
    if (n >= LayerColourSlots) {
        LayerColourSlots = LayerNames.capacity;
        LayerColours =
            static_cast<std::int16_t*>(ResizeBlock(LayerColours, LayerColourSlots * sizeof(std::int16_t)));
    }
    LayerColours[n] = Colour;
}

void NoteView(const ViewPort_Type& View) {
    if (HaveView) return;
    FirstView = View;
    HaveView = 1;
}

std::uint32_t LayerColour(const char* Texture) {
    std::int64_t n = FindText(LayerNames, Texture, std::strlen(Texture));
    if (n < 0) return NoColour;
    // A layer that is off keeps its colour, negated.
    int c = LayerColours[n] < 0 ? -LayerColours[n] : LayerColours[n];
    return c >= 1 && c <= 255 ? DxfColours[c] : NoColour;
}

void ResetScene() {
    ResetNames();
    ResetLook();
    ResetBounds();
    ClearTextTable(LayerNames);
    std::free(LayerColours);
    LayerColours = nullptr;
    LayerColourSlots = 0;
    FirstView = {};
    HaveView = 0;
}

static void PutInteger(long value) {
    char digits[24];
    int n = 0;
    if (value < 0) PutChar('-'), value = -value;
    do digits[n++] = static_cast<char>('0' + value % 10), value /= 10;
    while (value);
    while (n) PutChar(digits[--n]);
}

struct Vec {
    long double x, y, z;
};
static Vec Minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
static Vec Plus(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
static Vec Times(long double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
static long double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
static Vec Unit(Vec a) {
    long double n = std::sqrt(Dot(a, a));
    return n > 0 ? Times(1 / n, a) : a;
}

// Written as the include's vectors are, each component rounded to float.
static void PutVec(Vec v) {
    WriteVector({static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
}

static bool Finite(const Box_Type& b) {
    const float v[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

static void WriteTextures() {
    for (std::uint32_t n = 0; n < Names.count; ++n) {
        if (!SceneNames[n].texture) continue;
        const char* identifier = IdentifierOf(n);
        const std::uint32_t rgb = LayerColour(TextOf(Names, n));
        Put("#ifndef (");
        Put(identifier);
        Put(")\n  #declare ");
        Put(identifier);
        Put(" = texture { pigment { srgb <");
        PutInteger(rgb >> 16);
        PutChar(',');
        PutInteger((rgb >> 8) & 0xFF);
        PutChar(',');
        PutInteger(rgb & 0xFF);
        Put("> / 255 } finish { ambient 0.15 diffuse 0.75 } }\n#end\n");
    }
}

// Half the horizontal angle of view, as a tangent: 40 degrees in all.
constexpr long double HalfAngleTangent = 0.36397023426620236135L;  // tan(20 degrees)

static void WriteCameraAndLights() {
    // The box, or a unit cube at the origin when nothing measurable was
    // written; a flat or single point still gets some depth.
    Box_Type box = SceneBox;
    if (BoxIsEmpty(box) || !Finite(box)) box = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const Vec low = {box.min.x, box.min.y, box.min.z}, high = {box.max.x, box.max.y, box.max.z};
    const Vec centre = Times(0.5L, Plus(low, high));
    Vec half = Times(0.5L, Minus(high, low));
    if (Dot(half, half) == 0) half = {0.5L, 0.5L, 0.5L};

    // Towards the viewer: the first view's direction from its target
    // (groups 11, 21, 31), or the south-east, above.
    Vec toward = {1, -1, 1};
    const char* whence = "from the south-east, above";
    if (HaveView) {
        const Vec v = {FirstView.Location.x, FirstView.Location.y, FirstView.Location.z};
        if (std::isfinite(Dot(v, v)) && Dot(v, v) > 0) {
            toward = v;
            whence = "along the first view of the drawing";
        }
    }
    toward = Unit(toward);
    // Straight down (or up) the z axis, north is up in the picture.
    Vec sky = {0, 0, 1};
    if (std::fabs(toward.x) < 1e-6L && std::fabs(toward.y) < 1e-6L) sky = {0, 1, 0};
    const Vec look = Times(-1, toward);
    const Vec right = Unit(Cross(look, sky));
    const Vec up = Cross(right, look);

    // How far back the camera must stand for each corner of the box to be
    // in the picture, with a tenth to spare: across, at the angle of view;
    // up, at that angle narrowed by the picture's shape, which only POV-Ray
    // knows, so that those distances are written as expressions of it. A
    // corner whose distance another's passes on both counts is left out.
    const long double spare = 1.1L;
    const long double radius = std::sqrt(Dot(half, half));
    long double across = 0;
    long double depth[8], rise[8];
    for (int k = 0; k < 8; ++k) {
        const Vec corner = {k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z};
        depth[k] = Dot(corner, toward);
        rise[k] = spare * std::fabs(Dot(corner, up)) / HalfAngleTangent;
        across = std::fmax(across, depth[k] + spare * std::fabs(Dot(corner, right)) / HalfAngleTangent);
        // Never at a corner itself, however the box lies.
        across = std::fmax(across, depth[k] + radius / 4);
    }

    Put("\n// The whole drawing, ");
    Put(whence);
    Put(": its box runs from ");
    PutVec(low);
    Put(" to ");
    PutVec(high);
    Put(".\n// Its z axis is up and it is right-handed: hence the sky and the negated right.\n");
    Put("camera {\n  location ");
    PutVec(centre);
    Put(" + ");
    PutVec(toward);
    Put(" * max(");
    WriteNumber(static_cast<float>(across));
    for (int k = 0; k < 8; ++k) {
        int passed = 0;
        for (int j = 0; j < 8 && !passed; ++j) {
            const bool same = depth[j] == depth[k] && rise[j] == rise[k];
            passed = depth[j] >= depth[k] && rise[j] >= rise[k] && (!same || j < k);
        }
        if (passed) continue;
        Put(", ");
        WriteNumber(static_cast<float>(depth[k]));
        Put(" + ");
        WriteNumber(static_cast<float>(rise[k]));
        Put(" * image_width / image_height");
    }
    Put(")\n  sky ");
    PutVec(sky);
    Put("\n  right -x * image_width / image_height\n  angle 40\n  look_at ");
    PutVec(centre);
    Put("\n}\n\n");

    // A key light above and to the left of the camera, and a softer one
    // from its right and below, far out from the box: every face that the
    // camera sees gets light from one of them.
    const long double distance = 10 * radius;
    Put("light_source { ");
    PutVec(Plus(centre, Times(distance, Unit(Plus(toward, Plus(Times(0.8L, up), Times(-0.5L, right)))))));
    Put(" color rgb 0.8 }\n");
    Put("light_source { ");
    PutVec(Plus(centre, Times(distance, Unit(Plus(toward, Plus(Times(-0.3L, up), Times(0.8L, right)))))));
    Put(" color rgb 0.4 shadowless }\n");
}

void WriteReadyScene(const char* Include, const char* Scene, const char* Folder) {
    Put("// Renders ");
    PutCommentText(Include);
    Put(": a scene written by TRIVEX " TRIVEX_VERSION ".\n// From the folder where TRIVEX ran: povray +I");
    PutCommentText(Scene);
    Put("\n// From anywhere else: povray +L");
    PutCommentText(Folder);
    Put(" +I");
    if (Scene[0] != '/') {
        PutCommentText(Folder);
        PutChar('/');
    }
    PutCommentText(Scene);
    Put("\n// A texture declared before this file is read replaces the one given here.\n");
    Put("#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n");
    Put("background { color srgb <0.92,0.94,0.97> }\n\n");
    WriteTextures();
    Put("\n#include \"");
    PutStringText(Include);
    Put("\"\n");
    WriteCameraAndLights();
}

}  // namespace Trivex
