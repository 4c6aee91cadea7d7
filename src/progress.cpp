// The progress line. Written with std::cerr, as the warnings are, and
// rewritten from its start with a carriage return; blanks over the old text
// erase it, which every terminal understands. Also standard error's buffer:
// a message of several parts, or thousands of warnings, in few write()s.
#include "progress.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <streambuf>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Trivex {

int ProgressOn = 0;

constexpr double ProgressDelay = 1.0;     // seconds of quiet before the first line
constexpr double ProgressInterval = 0.1;  // seconds between two drawings at least
constexpr int ProgressSize = 128;

static struct {
    long long size = 0;   // of the input, 0 when unknown
    long long read = 0;   // bytes the input has read so far
    double start = 0;     // clock at StartProgress
    double drawn = 0;     // clock at the last drawing
    int width = 0;        // of the terminal, 0 when unknown
    int shown = 0;        // length of the line on the screen, 0 when none is
} Progress;

static double Clock() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int FormatProgress(char* text, std::size_t capacity, long long read, long long size, double seconds, int width) {
    double mb = static_cast<double>(read) / 1e6;
    double rate = seconds > 0 ? mb / seconds : 0;
    int n;
    if (size > 0) {
        long long percent = read >= size ? 100 : read * 100 / size;
        n = std::snprintf(text, capacity, "Reading : %3lld%% of %.1f MB, %.1f MB read, %.1f MB/s", percent,
                          static_cast<double>(size) / 1e6, mb, rate);
    } else {
        n = std::snprintf(text, capacity, "Reading : %.1f MB read, %.1f MB/s", mb, rate);
    }
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) >= capacity) n = static_cast<int>(capacity) - 1;
    // A line as wide as the terminal would wrap, and the carriage return
    // would then go back to the start of its last row only.
    if (width > 1 && n > width - 1) n = width - 1;
    text[n] = '\0';
    return n;
}

void StartProgress(long long size) {
    Progress = {};
    Progress.size = size;
    Progress.start = Clock();
    winsize ws;
    if (ioctl(2, TIOCGWINSZ, &ws) == 0) Progress.width = ws.ws_col;
    ProgressOn = 1;
}

void NoteProgress(std::size_t bytes) {
    Progress.read += static_cast<long long>(bytes);
    double now = Clock();
    if (now - Progress.start < ProgressDelay) return;
    if (Progress.drawn > 0 && now - Progress.drawn < ProgressInterval) return;
    Progress.drawn = now;
    char line[ProgressSize + 2];
    line[0] = '\r';
    int n = FormatProgress(line + 1, ProgressSize, Progress.read, Progress.size, now - Progress.start,
                           Progress.width);
    // Blanks over what is left of a longer line before.
    int length = n;
    while (length < Progress.shown && length < ProgressSize) line[1 + length++] = ' ';
    // Counted before it is written: a signal in the write erases it whole.
    Progress.shown = n;
    std::cerr.write(line, 1 + length);
    std::cerr.flush();
}

void EraseProgress() {
    if (!Progress.shown) return;
    char blanks[ProgressSize + 2];
    blanks[0] = '\r';
    std::memset(blanks + 1, ' ', static_cast<std::size_t>(Progress.shown));
    blanks[1 + Progress.shown] = '\r';
    std::cerr.write(blanks, Progress.shown + 2);
    Progress.shown = 0;
}

void EraseProgressOnSignal() {
    const int shown = Progress.shown;
    if (!shown) return;
    char blanks[ProgressSize + 2];
    blanks[0] = '\r';
    std::memset(blanks + 1, ' ', static_cast<std::size_t>(shown));
    blanks[1 + shown] = '\r';
    ssize_t written = write(2, blanks, static_cast<std::size_t>(shown) + 2);
    (void)written;
    Progress.shown = 0;
}

// The bytes, their count and their file: plain, so that a signal handler
// can write them (the count grows only after the bytes are in place).
static char ErrorBytes[ErrorBufferSize];
static volatile std::sig_atomic_t ErrorCount = 0;
static int ErrorFile = 2;

static void WriteAll(const char* bytes, std::size_t n) {
    while (n > 0) {
        ssize_t written = write(ErrorFile, bytes, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // standard error gone: nothing to tell it
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
}

void WritePendingErrors() {
    const std::size_t n = static_cast<std::size_t>(ErrorCount);
    ErrorCount = 0;
    WriteAll(ErrorBytes, n);
}

namespace {
// std::cerr's buffer: iostreams reach a buffer only through these overrides.
struct ErrorBuffer_Type : std::streambuf {
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::size_t size = static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(ErrorCount) + size > ErrorBufferSize) WritePendingErrors();
        if (size >= ErrorBufferSize) {
            WriteAll(s, size);
        } else {
            std::memcpy(ErrorBytes + ErrorCount, s, size);
            ErrorCount = static_cast<std::sig_atomic_t>(ErrorCount + static_cast<std::sig_atomic_t>(size));
        }
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char b = traits_type::to_char_type(c);
        xsputn(&b, 1);
        return c;
    }
    int sync() override {
        WritePendingErrors();
        return 0;
    }
};
// Never destroyed: std::cerr is flushed at exit after static destructors ran.
alignas(ErrorBuffer_Type) unsigned char ErrorBufferStorage[sizeof(ErrorBuffer_Type)];
ErrorBuffer_Type* ErrorBuffer = nullptr;
}  // namespace

void BufferErrors(int fd) {
    WritePendingErrors();
    ErrorFile = fd;
    if (!ErrorBuffer) ErrorBuffer = new (ErrorBufferStorage) ErrorBuffer_Type;
    std::cerr.rdbuf(ErrorBuffer);
    std::cerr.unsetf(std::ios::unitbuf);  // else every << flushes
}

std::ostream* ConsoleOut = &std::cout;

void StopProgress() {
    EraseProgress();
    ProgressOn = 0;
}

void ResetProgress() {
    ProgressOn = 0;
    Progress = {};
    ConsoleOut = &std::cout;
}

}  // namespace Trivex
