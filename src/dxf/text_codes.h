// The characters of a TEXT, ATTRIB or MTEXT as plain UTF-8: the drawing's
// bytes taken as UTF-8 where they form it and as Windows-1252 where they do
// not (drawings before R2007 use the code page), \U+XXXX and the %% codes
// made characters, an MTEXT's inline codes stripped and its \P breaks made
// line ends. Pure functions: no globals.
#pragma once
#include <cstdint>

namespace Trivex {

// Writes the plain text of Length bytes at Raw into Plain, which must hold
// PlainTextRoom(Length) bytes, lines apart by '\n' (only MTEXT has more
// than one), NUL-terminated. Returns its length. The result is valid UTF-8
// and holds no control character but '\n'.
std::int32_t PlainText(const char* Raw, std::int32_t Length, int MText, char* Plain);
inline std::int64_t PlainTextRoom(std::int32_t Length) { return 3 * static_cast<std::int64_t>(Length) + 1; }

// The code point at s (n bytes left, n > 0), and in *used the bytes it
// takes: a well-formed UTF-8 sequence, else one byte as Windows-1252.
std::uint32_t NextCodePoint(const unsigned char* s, std::int64_t n, int* used);
// The UTF-8 bytes of a code point into out (4 bytes of room); returns the
// count. A surrogate or one past U+10FFFF gives U+FFFD.
int PutUtf8(std::uint32_t c, char* out);

}  // namespace Trivex
