// Buffered input of the DXF file, or of bytes in memory, and the one look at
// the start of the input that tells text from binary DXF.
#include "input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "progress.h"

namespace Trivex {

Input_Type In;
ReadFunction InputRead = read;

// The first read of every input: enough to tell text from binary. A binary
// file is read on until its version is at hand (VersionFound), up to the
// whole buffer.
constexpr std::size_t VersionWindow = 1024;

// A Ctrl-Z ends text input: cut the bytes at hand there and read no more.
// Only the bytes from `fresh` on are new and still to be looked at. Binary
// values hold any byte, and the sentinel itself a Ctrl-Z.
static void CutAtCtrlZ(Input_Type& in, const unsigned char* fresh) {
    if (in.form != TextForm) return;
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

static const char VersionName[] = "$ACADVER";
constexpr std::size_t VersionNameLength = sizeof VersionName - 1;
// The name's NUL, a code of up to two bytes and the six of the version.
constexpr std::size_t VersionTail = 1 + 2 + 6;

// Where the first section of a binary file ends (its ENDSEC), or size.
static std::size_t FirstSectionEnd(const unsigned char* data, std::size_t size) {
    static const char EndSec[] = "ENDSEC";  // with its NUL
    const void* at = memmem(data, size, EndSec, sizeof EndSec);
    return at ? static_cast<std::size_t>(static_cast<const unsigned char*>(at) - data) : size;
}

// 1 when the bytes at hand settle the version: $ACADVER with its value, or
// the end of the first section without it.
static int VersionFound(const unsigned char* data, std::size_t size) {
    const std::size_t end = FirstSectionEnd(data, size);
    const void* at = memmem(data, end, VersionName, VersionNameLength);
    if (at) return static_cast<const unsigned char*>(at) - data + VersionNameLength + VersionTail <= size;
    return end < size;
}

// R12 and earlier write the group codes of a binary file in one byte. The
// version stands in the header's $ACADVER group, wherever it stands before
// the first section ends; a file without one is taken for R12. Its value
// follows the name's NUL and a code of one byte, or of two when the next
// byte is not yet the value's 'A'.
static int BinaryFormOf(const unsigned char* data, std::size_t size) {
    const std::size_t length = VersionNameLength;
    const std::size_t window = FirstSectionEnd(data, size);
    for (std::size_t i = BinarySentinelSize; i + length <= window; ++i) {
        if (std::memcmp(data + i, VersionName, length) != 0) continue;
        std::size_t start = i + length + 2;
        if (start < size && data[start] != 'A') ++start;
        // The version as text against AC1009, a shorter one being less.
        static const char R12[] = "AC1009";
        for (std::size_t k = 0; k < 6; ++k) {
            if (start + k >= size) return BinaryR12Form;
            int c = data[start + k];
            if (c != R12[k]) return c < R12[k] ? BinaryR12Form : BinaryForm;
        }
        return BinaryR12Form;
    }
    return BinaryR12Form;
}

// Tells the form from the bytes at hand, which hold the input's first
// VersionWindow bytes or all of it, and passes over a binary sentinel, or
// cuts text at a Ctrl-Z and passes over its byte-order mark.
static void TellForm(Input_Type& in) {
    std::size_t size = static_cast<std::size_t>(in.end - in.next);
    in.form = TextForm;
    if (size >= BinarySentinelSize && std::memcmp(in.next, BinarySentinel, BinarySentinelSize) == 0) {
        in.form = BinaryFormOf(in.next, size);
        in.next += BinarySentinelSize;
        return;
    }
    CutAtCtrlZ(in, in.next);
    SkipByteOrderMark(in);
}

// One read of up to room bytes into p, again when interrupted, counted for
// the progress line. Returns the bytes read; 0 at the end of the file or
// on an error, after which the input has ended.
static std::size_t ReadSome(Input_Type& in, unsigned char* p, std::size_t room) {
    ssize_t n;
    do n = InputRead(in.fd, p, room);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        in.ended = 1;
        return 0;
    }
    if (ProgressOn) NoteProgress(static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
}

// Reads until the buffer holds VersionWindow bytes or the file has no more,
// and a binary file on until its version is settled or the buffer is full.
static void ReadStart(Input_Type& in) {
    unsigned char* start = in.buffer + InputCarry;
    std::size_t size = 0;
    while (size < VersionWindow && !in.ended) size += ReadSome(in, start + size, InputBufferSize - size);
    if (size >= BinarySentinelSize && std::memcmp(start, BinarySentinel, BinarySentinelSize) == 0) {
        while (!in.ended && size < InputBufferSize && !VersionFound(start, size))
            size += ReadSome(in, start + size, InputBufferSize - size);
    }
    in.next = start;
    in.end = start + size;
}

// What ReopenInput opens again: the file's name, or the text in memory.
static char OpenedName[4096];
static const char* AttachedText = nullptr;
static std::size_t AttachedLength = 0;
static Input_Type* OpenCopy = nullptr;

int OpenInput(const char* name) {
    CloseInput();
    OpenedName[0] = '\0';
    if (std::strlen(name) < sizeof OpenedName) std::strcpy(OpenedName, name);
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    return ReadInputFrom(fd);
}

int OpenStandardInput() {
    CloseInput();
    OpenedName[0] = '\0';
    // A copy, so that closing the input leaves standard input as it was.
    int fd = fcntl(0, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return 0;
    return ReadInputFrom(fd);
}

int ReadInputFrom(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return 0;
    }
    In.fd = fd;
    In.ended = 0;
    // The first bytes now: they tell the form.
    ReadStart(In);
    TellForm(In);
    return 1;
}

void AttachInput(const char* text, std::size_t length) {
    CloseInput();
    AttachedText = text;
    AttachedLength = length;
    In.next = reinterpret_cast<const unsigned char*>(text);
    In.end = In.next + length;
    In.ended = 1;
    TellForm(In);
}

void CloseInputCopy(Input_Type& copy) {
    if (copy.fd >= 0) close(copy.fd);
    copy.fd = -1;
    copy.next = copy.end = copy.buffer;
    copy.ended = 1;
    copy.form = TextForm;
    if (OpenCopy == &copy) OpenCopy = nullptr;
}

int ReopenInput(Input_Type& copy) {
    CloseInputCopy(copy);
    if (In.fd < 0) {
        if (!AttachedText) return 0;
        copy.next = reinterpret_cast<const unsigned char*>(AttachedText);
        copy.end = copy.next + AttachedLength;
        copy.ended = 1;
        TellForm(copy);
        return 1;
    }
    // Only a file that stays as it is can be read twice.
    struct stat st;
    if (fstat(In.fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // Standard input has no name of its own: a file behind it is opened
    // again through its descriptor's.
    char name[32];
    if (OpenedName[0] == '\0') std::snprintf(name, sizeof name, "/dev/fd/%d", In.fd);
    const int fd = open(OpenedName[0] ? OpenedName : name, O_RDONLY | O_CLOEXEC);
    struct stat again;
    if (fd < 0) return 0;
    if (fstat(fd, &again) != 0 || again.st_ino != st.st_ino || again.st_dev != st.st_dev) {
        close(fd);
        return 0;
    }
    copy.fd = fd;
    copy.ended = 0;
    OpenCopy = &copy;
    // The copy's reads are no progress of the conversion.
    const int progress = ProgressOn;
    ProgressOn = 0;
    ReadStart(copy);
    ProgressOn = progress;
    TellForm(copy);
    return 1;
}

void CloseInput() {
    if (OpenCopy) CloseInputCopy(*OpenCopy);
    AttachedText = nullptr;
    AttachedLength = 0;
    if (In.fd >= 0) close(In.fd);
    In.fd = -1;
    In.next = In.end = In.buffer;
    In.ended = 1;
    In.form = TextForm;
}

int RefillInput(Input_Type& in) {
    if (in.next < in.end) return 1;
    if (in.ended || in.fd < 0) return 0;
    // Once per buffer, never per group: ReadSome's progress count is the
    // whole cost of the progress line when it is off.
    const std::size_t n = ReadSome(in, in.buffer + InputCarry, InputBufferSize);
    if (n == 0) {
        in.next = in.end = in.buffer;
        return 0;
    }
    in.next = in.buffer + InputCarry;
    in.end = in.next + n;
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
        const std::size_t n = ReadSome(in, start + filled, InputBufferSize - filled);
        if (n == 0) break;
        const unsigned char* fresh = in.end;
        in.end += n;
        CutAtCtrlZ(in, fresh);
        have = static_cast<std::size_t>(in.end - in.next);
    }
    return have;
}

}  // namespace Trivex
