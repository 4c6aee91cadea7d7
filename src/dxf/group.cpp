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
#include "group_quick.h"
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
__attribute__((noinline)) void ReadValue(Input_Type& in, Group_Type& g) {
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

#if defined(TRIVEX_WIDE_FLOATS)
int WideFloats = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
#else
int WideFloats = 0;
#endif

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

void Assign(std::int32_t& Value, const Group_Type& g) {
    if (g.textpending) {
        Value = LongValueOfNumber(g);
        return;
    }
    if (!UsualInteger(Value, g.text ? g.text : g.value)) Value = LongValue(g.value);
}

void Assign(std::int16_t& Value, const Group_Type& g) {
    std::int32_t n;
    if (g.textpending)
        n = LongValueOfNumber(g);
    else if (!UsualInteger(n, g.text ? g.text : g.value))
        n = LongValue(g.value);
    Value = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(n)));
}

}  // namespace Trivex
