// Binary DXF groups: the code in two bytes (one in R12 and earlier, where 255
// announces two more), then the value in the form its code's type gives.
// Each value is given as the text the same group has in a text file, so
// the callers and Assign read both forms alike: strings and chunks are
// stored as text at once, numbers are kept as they are, for Assign, and
// their text made only when asked for (the shortest text of a double found
// the quick way when it is an everyday coordinate).
#include "group_binary.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "digits.h"

namespace Trivex {

static const char EndOfFile[] = "Unexpected end of file.";
static const char StringWithoutEnd[] = "String of more than 4194304 bytes without its NUL.";
static_assert(LongestValueLine == 4194304, "the message names the bound");
static const char BadCode[] = "Invalid group code.";

// The value types of the DXF group codes; every code not named is unknown.
struct TypeRange {
    int first, last;
    BinaryType type;
};
constexpr TypeRange TypeRanges[] = {
    {0, 9, BinaryString},         {10, 59, BinaryDouble},    {60, 79, BinaryInt16},
    {90, 99, BinaryInt32},        {100, 102, BinaryString},  // subclass, embedded object, control
    {105, 105, BinaryString},     {110, 149, BinaryDouble},  {160, 169, BinaryInt64},
    {170, 179, BinaryInt16},      {210, 239, BinaryDouble},  {270, 289, BinaryInt16},
    {290, 299, BinaryBool},       {300, 309, BinaryString},  {310, 319, BinaryChunk},
    {320, 369, BinaryString},     {370, 389, BinaryInt16},   {390, 399, BinaryString},
    {400, 409, BinaryInt16},      {410, 419, BinaryString},  {420, 429, BinaryInt32},
    {430, 439, BinaryString},     {440, 459, BinaryInt32},   {460, 469, BinaryDouble},
    {470, 481, BinaryString},     {999, 999, BinaryString},  {1000, 1003, BinaryString},
    {1004, 1004, BinaryChunk},    {1005, 1009, BinaryString}, {1010, 1059, BinaryDouble},
    {1060, 1070, BinaryInt16},    {1071, 1071, BinaryInt32},
};
constexpr int CodeCount = 1072;

constexpr std::array<BinaryType, CodeCount> TypeTable = [] {
    std::array<BinaryType, CodeCount> table{};
    for (const TypeRange& r : TypeRanges)
        for (int c = r.first; c <= r.last; ++c) table[c] = r.type;
    return table;
}();

BinaryType BinaryValueType(int code) {
    return code >= 0 && code < CodeCount ? TypeTable[code] : BinaryUnknown;
}

// The next n bytes gathered into spare across refills; the input ending
// first ends the run. Out of line, so that the usual way stays small.
[[gnu::noinline]] static const unsigned char* TakeAcross(Input_Type& in, Group_Type& g, unsigned char* spare,
                                                          std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (in.next == in.end && !RefillInput(in)) InputError(g, EndOfFile);
        spare[i] = *in.next++;
    }
    return spare;
}

// The next n bytes (n <= 8): in place when the buffer holds them.
static inline const unsigned char* Take(Input_Type& in, Group_Type& g, unsigned char* spare, std::size_t n) {
    if (static_cast<std::size_t>(in.end - in.next) >= n) [[likely]] {
        const unsigned char* p = in.next;
        in.next += n;
        return p;
    }
    return TakeAcross(in, g, spare, n);
}

static inline std::uint64_t LittleEndian(const unsigned char* p, int n) {
    std::uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, static_cast<std::size_t>(n));
    } else {
        for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    }
    return v;
}

static void ReadStringAcross(Input_Type& in, Group_Type& g);

// Bytes up to the NUL, as a value line holds them: the first 255 kept.
static inline void ReadString(Input_Type& in, Group_Type& g) {
#if defined(__SSE2__)
    // The usual short string, whole in the 32 bytes at hand: copied with
    // what follows it, then cut at its NUL.
    if (in.end - in.next >= 32) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.next));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.next + 16));
        const unsigned nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero))) |
                             static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero))) << 16;
        if (nul) {
            const int n = std::countr_zero(nul);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(g.value), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(g.value + 16), b);
            g.value[n] = '\0';
            in.next += n + 1;
            return;
        }
    }
#endif
    ReadStringAcross(in, g);
}

// The general way: any length, across refills, the first MaxValueLength
// bytes kept.
[[gnu::noinline]] static void ReadStringAcross(Input_Type& in, Group_Type& g) {
    std::size_t length = 0;  // bytes kept
    std::size_t taken = 0;   // bytes of the string read so far
    for (;;) {
        if (in.next == in.end && !RefillInput(in)) InputError(g, EndOfFile);
        std::size_t n = static_cast<std::size_t>(in.end - in.next);
        const void* nul = std::memchr(in.next, 0, n);
        if (nul) n = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - in.next);
        if (n > LongestValueLine - taken) InputError(g, StringWithoutEnd);
        taken += n;
        const std::size_t room = MaxValueLength - length;
        const std::size_t kept = n < room ? n : room;
        std::memcpy(g.value + length, in.next, kept);
        length += kept;
        in.next += n;
        if (nul) {
            ++in.next;
            break;
        }
    }
    g.value[length] = '\0';
}

// A chunk as the text form writes it: two upper-case hex digits a byte, the
// first MaxValueLength digits kept as of a long text line.
[[gnu::noinline]] static void ReadChunk(Input_Type& in, Group_Type& g) {
    static const char Hex[] = "0123456789ABCDEF";
    unsigned char spare[1];
    std::size_t size = *Take(in, g, spare, 1);
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        unsigned b = *Take(in, g, spare, 1);
        if (length < static_cast<std::size_t>(MaxValueLength)) g.value[length++] = Hex[b >> 4];
        if (length < static_cast<std::size_t>(MaxValueLength)) g.value[length++] = Hex[b & 15];
    }
    g.value[length] = '\0';
}

// digits[0..count) as d.ddd, then e, the sign and a two-digit exponent.
static inline char* WriteScientific(char* out, const char* digits, int count, char sign, int exponent) {
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
        out += count - 1;
    }
    *out++ = 'e';
    *out++ = sign;
    *out++ = static_cast<char>('0' + exponent / 10);
    *out++ = static_cast<char>('0' + exponent % 10);
    return out;
}

char* WriteShortest(char* out, double d) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((UINT64_C(1) << 52) - 1);
    if (biased == 0 && fraction == 0) {
        if (bits >> 63) *out++ = '-';
        *out++ = '0';
        return out;
    }
    // |d| = m * 2^-shift. The quick way takes 2^-29 <= |d| < 2^23, where
    // d's gap is below 10^-9: of the decimals with nine fraction digits at
    // most one reads back as d, the nearest, N / 10^9. If it does, every
    // shorter decimal that reads back is that one too, so N without its
    // trailing zeros is the shortest text, the one to_chars writes. In units
    // of 2^-shift / 10^9, d is x = m * 10^9 and N / 10^9 is N * 2^shift; it
    // reads back when less than 10^9 / 2 away. (Exactly that far cannot be:
    // x is a multiple of 2^9 and 10^9 / 2 is not.) N < 2^23 * 10^9 < 2^53.
    const int shift = 1075 - biased;
    if (biased == 0 || shift < 30 || shift > 82 || std::endian::native != std::endian::little)
        return std::to_chars(out, out + 32, d).ptr;
    const std::uint64_t m = fraction | UINT64_C(1) << 52;
    const unsigned __int128 x = static_cast<unsigned __int128>(m) * 1000000000u;
    const std::uint64_t low = static_cast<std::uint64_t>(x), high = static_cast<std::uint64_t>(x >> 64);
    // N is x / 2^shift rounded; it reads back when the rest below 2^shift,
    // or what it lacks of 2^shift, is under 10^9 / 2 (2^shift > 10^9, so
    // at most one of them is).
    constexpr std::uint64_t Near = 500000000;
    std::uint64_t n;
    if (shift < 64) {
        const std::uint64_t mask = (UINT64_C(1) << shift) - 1, rest = low & mask;
        n = high << (64 - shift) | low >> shift;
        if (rest >= Near) {
            if (mask - rest >= Near - 1) return std::to_chars(out, out + 32, d).ptr;
            ++n;
        }
    } else {
        const std::uint64_t mask = (UINT64_C(1) << (shift - 64)) - 1, rest = high & mask;
        n = high >> (shift - 64);
        if (rest != 0 || low >= Near) {
            if (rest != mask || ~low >= Near - 1) return std::to_chars(out, out + 32, d).ptr;
            ++n;
        }
    }
    // N's sixteen digits, zeros in front: the whole part's seven (N < 2^23 *
    // 10^9), then the nine after the point.
    const std::uint64_t high8 = DigitBytes(static_cast<std::uint32_t>(n / 100000000u));
    const std::uint64_t low8 = DigitBytes(static_cast<std::uint32_t>(n % 100000000u));
    char digits[16];
    const std::uint64_t high_text = high8 + Zeros, low_text = low8 + Zeros;
    std::memcpy(digits, &high_text, 8);
    std::memcpy(digits + 8, &low_text, 8);
    const char* tail = digits + 7;
    // Digits after the point without the trailing zeros.
    const int j = low8 ? 9 - std::countl_zero(low8) / 8 : tail[0] != '0';
    const std::uint64_t whole8 = high8 & 0x00FFFFFFFFFFFFFFull;
    if (bits >> 63) *out++ = '-';
    if (whole8) {
        const int skip = std::countr_zero(whole8) / 8, length = 7 - skip;
        std::memcpy(out, digits + skip, 8);
        if (j) {
            out[length] = '.';
            std::memcpy(out + length + 1, tail, 9);
            return out + length + 1 + j;
        }
        // A whole number: scientific when shorter, as for 1e+06.
        const int kept = 7 - skip - (std::countl_zero(whole8) - 8) / 8;  // without the trailing zeros
        if (kept + (kept > 1) + 4 >= length) return out + length;
        return WriteScientific(out, digits + skip, kept, '+', length - 1);
    }
    // Below 1: 0.000ddd, or d.dde-04 when shorter.
    int zeros = 0;
    while (tail[zeros] == '0') ++zeros;
    const int count = j - zeros;
    if (count + (count > 1) + 4 < 2 + j) return WriteScientific(out, tail + zeros, count, '-', zeros + 1);
    out[0] = '0';
    out[1] = '.';
    std::memcpy(out + 2, tail, 9);
    return out + 2 + j;
}

char* WriteNumberText(char* out, const Group_Type& g) {
    // The longest text of a double or a 64-bit int is 24 bytes.
    return g.hasnumber == 1 ? WriteShortest(out, g.number) : std::to_chars(out, out + 32, g.integer).ptr;
}

void MakeValueText(Group_Type& g) {
    *WriteNumberText(g.value, g) = '\0';
    g.textpending = 0;
}

static inline void StoreInteger(Group_Type& g, std::int64_t n) {
    g.integer = n;
    g.hasnumber = 2;
    g.textpending = 1;
}

void ReadBinaryGroup(Input_Type& in, Group_Type& g) {
    unsigned char spare[8];
    const unsigned char* p;
    unsigned code;
    if (in.form == BinaryForm) {
        p = Take(in, g, spare, 2);
        code = p[0] | p[1] << 8u;
    } else {
        code = *Take(in, g, spare, 1);
        if (code == 255) {
            p = Take(in, g, spare, 2);
            code = p[0] | p[1] << 8u;
        }
    }
    BinaryType type = BinaryValueType(static_cast<int>(code));
    if (type == BinaryUnknown) InputError(g, BadCode);
    g.code = static_cast<std::int16_t>(code);
    // Tests, not a jump table: the types of a drawing's groups follow each
    // other in runs (a point's doubles, an entity's strings) that branches
    // predict better.
    if (type == BinaryDouble) {
        // Its text, when asked for, is the shortest that reads back as
        // this double: what a text file would hold, and Assign rounds it to
        // the same float.
        p = Take(in, g, spare, 8);
        g.number = std::bit_cast<double>(LittleEndian(p, 8));
        g.hasnumber = 1;
        g.textpending = 1;
    } else if (type == BinaryString) {
        ReadString(in, g);
    } else if (type == BinaryInt16) {
        p = Take(in, g, spare, 2);
        StoreInteger(g, static_cast<std::int16_t>(LittleEndian(p, 2)));
    } else if (type == BinaryInt32) {
        p = Take(in, g, spare, 4);
        StoreInteger(g, static_cast<std::int32_t>(LittleEndian(p, 4)));
    } else if (type == BinaryInt64) {
        p = Take(in, g, spare, 8);
        StoreInteger(g, static_cast<std::int64_t>(LittleEndian(p, 8)));
    } else if (type == BinaryBool) {
        StoreInteger(g, *Take(in, g, spare, 1));
    } else {
        ReadChunk(in, g);
    }
}

}  // namespace Trivex
