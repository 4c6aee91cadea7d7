// Look-ups in the font's table (font_table.cpp): a character's glyph (by
// index below U+0100, else a binary search) and a pair's kerning (a table
// of every pair, made at the first look-up).
#include "font_metrics.h"

namespace Trivex {

namespace {

const FontGlyph_Type* SearchGlyph(std::uint32_t Code) {
    int low = 0, high = FontGlyphCount;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (FontGlyphs[mid].Code < Code)
            low = mid + 1;
        else
            high = mid;
    }
    return low < FontGlyphCount && FontGlyphs[low].Code == Code ? &FontGlyphs[low] : nullptr;
}

int SearchKern(std::uint16_t Left, std::uint16_t Right) {
    const std::uint32_t key = static_cast<std::uint32_t>(Left) << 16 | Right;
    int low = 0, high = FontKernCount;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const std::uint32_t at = static_cast<std::uint32_t>(FontKerns[mid].Left) << 16 | FontKerns[mid].Right;
        if (at < key)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < FontKernCount && FontKerns[low].Left == Left && FontKerns[low].Right == Right)
        return FontKerns[low].Value;
    return 0;
}

// The characters below U+0100, and the pairs of the first glyphs, each
// looked up once at the first look-up.
const FontGlyph_Type* LowGlyphs[256];
int LowGlyphsMade = 0;
constexpr int PairGlyphs = 256;
std::int16_t Pairs[PairGlyphs * PairGlyphs];
int PairsMade = 0;

}  // namespace

const FontGlyph_Type* FindGlyph(std::uint32_t Code) {
    if (Code >= 256) return SearchGlyph(Code);
    if (!LowGlyphsMade) {
        for (std::uint32_t c = 0; c < 256; ++c) LowGlyphs[c] = SearchGlyph(c);
        LowGlyphsMade = 1;
    }
    return LowGlyphs[Code];
}

int KernOf(std::uint16_t Left, std::uint16_t Right) {
    if (Left >= PairGlyphs || Right >= PairGlyphs) return SearchKern(Left, Right);
    if (!PairsMade) {
        for (int k = 0; k < FontKernCount; ++k)
            if (FontKerns[k].Left < PairGlyphs && FontKerns[k].Right < PairGlyphs)
                Pairs[FontKerns[k].Left * PairGlyphs + FontKerns[k].Right] = FontKerns[k].Value;
        PairsMade = 1;
    }
    return Pairs[Left * PairGlyphs + Right];
}

}  // namespace Trivex
