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

// The home slot of a hash in a table of mask + 1 slots (a power of two, at
// least 2): the top bits of the product with the key's factor.
inline std::uint32_t HomeSlot(std::uint64_t hash, std::uint32_t mask) {
    return static_cast<std::uint32_t>((hash * HashKey.factor) >> (64 - std::bit_width(mask))) & mask;
}

}  // namespace Trivex
