// The look of entities in the scene: the texture statement every writer
// calls, what the walker asks of each entity read, and the textures of a
// layer in the colours its entities give (the ready scene declares them,
// write_scene.cpp). Reads ReadyScene and ConvertLayerNames; writes to Out;
// owns the hidden counts and the colour textures, one run's worth.
#include "look.h"

#include <cstdlib>
#include <cstring>

#include "dxf/census.h"
#include "names.h"
#include "output.h"
#include "povout.h"
#include "scene.h"

namespace Trivex {

std::int64_t HiddenCount[HiddenKinds];

// The colour textures met, by a key made of the layer's number and the
// look; ColourTextures[k] belongs to key k.
static TextTable_Type ColourKeys;
ColourTexture_Type* ColourTextures = nullptr;
std::uint32_t ColourTextureCount = 0;
static std::uint32_t ColourTextureSlots = 0;

// The layer asked about last, as given, and what it answered: a layer's
// entities mostly come one after another.
static char LastLayer[TextSize];
static int LastHidden = -2;  // -2: none asked yet

// The last texture line written with the ready scene, with what it was
// made from: runs of entities of one layer and look are the rule, and
// working the line out again for each cost a third of a face's time.
static struct {
    char layer[TextSize];
    std::int32_t colour;
    std::int16_t transmit, level, convert;
    std::size_t length;  // 0: none kept
    char text[IdentifierSize + 32];
} LastLine;

void ResetLook() {
    for (auto& n : HiddenCount) n = 0;
    ClearTextTable(ColourKeys);
    std::free(ColourTextures);
    ColourTextures = nullptr;
    ColourTextureCount = ColourTextureSlots = 0;
    LastHidden = -2;
    LastLine.length = 0;
}

// The name as the texture rule and the LAYER table hold it: converted to
// mixed case when names are, and "0" for an entity that names no layer.
static void LayerKey(const char* Layer, char* key) {
    std::strncpy(key, Layer[0] ? Layer : "0", TextSize - 1);
    key[TextSize - 1] = '\0';
    if (ConvertLayerNames != 0) TextureConvert(key);
}

int ShownInScene(const char* Layer, const Look_Type& Look) {
    int why = -1;
    if (Look.Invisible == 1) {
        why = Invisible;
    } else if (Look.PaperSpace == 1) {
        why = InPaperSpace;
    } else {
        if (LastHidden == -2 || std::strcmp(LastLayer, Layer) != 0) {
            char key[TextSize];
            LayerKey(Layer, key);
            LastHidden = LayerHiddenBy(key);
            std::strncpy(LastLayer, Layer, TextSize - 1);
            LastLayer[TextSize - 1] = '\0';
        }
        why = LastHidden;
    }
    if (why < 0) return 1;
    static const char* const Why[HiddenKinds] = {"on a layer off", "on a frozen layer", "invisible",
                                                 "in paper space"};
    ++HiddenCount[why];
    CountHidden(Why[why]);
    return 0;
}

// Layer 0 inside a block stands for the layer of the INSERT that places it,
// and colour 0 (by block) for the INSERT's colour: such a member takes the
// texture of the object that places the block, as POV-Ray gives an untextured
// part of a union. Every other member needs its own.
static int TakesPlacingTexture(const char* Layer, const Look_Type& Look) {
    if (Look.TrueColour >= 0) return 0;
    if (Look.Colour == ColourNumber::ByBlock) return 1;
    const int byLayer = Look.Colour < 1 || Look.Colour > 255;
    return byLayer && (Layer[0] == '\0' || (Layer[0] == '0' && Layer[1] == '\0'));
}

WriteMode SceneMemberMode(const char* Layer, const Look_Type& Look, WriteMode Mode) {
    // Asked once of every entity before it is written: the one before is done.
    EndObject();
    if (Mode == Single) return Single;
    return TakesPlacingTexture(Layer, Look) ? Multiple : Single;
}

// The colour and transparency a look gives of its own: Colour ByLayer when
// it takes its layer's. Colour 0 outside a block shows as colour 7, as CAD
// shows it.
static void OwnColour(const Look_Type& Look, std::int32_t& colour, std::int16_t& transmit) {
    if (Look.TrueColour >= 0) colour = TrueColourFlag | (Look.TrueColour & 0xFFFFFF);
    else if (Look.Colour >= 1 && Look.Colour <= 255) colour = Look.Colour;
    else if (Look.Colour == ColourNumber::ByBlock) colour = 7;
    else colour = ColourNumber::ByLayer;
    transmit = 0;
    // Only a value the entity gives itself (bit 25); its alpha 0 is clear.
    if (Look.Transparency & 0x02000000) {
        const int alpha = Look.Transparency & 0xFF;
        transmit = static_cast<std::int16_t>(((255 - alpha) * 100 + 127) / 255);
    }
}

static char* AppendHex(char* s, std::uint32_t v) {
    for (int shift = 20; shift >= 0; shift -= 4) *s++ = "0123456789ABCDEF"[(v >> shift) & 0xF];
    return s;
}

static char* AppendNumber(char* s, std::uint32_t v) {
    char digits[12];
    int d = 0;
    do digits[d++] = static_cast<char>('0' + v % 10), v /= 10;
    while (v);
    while (d) *s++ = digits[--d];
    return s;
}

// The texture of layer number n in the colour and transparency given: its
// identifier, made the first time as the layer's with "_C" and the colour
// number, "_RGB" and the true colour in hex, and "_T" and the transmit in
// hundredths. The layer's own texture when neither is given.
static const char* ColourTextureOf(std::uint32_t n, std::int32_t colour, std::int16_t transmit) {
    if (colour == ColourNumber::ByLayer && transmit == 0) return IdentifierOf(n);
    char key[64];
    char* k = AppendNumber(key, n);
    *k++ = ' ';
    k = AppendNumber(k, static_cast<std::uint32_t>(colour));
    *k++ = ' ';
    k = AppendNumber(k, static_cast<std::uint32_t>(transmit));
    const std::size_t length = static_cast<std::size_t>(k - key);
    const std::int64_t found = FindText(ColourKeys, key, length);
    if (found >= 0) return TextOf(Identifiers, ColourTextures[found].Identifier);

    char tail[32];
    char* t = tail;
    if (colour & TrueColourFlag) {
        t = AppendHex(std::strcpy(t, "_RGB") + 4, static_cast<std::uint32_t>(colour) & 0xFFFFFF);
    } else if (colour != ColourNumber::ByLayer) {
        t = AppendNumber(std::strcpy(t, "_C") + 2, static_cast<std::uint32_t>(colour));
    }
    if (transmit != 0) t = AppendNumber(std::strcpy(t, "_T") + 2, static_cast<std::uint32_t>(transmit));
    *t = '\0';
    // The layer's part cut so that the whole keeps within an identifier,
    // with room for a suffix of the rule.
    char base[IdentifierSize];
    const std::size_t tailLength = static_cast<std::size_t>(t - tail);
    std::size_t kept = std::strlen(IdentifierOf(n));
    if (kept + tailLength > IdentifierSize - 12) kept = IdentifierSize - 12 - tailLength;
    std::memcpy(base, IdentifierOf(n), kept);
    std::memcpy(base + kept, tail, tailLength + 1);
    const std::uint32_t identifier = MadeIdentifier(base);

    const std::uint32_t k2 = AddText(ColourKeys, key, length);
    if (k2 >= ColourTextureSlots) {
        ColourTextureSlots = ColourKeys.capacity;
        ColourTextures = static_cast<ColourTexture_Type*>(
            ResizeBlock(ColourTextures, ColourTextureSlots * sizeof(ColourTexture_Type)));
    }
    ColourTextures[k2] = {n, identifier, colour, transmit};
    ColourTextureCount = k2 + 1;
    return TextOf(Identifiers, identifier);
}

void WriteTexture(char* Layer, const Look_Type& Look, WriteMode Mode) {
    if (!ReadyScene) {
        WriteTexture(Layer);
        return;
    }
    // An INSERT in a block that takes the colour of what places it.
    if (Mode == Multiple && TakesPlacingTexture(Layer, Look)) return;
    std::int32_t colour;
    std::int16_t transmit;
    OwnColour(Look, colour, transmit);
    if (LastLine.length != 0 && LastLine.colour == colour && LastLine.transmit == transmit &&
        LastLine.level == index && LastLine.convert == ConvertLayerNames && std::strcmp(LastLine.layer, Layer) == 0) {
        PutBytes(LastLine.text, LastLine.length);
        return;
    }
    char key[TextSize];
    LayerKey(Layer, key);
    // Entering the name may move SceneNames: its number first.
    const std::uint32_t n = NameNumber(key);
    MarkName(n, AsTexture);
    const char* identifier = ColourTextureOf(n, colour, transmit);
    // The line as Put writes it, with its CR LF.
    char* t = LastLine.text;
    const char* indent = Indent(index);
    const std::size_t blanks = std::strlen(indent), length = std::strlen(identifier);
    std::memcpy(t, indent, blanks);
    t += blanks;
    std::memcpy(t, "texture { ", 10);
    t += 10;
    std::memcpy(t, identifier, length);
    t += length;
    std::memcpy(t, " }\r\n", 4);
    t += 4;
    LastLine.length = static_cast<std::size_t>(t - LastLine.text);
    std::strncpy(LastLine.layer, Layer, TextSize - 1);
    LastLine.layer[TextSize - 1] = '\0';
    LastLine.colour = colour;
    LastLine.transmit = transmit;
    LastLine.level = index;
    LastLine.convert = ConvertLayerNames;
    PutBytes(LastLine.text, LastLine.length);
}

}  // namespace Trivex
