// The texture statement that names a POV-Ray texture after a layer, and the
// conversion of layer names to mixed case. Reads ConvertLayerNames and
// index; writes to Out. A layer named "0", or one whose name begins with a
// non-zero number, gets the default grey instead of a name; any other name
// is written as its identifier (names.h).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The last texture lines as they were written, with what each was made
// from: the name as passed, the conversion option and the level, on which
// alone the line depends. A drawing's entities come in long runs on one
// layer (often every 3DFACE of it), or alternate between a few layers, and
// working the line out again for each cost more than writing the rest of a
// face. The line last used is tried first; a new line takes the slots in
// turn.
constexpr std::size_t TextureLineSize = 1024;
constexpr int KeptTextureLines = 8;
struct KeptTexture_Type {
    char layer[TextSize];
    std::int16_t convert, level;
    std::size_t length;  // 0: none kept
    char text[TextureLineSize];
};
static KeptTexture_Type KeptTextures[KeptTextureLines];
static int LastKept = 0, NextKept = 0;

void ResetTextureLine() {
    for (KeptTexture_Type& k : KeptTextures) k.length = 0;
    LastKept = NextKept = 0;
}

// A kept line out; a short one, as nearly all are, by one copy of a fixed
// size rather than a call.
constexpr std::size_t ShortLine = 64;
static inline void PutKept(const KeptTexture_Type& k) {
    if (k.length > ShortLine) {
        PutBytes(k.text, k.length);
        return;
    }
    if (Out.used + ShortLine > OutputBufferSize) FlushOutput();
    std::memcpy(Out.buffer + Out.used, k.text, ShortLine);
    Out.used += k.length;
}

static inline int IsKept(const KeptTexture_Type& k, const char* Layer) {
    return k.length != 0 && k.convert == ConvertLayerNames && k.level == index && std::strcmp(k.layer, Layer) == 0;
}

// The same for a Layer of TextSize bytes: a name shorter than 32 bytes is
// compared whole from two 16-byte loads, each matching a store that the
// reader wrote it with, where strcmp's wider loads waited for those stores.
static inline int IsKeptName(const KeptTexture_Type& k, const char* Layer) {
    if (k.length == 0 || k.convert != ConvertLayerNames || k.level != index) return 0;
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Layer));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Layer + 16));
    const __m128i zero = _mm_setzero_si128();
    const std::uint32_t ends = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero))) |
                               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero))) << 16;
    if (ends != 0) {
        const __m128i ka = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.layer));
        const __m128i kb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.layer + 16));
        const std::uint32_t same = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, ka))) |
                                   static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, kb))) << 16;
        // Every byte up to and with the first NUL.
        return (~same & (ends ^ (ends - 1))) == 0;
    }
#endif
    return std::strcmp(k.layer, Layer) == 0;
}

int PutKeptTexture(const char* Layer) {
    const KeptTexture_Type& k = KeptTextures[LastKept];
    if (!IsKeptName(k, Layer)) return 0;
    PutKept(k);
    return 1;
}

void WriteTexture(char* Layer) {
    if (IsKept(KeptTextures[LastKept], Layer)) {
        PutKept(KeptTextures[LastKept]);
        return;
    }
    for (int slot = 0; slot < KeptTextureLines; ++slot) {
        if (slot != LastKept && IsKept(KeptTextures[slot], Layer)) {
            LastKept = slot;
            PutKept(KeptTextures[slot]);
            return;
        }
    }
    // Room first, so that the line lands whole in the buffer to be kept.
    if (Out.used + TextureLineSize > OutputBufferSize) FlushOutput();
    const std::size_t start = Out.used;
    KeptTexture_Type& kept = KeptTextures[NextKept];
    kept.length = 0;
    std::strcpy(kept.layer, Layer);
    kept.convert = ConvertLayerNames;
    kept.level = index;
    WriteTextureLine(Layer);
    if (Out.used > start && Out.used - start <= TextureLineSize) {
        kept.length = Out.used - start;
        std::memcpy(kept.text, Out.buffer + start, kept.length);
        LastKept = NextKept;
        NextKept = (NextKept + 1) % KeptTextureLines;
    }
}

}  // namespace Trivex
