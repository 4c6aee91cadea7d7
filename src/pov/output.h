// The output path: scene text into the global Out through a buffer of its
// own, every line end stored as CR LF. Out is attached to a file, or to a
// string in memory (tests). A failed write is remembered and reported when
// the file is closed.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

namespace Trivex {

// A quarter of a megabyte: a write call costs more than its copy at 64 KB,
// and the buffer still sits in the second level cache.
constexpr std::size_t OutputBufferSize = 1 << 18;
// A flush to a file sends the text up to the last multiple of this in the
// file and keeps the rest, fewer bytes than this, for the next: the page
// cache takes text written in such pieces with a quarter less of the
// kernel's time than text written in pieces that end anywhere. The
// buffer has room for them beside a whole OutputBufferSize.
constexpr std::size_t OutputAlignment = 1 << 16;
constexpr std::size_t NotHeld = ~static_cast<std::size_t>(0);

struct Output_Type {
    int fd = -1;                    // the open file, -1 when none
    std::string* memory = nullptr;  // receives the text instead of a file
    int failed = 0;                 // a write went wrong
    std::size_t used = 0;           // bytes waiting in buffer
    std::size_t handed = 0;         // bytes flushed since the output was opened
    std::size_t held = NotHeld;     // from here on the buffer holds a block's text (block_order.h)
    char buffer[OutputBufferSize + OutputAlignment];
};

extern Output_Type Out;

// Creates or empties the file; 1 on success, 0 when it cannot be created.
int OpenOutput(const char* name);
// Writes to standard output ("-" on the command line); 0 when it is closed.
int OpenStandardOutput();
// Sends the text to a string from now on (tests). The string is appended to.
void AttachOutput(std::string* text);
// Sends the buffer on, but for what a file keeps back (OutputAlignment);
// the part of it from Out.held on goes to KeepHeldText instead, and the
// buffer holds only held text after it.
void FlushOutput();
void KeepHeldText(const char* text, std::size_t n);  // block_order.cpp
// Flushes and closes; 1 when every write succeeded, 0 otherwise.
int CloseOutput();
// The bytes of text written since the output was opened or attached.
inline std::size_t OutputBytes() { return Out.handed + Out.used; }

inline void PutChar(char c) {
    if (Out.used + 2 > OutputBufferSize) FlushOutput();
    if (c == '\n') Out.buffer[Out.used++] = '\r';
    Out.buffer[Out.used++] = c;
}

// Text with its LFs written as CR LF.
inline void Put(const char* text) {
    for (; *text; ++text) PutChar(*text);
}

// Bytes as they stand, their line ends CR LF already, n below the buffer's
// size: one block copy where Put takes the text a byte at a time.
inline void PutBytes(const char* text, std::size_t n) {
    if (Out.used + n > OutputBufferSize) FlushOutput();
    std::memcpy(Out.buffer + Out.used, text, n);
    Out.used += n;
}

}  // namespace Trivex
