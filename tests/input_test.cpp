// The input path: a file read through the buffer, refill by refill, gives
// the same bytes as text in memory, and a Ctrl-Z ends either at once,
// wherever it falls among the buffer loads; a file whose reads come a few
// bytes at a time converts as the same bytes in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "dxf/input.h"
#include "options.h"
#include "pov/output.h"
#include "process.h"
#include "run.h"

using namespace Trivex;

namespace {

// Every byte NextByte gives until the input ends, compared with what is
// wanted by length first, so that a failure does not print megabytes.
void ExpectDrained(const std::string& want) {
    std::string bytes;
    for (int c; (c = NextByte(In)) != -1;) bytes += static_cast<char>(c);
    EXPECT_EQ(bytes.size(), want.size());
    EXPECT_TRUE(bytes == want);
}

TEST(InputFile, CtrlZEndsTheFileWhereverItFalls) {
    const std::size_t B = InputBufferSize;
    // Where the Ctrl-Z stands: in the first load, as its last byte or the
    // first of the second, and in a later load.
    for (std::size_t at : {std::size_t{5}, B - 1, B, B + B / 2, 3 * B + 7}) {
        SCOPED_TRACE(at);
        std::string text;
        while (text.size() < at) text += " 10\r\n1.5\r\n";
        text.resize(at);
        std::string before = text;
        text += "\x1A  0\nAFTER\n" + std::string(B, 'x');
        std::string path = ::testing::TempDir() + "/ctrlz.dxf";
        TrivexTest::WriteFile(path, text);

        std::string want;
        for (char c : before)
            if (c != '\r') want += c;
        ASSERT_TRUE(OpenInput(path.c_str()));
        ExpectDrained(want);
        AttachInput(text.data(), text.size());
        ExpectDrained(want);
        CloseInput();
        std::remove(path.c_str());
    }
}

TEST(InputFile, WithoutCtrlZTheWholeFileIsRead) {
    std::string text(2 * InputBufferSize + 3, 'y');
    std::string path = ::testing::TempDir() + "/noctrlz.dxf";
    TrivexTest::WriteFile(path, text);
    ASSERT_TRUE(OpenInput(path.c_str()));
    ExpectDrained(text);
    CloseInput();
    std::remove(path.c_str());
}

TEST(InputFile, NoFileAndAFolderAreNotOpened) {
    EXPECT_FALSE(OpenInput((::testing::TempDir() + "/no such drawing.dxf").c_str()));
    EXPECT_FALSE(OpenInput(::testing::TempDir().c_str()));
    EXPECT_EQ(NextByte(In), -1);
}

// The reads of the file in turn: each hands out at most the next length of
// the pattern, round and round.
const std::size_t* Pattern = nullptr;
std::size_t PatternLength = 0, PatternAt = 0;

ssize_t ChunkedRead(int fd, void* to, std::size_t room) {
    std::size_t n = Pattern[PatternAt++ % PatternLength];
    return read(fd, to, n < room ? n : room);
}

struct Conversion {
    int status;
    std::string include, console;
};

// One conversion of the drawing, from memory or from the file through the
// chunked reads, with the options of the fixture's .ARGS.
Conversion Convert(const std::string& text, const std::string& path, bool full) {
    Trivex::ResetProgram();
    Trivex::FullGeometry = full;
    std::stringstream console;
    std::streambuf* out = std::cout.rdbuf(console.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(console.rdbuf());
    Conversion c;
    Trivex::AttachOutput(&c.include);
    if (path.empty()) {
        c.status = Trivex::ConvertInMemory(text.data(), text.size());
    } else {
        Trivex::InputRead = ChunkedRead;
        PatternAt = 0;
        c.status = Trivex::ConvertFile(path.c_str());
    }
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    c.console = console.str();
    Trivex::ResetProgram();
    return c;
}

// Text with CR LF and a Ctrl-Z (and bytes after it), binary R12 with its
// version after the first kilobyte, a binary drawing whose ACIS data is
// read ahead through a second reader, and the large mesh: reads of one
// byte, of odd sizes, of sizes about the carry room of the buffer (64) and
// about the first look at the form (1,024) convert as the bytes in memory.
TEST(InputFile, ReadsOfAFewBytesConvertAsTheWholeFile) {
    const std::filesystem::path source = TRIVEX_SOURCE_DIR;
    std::string crlf;
    for (char c : TrivexTest::ReadFile(source / "tests/cases/BLOCKS.DXF")) crlf += c == '\n' ? "\r\n" : std::string(1, c);
    // A face after the Ctrl-Z, which neither way may read.
    const std::size_t cut = crlf.rfind("  0\r\nENDSEC");
    ASSERT_NE(cut, std::string::npos);
    const std::string cutText = crlf.substr(0, cut) + "\x1A  0\r\n3DFACE\r\n  8\r\nAFTER_CUT\r\n 10\r\n1\r\n 20\r\n0\r\n" +
                                " 30\r\n0\r\n 11\r\n0\r\n 21\r\n1\r\n 31\r\n0\r\n 12\r\n1\r\n 22\r\n1\r\n 32\r\n0\r\n" +
                                crlf.substr(cut);
    const struct {
        const char* name;
        std::string text;
        bool full;
    } Drawings[] = {
        {"CR LF, Ctrl-Z", cutText, false},
        {"LATE_VERSION", TrivexTest::ReadFile(source / "tests/cases/LATE_VERSION.DXF"), false},
        {"ACIS look-ahead", TrivexTest::ReadFile(source / "tests/acis/EZDXF_SPHERE.DXF"), true},
        {"BIGMESH", TrivexTest::ReadFile(source / "tests/cases/BIGMESH.DXF"), false},
    };
    static const std::size_t One[] = {1}, Odd[] = {7, 3, 13}, Carry[] = {63, 64, 65, 1},
                             Window[] = {1023, 1, 1025, 22};
    const struct {
        const std::size_t* sizes;
        std::size_t count;
    } Patterns[] = {{One, 1}, {Odd, 3}, {Carry, 4}, {Window, 4}};
    const std::string path = ::testing::TempDir() + "/chunked.dxf";
    for (const auto& d : Drawings) {
        ASSERT_GT(d.text.size(), 1000u) << d.name;
        TrivexTest::WriteFile(path, d.text);
        const Conversion whole = Convert(d.text, "", d.full);
        EXPECT_GT(whole.include.size(), 100u) << d.name;
        EXPECT_EQ(whole.include.find("AFTER_CUT"), std::string::npos) << d.name;
        for (const auto& p : Patterns) {
            SCOPED_TRACE(std::string(d.name) + ", reads from " + std::to_string(p.sizes[0]));
            Pattern = p.sizes;
            PatternLength = p.count;
            const Conversion chunked = Convert(d.text, path, d.full);
            EXPECT_EQ(chunked.status, whole.status);
            EXPECT_EQ(chunked.include.size(), whole.include.size());
            EXPECT_TRUE(chunked.include == whole.include);
            EXPECT_EQ(chunked.console, whole.console);
            EXPECT_GT(PatternAt, d.text.size() / 1100) << "the reads went by the pattern";
        }
    }
    EXPECT_EQ(Trivex::InputRead, static_cast<Trivex::ReadFunction>(read)) << "ResetProgram puts read back";
    std::remove(path.c_str());
}

}  // namespace
