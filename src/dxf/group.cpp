// The DXF group reader and the Assign conversions: the hot path of every run.
#include "group.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chars.h"
#include "digits.h"
#include "exit.h"
#include "float_rounding.h"
#include "group_binary.h"
#include "progress.h"

namespace Trivex {

Group_Type Group;

void InputError(const Group_Type& g, const char* what) {
    EraseProgress();
    std::cerr.flush();  // the warnings before it come before it
    *ConsoleOut << "Line [" << g.line << "] Error in input file : " << what << "\n";
    ExitProgram(1);
}

static inline int DigitOf(int c, int base) {
    int d;
    if (IsDigit(c)) d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return -1;
    return d < base ? d : -1;
}

// The code line: blanks (empty lines too), a sign, then a decimal, octal
// (leading 0) or hexadecimal (0x) number.
static void ReadCode(Input_Type& in, Group_Type& g) {
    int c;
    do c = NextByte(in); while (IsSpace(c));
    if (c < 0) InputError(g, "Unexpected end of file.");
    int negative = 0;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = NextByte(in);
    }
    if (!IsDigit(c)) InputError(g, c < 0 ? "Unexpected end of file." : "Invalid group code.");
    int base = 10;
    std::uint32_t number = 0;
    if (c == '0') {
        int p = PeekByte(in);
        if (p == 'x' || p == 'X') {
            NextByte(in);
            base = 16;
        } else {
            base = 8;
        }
    } else {
        number = static_cast<std::uint32_t>(c - '0');
    }
    for (;;) {
        int d = DigitOf(PeekByte(in), base);
        if (d < 0) break;
        NextByte(in);
        number = number * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    }
    if (negative) number = 0u - number;
    g.code = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
}

const char ValueLineWithoutEnd[] = "Value line of more than 4194304 bytes without a line end.";
static_assert(LongestValueLine == 4194304, "the message names the bound");

// The value line, up to its LF or the end of the input, CRs dropped. Its
// first MaxValueLength characters are kept, the rest read and dropped.
__attribute__((noinline)) static void ReadValue(Input_Type& in, Group_Type& g) {
    char* v = g.value;
    std::size_t length = 0;  // characters kept
    std::size_t taken = 0;   // bytes of the line read so far
    for (;;) {
        if (in.next == in.end && !RefillInput(in)) break;
        std::size_t n = static_cast<std::size_t>(in.end - in.next);
        const unsigned char* lf = static_cast<const unsigned char*>(std::memchr(in.next, '\n', n));
        const unsigned char* stop = lf ? lf : in.end;
        n = static_cast<std::size_t>(stop - in.next);
        if (n > LongestValueLine - taken) InputError(g, ValueLineWithoutEnd);
        taken += n;
        if (length < MaxValueLength) {
            const std::size_t room = MaxValueLength - length;
            if (!std::memchr(in.next, '\r', n)) {
                const std::size_t kept = n < room ? n : room;
                std::memcpy(v + length, in.next, kept);
                length += kept;
            } else {
                for (const unsigned char* p = in.next; p < stop && length < MaxValueLength; ++p)
                    if (*p != '\r') v[length++] = static_cast<char>(*p);
            }
        }
        in.next = stop;
        if (lf) {
            ++in.next;
            break;
        }
    }
    v[length] = '\0';
}

// The usual code line, whole in the buffer: blanks, a decimal number of up
// to five digits that does not start with 0 (or a lone 0), and LF or CR LF.
// Returns where the value line starts, having stored the code; nullptr,
// having stored nothing, for anything else, which the general way reads.
// Needs 16 bytes at hand.
static inline const unsigned char* ReadUsualCode(const unsigned char* p, Group_Type& g) {
    const unsigned char* limit = p + 8;
    while (*p == ' ' && p < limit) ++p;
    unsigned code;
    if (*p >= '1' && *p <= '9') {
        code = *p++ - '0';
        for (int i = 0; i < 4 && IsDigit(*p); ++i) code = code * 10 + (*p++ - '0');
        if (IsDigit(*p)) return nullptr;
    } else if (*p == '0' && !IsDigit(p[1]) && p[1] != 'x' && p[1] != 'X') {
        code = 0;
        ++p;
    } else {
        return nullptr;
    }
    // The one character after the number is the LF; a CR before it is
    // dropped as everywhere.
    if (*p == '\r') ++p;
    if (*p != '\n') return nullptr;
    g.code = static_cast<std::int16_t>(static_cast<std::uint16_t>(code));
    return p + 1;
}

// The LFs and CRs among the 32 bytes at p, one bit a byte, first byte
// lowest. SSE2 is part of every x86-64; elsewhere a plain loop.
struct LineEnds {
    std::uint32_t lf, cr;
};
static inline LineEnds FindLineEnds(const unsigned char* p) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    auto mask = [](__m128i x) { return static_cast<std::uint32_t>(_mm_movemask_epi8(x)); };
    return {mask(_mm_cmpeq_epi8(a, lf)) | mask(_mm_cmpeq_epi8(b, lf)) << 16,
            mask(_mm_cmpeq_epi8(a, cr)) | mask(_mm_cmpeq_epi8(b, cr)) << 16};
#else
    LineEnds e{0, 0};
    for (int i = 0; i < 32; ++i) {
        e.lf |= std::uint32_t{p[i] == '\n'} << i;
        e.cr |= std::uint32_t{p[i] == '\r'} << i;
    }
    return e;
#endif
}

// The first `length` (below 32) of the 32 bytes at p into value, the rest
// of the 32 zero: no byte store of the NUL after the block, as a word load
// of Assign that took in both stores could not be served from the store
// queue and waited for them to reach the cache.
static inline void StoreValue(char* value, const unsigned char* p, int length) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i n = _mm_set1_epi8(static_cast<char>(length));
    const __m128i first = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i second = _mm_add_epi8(first, _mm_set1_epi8(16));
    _mm_store_si128(reinterpret_cast<__m128i*>(value), _mm_and_si128(a, _mm_cmpgt_epi8(n, first)));
    _mm_store_si128(reinterpret_cast<__m128i*>(value + 16), _mm_and_si128(b, _mm_cmpgt_epi8(n, second)));
#else
    std::memcpy(value, p, 32);
    value[length] = '\0';
#endif
}

// Bytes that must stand at hand for the quick way: a usual code line (15
// at most) and the 32 bytes looked at for the value's line end.
constexpr std::size_t QuickWindow = 48;

// Nearly every group of a drawing is a short code line and a value of
// fewer than 32 characters. Those are taken in one pass: the code parsed
// where it stands, the value's line end found among 32 bytes at once, and
// the value stored with one fixed-size copy (the bytes past its end are
// copied too and cut off by the NUL). A CR is allowed only as the last
// character before the LF; anything else goes the general way. Returns 0
// with the input untouched when the code line is not the usual one.
static inline int ReadUsualGroup(Input_Type& in, Group_Type& g) {
    const unsigned char* p = ReadUsualCode(in.next, g);
    if (!p) return 0;
    const LineEnds e = FindLineEnds(p);
    if (e.lf != 0) {
        const int n = std::countr_zero(e.lf);
        const std::uint32_t cr = e.cr & ((std::uint32_t{1} << n) - 1);
        if (cr == 0 || cr == std::uint32_t{1} << (n - 1)) {
            StoreValue(g.value, p, n - (cr != 0));
            g.text = reinterpret_cast<const char*>(p);
            in.next = p + n + 1;
            return 1;
        }
    }
    in.next = p;
    ReadValue(in, g);
    return 1;
}

// The general way, out of line: kept apart, it leaves the quick way a
// function that saves and restores no registers of its own.
__attribute__((noinline)) static void ReadGroupGenerally(Input_Type& in, Group_Type& g) {
    ReadCode(in, g);
    // The line end of the code line: exactly one character, whatever it is.
    if (NextByte(in) < 0) {
        g.value[0] = '\0';
        return;
    }
    ReadValue(in, g);
}

Input_Type& operator>>(Input_Type& in, Group_Type& g) {
    if (g.lastread) {
        g.lastread = 0;
        return in;
    }
    g.line += 2;
    g.hasnumber = g.textpending = 0;
    g.text = g.value;
    if (in.form != TextForm) {
        ReadBinaryGroup(in, g);
        return in;
    }
    if (static_cast<std::size_t>(in.end - in.next) >= QuickWindow || FillInput(in, QuickWindow) >= QuickWindow) {
        if (ReadUsualGroup(in, g)) return in;
    }
    ReadGroupGenerally(in, g);
    return in;
}

void Assign(char* Value, const Group_Type& g) {
    if (g.textpending) {
        *WriteNumberText(Value, g) = '\0';
        return;
    }
#if defined(__SSE2__)
    // Nearly every text is shorter than 32 characters: its NUL stands in
    // the 32 bytes the quick way stored, which are copied as they stand,
    // the two loads matching those two stores.
    const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(g.value));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(g.value + 16));
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero)) | _mm_movemask_epi8(_mm_cmpeq_epi8(b, zero))) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Value), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Value + 16), b);
        return;
    }
#endif
    std::memcpy(Value, g.value, std::strlen(g.value) + 1);
}

// Powers of ten that a double holds exactly.
static const double ExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// How many of the eight bytes of x (first byte lowest) are decimal digits
// before the first that is not. A byte is a digit when its high nibble is
// 3 and adding 6 leaves it 3; a carry out of a byte of 0xFA or more only
// reaches bytes after that one, which is not a digit itself.
static inline int LeadingDigits(std::uint64_t x) {
    constexpr std::uint64_t High = 0xF0F0F0F0F0F0F0F0u, Three = 0x3030303030303030u, Six = 0x0606060606060606u;
    const std::uint64_t other = ((x & High) ^ Three) | (((x + Six) & High) ^ Three);
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The number the first k (0 to 7) digit bytes of x spell: the digits moved
// to the top as the last of eight, then pairs, fours and eights combined
// by multiplying in each lane.
static inline std::uint64_t DigitsValue(std::uint64_t x, int k) {
    if (k == 0) return 0;
    x = (x - 0x3030303030303030u) << (8 * (8 - k));
    x = x * 10 + (x >> 8);
    return ((x & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
            ((x >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >> 32;
}

static inline std::uint64_t Load8(const char* s) {
    std::uint64_t x;
    std::memcpy(&x, s, 8);
    return x;
}

// The number eight digit values spell (one a byte, the first lowest):
// pairs, fours, then the eight, each step one multiply in every lane.
static inline std::uint64_t EightDigits(std::uint64_t x) {
    x = (x * (10 * 256 + 1)) >> 8;
    x = ((x & 0x00FF00FF00FF00FFu) * (100 * 65536 + 1)) >> 16;
    return ((x & 0x0000FFFF0000FFFFu) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// Eight characters less '0' each: digits become their values, anything
// else 10 or more. A borrow out of a byte below '0' only reaches the bytes
// after it, which come after the first that is not a digit.
static inline std::uint64_t DigitValues(std::uint64_t x) { return x - 0x3030303030303030u; }

// How many of the eight values (first byte lowest) are digits before the
// first that is not: a byte of 10 to 127 gets its top bit from adding 118,
// one of 128 or more has it; a carry out of the sum starts at such a byte.
static inline int DigitRun(std::uint64_t x) {
    return std::countr_zero(((x + 0x7676767676767676u) | x) & 0x8080808080808080u) / 8;
}

// The usual value, a sign, up to seven digits, a point and up to seven
// more, and no exponent: both parts read eight bytes at a time, the whole
// digits moved to the top of their word and the places kept at the bottom
// of theirs, so that the two words spell the whole part and the value's
// 1e8-fold part below it. Both make at most 15 digits, exact in a double,
// as is 1e8, so their quotient rounded once is the double strtod gives,
// and its float the very result the general way below gives. Returns 0
// for any other value.
// Only the first 18 bytes from v are read; past the value's end its NUL or
// its line end stops the digits first.
static inline int AssignUsualFloat(float& Value, const char* v) {
    const int negative = v[0] == '-';
    const char* s = v + negative;
    const std::uint64_t x = DigitValues(Load8(s));
    const int whole = DigitRun(x);
    if (whole == 8) return 0;
    // Digit values at the top, zeros below; a whole of none shifts all out.
    const std::uint64_t top = (x << (8 * (7 - whole))) << 8;
    double d;
    if (s[whole] == '.') {
        const std::uint64_t y = DigitValues(Load8(s + whole + 1));
        const int places = DigitRun(y);
        const char after = s[whole + 1 + places];
        if (places == 8 || whole + places == 0 || after == 'e' || after == 'E') return 0;
        const std::uint64_t bottom = y & ((std::uint64_t{1} << (8 * places)) - 1);
        const auto m = static_cast<std::int64_t>(EightDigits(top) * 100000000 + EightDigits(bottom));
        // The product by the reciprocal is within two units of the quotient;
        // the division, which takes several times as long, only where that
        // could round to another float.
        d = static_cast<double>(m) * 1e-8;
        if (!RoundsToFloatAlike(d) && m != 0) d = static_cast<double>(m) / 1e8;
    } else {
        const char after = s[whole];
        if (whole == 0 || after == 'e' || after == 'E') return 0;
        d = static_cast<double>(static_cast<std::int64_t>(EightDigits(top)));
    }
    Value = static_cast<float>(negative ? -d : d);
    return 1;
}

void Assign(float& Value, const Group_Type& g) {
    // What their texts would give: "inf" and "nan" read as 0, and the
    // decimal of an integer rounds once to the double nearest it.
    if (g.hasnumber == 1) {
        Value = std::isfinite(g.number) ? static_cast<float>(g.number) : 0.0f;
        return;
    }
    if (g.hasnumber == 2) {
        Value = static_cast<float>(static_cast<double>(g.integer));
        return;
    }
    if (!AssignUsualFloat(Value, g.text ? g.text : g.value)) AssignGeneralFloat(Value, g);
}

// Everything else: blanks, a plus sign, many digits, an exponent.
__attribute__((noinline)) void AssignGeneralFloat(float& Value, const Group_Type& g) {
    const char* s = g.value;
    while (IsSpace(*s)) ++s;
    const char* start = s;
    int negative = 0;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // Digits into a 64-bit integer, up to 19 of them; a non-zero digit past
    // those makes the value inexact here.
    std::uint64_t m = 0;
    int exponent = 0, digits = 0, inexact = 0;
    for (; IsDigit(*s); ++s, ++digits) {
        if (m < UINT64_C(1000000000000000000)) m = m * 10 + static_cast<unsigned>(*s - '0');
        else ++exponent, inexact |= *s != '0';
    }
    if (*s == '.') {
        for (++s; IsDigit(*s); ++s, ++digits) {
            if (m < UINT64_C(1000000000000000000)) m = m * 10 + static_cast<unsigned>(*s - '0'), --exponent;
            else inexact |= *s != '0';
        }
    }
    if (digits == 0) {
        Value = 0.0f;
        return;
    }
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        int minus = 0;
        if (*e == '+' || *e == '-') minus = *e++ == '-';
        if (IsDigit(*e)) {
            int x = 0;
            for (; IsDigit(*e); ++e) x = x < 100000 ? x * 10 + (*e - '0') : x;
            exponent += minus ? -x : x;
            s = e;
        }
    }
    double d;
    if (!inexact && m <= (UINT64_C(1) << 53) && exponent >= -22 && exponent <= 22) {
        // Both operands exact: one correctly rounded operation, as strtod.
        d = static_cast<double>(m);
        d = exponent < 0 ? d / ExactPowers[-exponent] : d * ExactPowers[exponent];
        if (negative) d = -d;
    } else {
        // from_chars takes no plus sign; it rounds exactly as strtod does.
        const char* first = *start == '+' ? start + 1 : start;
        auto result = std::from_chars(first, s, d);
        if (result.ec != std::errc()) {
            // Out of the double range: let strtod give its infinity or zero.
            char text[MaxValueLength + 1];
            std::size_t n = static_cast<std::size_t>(s - start);
            std::memcpy(text, start, n);
            text[n] = '\0';
            d = std::strtod(text, nullptr);
        }
    }
    Value = static_cast<float>(d);
}

// Decimal integer as a 32-bit long would hold it, saturated at its range.
static std::int32_t LongValue(const char* s) {
    while (IsSpace(*s)) ++s;
    int negative = 0;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    std::int64_t n = 0;
    while (IsDigit(*s)) {
        if (n <= INT64_C(0x80000000)) n = n * 10 + (*s - '0');
        ++s;
    }
    if (negative) n = -n;
    if (n > INT32_MAX) n = INT32_MAX;
    if (n < INT32_MIN) n = INT32_MIN;
    return static_cast<std::int32_t>(n);
}

// A binary number as LongValue reads its text: an integer held at the ends
// of the 32-bit range, a double by its shortest text, as from a text file.
__attribute__((noinline)) static std::int32_t LongValueOfNumber(const Group_Type& g) {
    if (g.hasnumber == 2) return static_cast<std::int32_t>(std::clamp<std::int64_t>(g.integer, INT32_MIN, INT32_MAX));
    char text[32];
    *WriteNumberText(text, g) = '\0';
    return LongValue(text);
}

// The usual integer, up to 16 blanks (DXF right-justifies them), a minus
// and up to seven digits, read eight bytes at a time: far inside the 32
// bits, so it is what LongValue gives. Returns 0 for any other value.
static inline int UsualInteger(std::int32_t& Value, const Group_Type& g) {
    const char* text = g.text ? g.text : g.value;
    const char* s = text;
    while (*s == ' ' && s - text < 16) ++s;
    if (*s == ' ') return 0;
    const int negative = *s == '-';
    const std::uint64_t x = Load8(s + negative);
    const int digits = LeadingDigits(x);
    if (digits < 1 || digits > 7) return 0;
    const std::int32_t n = static_cast<std::int32_t>(DigitsValue(x, digits));
    Value = negative ? -n : n;
    return 1;
}

void Assign(std::int32_t& Value, const Group_Type& g) {
    if (g.textpending) {
        Value = LongValueOfNumber(g);
        return;
    }
    if (!UsualInteger(Value, g)) Value = LongValue(g.value);
}

void Assign(std::int16_t& Value, const Group_Type& g) {
    std::int32_t n;
    if (g.textpending)
        n = LongValueOfNumber(g);
    else if (!UsualInteger(n, g))
        n = LongValue(g.value);
    Value = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(n)));
}

}  // namespace Trivex
