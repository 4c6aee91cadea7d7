// The group reader and the Assign conversions.
#include <cmath>
#include <cstring>

#include "harness.h"

using namespace Trivex;
using GroupReader = TrivexTest::Converter;

namespace {

struct Expected {
    int code;
    const char* value;
};

const struct {
    const char* name;
    const char* text;
    std::vector<Expected> groups;
} ReaderCases[] = {
    {"plain", "  0\nSECTION\n  2\nHEADER\n", {{0, "SECTION"}, {2, "HEADER"}}},
    {"crlf reads like lf", "  0\r\nSECTION\r\n 10\r\n1.5\r\n", {{0, "SECTION"}, {10, "1.5"}}},
    {"cr anywhere is dropped", "1\r0\nA\rB\n", {{10, "AB"}}},
    {"blank and 10", " 10\nx\n", {{10, "x"}}},
    {"octal", "010\nx\n", {{8, "x"}}},
    {"hex", "0x1F\nx\n", {{31, "x"}}},
    {"signed", "-5\nx\n+7\ny\n", {{-5, "x"}, {7, "y"}}},
    {"lone zero before cr lf", "0\r\nA\r\n", {{0, "A"}}},
    {"octal 07, and 09 whose 9 is the skipped character", "07\nx\n09\ny\n", {{7, "x"}, {0, ""}}},
    {"many blanks", "            1\nx\n", {{1, "x"}}},
    {"five digits and six", " 1071\nx\n123456\ny\n", {{1071, "x"}, {-7616, "y"}}},
    {"tab before the code", "\t10\nx\n", {{10, "x"}}},
    {"two crs before the lf", " 10\r\r\nx\n", {{10, "x"}}},
    {"empty lines before a code", "\n\n  \t\n 62\n7\n", {{62, "7"}}},
    {"blanks kept in the value", "  0\n ENDSEC \n", {{0, " ENDSEC "}}},
    {"empty value", "  0\n\n  2\nX\n", {{0, ""}, {2, "X"}}},
    {"trailing blank on the code puts the reader out of step", "  0 \nEOF\n  0\nZ\n", {{0, ""}}},
    {"one skipped character, whatever it is", "  8x0\nnext\n", {{8, "0"}}},
    {"no final line end", "  0\nEOF", {{0, "EOF"}}},
    {"value missing at the end", "  0\nA\n  5", {{0, "A"}, {5, ""}}},
    {"ctrl-z ends the input", "  0\nA\x1A\n  0\nB\n", {{0, "A"}}},
    {"bytes above 127 and controls are kept", "  1\n\xe6\xb4\x81\x01\n", {{1, "\xe6\xb4\x81\x01"}}},
    {"byte-order mark at the start passed over", "\xEF\xBB\xBF  0\nSECTION\n", {{0, "SECTION"}}},
    {"byte-order mark before a lone 0", "\xEF\xBB\xBF" "0\nSECTION\n", {{0, "SECTION"}}},
    {"the mark elsewhere is a value's bytes", "  1\n\xEF\xBB\xBFx\n", {{1, "\xEF\xBB\xBFx"}}},
};

// Each case as it stands, and again with more text after it: a code line
// with plenty of bytes behind it in the buffer takes the reader's quick way.
TEST_F(GroupReader, ReadsGroups) {
    const std::string more = "  0\nMORE TEXT TO FOLLOW\n  0\nEOF\n";
    for (const auto& c : ReaderCases) {
        for (int padded = 0; padded < 2; ++padded) {
            std::string text = c.text;
            // The end of the input is what some cases are about.
            bool ends = text.back() != '\n' || text.find('\x1A') != std::string::npos;
            if (padded && ends) continue;
            SCOPED_TRACE(std::string(c.name) + (padded ? ", more text after" : ""));
            Input(padded ? text + more : text);
            for (const auto& e : c.groups) {
                In >> Group;
                EXPECT_EQ(Group.code, e.code);
                EXPECT_STREQ(Group.value, e.value);
            }
        }
    }
}

TEST_F(GroupReader, CountsTwoLinesPerGroup) {
    Input("  0\nA\n\n\n  2\nB\n");
    In >> Group;
    EXPECT_EQ(Group.line, 2);
    In >> Group;
    EXPECT_EQ(Group.line, 4);  // skipped empty lines are not counted
}

TEST_F(GroupReader, PushBackDeliversTheSameGroupOnce) {
    Input("  0\nA\n  8\nB\n");
    In >> Group;
    Group.lastread = 1;
    Group.lastread = 1;  // setting it twice changes nothing
    In >> Group;
    EXPECT_EQ(Group.code, 0);
    EXPECT_STREQ(Group.value, "A");
    EXPECT_EQ(Group.line, 2);
    EXPECT_EQ(Group.lastread, 0);
    In >> Group;
    EXPECT_STREQ(Group.value, "B");
    EXPECT_EQ(Group.line, 4);
}

TEST_F(GroupReader, KeepsAValueOf255Characters) {
    std::string value(255, 'v');
    Input("  1\n" + value + "\r\n  0\nEOF\n");
    In >> Group;
    EXPECT_EQ(std::strlen(Group.value), 255u);
    In >> Group;
    EXPECT_STREQ(Group.value, "EOF");
}

// A value line longer than the characters kept: read whole, its first 255
// characters (carriage returns dropped) kept, and the next group read as
// ever. Each as it stands, and again where the line end lies far behind.
TEST_F(GroupReader, KeepsTheStartOfALongerValueLine) {
    const std::string v255(255, 'v');
    const struct {
        const char* name;
        std::string value;  // the value line, without its line end
        std::string kept;
    } Cases[] = {
        {"256 characters", v255 + "w", v255},
        {"300 characters", std::string(300, 'a'), std::string(255, 'a')},
        {"carriage returns inside dropped before the cut", "\r" + std::string(254, 'c') + "\r\rxyz",
         std::string(254, 'c') + "x"},
        {"ending in CR LF", std::string(280, 'd') + "\r", std::string(255, 'd')},
        {"a number with its text cut", "-12.5" + std::string(400, '0'), "-12.5" + std::string(250, '0')},
        {"exactly as long as the bound", std::string(LongestValueLine, 'e'), std::string(255, 'e')},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        Input(" 10\n" + c.value + "\n  0\nNEXT\n  0\nEOF\n");
        In >> Group;
        EXPECT_EQ(Group.code, 10);
        EXPECT_EQ(std::string(Group.value), c.kept);
        EXPECT_EQ(Group.line, 2);
        In >> Group;
        EXPECT_EQ(Group.code, 0);
        EXPECT_STREQ(Group.value, "NEXT");
        EXPECT_EQ(Group.line, 4);
    }
    // A number's text is read from its first 255 characters.
    Input(" 40\n-12.5" + std::string(400, '0') + "\n");
    In >> Group;
    float f = 0;
    Assign(f, Group);
    EXPECT_EQ(f, -12.5f);
    char field[MaxValueLength + 1 + 32];
    Assign(field, Group);
    EXPECT_EQ(std::strlen(field), 255u);
}

// A long value line through a file: its start, its 255th character or its
// line end falls on or near the end of the first input buffer, and a line
// far longer than the buffer is read across several refills. The comment
// in front, which places it, is a long line too.
TEST_F(GroupReader, ReadsALongValueAcrossBufferEnds) {
    const std::size_t head = 4 + 1 + 4;  // "999\n", the comment's LF, "  1\n"
    for (std::size_t length : {std::size_t{300}, std::size_t{5000}, 3 * InputBufferSize + 7}) {
        for (std::size_t start : {InputBufferSize - 301, InputBufferSize - 255, InputBufferSize - 1, InputBufferSize,
                                  InputBufferSize + 1}) {
            SCOPED_TRACE(testing::Message() << "length " << length << ", from " << start);
            std::string value(length, 'm');
            value[0] = 'S';
            value[254] = 'E';
            const std::string text =
                "999\n" + std::string(start - head, 'c') + "\n  1\n" + value + "\r\n  8\nLAYER\n";
            ASSERT_EQ(text.compare(start, 1, "S"), 0);
            const std::string path = ::testing::TempDir() + "/long_value.dxf";
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
            ASSERT_TRUE(OpenInput(path.c_str()));
            Group = {};
            In >> Group;
            EXPECT_EQ(Group.code, 999);
            EXPECT_EQ(std::string(Group.value), std::string(255, 'c'));
            In >> Group;
            EXPECT_EQ(Group.code, 1);
            EXPECT_EQ(std::string(Group.value), value.substr(0, 255));
            In >> Group;
            EXPECT_EQ(Group.code, 8);
            EXPECT_STREQ(Group.value, "LAYER");
            CloseInput();
        }
    }
}

// A file read through a file descriptor crosses buffer ends anywhere; the
// groups must come out the same as from memory.
TEST_F(GroupReader, ReadsAcrossBufferEnds) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += " 10\r\n" + std::to_string(i) + ".25\r\n";
    std::string path = ::testing::TempDir() + "/across.dxf";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    ASSERT_TRUE(OpenInput(path.c_str()));
    Group = {};
    for (int i = 0; i < 40000; ++i) {
        In >> Group;
        ASSERT_EQ(Group.code, 10);
        ASSERT_EQ(std::string(Group.value), std::to_string(i) + ".25");
    }
    CloseInput();
}

// The mark is passed over on the file path as well, and only there at the
// very start.
TEST_F(GroupReader, PassesOverAByteOrderMarkInAFile) {
    std::string path = ::testing::TempDir() + "/marked.dxf";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("\xEF\xBB\xBF  0\nSECTION\n  1\n\xEF\xBB\xBF\n", f);
    std::fclose(f);
    ASSERT_TRUE(OpenInput(path.c_str()));
    Group = {};
    In >> Group;
    EXPECT_EQ(Group.code, 0);
    EXPECT_STREQ(Group.value, "SECTION");
    EXPECT_EQ(Group.line, 2);
    In >> Group;
    EXPECT_STREQ(Group.value, "\xEF\xBB\xBF");
    CloseInput();
}

// Fatal paths: message on standard output, status 1.
const struct {
    const char* name;
    std::string text;
    int reads;
    const char* message;
} FatalCases[] = {
    {"a value line with no end within the bound", "  1\n" + std::string(LongestValueLine + 1, 'v'), 1,
     "Line \\[2\\] Error in input file : Value line of more than 4194304 bytes without a line end."},
    {"past the bound in the third group, though its line end follows",
     "  0\nA\n  0\nB\n  1\n" + std::string(LongestValueLine + 1, 'v') + "\n  0\nEOF\n", 3,
     "Line \\[6\\] Error in input file : Value line of more than 4194304 bytes without a line end."},
    {"carriage returns count towards the bound", "  1\n" + std::string(LongestValueLine + 1, '\r') + "\n", 1,
     "Line \\[2\\] Error in input file : Value line of more than 4194304 bytes without a line end."},
    {"input runs out", "  0\nA\n", 2, "Line \\[4\\] Error in input file : Unexpected end of file."},
    {"only blanks left", "  0\nA\n\n  \n", 2, "Line \\[4\\] Error in input file : Unexpected end of file."},
    {"code line no number", "  0\nA\nB\n", 2, "Line \\[4\\] Error in input file : Invalid group code."},
    {"sign alone", "  -\nA\n", 1, "Line \\[2\\] Error in input file : Invalid group code."},
    {"lines counted as without a byte-order mark", "\xEF\xBB\xBF  0\nA\nB\n", 2,
     "Line \\[4\\] Error in input file : Invalid group code."},
    {"a mark in the second group is no code", "  0\nA\n\xEF\xBB\xBF  0\nB\n", 2,
     "Line \\[4\\] Error in input file : Invalid group code."},
};

TEST_F(GroupReader, EndsTheRunOnBadInput) {
    for (const auto& c : FatalCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                ConsoleToStderr();
                Input(c.text);
                for (int i = 0; i < c.reads; ++i) In >> Group;
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

TEST_F(GroupReader, CountsLinesPast32767) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "  0\nX\n";
    text += "x\nA\n";
    EXPECT_EXIT(
        {
            ConsoleToStderr();
            Input(text);
            for (int i = 0; i <= 20000; ++i) In >> Group;
        },
        ::testing::ExitedWithCode(1), "Line \\[40002\\] Error");
}

const struct {
    const char* value;
    float number;
} FloatCases[] = {
    {"1.5", 1.5f},       {"  -2.25", -2.25f},  {"+3", 3.0f},       {"1e3", 1000.0f},
    {"1E-2x", 0.01f},    {".5", 0.5f},         {"5.", 5.0f},        {"1e", 1.0f},
    {"0x10", 0.0f},      {"inf", 0.0f},        {"nan", 0.0f},       {"abc", 0.0f},
    {"", 0.0f},          {"-", 0.0f},          {"123.456", 123.456f}, {"1e400", INFINITY},
    {"-1e400", -INFINITY}, {"1e-400", 0.0f},   {"3.4028234663852886e38", 3.4028235e38f}, {"3.4028235677973366e38", INFINITY},
    // Signed zeros, and bytes that sit next to the digits in the character
    // table, which the quick way must not take for digits.
    {"-0", -0.0f}, {"-0.0", -0.0f}, {"12\xff" "5", 12.0f}, {"9\xfa" "9", 9.0f}, {"3\x39" "1", 391.0f},
    {"7\x3a" "1", 7.0f}, {"0.5\x2f" "1", 0.5f}, {"\xb5" "1", 0.0f}, {"-.25", -0.25f}, {"1.", 1.0f},
    // Half-way between two floats, to even: the quick way's product by a
    // tenth lands next to the half, where only the quotient can tell.
    {"8388608.5", 8388608.0f}, {"8388609.5", 8388610.0f}, {"-8388610.5", -8388610.0f},
    {"8388609.5000000", 8388610.0f}, {"4194304.25", 4194304.0f}, {"4194304.75", 4194305.0f},
    {"2029377.31250", 0x1.ef7414p+20f}, {"-961364.65625", -0x1.d56a94p+19f},
};

TEST(Assign, ConvertsDecimalFloats) {
    for (const auto& c : FloatCases) {
        SCOPED_TRACE(c.value);
        Group_Type g;
        std::strcpy(g.value, c.value);
        float f = -99.0f;
        Assign(f, g);
        EXPECT_EQ(f, c.number);
        EXPECT_EQ(std::signbit(f), std::signbit(c.number));
    }
}

TEST(Assign, RoundsThroughDouble) {
    // The decimal lies just above the halfway point between two floats, but
    // rounds to the halfway double first, then to even.
    Group_Type g;
    std::strcpy(g.value, "1.000000059604644775390625000000000001");
    float f;
    Assign(f, g);
    EXPECT_EQ(f, 1.0f);
}

const struct {
    const char* value;
    std::int16_t number;
} IntCases[] = {
    {"     64", 64}, {"-1", -1},     {"+12x", 12},     {"abc", 0},     {"0x1F", 0},
    {"65536", 0},    {"65537", 1},   {"32768", -32768}, {" 9999999999", -1}, {"1.9", 1},
};

TEST(Assign, ConvertsIntegersToTheirLow16Bits) {
    for (const auto& c : IntCases) {
        SCOPED_TRACE(c.value);
        Group_Type g;
        std::strcpy(g.value, c.value);
        std::int16_t n = 99;
        Assign(n, g);
        EXPECT_EQ(n, c.number);
    }
}

TEST(Assign, CopiesText) {
    Group_Type g;
    std::strcpy(g.value, " Layer 1 ");
    char field[256];
    Assign(field, g);
    EXPECT_STREQ(field, " Layer 1 ");
}

}  // namespace

namespace {

// The quick conversion of short decimals against strtod, over the forms
// drawings hold: fixed six places, exponent forms, long digit strings.
TEST(Assign, AgreesWithStrtodOnManyDecimals) {
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    Group_Type g;
    char text[64];
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t r = next();
        double x = static_cast<double>(r >> 11) / 9007199254740992.0;
        int shape = static_cast<int>(r % 6);
        int e = static_cast<int>((r >> 8) % 40) - 20;
        switch (shape) {
            case 0: std::snprintf(text, sizeof text, "%.6f", x * 2000 - 1000); break;
            case 1: std::snprintf(text, sizeof text, "%.17g", x * std::pow(10.0, e)); break;
            case 2: std::snprintf(text, sizeof text, "%.9e", -x * std::pow(10.0, e * 2)); break;
            case 3: std::snprintf(text, sizeof text, "%llu.%llu", static_cast<unsigned long long>(next()), static_cast<unsigned long long>(next() % 1000)); break;
            case 4: std::snprintf(text, sizeof text, "0.%019llu5e%d", static_cast<unsigned long long>(next() % 10000000000000000000ull), e); break;
            default: std::snprintf(text, sizeof text, "%.3f", x * 1e7); break;
        }
        std::strcpy(g.value, text);
        float f;
        Assign(f, g);
        float expected = static_cast<float>(std::strtod(text, nullptr));
        ASSERT_EQ(std::memcmp(&f, &expected, sizeof f), 0) << text;
    }
}

}  // namespace
