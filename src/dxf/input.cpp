// Buffered input of the DXF file, or of text in memory.
#include "input.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "progress.h"

namespace Trivex {

Input_Type In;

// A Ctrl-Z ends the input: cut the bytes at hand there and read no more.
// Only the bytes from `fresh` on are new and still to be looked at.
static void CutAtCtrlZ(Input_Type& in, const unsigned char* fresh) {
    const void* z = std::memchr(fresh, 0x1A, static_cast<std::size_t>(in.end - fresh));
    if (z) {
        in.end = static_cast<const unsigned char*>(z);
        in.ended = 1;
    }
}

// Some writers start the file with the UTF-8 byte-order mark; it is no
// part of the first group. Groups count lines, not bytes, so the line
// numbers come out as without it.
static void SkipByteOrderMark(Input_Type& in) {
    if (in.end - in.next >= 3 && in.next[0] == 0xEF && in.next[1] == 0xBB && in.next[2] == 0xBF) in.next += 3;
}

int OpenInput(const char* name) {
    CloseInput();
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return 0;
    }
    In.fd = fd;
    In.next = In.end = In.buffer;
    In.ended = 0;
    // The first bytes now, so that a mark before them is seen at once.
    if (RefillInput(In)) SkipByteOrderMark(In);
    return 1;
}

void AttachInput(const char* text, std::size_t length) {
    CloseInput();
    In.next = reinterpret_cast<const unsigned char*>(text);
    In.end = In.next + length;
    In.ended = 1;
    CutAtCtrlZ(In, In.next);
    SkipByteOrderMark(In);
}

void CloseInput() {
    if (In.fd >= 0) close(In.fd);
    In.fd = -1;
    In.next = In.end = In.buffer;
    In.ended = 1;
}

int RefillInput(Input_Type& in) {
    if (in.next < in.end) return 1;
    if (in.ended || in.fd < 0) return 0;
    ssize_t n;
    do {
        n = read(in.fd, in.buffer + InputCarry, InputBufferSize);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        in.ended = 1;
        in.next = in.end = in.buffer;
        return 0;
    }
    in.next = in.buffer + InputCarry;
    in.end = in.next + n;
    // Once per buffer, never per group: this is the whole cost when it is off.
    if (ProgressOn) NoteProgress(static_cast<std::size_t>(n));
    CutAtCtrlZ(in, in.next);
    return in.next < in.end;
}

std::size_t FillInput(Input_Type& in, std::size_t want) {
    if (want > InputCarry) want = InputCarry;
    std::size_t have = static_cast<std::size_t>(in.end - in.next);
    if (have >= want || in.ended || in.fd < 0) return have;
    unsigned char* start = in.buffer + InputCarry;
    std::memmove(start - have, in.next, have);
    in.next = start - have;
    in.end = start;
    while (have < want && !in.ended) {
        // A short read (a pipe) leaves the next one where this one ended.
        const std::size_t filled = static_cast<std::size_t>(in.end - start);
        ssize_t n = read(in.fd, start + filled, InputBufferSize - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            in.ended = 1;
            break;
        }
        if (ProgressOn) NoteProgress(static_cast<std::size_t>(n));
        const unsigned char* fresh = in.end;
        in.end += n;
        CutAtCtrlZ(in, fresh);
        have = static_cast<std::size_t>(in.end - in.next);
    }
    return have;
}

}  // namespace Trivex
