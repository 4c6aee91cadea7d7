// Binary DXF: the form told from the start of the input, each value type
// stored as the text form holds it, one- and two-byte codes, the errors and
// every cut of a binary drawing; and binary copies of the end-to-end
// fixtures convert exactly as the fixtures themselves.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "binary_dxf.h"
#include "harness.h"
#include "process.h"

using namespace Trivex;
using TrivexTest::BinaryDxf;
using TrivexTest::Converter;
namespace fs = std::filesystem;

namespace {

// A binary file in the given form; the two-byte one opens with the header
// that tells it (five groups).
BinaryDxf Binary(bool r12) {
    BinaryDxf b;
    b.r12 = r12;
    if (!r12) b.Header("AC1015");
    return b;
}
constexpr int HeaderGroups = 5;

const struct {
    const char* name;
    void (*write)(BinaryDxf&);
    int code;
    std::string value;
} ValueCases[] = {
    {"string", [](BinaryDxf& b) { b.String(8, "WALL 1"); }, 8, "WALL 1"},
    {"empty string", [](BinaryDxf& b) { b.String(1, ""); }, 1, ""},
    {"cr, ctrl-z and high bytes kept", [](BinaryDxf& b) { b.String(1, "a\r\x1a\xe6z"); }, 1, "a\r\x1a\xe6z"},
    {"255 characters", [](BinaryDxf& b) { b.String(1, std::string(255, 'v')); }, 1, std::string(255, 'v')},
    // Longer strings are read whole, their first 255 bytes kept, as a text
    // file's lines are; the first one here is longer than the 32 bytes the
    // quick way looks at, the last longer than the whole input buffer.
    {"256 characters", [](BinaryDxf& b) { b.String(1, std::string(255, 'v') + "w"); }, 1, std::string(255, 'v')},
    {"300 characters", [](BinaryDxf& b) { b.String(3, std::string(1, 'S') + std::string(299, 'm')); }, 3,
     std::string(1, 'S') + std::string(254, 'm')},
    {"a string longer than the buffer", [](BinaryDxf& b) { b.String(1, std::string(InputBufferSize + 9, 'L')); }, 1,
     std::string(255, 'L')},
    {"int16", [](BinaryDxf& b) { b.Int16(70, -3); }, 70, "-3"},
    {"int16 extremes", [](BinaryDxf& b) { b.Int16(62, -32768); }, 62, "-32768"},
    {"int16 in 280-289", [](BinaryDxf& b) { b.Int16(281, 300); }, 281, "300"},
    {"int32", [](BinaryDxf& b) { b.Int32(90, 70000); }, 90, "70000"},
    {"int32 extreme", [](BinaryDxf& b) { b.Int32(420, -2147483647 - 1); }, 420, "-2147483648"},
    {"int64", [](BinaryDxf& b) { b.Int64(160, INT64_C(1) << 40); }, 160, "1099511627776"},
    {"bool", [](BinaryDxf& b) { b.Bool(290, 1); }, 290, "1"},
    {"bool byte as it stands", [](BinaryDxf& b) { b.Bool(291, 200); }, 291, "200"},
    {"chunk as hex text", [](BinaryDxf& b) { b.Chunk(310, std::string("\x00\xab\x1a\r", 4)); }, 310, "00AB1A0D"},
    {"empty chunk", [](BinaryDxf& b) { b.Chunk(310, ""); }, 310, ""},
    {"chunk of 127 bytes", [](BinaryDxf& b) { b.Chunk(319, std::string(127, '\xff')); }, 319, std::string(254, 'F')},
    {"chunk of 128 bytes, 255 of its digits kept", [](BinaryDxf& b) { b.Chunk(310, std::string(128, '\xab')); }, 310,
     [] { std::string t; for (int i = 0; i < 127; ++i) t += "AB"; return t + "A"; }()},
    {"chunk of 255 bytes", [](BinaryDxf& b) { b.Chunk(310, std::string(255, '\x0f')); }, 310,
     [] { std::string t; for (int i = 0; i < 127; ++i) t += "0F"; return t + "0"; }()},
    {"double", [](BinaryDxf& b) { b.Double(10, 1.5); }, 10, "1.5"},
    {"xdata string, escaped in one-byte codes", [](BinaryDxf& b) { b.String(1000, "x"); }, 1000, "x"},
    {"xdata double", [](BinaryDxf& b) { b.Double(1010, -0.25); }, 1010, "-0.25"},
    {"xdata int32", [](BinaryDxf& b) { b.Int32(1071, -5); }, 1071, "-5"},
    {"xdata chunk", [](BinaryDxf& b) { b.Chunk(1004, "\x01"); }, 1004, "01"},
    {"comment", [](BinaryDxf& b) { b.String(999, "note"); }, 999, "note"},
    {"handle", [](BinaryDxf& b) { b.String(330, "1F"); }, 330, "1F"},
    {"embedded object", [](BinaryDxf& b) { b.String(101, "Embedded Object"); }, 101, "Embedded Object"},
    {"control string", [](BinaryDxf& b) { b.String(102, "{ACAD_REACTORS"); }, 102, "{ACAD_REACTORS"},
};

// Each case in both forms, with a group after it that must come out whole:
// the one-byte form writes codes of 255 and more after an escape byte.
TEST_F(Converter, StoresBinaryValuesAsTheirText) {
    for (bool r12 : {true, false}) {
        for (const auto& c : ValueCases) {
            SCOPED_TRACE(std::string(c.name) + (r12 ? ", one-byte codes" : ", two-byte codes"));
            BinaryDxf b = Binary(r12);
            c.write(b);
            b.String(0, "NEXT");
            Input(b.bytes);
            EXPECT_EQ(In.form, r12 ? BinaryR12Form : BinaryForm);
            for (int i = 0; i < (r12 ? 0 : HeaderGroups); ++i) In >> Group;
            In >> Group;
            EXPECT_EQ(Group.code, c.code);
            EXPECT_EQ(std::string(ValueText(Group)), c.value);
            In >> Group;
            EXPECT_EQ(Group.code, 0);
            EXPECT_STREQ(Group.value, "NEXT");
            EXPECT_EQ(Group.line, 2 * ((r12 ? 0 : HeaderGroups) + 2));
        }
    }
}

// The shortest text of each double reads back through Assign as the double
// rounded once to the nearest float; the same as a text file with the
// double's 17 digits gives.
const struct {
    double number;
    const char* text;
} DoubleCases[] = {
    {0.1, "0.1"},
    {-0.0, "-0"},
    {1e-7, "1e-07"},
    {123456.789, "123456.789"},
    {0x1p-1074, "5e-324"},
    {0x1.fffffffffffffp1023, "1.7976931348623157e+308"},
    {0x1.000001p0, "1.0000000596046448"},                  // halfway between floats: to even, 1
    {0x1.0000010000001p0, "1.000000059604645"},            // just past halfway: up
    {0x1.fffffefffffffp127, "3.4028235677973362e+38"},     // just under the float overflow bound
    {1e16, "1e+16"},
    {0.30000000000000004, "0.30000000000000004"},
};

TEST_F(Converter, GivesDoublesTheirNearestFloat) {
    for (const auto& c : DoubleCases) {
        SCOPED_TRACE(c.text);
        BinaryDxf b = Binary(true);
        b.Double(40, c.number);
        Input(b.bytes);
        In >> Group;
        float f = -99.0f;
        Assign(f, Group);
        EXPECT_EQ(f, static_cast<float>(c.number));
        Group_Type text;
        std::snprintf(text.value, sizeof text.value, "%.17g", c.number);
        float g = -99.0f;
        Assign(g, text);
        EXPECT_EQ(f, g);
        // Its text is made when a text or an integer field asks for it.
        char field[256];
        Assign(field, Group);
        EXPECT_STREQ(field, c.text);
        std::int16_t n = 99, m = 99;
        std::int32_t l = 99, k = 99;
        std::strcpy(text.value, c.text);
        Assign(n, Group);
        Assign(m, text);
        Assign(l, Group);
        Assign(k, text);
        EXPECT_EQ(n, m);
        EXPECT_EQ(l, k);
        EXPECT_STREQ(ValueText(Group), c.text);
        EXPECT_STREQ(Group.value, c.text);
    }
    // An int field takes a binary int under the 16-bit rule of text.
    BinaryDxf b = Binary(true);
    b.Int32(90, 70001);
    Input(b.bytes);
    In >> Group;
    std::int16_t n = 0;
    Assign(n, Group);
    EXPECT_EQ(n, 70001 - 65536);
}

// A binary integer, kept as a number, goes into every kind of field as its
// text in a text file does: low 16 bits, the 32-bit range's ends, the
// float nearest, the decimal itself.
TEST_F(Converter, GivesIntegersWhatTheirTextGives) {
    const std::int64_t values[] = {0, 1, -1, 192, 32767, -32768, 70001, -70001, 2147483647, -2147483648LL,
                                   4294967297LL, 16777217, 9007199254740993LL, INT64_MAX, INT64_MIN};
    for (std::int64_t v : values) {
        SCOPED_TRACE(v);
        BinaryDxf b = Binary(false);
        b.Int64(160, v);
        if (v == static_cast<std::int32_t>(v)) b.Int32(90, static_cast<std::int32_t>(v));
        if (v == static_cast<std::int16_t>(v)) b.Int16(70, static_cast<std::int16_t>(v));
        Input(b.bytes);
        for (int i = 0; i < HeaderGroups; ++i) In >> Group;
        Group_Type text;
        std::snprintf(text.value, sizeof text.value, "%lld", static_cast<long long>(v));
        const int widths = 1 + (v == static_cast<std::int32_t>(v)) + (v == static_cast<std::int16_t>(v));
        for (int w = 0; w < widths; ++w) {
            In >> Group;
            std::int16_t n1 = 9, n2 = 9;
            std::int32_t l1 = 9, l2 = 9;
            float f1 = 9, f2 = 9;
            Assign(n1, Group);
            Assign(n2, text);
            Assign(l1, Group);
            Assign(l2, text);
            Assign(f1, Group);
            Assign(f2, text);
            EXPECT_EQ(n1, n2);
            EXPECT_EQ(l1, l2);
            EXPECT_EQ(f1, f2);
            char field[256];
            Assign(field, Group);
            EXPECT_STREQ(field, text.value);
            EXPECT_STREQ(ValueText(Group), text.value);
        }
    }
}

// The form is told once, by the sentinel; R12 and earlier, or a file with
// no $ACADVER before its first section ends, take one-byte codes.
TEST_F(Converter, TellsTheFormFromTheStart) {
    const std::string sentinel(BinarySentinel, BinarySentinelSize);
    auto versioned = [](bool r12, const char* version) {
        BinaryDxf b;
        b.r12 = r12;
        b.Header(version);
        return b.bytes;
    };
    BinaryDxf late;
    late.String(999, std::string(1010, 'x'));
    late.Header("AC1015");
    BinaryDxf after;
    after.String(0, "SECTION");
    after.String(2, "HEADER");
    after.String(0, "ENDSEC");
    after.Header("AC1015");
    const struct {
        const char* name;
        std::string bytes;
        int form;
    } FormCases[] = {
        {"text", "  0\nSECTION\n", TextForm},
        {"sentinel without its NUL", sentinel.substr(0, 21), TextForm},
        {"sentinel with another last byte", sentinel.substr(0, 21) + "x", TextForm},
        {"sentinel alone", sentinel, BinaryR12Form},
        {"no header", sentinel + std::string("\0SECTION\0", 9), BinaryR12Form},
        {"AC1009", versioned(true, "AC1009"), BinaryR12Form},
        {"AC1006", versioned(true, "AC1006"), BinaryR12Form},
        {"AC1012", versioned(false, "AC1012"), BinaryForm},
        {"AC1032", versioned(false, "AC1032"), BinaryForm},
        {"version past the first 1024 bytes", late.bytes, BinaryForm},
        {"version after the first section", after.bytes, BinaryR12Form},
    };
    for (const auto& c : FormCases) {
        SCOPED_TRACE(c.name);
        Input(c.bytes);
        EXPECT_EQ(In.form, c.form);
    }
    // From a file too, where the first read may bring the whole window.
    fs::path path = fs::path(::testing::TempDir()) / "form.dxf";
    TrivexTest::WriteFile(path, versioned(false, "AC1015"));
    ASSERT_TRUE(OpenInput(path.c_str()));
    EXPECT_EQ(In.form, BinaryForm);
    In >> Group;
    EXPECT_STREQ(Group.value, "SECTION");
    CloseInput();
    // And past the first read's window, read on for it.
    TrivexTest::WriteFile(path, late.bytes);
    ASSERT_TRUE(OpenInput(path.c_str()));
    EXPECT_EQ(In.form, BinaryForm);
    In >> Group;
    EXPECT_EQ(Group.code, 999);
    CloseInput();
    EXPECT_EQ(In.form, TextForm);
}

// Through a file, values of every length and type cross the buffer's end
// at every offset and come out as from memory.
TEST_F(Converter, ReadsBinaryAcrossBufferEnds) {
    BinaryDxf b = Binary(false);
    std::vector<std::pair<int, std::string>> expected;
    for (int i = 0; static_cast<std::size_t>(b.bytes.size()) < 3 * InputBufferSize; ++i) {
        std::string s(static_cast<std::size_t>(i % 37), static_cast<char>('\x1a' + i % 3));
        b.String(1, s);
        expected.push_back({1, s});
        b.Double(10, i + 0.5);
        expected.push_back({10, std::to_string(i) + ".5"});
        b.Int16(70, static_cast<std::int16_t>(i));
        expected.push_back({70, std::to_string(static_cast<std::int16_t>(i))});
        b.Chunk(310, std::string(1, static_cast<char>(i)));
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", i & 0xFF);
        expected.push_back({310, hex});
    }
    fs::path path = fs::path(::testing::TempDir()) / "across.bin.dxf";
    TrivexTest::WriteFile(path, b.bytes);
    ASSERT_TRUE(OpenInput(path.c_str()));
    Group = {};
    for (int i = 0; i < HeaderGroups; ++i) In >> Group;
    for (const auto& e : expected) {
        In >> Group;
        ASSERT_EQ(Group.code, e.first);
        ASSERT_EQ(std::string(ValueText(Group)), e.second);
    }
    CloseInput();
}

// A small drawing: a circle that is written, then a group the case adds.
// Two-byte codes are told by the version in front, which the run passes over.
std::string CircleThen(bool r12, void (*tail)(BinaryDxf&)) {
    BinaryDxf b;
    b.r12 = r12;
    if (!r12) {
        b.String(9, "$ACADVER");
        b.String(1, "AC1015");
    }
    b.String(0, "SECTION");
    b.String(2, "ENTITIES");
    b.String(0, "CIRCLE");
    b.String(8, "L");
    b.Double(40, 2);
    b.String(0, "CIRCLE");
    b.String(8, "L");
    tail(b);
    return b.bytes;
}

// Fatal input: the message with the group's line (two a group), status 1,
// and the first circle written. The group the case adds is the eighth, or
// the tenth after the version: line 16 or 20.
enum { OneByte = 1, TwoByte = 2, BothForms = 3 };
const struct {
    const char* name;
    int forms;
    void (*tail)(BinaryDxf&);
    std::size_t cut;  // bytes taken off the end
    const char* message;
} BinaryErrorCases[] = {
    {"ends where a group starts", BothForms, [](BinaryDxf&) {}, 0, "Unexpected end of file."},
    {"ends within a code", TwoByte, [](BinaryDxf& b) { b.Double(10, 1); }, 9, "Unexpected end of file."},
    {"ends within an escaped code", OneByte, [](BinaryDxf& b) { b.Double(1010, 1); }, 9, "Unexpected end of file."},
    {"ends after the escape byte", OneByte, [](BinaryDxf& b) { b.Double(1010, 1); }, 10, "Unexpected end of file."},
    {"ends within a double", BothForms, [](BinaryDxf& b) { b.Double(10, 1); }, 1, "Unexpected end of file."},
    {"ends within an int16", BothForms, [](BinaryDxf& b) { b.Int16(62, 1); }, 1, "Unexpected end of file."},
    {"ends before a string's NUL", BothForms, [](BinaryDxf& b) { b.String(8, "LAYER"); }, 1, "Unexpected end of file."},
    {"ends within a chunk", BothForms, [](BinaryDxf& b) { b.Chunk(310, "abc"); }, 1, "Unexpected end of file."},
    {"ends before a chunk's length", BothForms, [](BinaryDxf& b) { b.Chunk(310, ""); }, 1, "Unexpected end of file."},
    {"string without its NUL within the bound", BothForms,
     [](BinaryDxf& b) { b.String(1, std::string(LongestValueLine + 1, 'v')); }, 0,
     "String of more than 4194304 bytes without its NUL."},
    {"string of 256 cut before its 256th", BothForms, [](BinaryDxf& b) { b.String(1, std::string(256, 'v')); }, 2, "Unexpected end of file."},
    {"string of 300 cut before its NUL", BothForms, [](BinaryDxf& b) { b.String(1, std::string(300, 'v')); }, 1, "Unexpected end of file."},
    {"chunk of 200 cut in its last byte", BothForms, [](BinaryDxf& b) { b.Chunk(310, std::string(200, 'c')); }, 1, "Unexpected end of file."},
    {"code with no type", BothForms, [](BinaryDxf& b) { b.String(85, "x"); }, 0, "Invalid group code."},
    {"code past the last", BothForms, [](BinaryDxf& b) { b.String(1072, "x"); }, 0, "Invalid group code."},
    {"code 65535", BothForms, [](BinaryDxf& b) { b.String(-1, "x"); }, 0, "Invalid group code."},
};

TEST_F(Converter, EndsBinaryRunsAsTextOnes) {
    // The first circle as the text form writes it before the same error.
    Input("  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n  8\nL\n 40\n2\n  0\nCIRCLE\n  8\nL\n");
    EXPECT_EQ(ConvertInMemory(Text.data(), Text.size()), 1);
    EXPECT_EQ(Console.str(), "Line [16] Error in input file : Unexpected end of file.\n");
    const std::string circle_scene = Written();
    EXPECT_NE(circle_scene.find("disc"), std::string::npos);
    for (bool r12 : {true, false}) {
        for (const auto& c : BinaryErrorCases) {
            if (!(c.forms & (r12 ? OneByte : TwoByte))) continue;
            SCOPED_TRACE(std::string(c.name) + (r12 ? ", one-byte codes" : ", two-byte codes"));
            std::string bytes = CircleThen(r12, c.tail);
            bytes.resize(bytes.size() - c.cut);
            TrivexTest::ResetProgram();
            Scene.clear();
            Console.str("");
            AttachOutput(&Scene);
            EXPECT_EQ(ConvertInMemory(bytes.data(), bytes.size()), 1);
            EXPECT_EQ(Console.str(), std::string("Line [") + (r12 ? "16" : "20") + "] Error in input file : " + c.message + "\n");
            EXPECT_EQ(Written(), circle_scene);
        }
    }
}

using TrivexTest::FixtureDrawings;

bool IsBinary(const std::string& bytes) {
    return bytes.compare(0, BinarySentinelSize, std::string(BinarySentinel, BinarySentinelSize)) == 0;
}

struct Result {
    int status;
    std::string scene, console, errors;
};

Result ConvertBytes(Converter& t, const std::string& bytes) {
    TrivexTest::ResetProgram();
    t.Scene.clear();
    t.Console.str("");
    t.Errors.str("");
    AttachOutput(&t.Scene);
    Result r;
    r.status = ConvertInMemory(bytes.data(), bytes.size());
    r.scene = t.Written();
    r.console = t.Console.str();
    r.errors = t.Errors.str();
    return r;
}

// Every fixture whose groups each stand on two lines, copied into binary,
// converts to the same scene, messages and status as the text itself.
TEST_F(Converter, BinaryCopiesConvertAsTheFixtures) {
    int compared = 0;
    for (const fs::path& file : FixtureDrawings()) {
        std::string text = TrivexTest::ReadFile(file);
        if (IsBinary(text)) continue;  // a fixture that is binary already
        std::string copy = TrivexTest::BinaryCopy(text);
        Result a = ConvertBytes(*this, text);
        Result b = ConvertBytes(*this, copy);
        if (a.status != 0) continue;  // the fixtures of malformed text
        SCOPED_TRACE(file.filename().string());
        ++compared;
        EXPECT_EQ(b.status, a.status);
        EXPECT_EQ(b.scene, a.scene);
        EXPECT_EQ(b.console, a.console);
        EXPECT_EQ(b.errors, a.errors);
    }
    EXPECT_GE(compared, 8);
}

// Every cut of the binary copies ends with status 1 and a message, never a
// hang or a read out of bounds (under the sanitizers in CI); none gets to
// the EOF group, which is the copy's last.
TEST_F(Converter, SurvivesEveryPrefixOfBinaryCopies) {
    for (const fs::path& file : FixtureDrawings()) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = TrivexTest::ReadFile(file);
        if (IsBinary(text)) continue;  // its own prefixes: prefix_test.cpp
        std::string copy = TrivexTest::BinaryCopy(text);
        bool ends_at_eof = copy.size() >= 4 && copy.compare(copy.size() - 4, 4, std::string("EOF\0", 4)) == 0;
        std::size_t step = copy.size() < 20000 ? 1 : 97;
        for (std::size_t cut = 0; cut < copy.size(); cut += step) {
            TrivexTest::ResetProgram();
            Scene.clear();
            AttachOutput(&Scene);
            int status = ConvertInMemory(copy.data(), cut);
            if (ends_at_eof ? status != 1 : (status != 0 && status != 1)) {
                ADD_FAILURE() << "status " << status << " at " << cut;
                break;
            }
        }
    }
}

}  // namespace

namespace {

// The quick shortest text against std::to_chars, as ryu checks its fast way
// against a slow one: decimals of up to nine fraction digits (the usual
// coordinates), random bit patterns, and powers of two with their
// neighbours. For each, Assign through the double gives what it gives
// through the text.
TEST(BinaryText, WritesDoublesAsToCharsDoes) {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<double> values = {0.0, -0.0, INFINITY, -INFINITY, NAN, 0x1p-1074, 0x1p-1022, 0x1.fffffffffffffp1023,
                                  0x1p53, 0x1p53 - 1, 0x1p-29, 0x1.0000000000001p-29, 1e22, 1e23, 123456789.0};
    for (int j = 0; j <= 10; ++j) {
        for (int i = 0; i < 3000; ++i) {
            std::uint64_t n = i < 1000 ? static_cast<std::uint64_t>(i) : next() % (UINT64_C(1) << (i % 54));
            char text[64];
            std::snprintf(text, sizeof text, "%llue-%d", static_cast<unsigned long long>(n), j);
            values.push_back(std::strtod(text, nullptr));
        }
    }
    // Round numbers, on both sides of the change to the scientific form.
    for (int e = -12; e <= 24; ++e)
        for (double lead : {1.0, 1.2, 1.5, 9.0, 12.0, 123.0, 1234567.0}) values.push_back(lead * std::pow(10.0, e));
    for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<double>(next()));
    for (int e = -1074; e <= 1023; ++e) {
        double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)});
    }
    int differ = 0;
    for (double v : values) {
        for (double d : {v, -v}) {
            char quick[64], slow[64];
            *WriteShortest(quick, d) = '\0';
            *std::to_chars(slow, slow + sizeof slow, d).ptr = '\0';
            Group_Type binary, text;
            std::strcpy(binary.value, quick);
            binary.number = d;
            binary.hasnumber = 1;
            std::strcpy(text.value, quick);
            float a = -99.0f, b = -99.0f;
            Assign(a, binary);
            Assign(b, text);
            bool same_float = std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
            if ((std::strcmp(quick, slow) != 0 || !same_float) && ++differ <= 10)
                ADD_FAILURE() << std::hexfloat << d << ": " << quick << " against " << slow << ", " << a << " and " << b;
        }
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace

namespace {

// The version far into the header: read in memory with two-byte codes as
// the file is (the LATE_VERSION case), and the same drawing cut before its
// first ENDSEC, without the version, taken for R12 and refused cleanly.
TEST_F(Converter, VersionAfterTheFirstKilobyte) {
    const std::string bytes = TrivexTest::ReadFile(fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases" / "LATE_VERSION.DXF");
    ASSERT_GT(bytes.find("$ACADVER"), 1024u);
    Result r = ConvertBytes(*this, bytes);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.scene, TrivexTest::ReadFile(fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases" / "LATE_VERSION.INC"));
    r = ConvertBytes(*this, bytes.substr(0, bytes.find("$ACADVER")));
    EXPECT_EQ(r.status, 1);
}

}  // namespace
