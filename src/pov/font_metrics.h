// The metrics of the font that text is written in (timrom.ttf, which POV-Ray
// ships): each character's glyph with its advance width and left side
// bearing, and the kerning pairs, in the font's units. The table is
// generated from the font (font_table.cpp); the text writer lays out lines
// of glyphs by it as POV-Ray lays out a text object.
#pragma once
#include <cstdint>

namespace Trivex {

struct FontGlyph_Type {
    std::uint32_t Code;    // the character (Unicode)
    std::uint16_t Glyph;   // its glyph in the font
    std::int16_t Advance;  // font units
    std::int16_t Bearing;  // left side bearing, font units
    std::uint8_t Blank;    // 1: the glyph has no outline (a space)
};

struct FontKern_Type {
    std::uint16_t Left, Right;  // glyphs
    std::int16_t Value;         // font units, added to the left one's advance
};

extern const int FontUnits;       // units per em
extern const int FontGlyphSlots;  // glyphs in the font: each Glyph is below
extern const FontGlyph_Type FontGlyphs[];  // by Code, ascending
extern const int FontGlyphCount;
extern const FontKern_Type FontKerns[];  // by Left, then Right
extern const int FontKernCount;

// The character's entry, or nullptr when the font lacks it.
const FontGlyph_Type* FindGlyph(std::uint32_t Code);
// The kerning of the pair of glyphs, 0 when the font gives none.
int KernOf(std::uint16_t Left, std::uint16_t Right);

}  // namespace Trivex
