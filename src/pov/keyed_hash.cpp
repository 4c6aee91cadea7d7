// The process's hash key and the keyed hash of words and bytes.
#include "keyed_hash.h"

#include <cstring>
#include <ctime>
#include <sys/random.h>

namespace Trivex {

HashKey_Type HashKey;

constexpr std::uint64_t Prime = (std::uint64_t{1} << 61) - 1;

// a * b modulo 2^61 - 1, for a below 2^62 and b below 2^61 - 1: two folds
// of the product's high bits onto its low ones, then one subtraction.
static inline std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) {
    __extension__ const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    std::uint64_t r = (static_cast<std::uint64_t>(p) & Prime) + static_cast<std::uint64_t>(p >> 61);
    r = (r & Prime) + (r >> 61);
    return r >= Prime ? r - Prime : r;
}

void NewHashKey() {
    std::uint64_t k[2] = {0, 0};
    if (getrandom(k, sizeof k, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof k)) {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        k[0] = static_cast<std::uint64_t>(t.tv_nsec) * 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(t.tv_sec);
        k[1] = reinterpret_cast<std::uintptr_t>(&t) * 0xC2B2AE3D27D4EB4Fu ^ k[0];
    }
    HashKey.base = (std::uint64_t{1} << 32) + k[0] % (Prime - (std::uint64_t{1} << 32));
    HashKey.factor = k[1] | 1;
}

// Drawn before main, so that every table has a key from its first use.
[[maybe_unused]] static const bool KeyAtStart = (NewHashKey(), true);

std::uint64_t HashWords(const std::uint32_t* words, std::size_t n) {
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < n; ++i) h = MulMod(h + words[i], HashKey.base);
    return MulMod(h + n, HashKey.base);
}

std::uint64_t HashBytes(const char* text, std::size_t length) {
    std::uint64_t h = 0;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, text + i, 4);
        h = MulMod(h + w, HashKey.base);
    }
    if (i < length) {
        std::uint32_t w = 0;
        std::memcpy(&w, text + i, length - i);
        h = MulMod(h + w, HashKey.base);
    }
    return MulMod(h + length, HashKey.base);
}

}  // namespace Trivex
