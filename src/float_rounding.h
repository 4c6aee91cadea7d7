// When a double that stands within a few units of its last place of an
// exact value may be rounded to float in place of that value: the quick
// ways of the vector arithmetic and of the text-to-float conversion, which
// must give the float their exact (or extended) counterparts give.
#pragma once
#include <bit>
#include <cstdint>

namespace Trivex {

// r and the exact value round to the same float unless the exact value is
// within that distance of a point where the rounding to float changes: a
// half-way point between floats. Those have their 29 low bits 0x10000000
// in the double, which is what is looked for, with a margin of 64 units,
// far wider than the errors of the callers; subnormal floats, which round
// at other bits, are refused too. Zero, which the callers get only exactly,
// is left to them.
inline int RoundsToFloatAlike(double r) {
    constexpr std::uint64_t Low = (std::uint64_t{1} << 29) - 1, HalfWay = std::uint64_t{1} << 28, Margin = 64;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
    const std::uint64_t field = (bits >> 52) & 0x7ff;
    return (bits & Low) - (HalfWay - Margin) > 2 * Margin && field >= 1023 - 126;
}

}  // namespace Trivex
