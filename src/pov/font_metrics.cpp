// Look-ups in the font's table (font_table.cpp): a character's glyph and a
// pair's kerning, each a binary search of a sorted table.
#include "font_metrics.h"

namespace Trivex {

const FontGlyph_Type* FindGlyph(std::uint32_t Code) {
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

int KernOf(std::uint16_t Left, std::uint16_t Right) {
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

}  // namespace Trivex
