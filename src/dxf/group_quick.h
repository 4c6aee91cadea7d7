// The quick ways of the group reader and of Assign, shared with the hot
// entity readers, which read their groups in place: the usual code line
// parsed where it stands, the value's line end found among 32 bytes at
// once, and numbers of the usual shapes read eight digits a word. Each
// returns 0 (or nullptr) for anything unusual, which the general ways take.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "chars.h"
#include "group.h"

namespace Trivex {

// The usual code line, whole in the buffer: blanks, a decimal number of up
// to five digits that does not start with 0 (or a lone 0), and LF or CR LF.
// Returns where the value line starts, having stored the code; nullptr,
// having stored nothing, for anything else, which the general way reads.
// Needs 16 bytes at hand.
inline const unsigned char* ReadUsualCode(const unsigned char* p, Group_Type& g) {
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
inline LineEnds FindLineEnds(const unsigned char* p) {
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
inline void StoreValue(char* value, const unsigned char* p, int length) {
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

// The bytes among the 16 at p that equal those at q, one bit a byte.
inline std::uint32_t SameBytes16(const unsigned char* p, const unsigned char* q) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)))));
#else
    std::uint32_t m = 0;
    for (int i = 0; i < 16; ++i) m |= std::uint32_t{p[i] == q[i]} << i;
    return m;
#endif
}

// The bytes among the 32 at p that equal those at q, one bit a byte, first
// byte lowest: a run of code and value lines known by its bytes told at once.
inline std::uint32_t SameBytes32(const unsigned char* p, const unsigned char* q) {
#if defined(__SSE2__)
    auto same = [](const unsigned char* a, const unsigned char* b) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
    };
    return same(p, q) | same(p + 16, q + 16) << 16;
#else
    std::uint32_t m = 0;
    for (int i = 0; i < 32; ++i) m |= std::uint32_t{p[i] == q[i]} << i;
    return m;
#endif
}

// Bytes that must stand at hand for the quick way: a usual code line (15
// at most) and the 32 bytes looked at for the value's line end.
constexpr std::size_t QuickWindow = 48;

inline std::uint64_t Load8(const char* s) {
    std::uint64_t x;
    std::memcpy(&x, s, 8);
    return x;
}

// The number eight digit values spell (one a byte, the first lowest):
// pairs, fours, then the eight, each step one multiply in every lane.
inline std::uint64_t EightDigits(std::uint64_t x) {
    x = (x * (10 * 256 + 1)) >> 8;
    x = ((x & 0x00FF00FF00FF00FFu) * (100 * 65536 + 1)) >> 16;
    return ((x & 0x0000FFFF0000FFFFu) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// Eight characters less '0' each: digits become their values, anything
// else 10 or more. A borrow out of a byte below '0' only reaches the bytes
// after it, which come after the first that is not a digit.
inline std::uint64_t DigitValues(std::uint64_t x) { return x - 0x3030303030303030u; }

// How many of the eight values (first byte lowest) are digits before the
// first that is not: a byte of 10 to 127 gets its top bit from adding 118,
// one of 128 or more has it; a carry out of the sum starts at such a byte.
inline int DigitRun(std::uint64_t x) {
    return std::countr_zero(((x + 0x7676767676767676u) | x) & 0x8080808080808080u) / 8;
}

// The usual value, a sign, up to seven digits, a point and up to seven
// more, and no exponent: both parts read eight bytes at a time, the whole
// digits moved to the top of their word and the places kept at the bottom
// of theirs, so that the two words spell the whole part and the value's
// 1e8-fold part below it. Both make at most 15 digits, exact in a double,
// as is 1e8, so their quotient rounded once is the double strtod gives,
// and its float the very result the general way gives. Returns where the
// digits end, nullptr for any other value.
// Only the first 18 bytes from v are read; past the value's end its NUL or
// its line end stops the digits first.
// With AtLineEnd the caller checks that a line end follows, which no
// exponent is, so the digits need not be looked past. The product's check
// needs no test of zero or of the subnormals: a non-zero m makes it at
// least 1e-8, and zero comes out exact.
template <int AtLineEnd>
__attribute__((always_inline)) inline const char* UsualFloatIn(float& Value, const char* v) {
    const int negative = v[0] == '-';
    const char* s = v + negative;
    const std::uint64_t x = DigitValues(Load8(s));
    const int whole = DigitRun(x);
    if (whole == 8) return nullptr;
    // Digit values at the top, zeros below; a whole of none shifts all out.
    const std::uint64_t top = (x << (8 * (7 - whole))) << 8;
    double d;
    const char* after = s + whole;
    if (*after == '.') {
        const std::uint64_t y = DigitValues(Load8(after + 1));
        const int places = DigitRun(y);
        if (places == 8 || whole + places == 0) return nullptr;
        after += 1 + places;
        if (!AtLineEnd && (*after == 'e' || *after == 'E')) return nullptr;
        const std::uint64_t bottom = y & ((std::uint64_t{1} << (8 * places)) - 1);
        const auto m = static_cast<std::int64_t>(EightDigits(top) * 100000000 + EightDigits(bottom));
        // The product by the reciprocal is within two units of the quotient;
        // the division, which takes several times as long, only where that
        // could round to another float (RoundsToFloatAlike's test).
        d = static_cast<double>(m) * 1e-8;
        constexpr std::uint64_t Low = (std::uint64_t{1} << 29) - 1, HalfWay = std::uint64_t{1} << 28, Margin = 64;
        if ((std::bit_cast<std::uint64_t>(d) & Low) - (HalfWay - Margin) <= 2 * Margin) d = static_cast<double>(m) / 1e8;
    } else {
        if (whole == 0 || (!AtLineEnd && (*after == 'e' || *after == 'E'))) return nullptr;
        d = static_cast<double>(static_cast<std::int64_t>(EightDigits(top)));
    }
    Value = static_cast<float>(negative ? -d : d);
    return after;
}

inline const char* UsualFloat(float& Value, const char* v) { return UsualFloatIn<0>(Value, v); }

inline int AssignUsualFloat(float& Value, const char* v) { return UsualFloat(Value, v) != nullptr; }

// The usual integer, up to 16 blanks (DXF right-justifies them), a minus
// and up to seven digits, read eight bytes at a time: far inside the 32
// bits, so it is what LongValue gives. Returns where the digits end,
// nullptr for any other value.
inline const char* UsualIntegerEnd(std::int32_t& Value, const char* text) {
    const char* s = text;
    while (*s == ' ' && s - text < 16) ++s;
    const int negative = *s == '-';
    s += negative;
    const std::uint64_t x = DigitValues(Load8(s));
    const int digits = DigitRun(x);
    if (digits < 1 || digits > 7) return nullptr;
    // The digits moved to the top of their word, as the float's whole part
    // is, and read by three multiplies.
    const auto n = static_cast<std::int32_t>(EightDigits(x << (8 * (8 - digits))));
    Value = negative ? -n : n;
    return s + digits;
}

inline int UsualInteger(std::int32_t& Value, const char* text) { return UsualIntegerEnd(Value, text) != nullptr; }

// The value line after a usual code line, general way (group.cpp).
void ReadValue(Input_Type& in, Group_Type& g);

// What one hot reader expects of the group after each code (by its low
// seven bits): the code line that came after it the last time, as it
// stood up to its LF (8 bytes at most), and what the reader does with that
// code (its field, as the reader's Classify names it). The same bytes
// spell the same code, so one compare tells it; an entry not yet filled
// matches nothing. Each entry points to the one for its own code, so the
// next guess is one load away.
struct CodeGuess_Type {
    std::uint64_t bytes = 1, mask = 0;
    const CodeGuess_Type* then = nullptr;
    std::int16_t code = 0;
    std::uint8_t length = 0;
    std::uint8_t field = 0;
};
struct CodeOrder_Type {
    CodeGuess_Type after[128];
};
inline const CodeGuess_Type* GuessAfter(const CodeOrder_Type& order, int code) { return &order.after[code & 127]; }

// The hot entity readers (3DFACE, VERTEX) read In into Group in place:
// each group in two steps, the value left where it stands in the input
// buffer wherever it can be. While they do, where they read is theirs
// (so the compiler keeps it in registers), and In.next is behind it: the
// general way, operator>> and ReadValue, is handed it and gives it back.
struct PlacedInput_Type {
    const unsigned char* next;  // In.next as it will be
    // The last address at which a group may start for the quick way, which
    // needs QuickWindow bytes at hand; 0 when every group must go the
    // general way.
    std::uintptr_t limit;
};

// Where In stands, for the reading in place: none for binary DXF, nor for
// a group pushed back, which operator>> delivers again.
inline void TakePlacedInput(PlacedInput_Type& r) {
    r.next = In.next;
    r.limit = In.form == TextForm && !Group.lastread && static_cast<std::size_t>(In.end - In.next) >= QuickWindow
                  ? reinterpret_cast<std::uintptr_t>(In.end) - QuickWindow
                  : 0;
}
// In.next brought up to where the reader stands: before the reader
// returns, and before the general way reads.
inline void GivePlacedInput(const PlacedInput_Type& r) { In.next = r.next; }

// The first step: the code line of the next group. Returns where the value
// line starts, leaving that unread for the second step: ReadPlacedFloat,
// ReadPlacedInteger, ReadPlacedText or ReadPlacedValue, by the code. A
// group that is no usual one operator>> reads whole, and nullptr comes
// back, which the second step takes as it is. `guess` is the entry for
// the code of the group before, and becomes the one for this group's;
// field is set to Classify(code).
template <int (*Classify)(int)>
inline const unsigned char* ReadPlacedCode(PlacedInput_Type& r, CodeOrder_Type& order, const CodeGuess_Type*& guess,
                                           int& field) {
    const unsigned char* p = r.next;
    if (reinterpret_cast<std::uintptr_t>(p) <= r.limit) {
        const CodeGuess_Type& g = *guess;
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        if ((x & g.mask) == g.bytes) {
            Group.code = g.code;
            field = g.field;
            Group.line += 2;
            guess = g.then;
            return p + g.length;
        }
        if (const unsigned char* v = ReadUsualCode(p, Group)) {
            const auto length = static_cast<std::uint8_t>(v - p);
            field = Classify(Group.code);
            if (length <= 8) {
                const std::uint64_t mask = length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
                order.after[guess - order.after] = {x & mask, mask, GuessAfter(order, Group.code), Group.code,
                                                            length, static_cast<std::uint8_t>(field)};
            }
            Group.line += 2;
            guess = GuessAfter(order, Group.code);
            return v;
        }
    }
    GivePlacedInput(r);
    In >> Group;
    TakePlacedInput(r);
    field = Classify(Group.code);
    guess = GuessAfter(order, Group.code);
    return nullptr;
}

// The value line at v into Group.value, as operator>> reads it.
inline void ReadPlacedValue(PlacedInput_Type& r, const unsigned char* v) {
    if (!v) return;
    const LineEnds e = FindLineEnds(v);
    if (e.lf != 0) {
        const int n = std::countr_zero(e.lf);
        const std::uint32_t cr = e.cr & ((std::uint32_t{1} << n) - 1);
        if (cr == 0 || cr == std::uint32_t{1} << (n - 1)) {
            StoreValue(Group.value, v, n - (cr != 0));
            Group.text = reinterpret_cast<const char*>(v);
            r.next = v + n + 1;
            return;
        }
    }
    r.next = v;
    GivePlacedInput(r);
    Group.text = Group.value;
    ReadValue(In, Group);
    TakePlacedInput(r);
}

// A text value line straight into a text field (256 characters), as
// Assign would copy it from Group.value, which is left as it was.
inline void ReadPlacedText(PlacedInput_Type& r, const unsigned char* v, char* Value) {
#if defined(__SSE2__)
    if (v) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 16));
        const LineEnds e = FindLineEnds(v);
        if (e.lf != 0) {
            const int n = std::countr_zero(e.lf);
            const std::uint32_t cr = e.cr & ((std::uint32_t{1} << n) - 1);
            if (cr == 0 || cr == std::uint32_t{1} << (n - 1)) {
                const __m128i length = _mm_set1_epi8(static_cast<char>(n - (cr != 0)));
                const __m128i first = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
                const __m128i second = _mm_add_epi8(first, _mm_set1_epi8(16));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(Value), _mm_and_si128(a, _mm_cmpgt_epi8(length, first)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(Value + 16), _mm_and_si128(b, _mm_cmpgt_epi8(length, second)));
                r.next = v + n + 1;
                return;
            }
        }
    }
#endif
    ReadPlacedValue(r, v);
    Assign(Value, Group);
}

// ReadPlacedText's quick way for a text line of fewer than 16 bytes: the
// text into Value, the rest of its first 32 bytes zero, as that stores
// them. Returns where the next line starts; nullptr, having stored
// nothing, for any other line, which ReadPlacedText then reads.
inline const unsigned char* ShortTextLine(const unsigned char* v, char* Value) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    const unsigned lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8('\n'))));
    const unsigned cr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8('\r'))));
    // None among the 16 gives 31, whose CRs below are any of the 16.
    const int n = std::countr_zero(lf | 0x80000000u);
    const unsigned before = cr & ((1u << n) - 1);
    if (n >= 16 || (before != 0 && before != 1u << (n - 1))) return nullptr;
    const __m128i length = _mm_set1_epi8(static_cast<char>(n - (before != 0)));
    const __m128i first = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Value), _mm_and_si128(a, _mm_cmpgt_epi8(length, first)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Value + 16), _mm_setzero_si128());
    return v + n + 1;
#else
    int n = 0;
    while (n < 16 && v[n] != '\n') ++n;
    const int length = n - (n > 0 && v[n - 1] == '\r');
    if (n == 16 || std::memchr(v, '\r', length)) return nullptr;
    std::memcpy(Value, v, length);
    std::memset(Value + length, 0, 32 - length);
    return v + n + 1;
#endif
}

// Where the next line starts when a line end (LF or CR LF) stands at e,
// nullptr otherwise.
inline const unsigned char* AfterLineEnd(const char* e) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(e);
    if (u[0] == '\n') return u + 1;
    if (u[0] == '\r' && u[1] == '\n') return u + 2;
    return nullptr;
}

// The LFs among the 16 bytes at v, one bit a byte.
inline unsigned LineFeeds16(const unsigned char* v) {
#if defined(__SSE2__)
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), _mm_set1_epi8('\n'))));
#else
    unsigned lf = 0;
    for (int i = 0; i < 16; ++i) lf |= unsigned{v[i] == '\n'} << i;
    return lf;
#endif
}

// Where the next line starts when a line end (LF or CR LF) stands at e and
// ends the line at v, whose first LF lf tells among its 16 bytes; nullptr
// otherwise, and for a line end past them. Found so, the next line's start
// waits only for the LF's search, not for the value's parse.
inline const unsigned char* NextLineAt(const unsigned char* v, unsigned lf, const char* e) {
    // None among the 16 gives an end no value reaches.
    const int n = std::countr_zero(lf | 0x80000000u);
    const unsigned char* u = reinterpret_cast<const unsigned char*>(e);
    return u == v + n || (u + 1 == v + n && *u == '\r') ? v + n + 1 : nullptr;
}

// UsualFloat's number when its line end follows its digits right away:
// returns where the next line starts, nullptr for any other value line
// (Value may then have been set; the general way sets it again).
inline const unsigned char* UsualFloatLine(float& Value, const unsigned char* v) {
    const char* after = UsualFloatIn<1>(Value, reinterpret_cast<const char*>(v));
    return after ? AfterLineEnd(after) : nullptr;
}

// 1 when the processor has the vector unit's byte shuffle and the other
// steps of UsualFloatLineWide (AVX2 brings them all).
extern int WideFloats;

#if defined(__x86_64__) && defined(__GNUC__)
#define TRIVEX_WIDE_FLOATS 1
// Shuffles of the digits of a usual float's line: for w whole digits and k
// places, the whole digits to bytes 8 - w to 7 and the places to bytes 8 to
// 8 + k - 1, so the two halves spell the whole part and the 1e8-fold part
// below it, as UsualFloatIn's two words do; the rest zero.
struct FloatShuffles_Type {
    alignas(16) std::uint8_t of[64][16];
    constexpr FloatShuffles_Type() : of{} {
        for (int w = 0; w < 8; ++w)
            for (int k = 0; k < 8; ++k)
                for (int j = 0; j < 16; ++j)
                    of[w * 8 + k][j] = j >= 8 - w && j < 8 ? static_cast<std::uint8_t>(j - (8 - w))
                                       : j >= 8 && j < 8 + k ? static_cast<std::uint8_t>(w + 1 + j - 8)
                                                            : 0x80;
    }
};
inline constexpr FloatShuffles_Type FloatShuffles;

// UsualFloatLine with the digits found, moved and read in the vector unit,
// in far fewer steps, and the line end by the LF's search: the same number
// where it takes a line, which it does unless the line end stands past the
// 16 bytes at v. Reads those and the 16 after the sign. Inlined only into
// readers made for AVX2.
__attribute__((target("avx2"))) inline const unsigned char* UsualFloatLineWide(float& Value, const unsigned char* v) {
    const unsigned lf = LineFeeds16(v);
    const int negative = v[0] == '-';
    const unsigned char* s = v + negative;
    const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), _mm_set1_epi8('0'));
    // Bits 16 and up stand for no digits, past the 16 bytes looked at.
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
    const int whole = std::countr_zero(other);
    if (whole >= 8) return nullptr;
    const unsigned char* after = s + whole;
    int places = 0;
    if (*after == '.') {
        places = std::countr_zero(other >> (whole + 1));
        if (places >= 8 || whole + places == 0) return nullptr;
        after += 1 + places;
    } else if (whole == 0) {
        return nullptr;
    }
    // Pairs, fours, then the eights of each half, as EightDigits does.
    const __m128i digits = _mm_shuffle_epi8(d, _mm_load_si128(reinterpret_cast<const __m128i*>(FloatShuffles.of[whole * 8 + places])));
    const __m128i pairs = _mm_maddubs_epi16(digits, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const __m128d halves = _mm_cvtepi32_pd(eights);
    double x;
    if (places) {
        // Both halves below 1e8: m exact, as UsualFloatIn's integer is.
        const double m = _mm_cvtsd_f64(_mm_add_sd(_mm_mul_sd(halves, _mm_set_sd(1e8)), _mm_unpackhi_pd(halves, halves)));
        x = m * 1e-8;
        constexpr std::uint64_t Low = (std::uint64_t{1} << 29) - 1, HalfWay = std::uint64_t{1} << 28, Margin = 64;
        if ((std::bit_cast<std::uint64_t>(x) & Low) - (HalfWay - Margin) <= 2 * Margin) x = m / 1e8;
    } else {
        x = _mm_cvtsd_f64(halves);
    }
    Value = static_cast<float>(negative ? -x : x);
    return NextLineAt(v, lf, reinterpret_cast<const char*>(after));
}

// The constants of FloatLineWide, made once by a reader that reads many
// values and kept in registers: opaque to the compiler, which would make
// each again at every value.
struct WideConstants_Type {
    __m128i lf, minus0, nine, pairs, fours, eights;
};
struct WideConstantBytes_Type {
    alignas(16) std::uint8_t of[6][16];
    constexpr WideConstantBytes_Type() : of{} {
        for (int j = 0; j < 16; ++j) {
            of[0][j] = '\n';
            of[1][j] = static_cast<std::uint8_t>(-'0');
            of[2][j] = 9;
            of[3][j] = j % 2 ? 1 : 10;
            // 16-bit lanes, low byte first: 100, 1 and 10000, 1.
            of[4][j] = j % 4 == 0 ? 100 : j % 4 == 2 ? 1 : 0;
            of[5][j] = j % 4 == 0 ? 10000 % 256 : j % 4 == 1 ? 10000 / 256 : j % 4 == 2 ? 1 : 0;
        }
    }
};
inline constexpr WideConstantBytes_Type WideConstantBytes;
__attribute__((target("avx2"))) inline WideConstants_Type WideConstants() {
    // Loaded, not spelled in the code by the compiler, which takes more steps.
    const std::uint8_t(*of)[16] = WideConstantBytes.of;
    asm("" : "+r"(of));
    auto at = [of](int k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(of[k])); };
    WideConstants_Type c{at(0), at(1), at(2), at(3), at(4), at(5)};
    asm("" : "+x"(c.lf), "+x"(c.minus0), "+x"(c.nine), "+x"(c.pairs), "+x"(c.fours), "+x"(c.eights));
    return c;
}

// 1 when the processor also has the bit steps FloatLineWide takes (BMI1
// and BMI2, which every processor with AVX2 known so far has).
inline const int WideBits =
    (__builtin_cpu_init(), __builtin_cpu_supports("bmi") != 0 && __builtin_cpu_supports("bmi2") != 0);

// UsualFloatLineWide's parse with the constants at hand, for a value line
// whose first LF stands at end (found by the caller; anywhere past the 16
// bytes at v when there is none). Checked against that, and the quotient
// always divided: the division rounds once to the double that the product
// and its check are there to give, so the float is the same. Returns where
// the next line starts, nullptr for any value line UsualFloatLineWide does
// not take. For readers made for AVX2 and the bit steps.
template <int Negative>
__attribute__((target("avx2,bmi,bmi2"))) inline const unsigned char* FloatWideEndingAtIn(float& Value,
                                                                                       const unsigned char* v,
                                                                                       const unsigned char* end,
                                                                                       const WideConstants_Type& c) {
    const unsigned char* s = v + Negative;
    const __m128i d = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), c.minus0);
    // Bits 16 and up stand for no digits, past the 16 bytes looked at.
    unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, c.nine), d)));
    // Kept as it is, so that the places' end below is one step.
    asm("" : "+r"(other));
    const unsigned whole = _tzcnt_u32(other);
    if (whole >= 8) return nullptr;
    const unsigned char* after = s + whole;
    unsigned places = 0;
    if (__builtin_expect(*after == '.', 1)) {
        // The next that is no digit ends the places.
        const unsigned stop = _tzcnt_u32(_blsr_u32(other));
        places = stop - whole - 1;
        if (places >= 8 || stop == 1) return nullptr;
        after = s + stop;
    } else if (whole == 0) {
        return nullptr;
    }
    const __m128i digits = _mm_shuffle_epi8(d, _mm_load_si128(reinterpret_cast<const __m128i*>(FloatShuffles.of[whole * 8 + places])));
    const __m128i fours = _mm_madd_epi16(_mm_maddubs_epi16(digits, c.pairs), c.fours);
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), c.eights);
    const __m128d halves = _mm_cvtepi32_pd(eights);
    // m exact, and a whole number m / 1e8 exact too.
    const double m = _mm_cvtsd_f64(_mm_add_sd(_mm_mul_sd(halves, _mm_set_sd(1e8)), _mm_unpackhi_pd(halves, halves)));
    const double x = m / 1e8;
    Value = static_cast<float>(Negative ? -x : x);
    if (end != after && (end != after + 1 || *after != '\r')) return nullptr;
    return end + 1;
}
__attribute__((target("avx2,bmi,bmi2"))) inline const unsigned char* FloatWideEndingAt(float& Value,
                                                                                     const unsigned char* v,
                                                                                     const unsigned char* end,
                                                                                     const WideConstants_Type& c) {
    // Told apart first, so that each way has no step for the sign, and a
    // wrong guess of the sign is seen early.
    if (v[0] == '-') return FloatWideEndingAtIn<1>(Value, v, end, c);
    return FloatWideEndingAtIn<0>(Value, v, end, c);
}

// UsualFloatLineWide by FloatWideEndingAt, the next line's start taken
// straight from the LF's place: the same number, the same acceptance and
// the same next line.
__attribute__((target("avx2,bmi,bmi2"))) inline const unsigned char* FloatLineWide(float& Value,
                                                                                 const unsigned char* v,
                                                                                 const WideConstants_Type& c) {
    const std::uint64_t lf = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), c.lf)));
    // None among the 16 gives 64, a place no value reaches.
    return FloatWideEndingAt(Value, v, v + _tzcnt_u64(lf), c);
}

// The LFs among the 32 bytes at v, one bit a byte, first byte lowest.
__attribute__((target("avx2"))) inline std::uint64_t LineFeeds32Wide(const unsigned char* v, const WideConstants_Type& c) {
    return static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)), _mm256_broadcastsi128_si256(c.lf))));
}

// UsualIntegerLine for a minus and one to seven digits with no blanks
// before them, read as the float's whole part is, with the constants at
// hand: the same number and the same next line where it takes a line;
// nullptr for the rest (blanks, a line end past the 16 bytes at v), which
// UsualIntegerLine then looks at.
__attribute__((target("avx2"))) inline const unsigned char* IntegerLineWide(std::int32_t& Value, const unsigned char* v,
                                                                            const WideConstants_Type& c) {
    const unsigned lf = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), c.lf)));
    const int negative = v[0] == '-';
    const unsigned char* s = v + negative;
    const __m128i d = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), c.minus0);
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, c.nine), d)));
    const int digits = std::countr_zero(other);
    if (digits == 0 || digits >= 8) return nullptr;
    const __m128i placed = _mm_shuffle_epi8(d, _mm_load_si128(reinterpret_cast<const __m128i*>(FloatShuffles.of[digits * 8])));
    const __m128i fours = _mm_madd_epi16(_mm_maddubs_epi16(placed, c.pairs), c.fours);
    const int n = _mm_cvtsi128_si32(_mm_madd_epi16(_mm_packs_epi32(fours, fours), c.eights));
    Value = negative ? -n : n;
    return NextLineAt(v, lf, reinterpret_cast<const char*>(s + digits));
}

// IntegerLineWide for a reader that reads one integer here and there.
__attribute__((target("avx2"))) inline const unsigned char* UsualIntegerLineWide(std::int32_t& Value,
                                                                                 const unsigned char* v) {
    return IntegerLineWide(Value, v, WideConstants());
}

// SameBytes32 by one compare of the 32 bytes.
__attribute__((target("avx2"))) inline std::uint32_t SameBytes32Wide(const unsigned char* p, const unsigned char* q) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)))));
}
#endif

// A number read where it stands when it is the usual one right before its
// line end, which is then passed over without looking further; else the
// value as ReadPlacedValue reads it, and Assign. Wide: by
// UsualFloatLineWide, in a reader made for AVX2.
template <int Wide = 0>
inline void ReadPlacedFloat(PlacedInput_Type& r, const unsigned char* v, float& Value) {
    if (v) {
#if defined(TRIVEX_WIDE_FLOATS)
        const unsigned char* next = Wide ? UsualFloatLineWide(Value, v) : UsualFloatLine(Value, v);
#else
        const unsigned char* next = UsualFloatLine(Value, v);
#endif
        if (next) {
            r.next = next;
            return;
        }
        ReadPlacedValue(r, v);
    }
    Assign(Value, Group);
}

// UsualIntegerEnd's number when its line end follows its digits right
// away: returns where the next line starts, nullptr for any other value.
inline const unsigned char* UsualIntegerLine(std::int32_t& Value, const unsigned char* v) {
    const char* end = UsualIntegerEnd(Value, reinterpret_cast<const char*>(v));
    return end ? AfterLineEnd(end) : nullptr;
}

// The integer as ReadPlacedFloat reads its float. Wide: first by
// UsualIntegerLineWide, in a reader made for AVX2.
template <int Wide = 0>
inline const unsigned char* IntegerLineIn(std::int32_t& Value, const unsigned char* v) {
#if defined(TRIVEX_WIDE_FLOATS)
    if (Wide)
        if (const unsigned char* next = UsualIntegerLineWide(Value, v)) return next;
#endif
    return UsualIntegerLine(Value, v);
}

template <int Wide = 0>
inline void ReadPlacedInteger(PlacedInput_Type& r, const unsigned char* v, std::int32_t& Value) {
    if (v) {
        if (const unsigned char* next = IntegerLineIn<Wide>(Value, v)) {
            r.next = next;
            return;
        }
        ReadPlacedValue(r, v);
    }
    Assign(Value, Group);
}

template <int Wide = 0>
inline void ReadPlacedInteger(PlacedInput_Type& r, const unsigned char* v, std::int16_t& Value) {
    if (v) {
        std::int32_t n;
        if (const unsigned char* next = IntegerLineIn<Wide>(n, v)) {
            r.next = next;
            Value = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(n)));
            return;
        }
        ReadPlacedValue(r, v);
    }
    Assign(Value, Group);
}

}  // namespace Trivex
