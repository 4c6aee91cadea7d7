// The quoted string of a POV-Ray text object: only printable ASCII and
// \uXXXX escapes between the quotes. The rule of scene_text.h (a quote and
// a backslash escaped, a control character as its stand-in), and past it
// every other character escaped, which POV-Ray reads whatever its charset.
#include "string_literal.h"

#include "dxf/text_codes.h"
#include "scene_text.h"

namespace Trivex {

int FormatStringLiteral(const char* Text, std::int64_t Length, char* Literal, int* Cut) {
    static const char Hex[] = "0123456789ABCDEF";
    const unsigned char* s = reinterpret_cast<const unsigned char*>(Text);
    int n = 0;
    Literal[n++] = '"';
    std::int64_t at = 0;
    while (at < Length) {
        int used = 1;
        std::uint32_t c = NextCodePoint(s + at, Length - at, &used);
        char piece[6];
        int size = 0;
        if (c < 0x80 && IsControl(static_cast<unsigned char>(c))) c = ControlStandIn;
        if (c == '"' || c == '\\') {
            piece[size++] = '\\';
            piece[size++] = static_cast<char>(c);
        } else if (c < 0x80) {
            piece[size++] = static_cast<char>(c);
        } else if (c > 0xFFFF) {
            piece[size++] = '?';
        } else {
            piece[size++] = '\\';
            piece[size++] = 'u';
            for (int shift = 12; shift >= 0; shift -= 4) piece[size++] = Hex[(c >> shift) & 0xF];
        }
        if (n - 1 + size > LiteralMost) {
            *Cut = 1;
            break;
        }
        for (int k = 0; k < size; ++k) Literal[n++] = piece[k];
        at += used;
    }
    Literal[n++] = '"';
    Literal[n] = '\0';
    return n;
}

}  // namespace Trivex
