// Plain text from a TEXT's or an MTEXT's characters: the character set,
// the special-character codes (%%d, \U+00B0) and the MTEXT formatting codes
// (\P, \S1/2;, \H2.5x;, {\L...}). What a code only changes the look of
// (font, height, colour, underline, alignment) is dropped.
#include "text_codes.h"

namespace Trivex {

namespace {

// Windows-1252 from 0x80 to 0x9F; the bytes from 0xA0 up are Latin-1's.
// The five it leaves undefined stand for themselves.
const std::uint16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint32_t FromByte(unsigned char b) { return b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : b; }

int HexDigit(std::uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

// The code points of the raw text, read one at a time.
struct Reader {
    const unsigned char* s;
    std::int64_t n;
    std::int64_t at;
    // The code point k places ahead (0 past the end), and the bytes up to it.
    std::uint32_t Peek(int k, std::int64_t* bytes = nullptr) const {
        std::int64_t p = at;
        std::uint32_t c = 0;
        for (int i = 0; i <= k; ++i) {
            if (p >= n) return 0;
            int used = 1;
            c = NextCodePoint(s + p, n - p, &used);
            p += used;
        }
        if (bytes) *bytes = p - at;
        return c;
    }
    std::uint32_t Take() {
        std::int64_t bytes = 0;
        const std::uint32_t c = Peek(0, &bytes);
        at += bytes;
        return c;
    }
    int AtEnd() const { return at >= n; }
};

struct Writer {
    char* out;
    std::int32_t length;
    void Put(std::uint32_t c) {
        // Tabs and other controls show as a blank; a line end only where
        // the caller asks for one.
        if (c < 0x20 || c == 0x7F) c = ' ';
        length += PutUtf8(c, out + length);
    }
    void LineEnd() { out[length++] = '\n'; }
};

// \U+XXXX: four hexadecimal digits after "U+", at the reader (after the
// backslash). Returns 0 when they are not there, and reads nothing then.
std::uint32_t UnicodeEscape(Reader& r) {
    if (r.Peek(0) != 'U' || r.Peek(1) != '+') return 0;
    std::uint32_t c = 0;
    for (int k = 0; k < 4; ++k) {
        const int d = HexDigit(r.Peek(2 + k));
        if (d < 0) return 0;
        c = c * 16 + static_cast<std::uint32_t>(d);
    }
    for (int k = 0; k < 6; ++k) r.Take();
    return c;
}

// %%d, %%p, %%c, %%%, %%nnn; the underline, overline and strike-through
// toggles (%%u, %%o, %%k) give nothing. At the reader after "%%". Returns
// 1 when a code was read, with *c the character or 0 for none.
int PercentCode(Reader& r, std::uint32_t* c) {
    const std::uint32_t k = r.Peek(0);
    switch (k | 0x20) {
        case 'd': *c = 0x00B0; break;  // degree
        case 'p': *c = 0x00B1; break;  // plus-minus
        case 'c': *c = 0x00D8; break;  // diameter
        case 'u': case 'o': case 'k': *c = 0; break;
        default:
            if (k == '%') {
                *c = '%';
                break;
            }
            if (k >= '0' && k <= '9' && r.Peek(1) >= '0' && r.Peek(1) <= '9' && r.Peek(2) >= '0' && r.Peek(2) <= '9') {
                const std::uint32_t v = (k - '0') * 100 + (r.Peek(1) - '0') * 10 + (r.Peek(2) - '0');
                r.Take();
                r.Take();
                *c = v < 256 ? FromByte(static_cast<unsigned char>(v)) : 0;
                break;
            }
            return 0;
    }
    r.Take();
    return 1;
}

// A stacked fraction, \S...;: the upper and lower parts with a slash
// between, "1/2", whichever of / # ^ the drawing stacks them with.
void StackedText(Reader& r, Writer& w) {
    while (!r.AtEnd()) {
        const std::uint32_t c = r.Take();
        if (c == ';') return;
        if (c == '\\' && !r.AtEnd()) {
            w.Put(r.Take());
        } else if (c == '^' || c == '#') {
            w.Put('/');
        } else {
            w.Put(c);
        }
    }
}

void SkipToSemicolon(Reader& r) {
    while (!r.AtEnd() && r.Take() != ';') {
    }
}

// One MTEXT code, at the reader after its backslash.
void MTextCode(Reader& r, Writer& w) {
    if (const std::uint32_t u = UnicodeEscape(r)) {
        w.Put(u);
        return;
    }
    const std::uint32_t c = r.Take();
    switch (c) {
        case 'P': case 'X': case 'N': w.LineEnd(); break;
        case '~': w.Put(' '); break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
        case 'A': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h':
        case 'Q': case 'q': case 'T': case 't': case 'W': case 'w': case 'p':
            SkipToSemicolon(r);
            break;
        case 'S': StackedText(r, w); break;
        case 'M':
            // \M+nXXXX, a character of an East Asian code page: no table here.
            if (r.Peek(0) == '+') {
                for (int k = 0; k < 6 && !r.AtEnd(); ++k) r.Take();
                w.Put('?');
            } else {
                w.Put('M');
            }
            break;
        case 0: w.Put('\\'); break;  // a backslash at the very end
        default: w.Put(c); break;    // \\ \{ \} and the rest stand for themselves
    }
}

}  // namespace

std::uint32_t NextCodePoint(const unsigned char* s, std::int64_t n, int* used) {
    const unsigned char b = s[0];
    *used = 1;
    if (b < 0x80) return b;
    int tail = 0;
    std::uint32_t c = 0, least = 0;
    if (b >= 0xC2 && b <= 0xDF) tail = 1, c = b & 0x1F, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) tail = 2, c = b & 0x0F, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) tail = 3, c = b & 0x07, least = 0x10000;
    else return FromByte(b);
    if (n <= tail) return FromByte(b);
    for (int k = 1; k <= tail; ++k) {
        if ((s[k] & 0xC0) != 0x80) return FromByte(b);
        c = (c << 6) | (s[k] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return FromByte(b);
    *used = tail + 1;
    return c;
}

int PutUtf8(std::uint32_t c, char* out) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

std::int32_t PlainText(const char* Raw, std::int32_t Length, int MText, char* Plain) {
    // No byte gives more than three: one of the code page gives at most
    // three, a UTF-8 sequence keeps its length, and every code gives fewer
    // bytes than it takes.
    Reader r{reinterpret_cast<const unsigned char*>(Raw), Length > 0 ? Length : 0, 0};
    Writer w{Plain, 0};
    while (!r.AtEnd()) {
        const std::uint32_t c = r.Take();
        if (c == '%' && r.Peek(0) == '%') {
            Reader ahead = r;
            ahead.Take();
            std::uint32_t made = 0;
            if (PercentCode(ahead, &made)) {
                r = ahead;
                if (made) w.Put(made);
                continue;
            }
            w.Put(c);
        } else if (c == '^' && !r.AtEnd()) {
            // Caret notation of a control character; "^ " is the caret itself.
            const std::uint32_t k = r.Take();
            if (k == ' ')
                w.Put('^');
            else if (MText && (k == 'J' || k == 'M'))
                w.LineEnd();
            else
                w.Put(k >= '@' && k <= '_' ? ' ' : k);
        } else if (c == '\\') {
            if (MText) {
                MTextCode(r, w);
            } else if (const std::uint32_t u = UnicodeEscape(r)) {
                w.Put(u);
            } else {
                w.Put(c);
            }
        } else if (MText && (c == '{' || c == '}')) {
            // Grouping braces only scope the codes inside them.
        } else {
            w.Put(c);
        }
    }
    Plain[w.length] = '\0';
    return w.length;
}

}  // namespace Trivex
