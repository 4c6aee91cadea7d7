// Binary DXF groups: the code in two bytes (one in R12 and earlier, where 255
// announces two more), then the value in the form its code's type gives.
// Each value is stored in Group as the text the same group has in a text
// file, so the callers and Assign read both forms alike.
#include "group_binary.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace Trivex {

static const char EndOfFile[] = "Unexpected end of file.";
static const char TooLong[] = "Maximum line length exceded.";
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

// The next n bytes (n <= 8): in place when the buffer holds them, else
// gathered into spare across refills. The input ending first ends the run.
static inline const unsigned char* Take(Input_Type& in, Group_Type& g, unsigned char* spare, std::size_t n) {
    if (static_cast<std::size_t>(in.end - in.next) >= n) {
        const unsigned char* p = in.next;
        in.next += n;
        return p;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (in.next == in.end && !RefillInput(in)) InputError(g, EndOfFile);
        spare[i] = *in.next++;
    }
    return spare;
}

static inline std::uint64_t LittleEndian(const unsigned char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Bytes up to the NUL, at most 255 of them, as a value line holds them.
static void ReadString(Input_Type& in, Group_Type& g) {
    std::size_t length = 0;
    for (;;) {
        if (in.next == in.end && !RefillInput(in)) InputError(g, EndOfFile);
        std::size_t at_hand = static_cast<std::size_t>(in.end - in.next);
        std::size_t room = MaxValueLength - length;
        std::size_t look = at_hand < room + 1 ? at_hand : room + 1;
        const void* nul = std::memchr(in.next, 0, look);
        if (nul) {
            std::size_t n = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - in.next);
            std::memcpy(g.value + length, in.next, n);
            length += n;
            in.next += n + 1;
            break;
        }
        // The byte after the room is not the NUL: it would be the 256th.
        if (look > room) InputError(g, TooLong);
        std::memcpy(g.value + length, in.next, look);
        length += look;
        in.next += look;
    }
    g.value[length] = '\0';
}

// A chunk as the text form writes it: two upper-case hex digits a byte.
static void ReadChunk(Input_Type& in, Group_Type& g) {
    static const char Hex[] = "0123456789ABCDEF";
    unsigned char spare[1];
    std::size_t size = *Take(in, g, spare, 1);
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        unsigned b = *Take(in, g, spare, 1);
        if (length + 2 > static_cast<std::size_t>(MaxValueLength)) InputError(g, TooLong);
        g.value[length++] = Hex[b >> 4];
        g.value[length++] = Hex[b & 15];
    }
    g.value[length] = '\0';
}

template <typename Number>
static inline void StoreNumber(Group_Type& g, Number n) {
    // Ample room: the longest text of a double or a 64-bit int is 24 bytes.
    char* end = std::to_chars(g.value, g.value + MaxValueLength, n).ptr;
    *end = '\0';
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
    switch (type) {
        case BinaryString: ReadString(in, g); break;
        case BinaryDouble:
            // The shortest text that reads back as this double: what a
            // text file would hold, and Assign rounds it to the same float.
            p = Take(in, g, spare, 8);
            StoreNumber(g, std::bit_cast<double>(LittleEndian(p, 8)));
            break;
        case BinaryInt16:
            p = Take(in, g, spare, 2);
            StoreNumber(g, static_cast<std::int16_t>(LittleEndian(p, 2)));
            break;
        case BinaryInt32:
            p = Take(in, g, spare, 4);
            StoreNumber(g, static_cast<std::int32_t>(LittleEndian(p, 4)));
            break;
        case BinaryInt64:
            p = Take(in, g, spare, 8);
            StoreNumber(g, static_cast<std::int64_t>(LittleEndian(p, 8)));
            break;
        case BinaryBool: StoreNumber(g, static_cast<unsigned>(*Take(in, g, spare, 1))); break;
        case BinaryChunk: ReadChunk(in, g); break;
        case BinaryUnknown: break;
    }
}

}  // namespace Trivex
