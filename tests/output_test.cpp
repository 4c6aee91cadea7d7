// The output path: every way of opening it counts the include's bytes from
// nought, whatever an earlier output in the same process wrote (the census
// says "Nothing converted" by that count, and the fuzzers run many
// conversions in one process).
#include <gtest/gtest.h>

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

}  // namespace
