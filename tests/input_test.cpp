// The input path: a file read through the buffer, refill by refill, gives
// the same bytes as text in memory, and a Ctrl-Z ends either at once,
// wherever it falls among the buffer loads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dxf/input.h"
#include "process.h"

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

}  // namespace
