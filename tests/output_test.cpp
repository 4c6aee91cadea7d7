// The output path: every way of opening it counts the include's bytes from
// nought, whatever an earlier output in the same process wrote (the census
// says "Nothing converted" by that count, and the fuzzers run many
// conversions in one process).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pov/output.h"

using namespace Trivex;

namespace {

TEST(Output, EachOpeningCountsFromNought) {
    const std::string path = ::testing::TempDir() + "/counted.inc";
    std::string memory;
    const struct {
        const char* name;
        int (*open)(const std::string& path, std::string& memory);
    } Openings[] = {
        {"file", [](const std::string& p, std::string&) { return OpenOutput(p.c_str()); }},
        {"standard output", [](const std::string&, std::string&) { return OpenStandardOutput(); }},
        {"memory", [](const std::string&, std::string& m) { return (AttachOutput(&m), 1); }},
    };
    for (const auto& o : Openings) {
        SCOPED_TRACE(o.name);
        std::string before;
        AttachOutput(&before);
        Put("// an earlier include\n");
        FlushOutput();
        ASSERT_GT(OutputBytes(), 0u);
        ASSERT_TRUE(o.open(path, memory));
        EXPECT_EQ(OutputBytes(), 0u);
        // Nothing was written: standard output stays untouched.
        EXPECT_TRUE(CloseOutput());
    }
    std::remove(path.c_str());
}

// A file is sent in pieces that end at multiples of OutputAlignment, the
// rest kept back until the next flush or the close, and every byte comes
// out once and in order, whatever the sizes between flushes (a piece
// shorter than the alignment, more than the buffer holds).
TEST(Output, FilePiecesEndOnTheAlignment) {
    const std::string path = ::testing::TempDir() + "/aligned.inc";
    ASSERT_TRUE(OpenOutput(path.c_str()));
    std::string expected;
    std::uint32_t seed = 7;
    const std::size_t sizes[] = {1000, 300000, 5, 70000, OutputBufferSize - 3, 2, 65536, 131071};
    for (const std::size_t size : sizes) {
        std::string text(size, ' ');
        for (char& c : text) c = static_cast<char>('a' + (seed = seed * 1103515245u + 12345u) % 26);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = std::min<std::size_t>(text.size() - at, 4096 + seed % 9000);
            PutBytes(text.data() + at, n);
            at += n;
        }
        expected += text;
        FlushOutput();
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 0, SEEK_END);
        const long sent = std::ftell(f);
        std::fclose(f);
        EXPECT_EQ(sent % static_cast<long>(OutputAlignment), 0);
        EXPECT_EQ(static_cast<std::size_t>(sent) + Out.used, expected.size());
        EXPECT_LT(Out.used, OutputAlignment);
    }
    EXPECT_TRUE(CloseOutput());
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string written(expected.size() + 1, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), f));
    std::fclose(f);
    EXPECT_TRUE(written == expected) << written.size() << " bytes written of " << expected.size();
    std::remove(path.c_str());
}

}  // namespace
