// The scene writer of option r, and what it notes while the drawing is
// read: the colours of the LAYER table and the first VIEW. Reads Names,
// SceneNames, SceneBox and SceneSample; frames the camera on the dense part
// of what was drawn, and a flat drawing with wires as a plan; writes the
// scene to Out once the include is complete.
#include <cctype>
#include <cmath>
#include <cstdio>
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
#include "wire.h"

namespace Trivex {

// The LAYER table: names as the texture rule leaves them, and colours.
static TextTable_Type LayerNames;
static std::int16_t* LayerColours = nullptr;
static std::int16_t* LayerFlags = nullptr;
static std::uint32_t LayerColourSlots = 0;

static ViewPort_Type FirstView;
static int HaveView = 0;

// The box the camera frames, and the points drawn outside it.
static Box_Type Frame = EmptyBox;
static double Outside = 0;
// A flat drawing with wires: drawn as a plan.
static int Plan = 0;

void NoteLayer(const char* Name, std::int16_t Colour, std::int16_t Flags) {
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
        LayerFlags = static_cast<std::int16_t*>(ResizeBlock(LayerFlags, LayerColourSlots * sizeof(std::int16_t)));
    }
    LayerColours[n] = Colour;
    LayerFlags[n] = Flags;
}

int LayerHiddenBy(const char* Texture) {
    const std::int64_t n = FindText(LayerNames, Texture, std::strlen(Texture));
    if (n < 0) return -1;
    if (LayerFlags[n] & 1) return OnLayerFrozen;
    return LayerColours[n] < 0 ? OnLayerOff : -1;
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
    std::free(LayerFlags);
    LayerColours = LayerFlags = nullptr;
    LayerColourSlots = 0;
    FirstView = {};
    HaveView = 0;
    Frame = EmptyBox;
    Outside = 0;
    Plan = 0;
    CameraGuard = -1;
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

// A fraction of 0 to 1 with three decimals.
static void PutFraction(long double value) {
    long v = std::lround(std::fmin(1.0L, std::fmax(0.0L, value)) * 1000);
    PutChar(v >= 1000 ? '1' : '0');
    PutChar('.');
    PutChar(static_cast<char>('0' + (v / 100) % 10));
    PutChar(static_cast<char>('0' + (v / 10) % 10));
    PutChar(static_cast<char>('0' + v % 10));
}

static void PutColour(const char* keyword, const Vec& c) {
    Put(keyword);
    Put(" <");
    PutFraction(c.x);
    PutChar(',');
    PutFraction(c.y);
    PutChar(',');
    PutFraction(c.z);
    PutChar('>');
}

// A drawing colour (0xRRGGBB, sRGB) as a material's: a third of its
// saturation taken off and its range kept within 0.10 to 0.88, so that
// white is a light grey and black a dark one, both apart from the
// background, and no colour glares at full strength.
// A plan's lines are drawn on a dark ground, as CAD draws model space:
// there the range is kept within 0.32 to 0.92, so that the darkest colour
// stands out from the ground too, and white is nearly white.
static Vec TonedColour(std::uint32_t rgb) {
    const Vec c = {((rgb >> 16) & 0xFF) / 255.0L, ((rgb >> 8) & 0xFF) / 255.0L, (rgb & 0xFF) / 255.0L};
    const long double grey = 0.2126L * c.x + 0.7152L * c.y + 0.0722L * c.z;
    const Vec muted = Plus({grey, grey, grey}, Times(0.65L, Minus(c, {grey, grey, grey})));
    if (Plan) return Plus({0.32L, 0.32L, 0.32L}, Times(0.60L, muted));
    return Plus({0.10L, 0.10L, 0.10L}, Times(0.78L, muted));
}

// The colour of a layer the drawing gives none for (no LAYER entry): the
// k-th such layer a soft colour of its own, the hues a golden angle apart,
// so that parts drawn on different layers stay apart in the picture.
static Vec DefaultLayerColour(std::uint32_t k) {
    const long double hue = std::fmod(k * 137.50776405003785L, 360.0L) / 60;
    const long double value = 0.80L, chroma = 0.35L * value;
    const long double x = chroma * (1 - std::fabs(std::fmod(hue, 2.0L) - 1));
    Vec c = {0, 0, 0};
    switch (static_cast<int>(hue)) {
        case 0: c = {chroma, x, 0}; break;
        case 1: c = {x, chroma, 0}; break;
        case 2: c = {0, chroma, x}; break;
        case 3: c = {0, x, chroma}; break;
        case 4: c = {x, 0, chroma}; break;
        default: c = {chroma, 0, x}; break;
    }
    const long double m = value - chroma;
    return Plus(c, {m, m, m});
}

constexpr const char* ModelFinish = " finish { ambient 0.12 diffuse 0.75 specular 0.12 roughness 0.04 }";
// A plan is lit evenly from straight above: mostly by its own colour, so a
// wire's flanks are hardly darker than its crown.
constexpr const char* PlanFinish = " finish { ambient 0.6 diffuse 0.4 }";

// The textures the include names: first each layer's in an entity's own
// colour, which is the layer's own texture when the user declared that
// one, so that declaring a layer's texture re-textures all of the layer;
// then each layer's, coloured as its LAYER entry says.
static void WriteTextures() {
    Vec* colours = static_cast<Vec*>(ResizeBlock(nullptr, (Names.count + 1) * sizeof(Vec)));
    std::uint32_t unlisted = 0;
    for (std::uint32_t n = 0; n < Names.count; ++n) {
        if (!SceneNames[n].texture) continue;
        const char* name = NameOf(n);
        if (FindText(LayerNames, name, std::strlen(name)) >= 0)
            colours[n] = TonedColour(LayerColour(name));
        else
            colours[n] = DefaultLayerColour(unlisted++);
    }
    for (std::uint32_t k = 0; k < ColourTextureCount; ++k) {
        const ColourTexture_Type& t = ColourTextures[k];
        const char* identifier = TextOf(Identifiers, t.Identifier);
        const char* layer = IdentifierOf(t.Layer);
        Vec colour = colours[t.Layer];
        if (t.Colour & TrueColourFlag)
            colour = TonedColour(static_cast<std::uint32_t>(t.Colour) & 0xFFFFFF);
        else if (t.Colour >= 1 && t.Colour <= 255)
            colour = TonedColour(DxfColours[t.Colour]);
        Put("#ifndef (");
        Put(identifier);
        Put(")\n  #ifdef (");
        Put(layer);
        Put(")\n    #declare ");
        Put(identifier);
        Put(" = texture { ");
        Put(layer);
        Put(" }\n  #else\n    #declare ");
        Put(identifier);
        Put(" = texture { pigment { ");
        PutColour("color srgb", colour);
        if (t.Transmit != 0) {
            Put(" transmit ");
            PutFraction(t.Transmit / 100.0L);
        }
        Put(" }");
        Put(Plan ? PlanFinish : ModelFinish);
        Put(" }\n  #end\n#end\n");
    }
    for (std::uint32_t n = 0; n < Names.count; ++n) {
        if (!SceneNames[n].texture) continue;
        const char* identifier = IdentifierOf(n);
        Put("#ifndef (");
        Put(identifier);
        Put(")\n  #declare ");
        Put(identifier);
        Put(" = texture { pigment { ");
        PutColour("srgb", colours[n]);
        Put(" }");
        Put(Plan ? PlanFinish : ModelFinish);
        Put(" }\n#end\n");
    }
    std::free(colours);
}

// Half the horizontal angle of view, as a tangent: 40 degrees in all.
constexpr long double HalfAngleTangent = 0.36397023426620236135L;  // tan(20 degrees)

// A drawing whose height is below this share of its width or depth is
// flat: a plan, seen from straight above.
constexpr long double FlatShare = 0.04L;

// The frame: the box of all that was written, or only its dense part when
// that is much smaller (bounds.h says how it is found), so that a few
// far-off objects do not make the drawing a speck; Outside is then how many
// of the objects drawn lie beyond it, as far as the sample tells.
static long double Diagonal(const Box_Type& b) {
    if (BoxIsEmpty(b) || !Finite(b)) return 0;
    const long double dx = static_cast<long double>(b.max.x) - b.min.x, dy = static_cast<long double>(b.max.y) - b.min.y,
                      dz = static_cast<long double>(b.max.z) - b.min.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

static void FindFrame() {
    EndObject();
    Frame = SceneBox;
    Outside = 0;
    if (BoxIsEmpty(SceneBox) || !Finite(SceneBox)) return;
    Frame = DenseBox(SceneSample, SceneBox);
    if (!(Frame.min == SceneBox.min && Frame.max == SceneBox.max))
        Outside = ShareOutside(SceneSample, Frame) * SceneSample.Weight;
}

double PointsOutsideFrame() { return Outside; }

static void PutFrameNote() {
    if (BoxIsEmpty(Frame) || (Frame.min == SceneBox.min && Frame.max == SceneBox.max)) return;
    char line[160];
    std::snprintf(line, sizeof line, "// Framed on the dense part of it: some %.0f of its %.0f objects drawn lie outside,\n", Outside,
                  SceneSample.Weight);
    Put(line);
    Put("// within the box of all that was written, from ");
    PutVec({SceneBox.min.x, SceneBox.min.y, SceneBox.min.z});
    Put(" to ");
    PutVec({SceneBox.max.x, SceneBox.max.y, SceneBox.max.z});
    Put(".\n");
}

// A flat drawing with wires is drawn as a plan: seen straight down through
// an orthographic camera that fits the frame with a tenth to spare, on a
// plain dark ground, lit evenly by one parallel light from above without
// shadows.
static void WritePlanCamera(Vec low, Vec high) {
    const Vec centre = Times(0.5L, Plus(low, high));
    long double width = 1.1L * (high.x - low.x), depth = 1.1L * (high.y - low.y);
    if (!(width > 0) && !(depth > 0)) width = depth = 1;
    const long double above = (high.z - low.z) + std::fmax(width, depth);
    Put("background { color srgb <0.09,0.10,0.12> }\n");
    Put("\n// What the drawing shows, seen from straight above as a plan, being flat: the\n// frame runs from ");
    PutVec(low);
    Put(" to ");
    PutVec(high);
    Put(".\n");
    PutFrameNote();
    Put("// Its z axis is up and it is right-handed: hence the sky and the negated right.\n");
    Put("camera {\n  orthographic\n  location ");
    PutVec(Plus(centre, {0, 0, above}));
    Put("\n  sky <0,1,0>\n  right -x * max(");
    WriteNumber(static_cast<float>(width));
    Put(", ");
    WriteNumber(static_cast<float>(depth));
    Put(" * image_width / image_height)\n  up y * max(");
    WriteNumber(static_cast<float>(depth));
    Put(", ");
    WriteNumber(static_cast<float>(width));
    Put(" * image_height / image_width)\n  look_at ");
    PutVec(centre);
    Put("\n}\n\nlight_source { ");
    PutVec(Plus(centre, {0, 0, 2 * above}));
    Put(" color rgb 1 parallel point_at ");
    PutVec(centre);
    Put(" shadowless }\n");
}

static bool IsFlat(const Box_Type& b) {
    if (BoxIsEmpty(b) || !Finite(b)) return false;
    const long double extent = std::fmax(static_cast<long double>(b.max.x) - b.min.x,
                                         static_cast<long double>(b.max.y) - b.min.y);
    return extent > 0 && static_cast<long double>(b.max.z) - b.min.z <= FlatShare * extent;
}

static void WriteCameraAndLights() {
    // The frame, or a unit cube at the origin when nothing measurable was
    // written; a flat or single point still gets some depth.
    Box_Type box = Frame;
    if (BoxIsEmpty(box) || !Finite(box)) box = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const Vec low = {box.min.x, box.min.y, box.min.z}, high = {box.max.x, box.max.y, box.max.z};
    if (Plan) {
        WritePlanCamera(low, high);
        return;
    }
    const Vec centre = Times(0.5L, Plus(low, high));
    Vec half = Times(0.5L, Minus(high, low));
    const long double extent = std::fmax(half.x, half.y);
    const bool flat = extent > 0 && half.z <= FlatShare * extent;
    if (Dot(half, half) == 0) half = {0.5L, 0.5L, 0.5L};

    // Towards the viewer: straight above a flat drawing; else the first
    // view's direction from its target (groups 11, 21, 31), or the
    // south-east, above.
    Vec toward = {1, -1, 1};
    const char* whence = "from the south-east, above";
    if (flat) {
        toward = {0, 0, 1};
        whence = "seen from straight above as a plan, being flat";
    } else if (HaveView) {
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

    // The sky darkens from the top of the picture to its foot, so that any
    // colour stands apart from most of it: light, dark and mid alike.
    Put("sky_sphere {\n  pigment {\n    gradient ");
    PutVec(up);
    Put("\n    color_map { [0 color srgb <0.20,0.23,0.28>] [1 color srgb <0.70,0.76,0.84>] }\n"
        "    scale 0.7\n    translate ");
    PutVec(Times(-0.35L, up));
    Put("\n  }\n}\n");

    Put("\n// What the drawing shows, ");
    Put(whence);
    Put(": its box runs from ");
    PutVec(low);
    Put(" to ");
    PutVec(high);
    Put(".\n");
    PutFrameNote();
    Put("// Its z axis is up and it is right-handed: hence the sky and the negated right.\n");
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

    // A broad key light above and to the left of the camera, whose shadows
    // are soft, and a weak fill light from its right and below, far out
    // from the box: every face that the camera sees gets light.
    const long double distance = 10 * radius;
    Put("light_source {\n  ");
    PutVec(Plus(centre, Times(distance, Unit(Plus(toward, Plus(Times(0.8L, up), Times(-0.5L, right)))))));
    // Turned to face the box by orient, which wants axes of one length.
    Put("\n  color rgb 0.85\n  area_light ");
    PutVec({2 * radius, 0, 0});
    Put(", ");
    PutVec({0, 2 * radius, 0});
    Put(", 5, 5\n  adaptive 1 jitter circular orient\n}\n");
    Put("light_source { ");
    PutVec(Plus(centre, Times(distance, Unit(Plus(toward, Plus(Times(-0.3L, up), Times(0.8L, right)))))));
    Put(" color rgb 0.35 shadowless }\n");

    // A ground under a 3-D drawing not seen from below, to catch its
    // shadows; a hair below the box, so that faces lying on its floor are
    // not lost in the ground.
    if (!flat && toward.z > -0.05L) {
        Put("\nplane {\n  z, ");
        WriteNumber(static_cast<float>(low.z - 1e-3L * radius));
        Put("\n  texture { pigment { color srgb <0.52,0.50,0.47> } finish { ambient 0.12 diffuse 0.7 } }\n}\n");
    }
}

// A word of the shell command in the head comment, in single quotes when it
// needs them; a control character stands in as scene_text.h has it (it
// would end the comment).
static void PutShellWord(const char* word) {
    int plain = 1;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(word); *c; ++c)
        if (!(std::isalnum(*c) || std::strchr("+-_./=,:@%", *c))) plain = 0;
    if (!plain) PutChar('\'');
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(word); *c; ++c) {
        if (*c == '\'') Put("'\\''");
        else PutChar(IsControl(*c) ? ControlStandIn : static_cast<char>(*c));
    }
    if (!plain) PutChar('\'');
}

void WriteReadyScene(const char* Include, const char* Scene, const char* Folder) {
    // The scene's path, whole: the include's name with ".pov", so the two
    // share a folder, and the include is named in it by its own name.
    static char path[2 * 4096 + 4], word[2 * 4096 + 8];
    if (Scene[0] == '/') std::snprintf(path, sizeof path, "%s", Scene);
    else std::snprintf(path, sizeof path, "%s/%s", Folder, Scene);
    const char* base = std::strrchr(Include, '/');
    base = base ? base + 1 : Include;

    Put("// Renders ");
    PutCommentText(base);
    Put(": a scene written by TRIVEX " TRIVEX_VERSION ".\n");
    Put("// From any folder, anti-aliased (the picture goes to the folder POV-Ray runs in):\n//   povray ");
    const int folder = static_cast<int>(std::strrchr(path, '/') - path);
    std::snprintf(word, sizeof word, "+L%.*s", folder == 0 ? 1 : folder, path);
    PutShellWord(word);
    PutChar(' ');
    std::snprintf(word, sizeof word, "+I%s", path);
    PutShellWord(word);
    Put(" +W640 +H480 +A0.1 +AM2 +R2 -D\n");
    Put("// A texture declared before this file is read replaces the one given here;\n"
        "// a layer's texture also replaces the layer's entity colours (its name with\n"
        "// _C, _RGB or _T after it), unless one of those is declared itself.\n");
    Put("#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n");
    FindFrame();
    Plan = WiresOn && IsFlat(Frame);
    WriteTextures();
    if (CameraGuard >= 0) {
        // The include's cameras give way to the one below.
        Put("#declare ");
        Put(TextOf(Identifiers, static_cast<std::uint32_t>(CameraGuard)));
        Put(" = 1;\n");
    }
    // The wires' radius from the frame, before the include's own default
    // from the header.
    if (WiresOn) {
        Put("#declare " WireRadiusName " = ");
        WriteNumber(WireRadiusFor(Diagonal(Frame)));
        Put(";\n");
    }
    Put("\n#include \"");
    PutStringText(base);
    Put("\"\n\n");
    WriteCameraAndLights();
}

}  // namespace Trivex
