// libFuzzer target: the drawing read from a file or a pipe through the
// input's buffer and its refills, each read handing out a few bytes as the
// input's second byte plans, so that the look at the form, the Ctrl-Z cut,
// the carry of FillInput and a group over a refill meet every boundary. A
// file converts as the same bytes in memory, or the target stops.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "dxf/input.h"
#include "harness.h"
#include "pov/output.h"
#include "pov/scene.h"
#include "run.h"

namespace {

// The plan: bits 0-1 the kind of lengths, bit 2 a pipe instead of a file,
// bits 3-7 a length or the start of the sequence.
std::uint8_t Plan = 0;
std::uint32_t State = 1;

std::size_t NextLength() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    switch (Plan & 3) {
    case 0: return 1 + State % 8;                   // a few bytes
    case 1: return 1 + (Plan >> 3);                 // one length, 1 to 32
    case 2: return 1 + State % 1100;                // past the first look (1,024)
    default: return 48 + State % 40;                // about the carry room (64)
    }
}

ssize_t ChunkedRead(int fd, void* to, std::size_t room) {
    const std::size_t n = NextLength();
    return read(fd, to, n < room ? n : room);
}

struct Result {
    int status;
    std::string include, ready;
};

// One conversion, from the named file or from memory (name null).
Result Convert(std::uint8_t options, const char* name, const std::uint8_t* data, std::size_t size) {
    TrivexFuzz::Console().str("");
    Trivex::ResetProgram();
    TrivexFuzz::SetOptions(options);
    Result r;
    Trivex::AttachOutput(&r.include);
    if (name) {
        State = 0x9E3779B9u ^ Plan;
        Trivex::InputRead = ChunkedRead;
        r.status = Trivex::ConvertFile(name);
    } else {
        r.status = Trivex::ConvertInMemory(reinterpret_cast<const char*>(data), size);
    }
    if (r.status == 0 && Trivex::ReadyScene) {
        Trivex::AttachOutput(&r.ready);
        Trivex::WriteReadyScene("FUZZ.INC", "FUZZ.pov", "/fuzz");
        Trivex::CloseOutput();
    }
    r.include += TrivexFuzz::Console().str();
    Trivex::ResetProgram();
    return r;
}

// Where two texts first differ, for the report.
void Differs(const char* what, const std::string& file, const std::string& memory) {
    std::size_t i = 0;
    while (i < file.size() && i < memory.size() && file[i] == memory[i]) ++i;
    const std::size_t from = i > 40 ? i - 40 : 0;
    std::fprintf(stderr, "fuzz_chunks: the %s from the file differs from memory at byte %zu of %zu/%zu\n"
                 "file:   %s\nmemory: %s\n", what, i, file.size(), memory.size(),
                 file.substr(from, 120).c_str(), memory.substr(from, 120).c_str());
    std::abort();
}

// The folder of this process's file, under TMPDIR, gone at the end.
char Folder[4096];
char Drawing[4096 + 16];

void MakeFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(Folder, sizeof Folder, "%s/fuzz_chunks.XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(Folder)) std::abort();
    std::snprintf(Drawing, sizeof Drawing, "%s/drawing.dxf", Folder);
    std::atexit([] {
        std::remove(Drawing);
        rmdir(Folder);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (MakeFolder(), true);
    (void)ready;
    if (size < 2) return 0;
    const std::uint8_t options = data[0];
    Plan = data[1];
    data += 2, size -= 2;
    const bool pipe_in = (Plan & 4) != 0;
    int fds[2];
    std::string name;
    if (pipe_in) {
        // All of it in the pipe before the reading starts; the drawing then
        // comes as a shell's process substitution gives it.
        if (pipe2(fds, O_CLOEXEC) != 0) std::abort();
        if (size > 60000 && fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(size)) < 0) {
            close(fds[0]), close(fds[1]);
            return 0;
        }
        if (size > 0 && write(fds[1], data, size) != static_cast<ssize_t>(size)) std::abort();
        close(fds[1]);
        name = "/dev/fd/" + std::to_string(fds[0]);
    } else {
        name = Drawing;
        FILE* f = std::fopen(name.c_str(), "wb");
        if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
    }
    const Result file = Convert(options, name.c_str(), data, size);
    if (pipe_in) {
        // A pipe cannot be read twice, so the ACIS data kept after the
        // entities is not read ahead: no comparison.
        close(fds[0]);
        return 0;
    }
    const Result memory = Convert(options, nullptr, data, size);
    if (file.status != memory.status) {
        std::fprintf(stderr, "fuzz_chunks: status %d from the file, %d from memory\n", file.status, memory.status);
        std::abort();
    }
    if (file.include != memory.include) Differs("include and console", file.include, memory.include);
    if (file.ready != memory.ready) Differs("ready scene", file.ready, memory.ready);
    return 0;
}
