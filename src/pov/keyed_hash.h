// The hash of every table that input fills (names, identifiers, the corners
// of a 3DFACE run): keyed by random numbers drawn once per process, so that
// no drawing can be made whose texts or corners all fall on one slot. For
// texts a polynomial over 32-bit words modulo 2^61 - 1 with a random base,
// then a multiply-shift with a random odd factor picks the slot; for three
// words (a corner) the vector multiply-shift, whose top 32 bits are
// strongly universal, in three products. The slot order never reaches the
// output, only the time a lookup takes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Trivex {

struct HashKey_Type {
    std::uint64_t base;    // 2^32 <= base < 2^61 - 1
    std::uint64_t factor;  // odd
    std::uint64_t triple[4];  // any, for HashTriple
};
extern HashKey_Type HashKey;

// Draws a fresh key (getrandom, or the clock and an address where it fails).
void NewHashKey();

constexpr std::uint64_t HashPrime = (std::uint64_t{1} << 61) - 1;

// a * b modulo 2^61 - 1, for a below 2^62 and b below 2^61 - 1: two folds
// of the product's high bits onto its low ones, then one subtraction.
inline std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) {
    __extension__ const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    std::uint64_t r = (static_cast<std::uint64_t>(p) & HashPrime) + static_cast<std::uint64_t>(p >> 61);
    r = (r & HashPrime) + (r >> 61);
    return r >= HashPrime ? r - HashPrime : r;
}

// The keyed hash of n words, their count included. Inline: the corner
// table hashes three words for every corner of a run.
inline std::uint64_t HashWords(const std::uint32_t* words, std::size_t n) {
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < n; ++i) h = MulMod(h + words[i], HashKey.base);
    return MulMod(h + n, HashKey.base);
}
// Of bytes: words of four, the last filled with zeros, and the length.
std::uint64_t HashBytes(const char* text, std::size_t length);

// The keyed hash of three words, in its top 32 bits: for any two distinct
// triples, the chance that their top l bits meet is 2^-l over the keys.
inline std::uint64_t HashTriple(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return HashKey.triple[0] + HashKey.triple[1] * a + HashKey.triple[2] * b + HashKey.triple[3] * c;
}

#if defined(__SSE2__)
// HashTriple of four triples at once, in the vector unit: the key's words
// in the lanes where three loads of the twelve words put the words they
// multiply, the low and the high 32 bits of each word apart (the high
// ones only reach the top half). P, Q and R as 64-bit lanes: (1, 3),
// (2, 1), (3, 2) of triple[].
struct TripleLanes_Type {
    __m128i low[3], high[3];
    __m128i first;  // triple[0] in both lanes
};

inline TripleLanes_Type TripleLanes() {
    const std::uint64_t* t = HashKey.triple;
    TripleLanes_Type k;
    const int pair[3][2] = {{1, 3}, {2, 1}, {3, 2}};
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t a = t[pair[i][0]], b = t[pair[i][1]];
        k.low[i] = _mm_set_epi64x(static_cast<std::int64_t>(b & 0xffffffffu), static_cast<std::int64_t>(a & 0xffffffffu));
        k.high[i] = _mm_set_epi64x(static_cast<std::int64_t>(b >> 32), static_cast<std::int64_t>(a >> 32));
    }
    k.first = _mm_set1_epi64x(static_cast<std::int64_t>(t[0]));
    return k;
}

// The top 32 bits of HashTriple of the triples (a0 a1 a2) (a3 b0 b1)
// (b2 b3 c0) (c1 c2 c3), in lanes 0 to 3.
inline __m128i HashTriples4(const TripleLanes_Type& k, __m128i a, __m128i b, __m128i c) {
    const __m128i a1 = _mm_srli_epi64(a, 32), b1 = _mm_srli_epi64(b, 32), c1 = _mm_srli_epi64(c, 32);
    // The products of each triple summed, the first two triples' in the
    // 64-bit lanes of s01, the last two's in s23.
    auto sums = [&](const __m128i* key, __m128i& s01, __m128i& s23) {
        const __m128i ae = _mm_mul_epu32(a, key[0]), ao = _mm_mul_epu32(a1, key[1]);
        const __m128i be = _mm_mul_epu32(b, key[1]), bo = _mm_mul_epu32(b1, key[2]);
        const __m128i ce = _mm_mul_epu32(c, key[2]), co = _mm_mul_epu32(c1, key[0]);
        const __m128i x = _mm_add_epi64(ae, ao), y = _mm_add_epi64(be, bo), z = _mm_add_epi64(ce, co);
        s01 = _mm_add_epi64(_mm_unpacklo_epi64(x, y), _mm_unpackhi_epi64(ae, ao));
        s23 = _mm_add_epi64(_mm_unpackhi_epi64(y, z), _mm_unpacklo_epi64(ce, co));
    };
    __m128i l01, l23, h01, h23;
    sums(k.low, l01, l23);
    sums(k.high, h01, h23);
    const __m128i f01 = _mm_add_epi64(_mm_add_epi64(l01, k.first), _mm_slli_epi64(h01, 32));
    const __m128i f23 = _mm_add_epi64(_mm_add_epi64(l23, k.first), _mm_slli_epi64(h23, 32));
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(f01), _mm_castsi128_ps(f23), _MM_SHUFFLE(3, 1, 3, 1)));
}
#endif

// The home slot of a hash in a table of mask + 1 slots (a power of two, at
// least 2): the top bits of the product with the key's factor.
inline std::uint32_t HomeSlot(std::uint64_t hash, std::uint32_t mask) {
    return static_cast<std::uint32_t>((hash * HashKey.factor) >> (64 - std::bit_width(mask))) & mask;
}

}  // namespace Trivex
