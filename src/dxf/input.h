// The input path: the DXF bytes as the group reader takes them, through a
// large buffer of its own. Owns the global In. It can be attached to a file
// or to text in memory (tests, fuzzing). A drawing that opens with the
// binary sentinel is binary DXF, taken byte for byte; in any other the
// readers drop carriage returns, a Ctrl-Z ends the input and a UTF-8
// byte-order mark at the very start is passed over.
#pragma once
#include <cstddef>
#include <sys/types.h>

namespace Trivex {

constexpr std::size_t InputBufferSize = 1 << 18;
// Room in front of the buffer for the few bytes not yet read when it is
// topped up (FillInput), so that every read still goes to the same aligned
// place, whole pages at whole-page offsets of the file: a read into an odd
// address at an odd offset makes the kernel's copy several times slower.
constexpr std::size_t InputCarry = 64;

// The first bytes of every binary DXF file: "AutoCAD Binary DXF" CR LF SUB NUL.
constexpr char BinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr std::size_t BinarySentinelSize = sizeof BinarySentinel;  // with its NUL
static_assert(BinarySentinelSize == 22);

// The two forms of DXF; binary files of R12 and earlier write their group
// codes in one byte, later ones in two.
enum InputForm { TextForm = 0, BinaryForm = 1, BinaryR12Form = 2 };

struct Input_Type {
    // source
    int fd = -1;                         // the open file, -1 for text in memory
    // bytes at hand
    const unsigned char* next = nullptr; // next byte not yet read
    const unsigned char* end = nullptr;  // one past the last byte at hand
    int ended = 1;                       // nothing more will come: end of file or Ctrl-Z
    int form = TextForm;                 // seen once, at the start of the input
    alignas(64) unsigned char buffer[InputCarry + InputBufferSize];
};

extern Input_Type In;

// The read that fills the buffer: read(2). Tests and the fuzzer put in one
// that hands out a few bytes at a time, so that the refills and the look at
// the start meet every boundary; ResetProgram puts read(2) back.
using ReadFunction = ssize_t (*)(int fd, void* to, std::size_t room);
extern ReadFunction InputRead;

// Opens the file for reading and reads its first bytes to tell the form; 1
// on success, 0 when it cannot be opened or is a directory. In is left
// closed on failure.
int OpenInput(const char* name);
// The same for standard input ("-" on the command line), through a copy of
// its descriptor.
int OpenStandardInput();
// The same for a descriptor already open, which the input now owns: closed
// on failure too.
int ReadInputFrom(int fd);

// Reads the given bytes instead of a file, in the form their start tells.
// They are not copied: they must outlive the reading.
void AttachInput(const char* text, std::size_t length);

void CloseInput();

// A second reader of the same input from its start, for a look ahead (the
// binary ACIS data that R2013 and later keep in a section after the
// entities): the same file opened again, or the same text in memory. 0
// when the input cannot be read again (a pipe); copy is then closed.
// CloseInput closes the one copy there may be.
int ReopenInput(Input_Type& copy);
void CloseInputCopy(Input_Type& copy);

// Fetches more bytes into the buffer when next == end. Returns 0 when the
// input has no more (end of file, read error, or a Ctrl-Z met before in
// text).
int RefillInput(Input_Type& in);

// Makes at least `want` bytes (InputCarry at most) stand at hand unless the
// input ends first: the bytes not yet read move in front of the buffer and
// more are read behind them. So a group never straddles the end of the
// buffer for the group reader's quick way. Text in
// memory has all it will ever have. Returns the bytes at hand.
std::size_t FillInput(Input_Type& in, std::size_t want);

// Next byte of text with carriage returns dropped, or -1 at the end of the
// input.
inline int NextByte(Input_Type& in) {
    for (;;) {
        if (in.next < in.end) {
            int c = *in.next++;
            if (c != '\r') return c;
            continue;
        }
        if (!RefillInput(in)) return -1;
    }
}

// The byte NextByte would give, left unread.
inline int PeekByte(Input_Type& in) {
    for (;;) {
        if (in.next < in.end) {
            if (*in.next != '\r') return *in.next;
            ++in.next;
            continue;
        }
        if (!RefillInput(in)) return -1;
    }
}

}  // namespace Trivex
