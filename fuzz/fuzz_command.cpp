// libFuzzer target: the command line, whole, as main runs it. The input's
// first byte arranges standard input and output, its next lines up to an
// empty one are the arguments, and the rest is the drawing that the folder's
// files hold. Each input runs in a folder made afresh for it; no name can
// reach out of it but a few devices. The input read must stay as it was, and
// an include with bytes on a full device must not be reported as written.
#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "pov/output.h"
#include "run.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MostArguments = 12;
constexpr std::size_t LongestArgument = 600;  // past the 255 of a name

// Devices a name may be; anything else with a slash is only the folder's
// own subfolder d, one level down, or has its slashes made underscores.
const char* const Devices[] = {"/dev/null",   "/dev/full", "/dev/stdin",      "/dev/stdout",
                               "/dev/fd/0",   "/dev/fd/1", "/proc/self/fd/0", "/proc/self/fd/1"};

bool NamesStandardOutput(const std::string& a) {
    return a == "-" || a == "/dev/stdout" || a == "/dev/fd/1" || a == "/proc/self/fd/1";
}

std::string Kept(std::string a) {
    for (const char* d : Devices)
        if (a == d) return a;
    const std::size_t from = a.rfind("d/", 0) == 0 ? 2 : 0;
    for (std::size_t i = from; i < a.size(); ++i)
        if (a[i] == '/') a[i] = '_';
    return a;
}

// The drawings of the folder: names found as typed, without regard to case,
// twice over without regard to case, one level down, and standard input's.
const char* const Drawings[] = {"a.dxf", "Mixed.Dxf", "c.dxf", "twin.dxf", "TWIN.DXF", "d/e.dxf", "in"};

std::string Base;     // the folder of this process, under TMPDIR
int Home = -1;        // the working folder to return to
int SavedIn = -1, SavedOut = -1;

void Setup() {
    const char* tmp = std::getenv("TMPDIR");
    Base = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_command.XXXXXX";
    if (!mkdtemp(Base.data())) std::abort();
    Home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    SavedIn = fcntl(0, F_DUPFD_CLOEXEC, 10);
    SavedOut = fcntl(1, F_DUPFD_CLOEXEC, 10);
    if (Home < 0 || SavedIn < 0 || SavedOut < 0) std::abort();
    // No window for the preview: it would wait for keys.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::atexit([] {
        std::error_code e;
        fs::remove_all(Base, e);
    });
}

void Put(const std::string& name, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
    // Read or not shows in the access time, set to 0 here: the first read
    // moves it (relatime updates an access time older than the change).
    const struct timespec times[2] = {{0, 0}, {0, UTIME_OMIT}};
    if (utimensat(AT_FDCWD, name.c_str(), times, 0) != 0) std::abort();
}

void Redirect(int fd, int to) {
    if (to < 0 || dup2(to, fd) < 0) std::abort();
    close(to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    if (size < 1) return 0;
    // Bits 0-1 standard input: a.dxf, a pipe of the drawing, /dev/null,
    // the file "in"; bits 2-3 standard output: the file "so", /dev/null,
    // a.dxf itself, /dev/full.
    const std::uint8_t arrange = data[0];
    std::size_t at = 1;
    std::vector<std::string> args;
    while (at < size && args.size() < MostArguments) {
        const void* end = std::memchr(data + at, '\n', size - at);
        const std::size_t n = end ? static_cast<const std::uint8_t*>(end) - (data + at) : size - at;
        std::string a(reinterpret_cast<const char*>(data + at), n);
        at += n + (end ? 1 : 0);
        if (n == 0) break;
        a.resize(std::min(std::strlen(a.c_str()), LongestArgument));
        args.push_back(Kept(a));
    }
    const std::uint8_t* drawing = data + at;
    const std::size_t length = size - at;
    const int input_of = arrange & 3, output_of = (arrange >> 2) & 3;
    // A device that never ends (/dev/full reads as zeros) is no drawing.
    if (!args.empty() && (args[0] == "/dev/full" || (output_of == 3 && NamesStandardOutput(args[0]) && args[0] != "-")))
        args[0] = "/dev/null";
    // Nor is an include into the pipe that the run reads: it fills it and
    // waits for itself.
    if (args.size() >= 2 && input_of == 1 &&
        (args[1] == "/dev/stdin" || args[1] == "/dev/fd/0" || args[1] == "/proc/self/fd/0"))
        args[1] = "/dev/null";

    const std::string run = Base + "/run";
    std::error_code e;
    fs::remove_all(run, e);
    if (mkdir(run.c_str(), 0700) != 0 || chdir(run.c_str()) != 0) std::abort();
    if (mkdir("d", 0700) != 0 || mkdir("folder.dxf", 0700) != 0 || symlink("a.dxf", "link.inc") != 0) std::abort();
    for (const char* d : Drawings) Put(d, drawing, length);
    Put("so", nullptr, 0);

    int pipe_in[2] = {-1, -1};
    switch (input_of) {
    case 0: Redirect(0, open("a.dxf", O_RDONLY)); break;
    case 1:
        if (pipe(pipe_in) != 0) std::abort();
        if (length > 60000 && fcntl(pipe_in[1], F_SETPIPE_SZ, static_cast<int>(length)) < 0) std::abort();
        if (length && write(pipe_in[1], drawing, length) != static_cast<ssize_t>(length)) std::abort();
        close(pipe_in[1]);
        Redirect(0, pipe_in[0]);
        break;
    case 2: Redirect(0, open("/dev/null", O_RDONLY)); break;
    default: Redirect(0, open("in", O_RDONLY)); break;
    }
    // Opening a.dxf for writing leaves its bytes, and its access time.
    static const char* const Outputs[] = {"so", "/dev/null", "a.dxf", "/dev/full"};
    Redirect(1, open(Outputs[output_of], O_WRONLY));

    std::vector<std::string> words = {"trivex"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    struct sigaction old_int, old_term;
    sigaction(SIGINT, nullptr, &old_int);
    sigaction(SIGTERM, nullptr, &old_term);
    TrivexFuzz::Console().str("");
    Trivex::ResetProgram();
    std::jmp_buf here;
    int status;
    const int jumped = setjmp(here);
    if (jumped == 0) {
        Trivex::ExitJump = &here;
        status = Trivex::RunTrivex(static_cast<int>(words.size()), argv.data());
    } else {
        status = jumped - 1;
    }
    // The include's bytes (the scene is never beside a device).
    const std::size_t written = Trivex::Out.handed;
    Trivex::ResetProgram();
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    Redirect(0, fcntl(SavedIn, F_DUPFD_CLOEXEC, 0));
    Redirect(1, fcntl(SavedOut, F_DUPFD_CLOEXEC, 0));

    if (status != 0 && status != 1) {
        std::fprintf(stderr, "fuzz_command: exit status %d\n", status);
        std::abort();
    }
    // The input read is never written.
    const std::string want(reinterpret_cast<const char*>(drawing), length);
    for (const char* d : Drawings) {
        struct stat st;
        if (stat(d, &st) != 0 || st.st_atim.tv_sec == 0) continue;
        FILE* f = std::fopen(d, "rb");
        std::string have;
        char buffer[4096];
        for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) have.append(buffer, n);
        if (f) std::fclose(f);
        if (have != want) {
            std::fprintf(stderr, "fuzz_command: %s was read, and changed (%zu bytes, was %zu)\n", d, have.size(), length);
            std::abort();
        }
    }
    // An include with bytes on a full device has failed.
    const bool help = std::any_of(args.begin(), args.begin() + std::min<std::size_t>(2, args.size()),
                                  [](const std::string& a) { return a == "-h" || a == "--help" || a == "--version"; });
    if (status == 0 && written > 0 && !help && args.size() >= 2 &&
        (args[1] == "/dev/full" || (output_of == 3 && NamesStandardOutput(args[1])))) {
        std::fprintf(stderr, "fuzz_command: an include on /dev/full, and exit status 0\n");
        std::abort();
    }
    if (fchdir(Home) != 0) std::abort();
    fs::remove_all(run, e);
    return 0;
}
