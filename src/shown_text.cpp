// Console text with its control characters escaped (shown_text.h).
#include "shown_text.h"

namespace Trivex {

// The length of the well-formed UTF-8 character at s that is no C1 control,
// or 0 (overlong forms, surrogates and code points past U+10FFFF included).
static int CharacterLength(const unsigned char* s) {
    const unsigned char c = s[0];
    auto tail = [](unsigned char t) { return (t & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return tail(s[1]) && !(c == 0xC2 && s[1] < 0xA0) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(s[1]) || !tail(s[2])) return 0;
        if (c == 0xE0 && s[1] < 0xA0) return 0;
        if (c == 0xED && s[1] >= 0xA0) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(s[1]) || !tail(s[2]) || !tail(s[3])) return 0;
        if (c == 0xF0 && s[1] < 0x90) return 0;
        if (c == 0xF4 && s[1] >= 0x90) return 0;
        return 4;
    }
    return 0;
}

std::ostream& operator<<(std::ostream& out, Escaped shown) {
    static const char Hex[] = "0123456789ABCDEF";
    const unsigned char* s = reinterpret_cast<const unsigned char*>(shown.text);
    while (*s) {
        const unsigned char c = *s;
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') out << '\\';
            out << static_cast<char>(c);
            ++s;
            continue;
        }
        const int n = c >= 0x80 ? CharacterLength(s) : 0;
        if (n > 0) {
            out.write(reinterpret_cast<const char*>(s), n);
            s += n;
            continue;
        }
        const char escaped[4] = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
        out.write(escaped, 4);
        ++s;
    }
    return out;
}

}  // namespace Trivex
