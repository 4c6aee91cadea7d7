// POV-Ray string literals of text objects from UTF-8 text, quotes and all,
// so that no text can close the string and write scene code of its own:
// scene_text.h's rule for strings, with every character past ASCII
// escaped and the length POV-Ray takes kept. Pure functions: no globals.
#pragma once
#include <cstdint>

namespace Trivex {

// POV-Ray refuses a string of more than 255 characters as written.
constexpr int LiteralMost = 250;
constexpr int LiteralRoom = LiteralMost + 3;

// Writes Length bytes of Text as a quoted literal into Literal
// (LiteralRoom bytes), NUL-terminated, and returns its length. Printable
// ASCII stands as it is, with a backslash before '"' and '\'; every other
// character is written \uXXXX, which POV-Ray reads whatever its charset;
// one past U+FFFF, which that cannot name, as '?'; a control character as
// ControlStandIn (scene_text.h). Bytes that are no UTF-8 are taken as Windows-1252. What would
// pass LiteralMost characters between the quotes is cut, at a whole
// character; *Cut is set to 1 then (left alone otherwise).
int FormatStringLiteral(const char* Text, std::int64_t Length, char* Literal, int* Cut);

}  // namespace Trivex
