// The process's hash key and the keyed hash of words and bytes.
#include "keyed_hash.h"

#include <cstring>
#include <ctime>
#include <sys/random.h>

namespace Trivex {

HashKey_Type HashKey;

void NewHashKey() {
    std::uint64_t k[6] = {};
    if (getrandom(k, sizeof k, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof k)) {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        // The clock and an address, spread over the words (splitmix64).
        std::uint64_t x = static_cast<std::uint64_t>(t.tv_nsec) * 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(t.tv_sec) ^
                          reinterpret_cast<std::uintptr_t>(&t);
        for (auto& w : k) {
            x += 0x9E3779B97F4A7C15u;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
            w = z ^ (z >> 31);
        }
    }
    HashKey.base = (std::uint64_t{1} << 32) + k[0] % (HashPrime - (std::uint64_t{1} << 32));
    HashKey.factor = k[1] | 1;
    for (int i = 0; i < 4; ++i) HashKey.triple[i] = k[2 + i];
}

// Drawn before main, so that every table has a key from its first use.
[[maybe_unused]] static const bool KeyAtStart = (NewHashKey(), true);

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
