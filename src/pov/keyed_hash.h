// The hash of every table that input fills (names, identifiers, the corners
// of a 3DFACE run): keyed by a random number drawn once per process, so that
// no drawing can be made whose texts or corners all fall on one slot. A
// polynomial over 32-bit words modulo 2^61 - 1 with a random base, then a
// multiply-shift with a random odd factor picks the slot; the slot order
// never reaches the output, only the time a lookup takes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Trivex {

struct HashKey_Type {
    std::uint64_t base;    // 2^32 <= base < 2^61 - 1
    std::uint64_t factor;  // odd
};
extern HashKey_Type HashKey;

// Draws a fresh key (getrandom, or the clock and an address where it fails).
void NewHashKey();

// The keyed hash of n words, their count included.
std::uint64_t HashWords(const std::uint32_t* words, std::size_t n);
// Of bytes: words of four, the last filled with zeros, and the length.
std::uint64_t HashBytes(const char* text, std::size_t length);

// The home slot of a hash in a table of mask + 1 slots (a power of two, at
// least 2): the top bits of the product with the key's factor.
inline std::uint32_t HomeSlot(std::uint64_t hash, std::uint32_t mask) {
    return static_cast<std::uint32_t>((hash * HashKey.factor) >> (64 - __builtin_popcount(mask))) & mask;
}

}  // namespace Trivex
