// The progress line: its text, and whole runs of the built program with
// standard error on a pseudo-terminal and on a file; standard error's
// buffer, alone and with standard output on the same file. A run is made to last
// about two seconds by an output that is a FIFO drained at a few MB/s, so
// that the input is a plain file of a known size and still takes long.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <csignal>
#include <cstring>
#include <regex>
#include <thread>

#include "harness.h"
#include "process.h"
#include "progress.h"

namespace fs = std::filesystem;
using namespace TrivexTest;
using Trivex::BufferErrors;
using Trivex::ErrorBufferSize;
using Trivex::WritePendingErrors;

namespace {

TEST(FormatProgress, Texts) {
    const struct {
        long long read, size;
        double seconds;
        int width;
        const char* text;
    } cases[] = {
        {52'400'000, 301'200'000, 2.0, 0, "Reading :  17% of 301.2 MB, 52.4 MB read, 26.2 MB/s"},
        {301'200'000, 301'200'000, 2.5, 80, "Reading : 100% of 301.2 MB, 301.2 MB read, 120.5 MB/s"},
        // The input grew while it was read: no share above the whole.
        {400'000'000, 301'200'000, 4.0, 0, "Reading : 100% of 301.2 MB, 400.0 MB read, 100.0 MB/s"},
        // A pipe has no size to take a share of.
        {52'400'000, 0, 2.0, 0, "Reading : 52.4 MB read, 26.2 MB/s"},
        {0, 0, 0.0, 0, "Reading : 0.0 MB read, 0.0 MB/s"},
        // Never as wide as the terminal, where it would wrap.
        {52'400'000, 301'200'000, 2.0, 20, "Reading :  17% of 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char text[128];
        int n = Trivex::FormatProgress(text, sizeof text, c.read, c.size, c.seconds, c.width);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(n)), c.text);
        EXPECT_EQ(std::strlen(text), static_cast<std::size_t>(n));
    }
}

const char* const MeshWarning = "Warning : Mesh refers to vertices it does not have. Faces skipped.\n";

// About 3.6 MB of 3DFACEs, and near their end a polyface mesh whose face
// names a vertex it lacks: a warning while the line is shown.
std::string LongDrawing() {
    std::string s = Grp(0, "SECTION") + Grp(2, "ENTITIES");
    const int faces = 25000;
    for (int i = 0; i < faces; ++i) {
        if (i == faces * 9 / 10) {
            s += Grp(0, "POLYLINE") + Grp(8, "BAD") + Grp(66, 1) + Grp(70, 64) + Grp(71, 3) + Grp(72, 1);
            for (const char* x : {"0", "1", "0"}) {
                s += Grp(0, "VERTEX") + Grp(8, "BAD") + Grp(10, x) + Grp(20, x[0] == '0' ? "1" : "0") +
                     Grp(30, "0") + Grp(70, 192);
            }
            s += Grp(0, "VERTEX") + Grp(8, "BAD") + Grp(70, 128) + Grp(71, 1) + Grp(72, 2) + Grp(73, 9);
            s += Grp(0, "SEQEND");
        }
        std::string n = std::to_string(i) + ".125";
        s += Grp(0, "3DFACE") + Grp(8, "FACES") + Grp(10, n) + Grp(20, "1.5") + Grp(30, "2.25") +
             Grp(11, n) + Grp(21, "11.5") + Grp(31, "2.25") + Grp(12, "0.5") + Grp(22, n) + Grp(32, "7.75") +
             Grp(13, "0.5") + Grp(23, n) + Grp(33, "7.75");
    }
    return s + Grp(0, "ENDSEC") + Grp(0, "EOF");
}

// A folder of this test process's own: these runs take seconds, and other
// builds' tests may run at the same time under the same temporary folder.
struct OwnFolder {
    fs::path dir;
    explicit OwnFolder(const std::string& name) : dir(ScratchDir(name + "_" + std::to_string(getpid()))) {}
    ~OwnFolder() { fs::remove_all(dir); }
};

struct SlowRun {
    int status = -1;
    std::string out, err, scene;
};

// Converts dir/long.dxf into the FIFO dir/slow.inc, read at most 16 KiB
// every 10 ms. Standard error is a raw pseudo-terminal when `terminal`,
// else a file; the child sees no display.
SlowRun RunSlowly(const fs::path& dir, bool terminal, const std::vector<std::string>& options = {}) {
    fs::path fifo = dir / "slow.inc", out = dir / "stdout", err = dir / "stderr";
    fs::remove(fifo);
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Read and write, so that it opens at once and never reads an end.
    int drain = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    int master = -1, slave = -1;
    if (terminal) {
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios raw;
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (terminal) posix_spawn_file_actions_adddup2(&actions, slave, 2);
    else posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {TRIVEX_BINARY, (dir / "long.dxf").string(), fifo.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("DISPLAY=", 0) && v.rfind("WAYLAND_DISPLAY=", 0) && v.rfind("SDL_VIDEODRIVER=", 0)) env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    SlowRun r;
    pid_t pid;
    EXPECT_EQ(posix_spawn(&pid, TRIVEX_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (terminal) close(slave);
    char buffer[32768];
    // The scene 16 KiB a round, about 1.5 MB/s; the terminal all there is.
    auto take = [&](int fd, std::string& into) {
        ssize_t n;
        while ((n = read(fd, buffer, &into == &r.scene ? 16384 : sizeof buffer)) > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            if (&into == &r.scene) break;
        }
    };
    int st = 0;
    for (;;) {
        pid_t done = waitpid(pid, &st, WNOHANG);
        take(drain, r.scene);
        if (terminal) take(master, r.err);
        if (done == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (ssize_t n; (n = read(drain, buffer, sizeof buffer)) > 0;) r.scene.append(buffer, static_cast<std::size_t>(n));
    if (terminal) {
        take(master, r.err);
        close(master);
    } else {
        r.err = ReadFile(err);
    }
    close(drain);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = ReadFile(out);
    return r;
}

// One drawing of the line and one erasure: "\r" and the text, then "\r",
// blanks as long as the text and "\r".
const std::string Drawn = R"((?:\rReading : +\d+% of [\d.]+ MB, [\d.]+ MB read, [\d.]+ MB/s *)+)";

TEST(Progress, OnATerminalDrawnRewrittenAndErasedAroundTheMessage) {
    OwnFolder own("progress_terminal");
    const fs::path& dir = own.dir;
    WriteFile(dir / "long.dxf", LongDrawing());
    SlowRun shown = RunSlowly(dir, true);
    SlowRun plain = RunSlowly(dir, false);
    ASSERT_EQ(shown.status, 0) << shown.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The line that ends the run comes after the last erasure.
    std::string fifo = (dir / "slow.inc").string();
    for (char& c : fifo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string summary = "Written : " + fifo + " : 25001 objects, 25000 triangles, 0 blocks, 0 cameras\n";

    // Shown before the warning (it comes at nine tenths), erased for it,
    // shown again, erased at the end; nothing else on standard error.
    std::smatch m;
    std::regex whole("^(" + Drawn + ")\\r( +)\\r" + std::regex_replace(MeshWarning, std::regex(R"([.])"), "\\.") +
                     "(" + Drawn + ")\\r( +)\\r" + std::regex_replace(summary, std::regex(R"([.])"), "\\.") + "$");
    ASSERT_TRUE(std::regex_match(shown.err, m, whole)) << testing::PrintToString(shown.err);
    // Rewritten in place at least once, and each erasure covers the text.
    std::regex last(R"(\r(Reading : [^\r]*[^ \r]) *$)");
    for (int part : {1, 3}) {
        std::string drawn = m[part].str(), blanks = m[part + 1].str();
        std::smatch l;
        ASSERT_TRUE(std::regex_search(drawn, l, last));
        EXPECT_EQ(blanks.size(), l[1].length()) << testing::PrintToString(drawn);
    }
    std::size_t draws = 0;
    for (std::size_t at = 0; (at = shown.err.find("\rReading", at)) != std::string::npos; ++at) ++draws;
    EXPECT_GE(draws, 3u);
    // The share grows to the whole by the end (the read goes ahead of the
    // parse by one buffer, so the last drawing may already say 100%).
    EXPECT_NE(shown.err.find("% of 3."), std::string::npos) << testing::PrintToString(shown.err);

    // Without a terminal: the warning alone, and the same output.
    EXPECT_EQ(plain.err, MeshWarning + summary);
    EXPECT_EQ(plain.out, shown.out);
    RunResult file = RunTrivexIn(dir, {"long.dxf", "file.inc"});
    EXPECT_EQ(file.err, MeshWarning + std::string("Written : FILE.INC : 25001 objects, 25000 triangles, 0 blocks, 0 cameras\n"));
    EXPECT_EQ(plain.scene, ReadFile(dir / "file.inc"));
    EXPECT_EQ(shown.scene, ReadFile(dir / "file.inc"));
}

TEST(Progress, NotWithThePreview) {
    OwnFolder own("progress_preview");
    const fs::path& dir = own.dir;
    WriteFile(dir / "long.dxf", LongDrawing());
    SlowRun r = RunSlowly(dir, true, {"+g"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err.find("Reading"), std::string::npos) << testing::PrintToString(r.err);
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << testing::PrintToString(r.err);
    EXPECT_NE(r.err.find(MeshWarning), std::string::npos) << testing::PrintToString(r.err);
}

// Interrupted (SIGINT, SIGTERM) while the line is shown: the line is
// erased, the include and the scene, cut short, are removed, and the
// program ends by the signal. The drawing comes through a FIFO, written
// 16 KiB every 10 ms, so that the run is still reading when it is signalled.
TEST(Progress, ASignalErasesTheLineAndRemovesThePartialFiles) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        OwnFolder own("progress_signal");
        const fs::path& dir = own.dir;
        const std::string drawing = LongDrawing();
        fs::path fifo = dir / "in.dxf";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios raw;
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        fcntl(master, F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, slave, 2);
        std::vector<std::string> args = {TRIVEX_BINARY, fifo.string(), (dir / "out").string(), "+r"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, TRIVEX_BINARY, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(slave);

        int feed = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(feed, 0);
        std::string err;
        char buffer[4096];
        auto take = [&] {
            for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
        };
        // Fed until the line has been drawn twice, with most of the drawing still to come.
        std::size_t fed = 0;
        auto drawn = [&] {
            std::size_t first = err.find("\rReading");
            return first != std::string::npos && err.find("\rReading", first + 1) != std::string::npos;
        };
        while (!drawn() && fed < drawing.size() / 2) {
            ssize_t n = write(feed, drawing.data() + fed, std::min<std::size_t>(16384, drawing.size() - fed));
            ASSERT_GT(n, 0);
            fed += static_cast<std::size_t>(n);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            take();
        }
        ASSERT_TRUE(drawn()) << testing::PrintToString(err);
        EXPECT_TRUE(fs::exists(dir / "out.INC"));
        kill(pid, signal);
        int st = 0;
        ASSERT_EQ(waitpid(pid, &st, 0), pid);
        close(feed);
        take();
        close(master);
        EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == signal) << st;
        EXPECT_FALSE(fs::exists(dir / "out.INC"));
        EXPECT_FALSE(fs::exists(dir / "out.pov"));
        // The last drawing, then blanks over its text between carriage returns.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(err, m, std::regex(R"(\r(Reading : [^\r]*[^ \r]) *\r( +)\r$)")))
            << testing::PrintToString(err);
        EXPECT_EQ(m[2].length(), m[1].length()) << testing::PrintToString(err);
    }
}

// An error ends the run as before: its partial include stays.
TEST(Progress, AnErrorKeepsThePartialInclude) {
    OwnFolder own("progress_error");
    std::string drawing = LongDrawing();
    WriteFile(own.dir / "cut.dxf", drawing.substr(0, drawing.size() / 2));
    RunResult r = RunTrivexIn(own.dir, {"cut", "cut"});
    EXPECT_EQ(r.status, 1);
    EXPECT_GT(fs::file_size(own.dir / "cut.INC"), 100000u);
}

// std::cerr through the buffer onto a file: nothing is written before a
// flush or a full buffer, and every byte arrives in order.
TEST(ErrorBuffer, GathersUntilFlushedInOrder) {
    OwnFolder own("error_buffer");
    const std::string path = (own.dir / "errors").string();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::streambuf* saved = std::cerr.rdbuf();
    BufferErrors(fd);
    std::string expected;
    std::cerr << "Warning : " << 12 << " parts" << '\n';
    expected += "Warning : 12 parts\n";
    const auto size = [&] { return fs::file_size(path); };
    EXPECT_EQ(size(), 0u);
    std::cerr.flush();
    EXPECT_EQ(size(), expected.size());
    // Past the buffer's size in small messages: written as it fills, the
    // rest held.
    for (int k = 0; expected.size() < 3 * ErrorBufferSize / 2; ++k) {
        std::cerr << "w" << k << "\n";
        expected += "w";
        expected += std::to_string(k);
        expected += "\n";
    }
    EXPECT_GT(size(), ErrorBufferSize / 2);
    EXPECT_LT(size(), expected.size());
    // A text longer than the buffer, after what is held.
    const std::string longer(ErrorBufferSize + 5, 'x');
    std::cerr << longer;
    expected += longer;
    std::cerr << "\rheld";
    expected += "\rheld";
    EXPECT_LT(size(), expected.size());
    WritePendingErrors();
    EXPECT_EQ(ReadFile(path), expected);
    BufferErrors(2);
    std::cerr.rdbuf(saved);
    std::cerr.setf(std::ios::unitbuf);
    close(fd);
}

// Standard output and standard error on one file: the warnings come before
// the error in the input, which goes to standard output, as they happened.
TEST(ErrorBuffer, KeepsTheOrderWithStandardOutput) {
    OwnFolder own("error_order");
    std::string drawing = ReadFile(fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases" / "BADMESH.DXF");
    drawing = drawing.substr(0, drawing.rfind("  0\nENDSEC")) + "  0\n3DFACE\n  8\n0\nabc\n";
    WriteFile(own.dir / "order.dxf", drawing);
    RunResult r = RunIn(own.dir, "/bin/sh", {"-c", "\"$0\" order.dxf order.inc >both 2>&1", TRIVEX_BINARY});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(own.dir / "both"),
              "TRIVEX " TRIVEX_VERSION " : converts DXF drawings into POV-Ray include files\n"
              "Warning : Mesh refers to vertices it does not have. Faces skipped.\n"
              "Warning : Too many vertices in Smooth Polygon. Ignored.\n"
              "Warning : Mesh refers to vertices it does not have. Faces skipped.\n"
              "Line [208] Error in input file : Invalid group code.\n");
}

}  // namespace
