// The DXF group reader: one (code, value) group at a time from In into the
// global Group, with a one-group push-back, and the Assign conversions of a
// group value into record fields. Owns Group.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input.h"

namespace Trivex {

// The characters of a value that are kept; the rest of a longer line is
// read and passed over.
constexpr int MaxValueLength = 255;
// The bytes a value line (a string of binary DXF) may hold before its line
// end (its NUL). The longest lines of real drawings, texts of today's DXF,
// run to some thousands of characters; a line without an end this far is
// no drawing at all (a binary file read as text, a file cut off inside a
// run of garbage), and the run ends there instead of reading on to the end.
constexpr std::size_t LongestValueLine = std::size_t{4} << 20;
// The message for such a line.
extern const char ValueLineWithoutEnd[];

struct Group_Type {
    std::int16_t lastread = 0;    // 1: deliver the group in the record again
    std::int64_t line = 0;        // 2 per group read; shown in the error messages
    std::int16_t code = 0;        // the group code
    // the value line, NUL-terminated (a number of binary DXF once ValueText
    // has made its text); aligned so that the reader's block stores into it
    // and the loads of its readers meet whole in the store queue
    alignas(32) char value[MaxValueLength + 1] = {};
    // The numbers of binary DXF as they stand, which Assign takes without
    // reading text: 1 for a double, held in number, 2 for an integer of
    // any width (or a bool), held in integer
    std::int16_t hasnumber = 0;
    double number = 0;
    std::int64_t integer = 0;
    // 1 while value does not yet hold the text of that number: nearly every
    // number goes to a field of its own kind, so the text is made only when
    // asked for (ValueText, and Assign of a text or of the other kind)
    std::int16_t textpending = 0;
    // Where Assign's quick conversions read the value: in the input
    // buffer, for a group the reader's quick way took, else value (null
    // stands for value too). In the buffer its line end follows it, which
    // stops the digits as the NUL does, and 32 bytes stand from its start;
    // good until the next group is read. The bytes of value were stored a
    // moment ago, and loads that span those stores wait for them.
    const char* text = nullptr;
};

extern Group_Type Group;

// Writes the text of a binary number into g.value (group_binary.cpp).
void MakeValueText(Group_Type& g);

// The value of g as text, NUL-terminated.
inline const char* ValueText(Group_Type& g) {
    if (g.textpending) MakeValueText(g);
    return g.value;
}

// 1 when the value of the current group is word, whatever its code: the
// readers match section and entity words on the value alone.
inline int ValueIsText(const char* word) { return std::strcmp(ValueText(Group), word) == 0; }
// The same for a word given as it stands: one of up to seven letters is
// matched, with its NUL, by one compare of the value's first eight bytes.
template <std::size_t N>
inline int ValueIs(const char (&word)[N]) {
    if constexpr (N <= 8) {
        std::uint64_t expected = 0, value;
        for (std::size_t i = 0; i < N; ++i) expected |= std::uint64_t{static_cast<unsigned char>(word[i])} << (8 * i);
        std::memcpy(&value, ValueText(Group), 8);
        constexpr std::uint64_t mask = N == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * N)) - 1;
        return (value & mask) == expected;
    } else {
        return ValueIsText(word);
    }
}

// Reads the next group (or re-delivers a pushed-back one) into g, in the
// form of the input (group_binary.h for binary DXF). A value line of any
// length is read; its first MaxValueLength characters are kept. A value
// line with no end within LongestValueLine bytes, an input that ends where
// a group should start, and a code line that is no number each end the run
// with a message on standard output and status 1.
Input_Type& operator>>(Input_Type& in, Group_Type& g);

// "Line [n] Error in input file : " and what, on standard output; status 1.
[[noreturn]] void InputError(const Group_Type& g, const char* what);

// Copies the value into a 256-character text field (the bytes behind its
// NUL may be overwritten too).
void Assign(char* Value, const Group_Type& g);
// Decimal number (sign, digits, fraction, exponent) to double, then to float;
// 0 when the value does not begin with one. Locale-independent.
void Assign(float& Value, const Group_Type& g);
// The same for a text value by the general way alone, which the quick way
// of Assign leaves every unusual value to (and is tested against).
void AssignGeneralFloat(float& Value, const Group_Type& g);
// Decimal integer to 32 bits, of which the low 16 are kept.
void Assign(std::int16_t& Value, const Group_Type& g);
// Decimal integer to 32 bits, held at the ends of the range (groups 90 to 99).
void Assign(std::int32_t& Value, const Group_Type& g);

}  // namespace Trivex
