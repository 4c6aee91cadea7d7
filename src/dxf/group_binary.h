// The group reader's second form: one group of a binary DXF file into Group,
// with its value as the text the same group has in a text file (a number's
// text made only when asked for: ValueText in group.h). The value types by
// group code are shared with the tools that write binary copies.
#pragma once
#include "group.h"

namespace Trivex {

// What a group's value is in binary DXF, by its code.
enum BinaryType : unsigned char {
    BinaryUnknown,  // no value type: the code is not a DXF group code
    BinaryString,   // bytes up to a NUL
    BinaryDouble,   // 8 bytes, little-endian IEEE double
    BinaryInt16,    // 2 bytes, little-endian, signed
    BinaryInt32,    // 4 bytes
    BinaryInt64,    // 8 bytes
    BinaryBool,     // 1 byte
    BinaryChunk,    // a length byte, then that many bytes
};

BinaryType BinaryValueType(int code);

// The shortest text of d that reads back as d, as std::to_chars(out, end, d)
// writes it, without a terminator; returns its end. Needs 32 bytes at out.
char* WriteShortest(char* out, double d);

// The text of g's binary number (g.hasnumber set), as a text file holds it,
// without a terminator; returns its end. Needs 32 bytes at out.
char* WriteNumberText(char* out, const Group_Type& g);

// Reads the next group of In, which is binary, into g; g.line already counts
// it. A value the text form could not hold in one line (a string of 256 or
// more bytes, a chunk of 128 or more) ends the run as a too-long value line
// does, an input that ends within a group with the end-of-file message, and
// a code with no value type with the invalid-code message.
void ReadBinaryGroup(Input_Type& in, Group_Type& g);

}  // namespace Trivex
