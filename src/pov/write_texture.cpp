// The texture statement that names a POV-Ray texture after a layer, and the
// conversion of layer names to mixed case. Reads ConvertLayerNames and
// index; writes to Out. A layer named "0", or one whose name begins with a
// non-zero number, gets the default grey instead of a name; any other name
// is written as its identifier (names.h).
#include <cstdlib>
#include <cstring>

#include "chars.h"
#include "names.h"
#include "options.h"
#include "output.h"
#include "povout.h"

namespace Trivex {

void TextureConvert(char* Texture) {
    int capital = 1;
    for (int pos = 0; Texture[pos] != '\0'; ++pos) {
        char c = Texture[pos];
        if (capital == 1) {
            capital = 0;
        } else if (c >= 'A' && c <= 'Z') {
            Texture[pos] = static_cast<char>(c - 'A' + 'a');
        } else {
            capital = 1;
        }
    }
}

// 1 when the name begins with a number that is not zero: decimal digits
// with one point at most and an optional exponent, or, after an explicit
// sign only, INF (not zero) or NAN (counts as zero). No hexadecimal form.
static int LeadingNumberIsNonZero(const char* s) {
    while (IsSpace(*s)) ++s;
    const char* start = s;
    int sign = 0;
    if (*s == '+' || *s == '-') {
        sign = 1;
        ++s;
    }
    if (sign && s[0] == 'I' && s[1] == 'N' && s[2] == 'F') return 1;
    if (sign && s[0] == 'N' && s[1] == 'A' && s[2] == 'N') return 0;
    int digits = 0, nonzero = 0;
    while (IsDigit(*s)) nonzero |= *s++ != '0', ++digits;
    if (*s == '.') {
        ++s;
        while (IsDigit(*s)) nonzero |= *s++ != '0', ++digits;
    }
    if (digits == 0 || !nonzero) return 0;
    if (*s != 'e' && *s != 'E') return 1;  // at most 255 digits: never underflows
    const char* x = s + 1;
    if (*x == '+' || *x == '-') ++x;
    if (!IsDigit(*x)) return 1;  // "1e" or "1e+": the exponent is no part of it
    while (IsDigit(*x)) ++x;
    // Only an exponent can take the value out of the double range; below it
    // the value is zero, above it infinite and so not zero.
    char text[TextSize];
    std::size_t n = static_cast<std::size_t>(x - start);
    std::memcpy(text, start, n);
    text[n] = '\0';
    return std::strtod(text, nullptr) != 0.0;
}

std::uint32_t WriteName(const char* Name, NameUse use) {
    const std::uint32_t n = NameNumber(Name, use);
    Put(IdentifierOf(n));
    return n;
}

// The texture line itself, worked out from the name.
static void WriteTextureLine(char* Layer) {
    // Both tests look at the name as given, before any conversion.
    int nonzero = LeadingNumberIsNonZero(Layer);
    int test = Layer[0] == '0' && Layer[1] == '\0';
    if (ConvertLayerNames != 0) TextureConvert(Layer);
    Put(Indent(index));
    Put("texture { ");
    if (nonzero || test) {
        Put("pigment { color red 0.5 green 0.5 blue 0.5 }");
    } else if (Layer[0] != '\0') {
        // Entering the name may move SceneNames: its number first.
        const std::uint32_t n = WriteName(Layer, AsTexture);
        MarkName(n, AsTexture);
    }
    Put(" }\n");
}

// The last texture line as it was written, with what it was made from: the
// name as passed, the conversion option and the level, on which alone the
// line depends. A drawing's entities come in long runs on one layer (often
// every 3DFACE of it), and working the line out again for each cost more
// than writing the rest of a face.
constexpr std::size_t TextureLineSize = 1024;
static struct {
    char layer[TextSize];
    std::int16_t convert, level;
    std::size_t length;  // 0: none kept
    char text[TextureLineSize];
} LastTexture;

void ResetTextureLine() { LastTexture.length = 0; }

void WriteTexture(char* Layer) {
    if (LastTexture.length != 0 && LastTexture.convert == ConvertLayerNames && LastTexture.level == index &&
        std::strcmp(LastTexture.layer, Layer) == 0) {
        PutBytes(LastTexture.text, LastTexture.length);
        return;
    }
    // Room first, so that the line lands whole in the buffer to be kept.
    if (Out.used + TextureLineSize > OutputBufferSize) FlushOutput();
    const std::size_t start = Out.used;
    LastTexture.length = 0;
    std::strcpy(LastTexture.layer, Layer);
    LastTexture.convert = ConvertLayerNames;
    LastTexture.level = index;
    WriteTextureLine(Layer);
    if (Out.used > start && Out.used - start <= TextureLineSize) {
        LastTexture.length = Out.used - start;
        std::memcpy(LastTexture.text, Out.buffer + start, LastTexture.length);
    }
}

}  // namespace Trivex
