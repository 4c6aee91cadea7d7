// The number format of every coordinate, radius and scale factor, and the
// vector form "<x,y,z>". Fixed form with six decimals from 0.0001 up to
// 2^24, one digit and six decimals with an exponent outside; trailing zeros
// dropped. Every step rounds as 80-bit long double arithmetic does, so the
// last digit (and the quirks of the low exponent estimate) is the same on
// every build. Writes to Out; owns no globals.
//
// Two ways to the same text: the steps in long double for any value, and,
// for float values of moderate exponent (every coordinate of a drawing in
// practice), the same steps on the 64-bit significand in integers, each
// rounded to nearest-even exactly where the extended operation rounds.
// The integer way avoids the x87 truncations and store-reloads that
// otherwise dominate the writer's time. Floats of the fixed form go
// quicker still: their value in millionths is exact in 64 bits, so its
// rounding and digits need no steps at all, except next to a half.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "digits.h"
#include "fixed_form.h"
#include "output.h"
#include "povout.h"

namespace Trivex {

__extension__ typedef unsigned __int128 Fixed;

// The rounding half of each fraction length: the doubles nearest 0.5e-k,
// not long doubles nearer to the decimal, so the rounding sees exactly them.
static constexpr double Half[13] = {0.5,  0.05, 0.005, 5e-4,  5e-5,  5e-6, 5e-7,
                                    5e-8, 5e-9, 5e-10, 5e-11, 5e-12, 5e-13};

// 10^n by repeated squaring; above 10^27 the squares round, and the text
// depends on those roundings. Up to 10^27 every product is exact, which is
// what lets the integer way use exact powers of five.
static long double PowerOfTen(int n) {
    long double p = 1.0L, t = 10.0L;
    while (n != 0) {
        while ((n & 1) == 0) {
            t = t * t;
            n >>= 1;
        }
        p = t * p;
        n -= 1;
    }
    return p;
}

// A positive extended value: significand (integer bit explicit, so the top
// bit is set) times 2^(exponent - 63).
struct Extended80 {
    std::uint64_t significand;
    int exponent;
};

static inline Extended80 Split(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    Extended80 r;
    std::uint16_t top;
    std::memcpy(&r.significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    r.exponent = (top & 0x7fff) - 16383;
    return r;
}

static inline int BitLength(Fixed x) {
    std::uint64_t high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// x * 2^scale (x not zero) rounded to 64 significant bits, ties to even.
static inline Extended80 Round64(Fixed x, int scale) {
    int length = BitLength(x);
    if (length <= 64) return {static_cast<std::uint64_t>(x) << (64 - length), scale + length - 1};
    int r = length - 64;
    Fixed unit = Fixed{1} << r, half = unit >> 1, rest = x & (unit - 1);
    Fixed kept = x >> r;
    if (rest > half || (rest == half && (kept & 1) != 0)) kept += 1;
    if ((kept >> 64) != 0) {  // carried up to 2^64
        kept >>= 1;
        r += 1;
    }
    return {static_cast<std::uint64_t>(kept), scale + r + 63};
}

static constexpr std::uint64_t PowerOfFive(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 5;
    return p;
}

// For the division by 5^e: floor(2^(71 + L) / 5^e), L the bit length of
// 5^e, so that A times it over 2^32 comes within 2^-8 below A * 2^(39 + L)
// / 5^e for any A below 2^24 (over 2^31, within 2^-7 below twice that).
// Computed bit by bit, the remainder staying below 2 * 5^e.
static constexpr Fixed Reciprocal(int e) {
    const std::uint64_t D = PowerOfFive(e);
    const int L = 64 - std::countl_zero(D);
    Fixed q = 0;
    std::uint64_t r = 1;
    for (int i = 0; i < 71 + L; ++i) {
        r *= 2;  // below 2^64: r < D < 2^63 before the doubling
        const int bit = r >= D;
        r -= bit ? D : 0;
        q = q * 2 + static_cast<unsigned>(bit);
    }
    return q;
}

template <std::size_t... I>
static constexpr auto Reciprocals(std::index_sequence<I...>) {
    return std::array<Fixed, sizeof...(I)>{Reciprocal(static_cast<int>(I))...};
}

static constexpr std::array<Fixed, 28> ReciprocalOfFive = Reciprocals(std::make_index_sequence<28>());

struct HalfParts {
    std::uint64_t significand;  // 53 bits
    int exponent;               // H = significand * 2^exponent
};

static constexpr HalfParts PartsOf(double h) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(h);
    return {(bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52),
            static_cast<int>((bits >> 52) & 0x7ff) - 1075};
}

static constexpr HalfParts HalfBits[13] = {
    PartsOf(Half[0]), PartsOf(Half[1]), PartsOf(Half[2]),  PartsOf(Half[3]),  PartsOf(Half[4]),
    PartsOf(Half[5]), PartsOf(Half[6]), PartsOf(Half[7]),  PartsOf(Half[8]),  PartsOf(Half[9]),
    PartsOf(Half[10]), PartsOf(Half[11]), PartsOf(Half[12])};

// How many digits the form takes from m: one and six places, or n = e + 1
// integer digits and six places, where n < 0 gives its places to zeros.
// From 3 to 14.
static inline int DigitCount(bool scientific, int e) { return scientific ? 7 : e + 7; }

// Digit extraction in extended arithmetic: the integer part of m is the
// digit, then m becomes (m - d) * 10. Returns the k digits as one number.
static std::uint64_t ExtendedDigits(long double m, int k) {
    std::uint64_t digits = 0;
    for (int i = 0; i < k; ++i) {
        int d = static_cast<int>(m);
        m = (m - static_cast<long double>(d)) * 10.0L;
        digits = digits * 10 + static_cast<std::uint64_t>(d);
    }
    return digits;
}

// The same in integers, on m * 2^63 held in 128 bits (m in [1, 10)): m - d
// is exact in extended precision, and the product by 10 (at most 67 bits)
// is rounded here to 64 significant bits as the extended multiply rounds
// it. Each step adds a trailing zero bit to m * 2^63, so after three steps
// every product is exact: the remaining digits are then those of m itself,
// taken all at once.
__attribute__((always_inline)) static inline std::uint64_t FixedDigits(Fixed m, int k) {
    const Fixed one = Fixed{1} << 63;
    std::uint64_t digits = 0;
    for (int i = 0; i < 3; ++i) {
        digits = digits * 10 + static_cast<std::uint64_t>(m >> 63);
        Fixed q = (m & (one - 1)) * 10;
        unsigned high = static_cast<unsigned>(q >> 64);
        if (high != 0) {
            int r = 32 - std::countl_zero(high);  // bits beyond the 64 kept: 1 to 3
            std::uint64_t unit = std::uint64_t{1} << r, half = unit >> 1;
            std::uint64_t rest = static_cast<std::uint64_t>(q) & (unit - 1);
            q -= rest;
            if (rest > half || (rest == half && (static_cast<std::uint64_t>(q) & unit) != 0)) q += unit;
        }
        m = q;
    }
    if (k == 3) return digits;
    // m * 2^60 is exact in 64 bits; the next k - 3 digits of m form one
    // integer below 10^11.
    std::uint64_t g = static_cast<std::uint64_t>(m >> 3);
    std::uint64_t rest = static_cast<std::uint64_t>((Fixed{g} * TenTo[k - 4]) >> 60);
    return digits * TenTo[k - 3] + rest;
}

static constexpr char Pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// v as exactly count digits, leading zeros kept, ending at end.
static inline void PutPadded(char* end, std::uint64_t v, int count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, Pairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (count == 1) *--end = static_cast<char>('0' + v);
}

// The six places of a fraction with their trailing zeros dropped, and the
// point only when a place is left.
static inline char* PutFraction(char* s, std::uint64_t places) {
    if (places == 0) return s;
    int count = 6;
    while (places % 10 == 0) {
        places /= 10;
        count -= 1;
    }
    *s++ = '.';
    PutPadded(s + count, places, count);
    return s + count;
}

// Lays out the digits with point and exponent as the steps write them;
// returns the end. Digits before the point are never dropped.
__attribute__((always_inline)) static inline char* PutDigits(char* s, std::uint64_t digits, bool scientific, int e) {
    const std::uint64_t Million = 1000000;
    if (scientific) {
        *s++ = static_cast<char>('0' + digits / Million);
        s = PutFraction(s, digits % Million);
        *s++ = 'e';
        *s++ = e < 0 ? '-' : '+';
        int x = e < 0 ? -e : e;
        if (x >= 1000) *s++ = static_cast<char>('0' + x / 1000 % 10);
        if (x >= 100) *s++ = static_cast<char>('0' + x / 100 % 10);
        std::memcpy(s, Pairs + 2 * (x % 100), 2);
        return s + 2;
    }
    const int n = e + 1;
    if (n <= 0) {
        // "0." and -n zeros, then the 6 + n digits: the six places together.
        *s++ = '0';
        return PutFraction(s, digits);
    }
    PutPadded(s + n, digits / Million, n);
    return PutFraction(s + n, digits % Million);
}

static inline int Estimate(int b) { return 2466 * b / 8192; }  // truncates toward zero: can be one low

// The steps in long double, for a positive finite a; s is where the digits go.
static char* FormatExtended(long double a, char* s) {
    Extended80 x = Split(a);
    int b = x.exponent != -16383 ? x.exponent : std::ilogb(a);  // ilogb for a subnormal long double
    int e = Estimate(b);
    long double m;
    if (e > 0)
        m = a / PowerOfTen(e);
    else if (e < 0)
        m = a * PowerOfTen(-e);
    else
        m = a;
    if (m < 1.0L) {
        m = m * 10.0L;
        e -= 1;
    }
    // m may be 10 or more here (low estimate); it is rounded as it stands.
    const bool scientific = e < -4 || e > 6;
    m = m + Half[scientific ? 6 : e + 6];
    if (m >= 10.0L) {
        m = m / 10.0L;
        e += 1;
    }
    // m is below 1 only for a few doubles far below the float range, where
    // the estimate is two too high.
    x = Split(m);
    std::uint64_t digits = x.exponent >= 0 && x.exponent <= 3
                               ? FixedDigits(Fixed{x.significand} << x.exponent, DigitCount(scientific, e))
                               : ExtendedDigits(m, DigitCount(scientific, e));
    return PutDigits(s, digits, scientific, e);
}

// The same steps for a positive finite float, in integers. Returns nullptr
// when the decimal exponent is out of the range worked here (below 10^-17
// or from 10^28 on); the extended way takes those.
__attribute__((noinline)) static char* FormatFloatSteps(float f, char* s) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    std::uint32_t field = (bits >> 23) & 0xff;
    std::uint32_t A = bits & 0x7fffff;
    int q;  // a = A * 2^q, A in [2^23, 2^24)
    if (field != 0) {
        A |= 0x800000;
        q = static_cast<int>(field) - 150;
    } else {
        int shift = std::countl_zero(A) - 8;
        A <<= shift;
        q = -149 - shift;
    }
    int e = Estimate(q + 23);
    if (e > 27 || e < -17) return nullptr;

    Extended80 m;
    if (e == 0) {
        m = {std::uint64_t{A} << 40, q + 23};
    } else if (e < 0) {
        // a * 10^n = A * 5^n * 2^(q+n): at most 64 bits, exact as in long double.
        std::uint64_t X = A * PowerOfFive(-e);
        int z = std::countl_zero(X);
        m = {X << z, q - e + 63 - z};
    } else {
        // a / 10^e = (A / 5^e) * 2^(q-e), the quotient rounded to 64 bits.
        // The shift that puts the quotient of A * 2^shift / 5^e in [2^63,
        // 2^64) is 39 + L, or one more when A's leading bits fall short of
        // those of 5^e.
        const std::uint64_t D = PowerOfFive(e);
        const int L = 64 - std::countl_zero(D);
        const int extra = (std::uint64_t{A} << 40) < (D << (64 - L));
        const int shift = 39 + L + extra;
        // From the reciprocal the quotient is exact or one short; the
        // remainder is below 2 * 5^e < 2^64, so its low 64 bits are all of it.
        std::uint64_t Q = static_cast<std::uint64_t>((Fixed{A} * ReciprocalOfFive[e]) >> (32 - extra));
        const std::uint64_t low = shift < 64 ? std::uint64_t{A} << shift : 0;
        std::uint64_t R = low - Q * D;
        if (R >= D) {
            Q += 1;
            R -= D;
        }
        // D is odd, so the remainder is never exactly half of it.
        int exponent = 63 + q - e - shift;
        if (R > D / 2) {
            Q += 1;
            if (Q == 0) {
                Q = std::uint64_t{1} << 63;
                exponent += 1;
            }
        }
        m = {Q, exponent};
    }
    if (m.exponent < 0) {  // m < 1
        m = Round64(Fixed{m.significand} * 10, m.exponent - 63);
        e -= 1;
    }
    const bool scientific = e < -4 || e > 6;
    // m + H in units of the last bit of m: H (at most 0.005, m at least 1)
    // comes to at most 2^56 of them, with up to 34 bits beyond the last.
    const HalfParts& h = HalfBits[scientific ? 6 : e + 6];
    const int shift = m.exponent - 63 - h.exponent;
    std::uint64_t sum, rest = 0, half = 0;
    if (shift <= 0) {
        sum = m.significand + (h.significand << -shift);
    } else {
        sum = m.significand + (h.significand >> shift);
        rest = h.significand & ((std::uint64_t{1} << shift) - 1);
        half = std::uint64_t{1} << (shift - 1);
    }
    if (sum >= m.significand && (rest > half || (rest == half && shift > 0 && (sum & 1) != 0))) sum += 1;
    if (sum > m.significand) {
        m.significand = sum;
    } else {
        // The sum passed 2^64: one bit more to round away, rarely met.
        const int low = std::min(m.exponent - 63, h.exponent);
        m = Round64((Fixed{m.significand} << (m.exponent - 63 - low)) + (Fixed{h.significand} << (h.exponent - low)),
                    low);
    }
    // m >= 10: its exponent is 4, or 3 with a significand of 1.25 * 2^63 on.
    if (m.exponent == 4 || (m.exponent == 3 && m.significand >= 0xA000000000000000u)) {
        // m / 10 to 64 bits: m * 2^s / 10 = (m * 2^(s-1)) / 5, with s = 3 or
        // 4 to land in [2^63, 2^64). The remainder of a division by 5 is
        // never a half.
        int s = m.significand >= 0xA000000000000000u ? 3 : 4;
        std::uint64_t u = m.significand / 5, v = m.significand % 5;
        std::uint64_t w = v << (s - 1);
        std::uint64_t Q = (u << (s - 1)) + w / 5;
        int exponent = m.exponent - s;
        if (w % 5 >= 3) {
            Q += 1;
            if (Q == 0) {
                Q = std::uint64_t{1} << 63;
                exponent += 1;
            }
        }
        m = {Q, exponent};
        e += 1;
    }
    return PutDigits(s, FixedDigits(Fixed{m.significand} << m.exponent, DigitCount(scientific, e)), scientific, e);
}

#if defined(__x86_64__)
// The digits of whole (below 10^8) and of places * 100 (places below 10^6)
// at once, eight a number, one a byte (values 0 to 9), the first digit
// lowest: the whole digits in the low half, the six places and two zeros
// in the high. The splits of DigitBytes, two numbers a lane: by 10^4 in
// 64-bit lanes, by 100 in 32-bit ones, by 10 in 16-bit ones. x * 0xd1b71759
// >> 45 is x / 10^4 for x < 2^32, x * 5243 >> 19 is x / 100 for x < 10^4,
// and x * 6554 >> 16 is x / 10 for x < 100; for the last, the lane
// (x - 10 t) << 8 | t comes as x << 8 less t * 2559.
static inline __m128i DigitBytes2(std::uint64_t whole, std::uint64_t places) {
    const __m128i v = _mm_mul_epu32(_mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(whole)),
                                                       _mm_cvtsi64_si128(static_cast<long long>(places))),
                                    _mm_set_epi64x(100, 1));
    const __m128i high = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi32(static_cast<int>(0xd1b71759u))), 45);
    const __m128i low = _mm_sub_epi32(v, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
    const __m128i x = _mm_or_si128(high, _mm_slli_epi64(low, 32));
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi32(5243)), 3);
    const __m128i y =
        _mm_or_si128(hundreds, _mm_slli_epi32(_mm_sub_epi16(x, _mm_mullo_epi16(hundreds, _mm_set1_epi32(100))), 16));
    const __m128i tens = _mm_mulhi_epu16(y, _mm_set1_epi16(6554));
    __m128i factor = _mm_set1_epi16(2559);
    __asm__("" : "+x"(factor));  // one multiply, not the compiler's four shifts and adds
    return _mm_sub_epi16(_mm_slli_epi16(y, 8), _mm_mullo_epi16(tens, factor));
}

#endif

// The index of the lowest and of the highest bit set in x (not zero), in
// 64 bits: the builtins' int costs a sign extension each.
static inline std::uint64_t LowestBit(std::uint64_t x) {
#if defined(__x86_64__)
    std::uint64_t i;
    __asm__("bsf %1, %0" : "=r"(i) : "rm"(x) : "cc");
    return i;
#else
    return static_cast<unsigned>(__builtin_ctzll(x));
#endif
}

static inline std::uint64_t HighestBit(std::uint64_t x) {
#if defined(__x86_64__)
    std::uint64_t i;
    __asm__("bsr %1, %0" : "=r"(i) : "rm"(x) : "cc");
    return i;
#else
    return static_cast<unsigned>(63 ^ __builtin_clzll(x));
#endif
}

// The fixed form from N, the value in millionths: the integer part, then
// the point and the six places with their trailing zeros dropped. Writes
// up to 17 bytes from s (digits past the end are overwritten or ignored);
// returns the end.
//
// N below 10^9 (the value below 1000): the whole text and the places three
// digits at a time from tables (fixed_form.h); SmallMillionthsText there
// gives the same text in registers.
static inline char* PutSmallMillionths(char* s, std::uint64_t N) {
    std::uint64_t rest;
    const std::uint64_t whole = MultiplyHigh(N, Fixed3.perMillion, rest);
    const std::uint64_t high = MultiplyHigh(rest, Fixed3.thousand, rest);
    const std::uint64_t low = MultiplyHigh(rest, Fixed3.thousand, rest);
    const std::uint32_t text = Fixed3.whole[whole];
    std::memcpy(s, &text, 4);
    char* point = s + Fixed3.length[whole];
    // The point and six places in bytes 0 to 6, the codes of their length
    // in byte 7, which the next text overwrites.
    const std::uint64_t fraction = Fixed3.high[high] | Fixed3.low[low];
    std::memcpy(point, &fraction, 8);
    return point + Fixed3.placesLength[fraction >> 56];
}

// Any N below 2^44: the whole digits and the places in one pass of the
// vector unit.
static inline char* PutMillionths(char* s, std::uint64_t N) {
    // N / 10^6 from the high half of N * ceil(2^64 / 10^6), exact for N < 2^44.
    const std::uint64_t whole = static_cast<std::uint64_t>((Fixed{N} * 18446744073710u) >> 64);
    const std::uint64_t places = N - whole * 1000000;
#if defined(__x86_64__)
    const __m128i text = _mm_add_epi8(DigitBytes2(whole, places), _mm_set1_epi8('0'));
    // A bit a digit that is not zero: the whole digits in bits 0 to 7, the
    // places in 8 to 13.
    const std::uint64_t nonzero =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(text, _mm_set1_epi8('0'))));
    // The leading zeros of the whole part, all but the last.
    const std::uint64_t lead = LowestBit(nonzero | 0x80u);
    const std::uint64_t digits = static_cast<std::uint64_t>(_mm_cvtsi128_si64(text)) >> (8 * lead);
    std::memcpy(s, &digits, 8);
    char* point = s + (8 - lead);
    // The point and six places; the end after the last place that is not
    // zero, or at the point when none is (the bit at 6 stands for that).
    *point = '.';
    _mm_storeh_pi(reinterpret_cast<__m64*>(point + 1), _mm_castsi128_ps(text));  // movhps: no alignment asked
    const std::uint64_t last = HighestBit((nonzero & 0xff00u) | 0x40u);
    return point + (last - 6);
#else
    if (whole == 0) {
        *s++ = '0';
    } else {
        const std::uint64_t d = DigitBytes(whole);  // whole < 2^24 < 10^8
        const int lead = std::countr_zero(d) / 8;
        const std::uint64_t text = (d + Zeros) >> (8 * lead);
        std::memcpy(s, &text, 8);
        s += 8 - lead;
    }
    if (places != 0) {
        const std::uint64_t d = DigitBytes(places * 100);  // the six places and two zeros
        const std::uint64_t text = d + Zeros;
        *s = '.';
        std::memcpy(s + 1, &text, 8);
        s += 9 - std::countl_zero(d) / 8;
    }
    return s;
#endif
}

// The fixed form of a float from 0.0001 up to 2^24 straight from its bits:
// a * 10^6 is exact in 64 bits, and the steps give it rounded to an
// integer, the error of their roundings being far below 2^-12 of a unit
// there. So the text is that of the nearest integer, unless the fraction of
// a * 10^6 lies within 2^-12 of a half, where the roundings decide: those
// return nullptr for the steps. a * 10^6 * 2^19 is exact in a double (44
// significant bits, below 2^63), so its integer part is that of the value
// in units of 2^-19 millionths; biased by a half and 2 * 2^-12, the value
// is near a half exactly when its low 19 bits fall below 4 * 2^-12 (each
// truncation and bias rounds the other way from the band, which only ever
// widens it). Writes the sign too.
__attribute__((always_inline)) static inline std::uint64_t Rounded(float value, std::uint32_t bits) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<double>(value) * Fixed3.scale[bits >> 31])) +
           (1u << 18) + (1u << 8);
}

static constexpr bool NearHalf(std::uint64_t y) { return (y & 0x7fe00u) == 0; }

__attribute__((always_inline)) static inline char* FormatFixed(float value, char* s) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t twice = (bits << 1) - 2 * FixedLow;  // the sign shifted out
    *s = '-';
    if (twice < 2 * (SmallEnd - FixedLow)) {
        const std::uint64_t y = Rounded(value, bits);
        return NearHalf(y) ? nullptr : PutSmallMillionths(s + (bits >> 31), y >> 19);
    }
    if (twice >= 2 * (FixedEnd - FixedLow)) return nullptr;
    const std::uint64_t y = Rounded(value, bits);
    return NearHalf(y) ? nullptr : PutMillionths(s + (bits >> 31), y >> 19);
}

// The fixed form of a positive float, or the steps.
static inline char* FormatFloat(float f, char* s) {
    if (char* end = FormatFixed(f, s)) return end;
    return FormatFloatSteps(f, s);
}

// Inlined into the writers below: a long double passed through memory to a
// call costs a failed store forwarding per number on the x87.
__attribute__((always_inline)) static inline int Format(long double value, char* text) {
    char* s = text;
    if (value == 0.0L || value != value) {
        // Zero of either sign; NaN only arises from infinite input and has
        // no text a scene could read, so it is written as zero too.
        *s++ = '0';
        *s = '\0';
        return 1;
    }
    long double a = value;
    if (a < 0.0L) {
        *s++ = '-';
        a = -a;
    }
    // An overflowed coordinate: the end of the float range keeps the scene
    // readable where the steps would have no digits to give.
    if (std::isinf(a)) a = std::numeric_limits<float>::max();
    char* end = nullptr;
    const float f = static_cast<float>(a);
    if (static_cast<long double>(f) == a) end = FormatFloat(f, s);
    if (end == nullptr) end = FormatExtended(a, s);
    *end = '\0';
    return static_cast<int>(end - text);
}

int FormatNumber(long double value, char* text) { return Format(value, text); }

int FormatNumberExtended(long double value, char* text) {
    char* s = text;
    if (value == 0.0L || value != value) {
        *s++ = '0';
    } else {
        if (value < 0.0L) *s++ = '-';
        long double a = std::fabs(value);
        if (std::isinf(a)) a = std::numeric_limits<float>::max();
        s = FormatExtended(a, s);
    }
    *s = '\0';
    return static_cast<int>(s - text);
}

// Straight into the output buffer: a number holds no line end to expand.
__attribute__((always_inline)) static inline void PutNumber(long double value) {
    if (Out.used + 32 > OutputBufferSize) FlushOutput();
    Out.used += static_cast<std::size_t>(Format(value, Out.buffer + Out.used));
}

void WriteNumber(long double value) { PutNumber(value); }

// Any float the long way, noinline to keep the writers small: the sign,
// then the steps, or Format for the infinities and NaN.
__attribute__((noinline)) static char* PutFloatSteps(float value, char* s) {
    if (value == 0.0f) {  // either sign, the commonest value of a drawing
        *s = '0';
        return s + 1;
    }
    if (std::isfinite(value) && std::isfinite(value)) {
        char* digits = s;
        if (value < 0.0f) *digits++ = '-';
        if (char* end = FormatFloatSteps(std::fabs(value), digits)) return end;
    }
    return s + Format(value, s);
}

// A float into text, its own way: the integer steps need no x87. Returns
// the end, with no NUL.
__attribute__((always_inline)) static inline char* PutFloat(float value, char* s) {
    if (char* end = FormatFixed(value, s)) return end;
    return PutFloatSteps(value, s);
}

#if defined(__x86_64__)
// The three coordinates of a vector at once, when each is zero or of the
// fixed form below 1000 and no half is near: the range, the millionths and
// the halves of all three in one pass of the vector unit (SmallMillionths),
// and one branch. Returns nullptr for the ways of each float.
__attribute__((always_inline)) static inline char* PutSmallVector(const point& p, char* s) {
    const __m128i bits = _mm_castps_si128(
        _mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p))), _mm_load_ss(&p.z)));
    const SmallLanes lanes = SmallMillionths(bits);
    if ((lanes.outside & 7) != 0) return nullptr;
    const std::uint64_t n[3] = {static_cast<std::uint64_t>(_mm_cvtsi128_si64(lanes.low)),
                                static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes.low, lanes.low))),
                                static_cast<std::uint64_t>(_mm_cvtsi128_si64(lanes.high))};
    *s++ = '<';
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) {
        *s = '-';
        s = PutSmallMillionths(s + ((lanes.negative >> c) & 1), n[c]);
        *s++ = c < 2 ? ',' : '>';
    }
    return s;
}
#endif

// The point is read where it stands: passed in registers, it went through
// the stack in pieces, and the reloads waited for the text before it.
static inline char* PutVector(const point& p, char* s) {
#if defined(__x86_64__)
    if (char* end = PutSmallVector(p, s)) return end;
#endif
    *s++ = '<';
    s = PutFloat(p.x, s);
    *s++ = ',';
    s = PutFloat(p.y, s);
    *s++ = ',';
    s = PutFloat(p.z, s);
    *s++ = '>';
    return s;
}

// The long way of FormatCoordinate, out of line so that the quick way
// needs no frame.
__attribute__((noinline)) static int FormatCoordinateSteps(float value, char* text) {
    char* end = PutFloatSteps(value, text);
    *end = '\0';
    return static_cast<int>(end - text);
}

int FormatCoordinate(float value, char* text) {
    char* end = FormatFixed(value, text);
    if (end == nullptr) return FormatCoordinateSteps(value, text);
    *end = '\0';
    return static_cast<int>(end - text);
}

int FormatVector(const point& p, char* text) {
    char* end = PutVector(p, text);
    *end = '\0';
    return static_cast<int>(end - text);
}

char* AppendVector(const point& p, char* s) { return PutVector(p, s); }

char* AppendVectors(const point* p, const std::int32_t* order, std::int32_t first, std::int32_t last, char* s) {
    s = PutVector(p[order ? order[first] : first], s);
    for (std::int32_t k = first + 1; k < last; ++k) {
        s[0] = ',';
        s[1] = ' ';
        s = PutVector(p[order ? order[k] : k], s + 2);
    }
    return s;
}

// The int stride bytes on from at, as the texts are.
static inline int* Strided(int* at, std::ptrdiff_t stride, std::int32_t k) {
    return reinterpret_cast<int*>(reinterpret_cast<char*>(at) + k * stride);
}

#if defined(__x86_64__)
// Vector K of four, its text at s; returns the length.
template <int K>
__attribute__((always_inline)) static inline int PutSmallVectorOf(const SmallLanes* r, unsigned negative, char* s) {
    char* const start = s;
    *s = '<';
    s[1] = '-';
    s = PutSmallMillionths(s + 1 + ((negative >> (3 * K)) & 1), LaneMillionths<3 * K>(r));
    s[0] = ',';
    s[1] = '-';
    s = PutSmallMillionths(s + 1 + ((negative >> (3 * K + 1)) & 1), LaneMillionths<3 * K + 1>(r));
    s[0] = ',';
    s[1] = '-';
    s = PutSmallMillionths(s + 1 + ((negative >> (3 * K + 2)) & 1), LaneMillionths<3 * K + 2>(r));
    *s = '>';
    return static_cast<int>(s + 1 - start);
}

// Four vectors (their twelve floats one after another) when every
// coordinate is zero or of the fixed form below 1000 and no half is near:
// the fronts of three vectors' worth of floats in the four lanes each
// register has. 0, having written nothing that counts, otherwise.
static inline int PutFourSmallVectors(const point* p, char* text, std::ptrdiff_t stride, int* length) {
    const float* f = &p[0].x;
    const SmallLanes r[3] = {SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f))),
                             SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 4))),
                             SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 8)))};
    if ((r[0].outside | r[1].outside | r[2].outside) & 0xF) return 0;
    const unsigned negative = r[0].negative | r[1].negative << 4 | r[2].negative << 8;
    *Strided(length, stride, 0) = PutSmallVectorOf<0>(r, negative, text);
    *Strided(length, stride, 1) = PutSmallVectorOf<1>(r, negative, text + stride);
    *Strided(length, stride, 2) = PutSmallVectorOf<2>(r, negative, text + 2 * stride);
    *Strided(length, stride, 3) = PutSmallVectorOf<3>(r, negative, text + 3 * stride);
    return 1;
}
#endif

void FormatVectors(const point* p, std::int32_t count, char* text, std::ptrdiff_t stride, int* length) {
    std::int32_t k = 0;
#if defined(__x86_64__)
    for (; k + 4 <= count; k += 4) {
        if (PutFourSmallVectors(p + k, text + k * stride, stride, Strided(length, stride, k))) continue;
        for (std::int32_t j = k; j < k + 4; ++j) {
            char* const s = text + j * stride;
            *Strided(length, stride, j) = static_cast<int>(PutVector(p[j], s) - s);
        }
    }
#endif
    for (; k < count; ++k) {
        char* const s = text + k * stride;
        *Strided(length, stride, k) = static_cast<int>(PutVector(p[k], s) - s);
    }
}

// A corner's texts at s as FormatCornerTexts has them; returns the end.
static inline char* PutCornerTexts(const point& p, const point* n, char* s) {
    s = PutVector(p, s);
    std::memcpy(s, ", ", 2);
    s += 2;
    if (n) {
        s = PutVector(*n, s);
        std::memcpy(s, ", ", 2);
        s += 2;
    }
    return s;
}

#if defined(__x86_64__)
// The corner texts of four vertices, their positions (and normals) each
// four to three registers as PutFourSmallVectors takes them; 0, having
// written nothing that counts, when a coordinate is not of its form.
template <int Normals>
__attribute__((always_inline)) static inline int PutFourSmallCorners(const point* p, const point* n, char* text,
                                                                    std::ptrdiff_t stride, int* length) {
    const auto lanes = [](const point* v, SmallLanes* r) {
        const float* f = &v[0].x;
        r[0] = SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f)));
        r[1] = SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 4)));
        r[2] = SmallMillionths(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 8)));
        return ((r[0].outside | r[1].outside | r[2].outside) & 0xF) == 0;
    };
    SmallLanes rp[3], rn[3];
    if (!lanes(p, rp) || (Normals && !lanes(n, rn))) return 0;
    const unsigned np = rp[0].negative | rp[1].negative << 4 | rp[2].negative << 8;
    const unsigned nn = Normals ? rn[0].negative | rn[1].negative << 4 | rn[2].negative << 8 : 0;
    const auto corner = [&](auto k, char* s) {
        char* const start = s;
        s += PutSmallVectorOf<decltype(k)::value>(rp, np, s);
        std::memcpy(s, ", ", 2);
        s += 2;
        if (Normals) {
            s += PutSmallVectorOf<decltype(k)::value>(rn, nn, s);
            std::memcpy(s, ", ", 2);
            s += 2;
        }
        *Strided(length, stride, decltype(k)::value) = static_cast<int>(s - start);
    };
    corner(std::integral_constant<int, 0>{}, text);
    corner(std::integral_constant<int, 1>{}, text + stride);
    corner(std::integral_constant<int, 2>{}, text + 2 * stride);
    corner(std::integral_constant<int, 3>{}, text + 3 * stride);
    return 1;
}
#endif

void FormatCornerTexts(const point* p, const point* n, std::int32_t count, char* text, std::ptrdiff_t stride,
                       int* length) {
    std::int32_t k = 0;
#if defined(__x86_64__)
    for (; k + 4 <= count; k += 4) {
        char* const s = text + k * stride;
        int* const at = Strided(length, stride, k);
        if (n ? PutFourSmallCorners<1>(p + k, n + k, s, stride, at) : PutFourSmallCorners<0>(p + k, nullptr, s, stride, at))
            continue;
        for (std::int32_t j = k; j < k + 4; ++j) {
            char* const t = text + j * stride;
            *Strided(length, stride, j) = static_cast<int>(PutCornerTexts(p[j], n ? &n[j] : nullptr, t) - t);
        }
    }
#endif
    for (; k < count; ++k) {
        char* const t = text + k * stride;
        *Strided(length, stride, k) = static_cast<int>(PutCornerTexts(p[k], n ? &n[k] : nullptr, t) - t);
    }
}

void WriteVector(const point& p) {
    if (Out.used + VectorTextSize > OutputBufferSize) FlushOutput();
    char* s = Out.buffer + Out.used;
    Out.used += static_cast<std::size_t>(PutVector(p, s) - s);
}

}  // namespace Trivex
