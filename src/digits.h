// Decimal digits in words: the powers of ten a 64-bit integer holds, and
// eight digits at once, one a byte, for the number format and for the
// binary reader's shortest text of a double.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace Trivex {

// 10^n for n from 0 to 19.
inline constexpr std::array<std::uint64_t, 20> TenTo = [] {
    std::array<std::uint64_t, 20> t{};
    std::uint64_t p = 1;
    for (auto& v : t) v = p, p *= 10;
    return t;
}();

static_assert(std::endian::native == std::endian::little, "digits are packed low byte first");

// The digits of v < 10^8, eight of them with leading zeros, one per byte
// (values 0 to 9, not yet text), the first digit in the lowest byte: four-
// digit halves, then pairs, then digits, all lanes at once. Each split is
// exact: x * 10486 >> 20 is x / 100 for x < 10^4, and x * 103 >> 10 is
// x / 10 for x < 100, and no lane's product reaches the next lane.
inline std::uint64_t DigitBytes(std::uint64_t v) {
    std::uint64_t x = v / 10000 | (v % 10000) << 32;
    std::uint64_t hundreds = (x * 10486 >> 20) & 0x0000007f0000007fu;
    x = (x - 100 * hundreds) << 16 | hundreds;
    std::uint64_t tens = (x * 103 >> 10) & 0x000f000f000f000fu;
    return (x - 10 * tens) << 8 | tens;
}

// '0' in every byte: added to DigitBytes, the digits as text.
constexpr std::uint64_t Zeros = 0x3030303030303030u;

}  // namespace Trivex
