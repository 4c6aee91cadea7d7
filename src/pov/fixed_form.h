// The quick way of the number format for floats of the fixed form below
// 1000 (nearly every coordinate): the tables that give their text three
// digits at a time, the front that rounds four of them at once, and the
// pieces of one text held in two words. Shared by the number format and
// the triangle writer, which holds the pieces in registers.
#pragma once
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Trivex {

// The high half of a * b, and the low half in low: one multiply, where
// the compiler's 128-bit products move their halves about.
inline std::uint64_t MultiplyHigh(std::uint64_t a, const std::uint64_t& b, std::uint64_t& low) {
#if defined(__x86_64__)
    std::uint64_t high;
    __asm__("mulq %3" : "=a"(low), "=d"(high) : "a"(a), "m"(b) : "cc");
    return high;
#else
    __extension__ const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    low = static_cast<std::uint64_t>(p);
    return static_cast<std::uint64_t>(p >> 64);
#endif
}

// The tables of the fixed form, together so that one base address serves
// them all: the factor 2^19 * 10^6 of either sign; the multipliers of the
// whole and the places; the text of 0 to 999 without leading zeros, first
// character lowest, and its length apart; the point and the first three
// places, and the last three places, as they lie in a word at the point,
// each with a code of its length in the top byte; the length by the codes.
struct FixedTables {
    double scale[2];
    std::uint64_t perMillion, thousand;
    std::uint32_t whole[1000];
    std::uint8_t length[1000];
    std::uint64_t high[1000], low[1000];
    std::uint8_t placesLength[64];
};

inline constexpr FixedTables Fixed3 = [] {
    FixedTables t{};
    t.scale[0] = 524288e6;
    t.scale[1] = -524288e6;
    t.perMillion = 18446744073710u;  // ceil(2^64 / 10^6)
    t.thousand = 1000;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        std::uint32_t text = 0, length = 0;
        for (std::uint32_t p = i >= 100 ? 100 : i >= 10 ? 10 : 1; p != 0; p /= 10, ++length)
            text |= ('0' + i / p % 10) << (8 * length);
        t.whole[i] = text;
        t.length[i] = static_cast<std::uint8_t>(length);
        // The places they give: to the last digit not zero, none for 0.
        std::uint64_t count = i == 0 ? 0 : i % 10 != 0 ? 3 : i % 100 != 0 ? 2 : 1;
        const std::uint64_t chars = ('0' + i / 100) | ('0' + i / 10 % 10) << 8 | ('0' + i % 10) << 16;
        t.high[i] = '.' | chars << 8 | (count == 0 ? 0 : 1 + count) << 56;
        t.low[i] = chars << 32 | (count == 0 ? 0 : 4 + count) << 59;
    }
    // The length from the point by the sum of the codes: the last three
    // places', when they have one, else the first three's.
    for (std::uint32_t code = 0; code < 64; ++code)
        t.placesLength[code] = static_cast<std::uint8_t>(code >= 8 ? code >> 3 : code);
    return t;
}();

// The floats of the fixed form: from the first one whose value times 10^4
// reaches 1 (the steps take the fixed form from m = a * 10^4 >= 1 on, that
// product being exact) up to 2^24, as bits without the sign.
constexpr std::uint32_t FixedLow = 0x38d1b718u, FixedEnd = 0x4b800000u;
// Below 1000 the millionths stay below 10^9 (the float below 1000 is 1000 - 2^-14).
constexpr std::uint32_t SmallEnd = 0x447a0000u;

// The text of N millionths below 10^9 (a value below 1000) in two words:
// the whole digits without leading zeros, and the point and six places
// with their trailing zeros dropped (none, and no point, for a whole
// value), each with its length. N / 10^6 is the high half of N * ceil(2^64
// / 10^6), the low half the rest over 10^6 in 64-bit fixed point, less
// than 2^29 units high: its products by 1000 give the places. The words'
// bytes past their lengths are for the next text to overwrite.
struct SmallText {
    std::uint64_t whole, places;
    unsigned wholeLength, placesLength;
};

__attribute__((always_inline)) inline SmallText SmallMillionthsText(std::uint64_t N) {
    std::uint64_t rest;
    const std::uint64_t whole = MultiplyHigh(N, Fixed3.perMillion, rest);
    const std::uint64_t high = MultiplyHigh(rest, Fixed3.thousand, rest);
    const std::uint64_t low = MultiplyHigh(rest, Fixed3.thousand, rest);
    const std::uint64_t places = Fixed3.high[high] | Fixed3.low[low];
    return {Fixed3.whole[whole], places, Fixed3.length[whole], Fixed3.placesLength[places >> 56]};
}

#if defined(__x86_64__)
// Four floats at once, each zero or of the fixed form below 1000 and not
// near a half: their millionths, the first two lanes' in low and the last
// two's in high, and a bit a lane for those that are not such floats
// (outside) and for those written with a minus (negative; a zero has none).
//
// a * 10^6 * 2^19 is exact in a double (44 significant bits, below 2^63),
// and the steps give a * 10^6 rounded to an integer, the error of their
// roundings being far below 2^-12 of a unit: so the text is that of the
// nearest integer, unless the fraction lies within 2^-12 of a half, where
// the roundings decide. Biased by a half and 2 * 2^-12, the value in units
// of 2^-19 millionths is near a half exactly when its low 19 bits fall
// below 4 * 2^-12. The integer comes from adding 2^52 in double lanes,
// which rounds where a conversion would truncate: at most one unit more,
// which moves the edges of the band by that unit, the band being twice as
// wide as the roundings need.
struct SmallLanes {
    __m128i low, high;
    unsigned outside, negative;
};

__attribute__((always_inline)) inline SmallLanes SmallMillionths(__m128i bits) {
    const __m128i size = _mm_and_si128(bits, _mm_set1_epi32(0x7fffffff));
    const __m128i zero = _mm_cmpeq_epi32(size, _mm_setzero_si128());
    const __m128i outside =
        _mm_or_si128(_mm_andnot_si128(zero, _mm_cmplt_epi32(size, _mm_set1_epi32(static_cast<int>(FixedLow)))),
                     _mm_cmpgt_epi32(size, _mm_set1_epi32(static_cast<int>(SmallEnd - 1))));
    const __m128 a = _mm_castsi128_ps(size);
    const __m128d scale = _mm_set1_pd(524288e6), magic = _mm_set1_pd(0x1p52 + 0x1p18 + 0x1p8);
    const __m128i field = _mm_set1_epi64x((std::int64_t{1} << 52) - 1);
    // The millionths * 2^19, biased, of lanes 0 and 1, then 2 and 3.
    const __m128i y01 = _mm_and_si128(_mm_castpd_si128(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(a), scale), magic)), field);
    const __m128i y23 =
        _mm_and_si128(_mm_castpd_si128(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), scale), magic)), field);
    const __m128i band = _mm_set1_epi64x(0x7fe00);
    const __m128 near = _mm_shuffle_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(y01, band), _mm_setzero_si128())),
                                       _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(y23, band), _mm_setzero_si128())),
                                       _MM_SHUFFLE(2, 0, 2, 0));
    SmallLanes r;
    r.outside = static_cast<unsigned>(_mm_movemask_ps(_mm_or_ps(near, _mm_castsi128_ps(outside))));
    r.negative = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(zero, bits))));
    r.low = _mm_srli_epi64(y01, 19);
    r.high = _mm_srli_epi64(y23, 19);
    return r;
}

// Float I of twelve taken four a register: lane I % 4 of register I / 4's
// millionths.
template <int I>
__attribute__((always_inline)) inline std::uint64_t LaneMillionths(const SmallLanes* r) {
    const __m128i v = (I & 2) ? r[I / 4].high : r[I / 4].low;
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64((I & 1) ? _mm_unpackhi_epi64(v, v) : v));
}
#endif

}  // namespace Trivex
