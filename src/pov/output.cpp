// Buffered scene output.
#include "output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Trivex {

Output_Type Out;

int OpenOutput(const char* name) {
    CloseOutput();
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return 0;
    Out.fd = fd;
    Out.failed = 0;
    Out.handed = 0;
    return 1;
}

int OpenStandardOutput() {
    CloseOutput();
    // A copy: its close still reports what the file system reports late.
    int fd = fcntl(1, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return 0;
    Out.fd = fd;
    Out.failed = 0;
    Out.handed = 0;
    return 1;
}

void AttachOutput(std::string* text) {
    CloseOutput();
    Out.memory = text;
    Out.failed = 0;
    Out.handed = 0;
}

static void Send(const char* p, std::size_t left) {
    Out.handed += left;
    if (Out.memory) {
        Out.memory->append(p, left);
    } else if (Out.fd >= 0 && !Out.failed) {
        while (left > 0) {
            ssize_t n = write(Out.fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Out.failed = 1;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
}

static void Flush(int whole) {
    if (Out.used == 0) return;
    std::size_t sent = Out.used, kept = 0;
    if (Out.held != NotHeld) {
        sent = Out.held;
        KeepHeldText(Out.buffer + sent, Out.used - sent);
        Out.held = 0;
    } else if (!whole && !Out.memory) {
        // The bytes past the last multiple of OutputAlignment in the file
        // wait, or all of them when they reach none.
        const std::size_t past = (Out.handed + sent) % OutputAlignment;
        kept = past < sent ? past : sent;
        sent -= kept;
    }
    Send(Out.buffer, sent);
    if (kept != 0) std::memmove(Out.buffer, Out.buffer + sent, kept);
    Out.used = kept;
}

void FlushOutput() { Flush(0); }

int CloseOutput() {
    Flush(1);
    int ok = !Out.failed;
    if (Out.fd >= 0) {
        // Some file systems only report a full disk when the file is closed.
        if (close(Out.fd) != 0) ok = 0;
    }
    Out.fd = -1;
    Out.held = NotHeld;
    Out.memory = nullptr;
    Out.failed = 0;
    return ok;
}

}  // namespace Trivex
