// Buffered scene output.
#include "output.h"

#include <cerrno>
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

void FlushOutput() {
    if (Out.used == 0) return;
    std::size_t sent = Out.used;
    if (Out.held != NotHeld) {
        sent = Out.held;
        KeepHeldText(Out.buffer + sent, Out.used - sent);
        Out.held = 0;
    }
    Send(Out.buffer, sent);
    Out.used = 0;
}

int CloseOutput() {
    FlushOutput();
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
