// The group reader's quick way and Assign's quick float at their edges:
// groups across the ends of the input buffer, CR LF, values of 31, 32 and
// 255 characters, the end of the input, and digit runs of every length;
// the quick float against the general way on random and half-way values;
// the hot entity readers, which read in place, against the plain loop.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dxf/group_quick.h"
#include "float_rounding.h"
#include "harness.h"

using namespace Trivex;
using GroupReader = TrivexTest::Converter;

namespace {

struct Shape {
    const char* code;  // the code line as written
    int number;        // the code it reads as
    int length;        // value characters
    const char* end;   // the value's line end
};

// Code lines of the quick way and of the general one, values short and
// long, LF and CR LF, and a CR inside a value (the general way again).
const Shape Shapes[] = {
    {"  0", 0, 6, "\n"},      {" 10", 10, 10, "\r\n"}, {"  8", 8, 0, "\n"},   {"1001", 1001, 31, "\n"},
    {" 20", 20, 32, "\r\n"},  {"010", 8, 3, "\n"},     {" 30", 30, 15, "\n"}, {"  5", 5, 255, "\r\n"},
    {"999", 999, 16, "\r\n"}, {" 62", 62, 1, "\n"},    {"\n 70", 70, 47, "\n"}, {" 71", 71, 5, "\r\r\n"},
};

// The text written to path with pad bytes put in after its first line, so
// that every group falls at another place in the input buffer.
bool WritePadded(const std::string& path, std::string text, int pad) {
    text.insert(4, static_cast<std::size_t>(pad), 'p');
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && whole;
}

std::string ValueOf(int length, int seed) {
    std::string v;
    for (int i = 0; i < length; ++i) v += static_cast<char>('A' + (seed + i * 7) % 26);
    if (length > 4 && seed % 3 == 0) v[2] = ' ';  // blanks are kept
    return v;
}

struct Built {
    std::string text;
    std::vector<std::pair<int, std::string>> groups;
};

// Groups of the shapes above, in turn, after `pad` bytes of a first value,
// until the text passes three buffer lengths; the last group has no final
// line end.
Built Build(int pad) {
    Built b;
    b.text = "999\n" + std::string(static_cast<std::size_t>(pad), 'p') + "\n";
    b.groups.push_back({999, std::string(static_cast<std::size_t>(pad), 'p')});
    for (int i = 0; b.text.size() < 3 * InputBufferSize + 100; ++i) {
        const Shape& s = Shapes[i % (sizeof Shapes / sizeof Shapes[0])];
        std::string value = ValueOf(s.length, i);
        b.text += std::string(s.code) + "\n" + value + s.end;
        b.groups.push_back({s.number, value});
    }
    b.text += "  0\nLAST";
    b.groups.push_back({0, "LAST"});
    return b;
}

void ExpectGroups(const Built& b, const std::string& trace) {
    SCOPED_TRACE(trace);
    Group = {};
    for (std::size_t i = 0; i < b.groups.size(); ++i) {
        In >> Group;
        ASSERT_EQ(Group.code, b.groups[i].first) << "group " << i;
        ASSERT_STREQ(Group.value, b.groups[i].second.c_str()) << "group " << i;
    }
}

// From a file, the buffer ends fall at every offset of a group within the
// first 64 bytes, as the pad shifts them; from memory the quick way meets
// the very end of the text instead.
TEST_F(GroupReader, QuickGroupsAcrossBufferEnds) {
    const std::string path = ::testing::TempDir() + "/quick_groups.dxf";
    for (int pad = 0; pad < 64; ++pad) {
        Built b = Build(pad);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.text.data(), 1, b.text.size(), f);
        std::fclose(f);
        ASSERT_TRUE(OpenInput(path.c_str()));
        ExpectGroups(b, "file, pad " + std::to_string(pad));
        CloseInput();
        if (pad % 16 == 0) {
            Input(b.text);
            ExpectGroups(b, "memory, pad " + std::to_string(pad));
        }
    }
    std::remove(path.c_str());
}

// A short value after a long one leaves the long one's bytes behind its
// NUL; they must not count as digits.
TEST_F(GroupReader, QuickFloatStopsAtTheValuesEnd) {
    Input(" 10\n1234567.12345678901\n 20\n1.5\n 30\n-2\n 40\n.\n  0\nEOF\n");
    float f = 0;
    In >> Group;
    In >> Group;
    Assign(f, Group);
    EXPECT_EQ(f, 1.5f);
    In >> Group;
    Assign(f, Group);
    EXPECT_EQ(f, -2.0f);
    In >> Group;
    Assign(f, Group);
    EXPECT_EQ(f, 0.0f);
}

// Assign reads the numbers of quick groups where they stand in the input
// buffer, up to 18 bytes on: with the line end and the next group's digits
// behind them, CR LF, blanks, every length up to the quick way's 31, and
// the buffer's end at every offset, each gives what its copy in value does,
// and so does each group between them that the general way reads.
TEST_F(GroupReader, NumbersReadInPlaceAsFromTheirCopy) {
    const char* numbers[] = {"1.5",   "-12.25", "1234567.1234567", "   42", "-", "",  "7", "12345678", "-0.000001",
                             "    ", "  -3", "1e5",   "8388609.5", ".5", "0x10", "                -9",
                             "1234567890123456789012345678901"};
    std::string text = "999\n\n";
    std::vector<std::string> values;
    for (int i = 0; text.size() < InputBufferSize + 4096; ++i) {
        const std::string v = numbers[i % (sizeof numbers / sizeof numbers[0])];
        // A CR before the CR LF sends the group the general way.
        text += (i % 2 ? " 20\n" : "70\n") + v + (i % 7 == 0 ? "\r\r\n" : i % 3 ? "\n" : "\r\n");
        values.push_back(v);
    }
    text += "  0\nEOF\n";
    const std::string path = ::testing::TempDir() + "/in_place.dxf";
    for (int pad = 0; pad < 40; ++pad) {
        ASSERT_TRUE(WritePadded(path, text, pad));
        ASSERT_TRUE(OpenInput(path.c_str()));
        Group = {};
        In >> Group;
        for (const std::string& v : values) {
            In >> Group;
            Group_Type copy;
            std::strcpy(copy.value, v.c_str());
            float f1 = -99, f2 = -99;
            std::int16_t n1 = -99, n2 = -99;
            Assign(f1, Group);
            Assign(f2, copy);
            Assign(n1, Group);
            Assign(n2, copy);
            ASSERT_EQ(std::memcmp(&f1, &f2, sizeof f1), 0) << "'" << v << "', pad " << pad;
            ASSERT_EQ(n1, n2) << "'" << v << "', pad " << pad;
        }
        CloseInput();
    }
    std::remove(path.c_str());
}

// What the hot readers' line parses give for text followed by its line
// end (LF, or CR LF when crlf) and digits behind it: 1 and the number when
// they take it, 0 when they leave it to the general way. The vector unit's
// parse, where the processor has it, must give the same where it takes a
// line, and take every line of the usual number that ends within the 16
// bytes it looks at.
int FloatLine(const std::string& text, int crlf, float& f) {
    const std::string line = text + (crlf ? "\r\n" : "\n") + "777777777777777777777777777777777";
    const unsigned char* v = reinterpret_cast<const unsigned char*>(line.c_str());
    const unsigned char* next = UsualFloatLine(f, v);
    if (next) {
        EXPECT_EQ(next, v + text.size() + 1 + crlf) << text;
    }
#if defined(TRIVEX_WIDE_FLOATS)
    if (WideFloats) {
        float wide = -96.0f;
        const unsigned char* wideNext = UsualFloatLineWide(wide, v);
        if (wideNext) {
            EXPECT_EQ(wideNext, next) << text;
            EXPECT_EQ(std::memcmp(&wide, &f, sizeof f), 0) << text << ": " << wide << " " << f;
        } else if (next) {
            EXPECT_GE(text.size() + crlf, 16u) << text;
        }
        // With its constants kept and the bit steps: exactly the same.
        if (WideBits) {
            float kept = -95.0f;
            EXPECT_EQ(FloatLineWide(kept, v, WideConstants()), wideNext) << text;
            if (wideNext) {
                EXPECT_EQ(std::memcmp(&kept, &wide, sizeof f), 0) << text;
            }
        }
    }
#endif
    return next != nullptr;
}
int IntegerLine(const std::string& text, int crlf, std::int32_t& n) {
    const std::string line = text + (crlf ? "\r\n" : "\n") + "777777777777777777777777777777777";
    const unsigned char* v = reinterpret_cast<const unsigned char*>(line.c_str());
    const unsigned char* next = UsualIntegerLine(n, v);
    if (next) {
        EXPECT_EQ(next, v + text.size() + 1 + crlf) << text;
    }
#if defined(TRIVEX_WIDE_FLOATS)
    // The vector unit's parse: the same where it takes a line, and every
    // line without blanks that ends within its 16 bytes.
    if (WideFloats) {
        std::int32_t wide = -96;
        const unsigned char* wideNext = UsualIntegerLineWide(wide, v);
        if (wideNext) {
            EXPECT_EQ(wideNext, next) << text;
            EXPECT_EQ(wide, n) << text;
        } else if (next) {
            EXPECT_TRUE(text[0] == ' ' || text.size() + crlf >= 16) << text;
        }
    }
#endif
    return next != nullptr;
}

// Every split of up to nine digits before and after the point, signs and
// what may follow, against strtod; the line parse of the hot readers too.
TEST(Assign, QuickFloatAgreesWithStrtodOnEveryDigitCount) {
    const char* after[] = {"", " ", "e", "E2", "e-3", ":", "/", ".5", "x", "\r"};
    int taken = 0;
    for (int whole = 0; whole <= 9; ++whole) {
        for (int places = -1; places <= 9; ++places) {  // -1: no point
            for (const char* sign : {"", "-", "+"}) {
                for (const char* tail : after) {
                    std::string text = sign;
                    for (int i = 0; i < whole; ++i) text += static_cast<char>('1' + (i * 3) % 9);
                    if (places >= 0) text += '.';
                    for (int i = 0; i < places; ++i) text += static_cast<char>('0' + (i * 7 + 5) % 10);
                    text += tail;
                    SCOPED_TRACE(text);
                    Group_Type g;
                    std::memset(g.value, '7', sizeof g.value);  // digits behind the NUL
                    std::strcpy(g.value, text.c_str());
                    float f = -99.0f;
                    Assign(f, g);
                    const float expected = static_cast<float>(std::strtod(text.c_str(), nullptr));
                    EXPECT_EQ(std::memcmp(&f, &expected, sizeof f), 0) << f << " " << expected;
                    float line = -99.0f;
                    if (FloatLine(text, whole % 2, line)) {
                        ++taken;
                        EXPECT_EQ(std::memcmp(&line, &expected, sizeof f), 0) << line << " " << expected;
                    }
                }
            }
        }
    }
    // Up to seven digits either side of the point, no sign but a minus:
    // the line parse took its share.
    EXPECT_GT(taken, 200);
}

// Integers of every digit count, after blanks and signs, with what may
// follow, against a 32-bit strtol's low 16 bits.
TEST(Assign, QuickIntegerAgreesWithStrtolOnEveryDigitCount) {
    const char* after[] = {"", " ", ".5", "x", "9", "\r"};
    int taken = 0;
    for (int blanks = 0; blanks <= 9; ++blanks) {
        for (int digits = 0; digits <= 10; ++digits) {
            for (const char* sign : {"", "-", "+"}) {
                for (const char* tail : after) {
                    std::string text = std::string(static_cast<std::size_t>(blanks), ' ') + sign;
                    for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + (i * 7 + 3) % 10);
                    if (digits == 10 && std::strcmp(tail, "9") == 0) continue;
                    text += tail;
                    SCOPED_TRACE(text);
                    Group_Type g;
                    std::memset(g.value, '7', sizeof g.value);
                    std::strcpy(g.value, text.c_str());
                    std::int16_t n = 99;
                    Assign(n, g);
                    long long wide = std::strtoll(text.c_str(), nullptr, 10);
                    if (wide > INT32_MAX) wide = INT32_MAX;
                    if (wide < INT32_MIN) wide = INT32_MIN;
                    EXPECT_EQ(n, static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(wide))));
                    std::int32_t line = 99;
                    if (IntegerLine(text, digits % 2, line)) {
                        ++taken;
                        EXPECT_EQ(line, wide);
                    }
                }
            }
        }
    }
    // One to seven digits, after blanks, bare or with a minus.
    EXPECT_GT(taken, 100);
}

}  // namespace

// The quick float against the general way it stands in for (and strtod),
// bit for bit, on values of the usual shapes and just outside them: random
// digits with leading zeros, every sign, point and tail; floats' half-way
// points and their neighbours, which the quick product must not round
// alone; zeros, subnormals, huge exponents and long digit runs.
TEST(Assign, QuickFloatAgreesWithTheGeneralWay) {
    std::mt19937_64 random(26);
    std::vector<std::string> texts = {
        "0",         "-0",         "-0.0",        "-.0",        "0.0000000", "-0.0000000", ".0000001", "-.0000001",
        "0000000.5", "00000001.5", "9999999.9999999", "-9999999.9999999", "9999999.99999999", "8388608.5",
        "8388609.5", "16777215.5", "4194304.25", "4194304.75", "0.1",      "1.0000001",  "1e-40",    "-1e-45",
        "1.4e-45",   "7e-46",      "3.4028235e38", "3.4028236e38", "1e39", "-1e400",  "1e-400",   " 1.5",
        "  -2.25",   "+3.5",       "1.5 ",        "1.5e",       "1.5e+",     "2.5E-1",     ".",        "-.",
        "-",         "",           "e5",          "1.2.3",      "12345678901234567890.5", "0.00000000000000000000001",
        "123456789012345678901234567890"};
    auto digits = [&](int n) {
        std::string d;
        const int zeros = static_cast<int>(random() % 4) == 0 ? static_cast<int>(random() % (n + 1)) : 0;
        for (int i = 0; i < n; ++i) d += i < zeros ? '0' : static_cast<char>('0' + random() % 10);
        return d;
    };
    const char* signs[] = {"", "-", "+", " ", "-"};
    const char* tails[] = {"", "", "", " ", "e3", "E-2", "e", "x", "0", ":", "/"};
    for (int i = 0; i < 200000; ++i) {
        std::string text = signs[random() % 5];
        text += digits(static_cast<int>(random() % 10));
        if (random() % 8 != 0) text += '.' + digits(static_cast<int>(random() % 10));
        if (random() % 6 == 0) text += tails[random() % 11];
        texts.push_back(text);
    }
    // Half-way points between neighbouring floats below 1e7, written with
    // up to seven places, seven giving the decimal nearest them (exactly the
    // point where seven places hold it), and the decimals one last place
    // either side: the values the quick product alone could round wrong.
    char buffer[64];
    for (int i = 0; i < 100000; ++i) {
        const float f = std::ldexp(static_cast<float>(random() % 8388608 + 8388608), -static_cast<int>(random() % 47));
        const double half = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
        if (half >= 1e7) continue;
        const int places = random() % 2 ? 7 : static_cast<int>(random() % 7);
        const double step = std::pow(10.0, -places);
        for (double shift : {0.0, step, -step}) {
            std::snprintf(buffer, sizeof buffer, "%s%.*f", random() % 2 ? "-" : "", places, half + shift);
            texts.push_back(buffer);
        }
    }
    int halfway = 0, near = 0, differ = 0;
    for (const std::string& text : texts) {
        Group_Type g;
        std::memset(g.value, '7', sizeof g.value);  // digits behind the NUL
        std::strcpy(g.value, text.c_str());
        float quick = -99.0f, general = -98.0f, line = -97.0f;
        Assign(quick, g);
        AssignGeneralFloat(general, g);
        if (FloatLine(text, text.size() % 2, line) && std::memcmp(&line, &general, sizeof line) != 0) quick = line;
        const float expected = static_cast<float>(std::strtod(text.c_str(), nullptr));
        halfway += std::isfinite(expected) &&
                   std::strtod(text.c_str(), nullptr) == (static_cast<double>(expected) + std::nextafter(expected, 1e30f)) / 2;
        near += !RoundsToFloatAlike(std::strtod(text.c_str(), nullptr));
        if (std::memcmp(&quick, &general, sizeof quick) != 0 || std::memcmp(&general, &expected, sizeof quick) != 0) {
            if (++differ <= 10) ADD_FAILURE() << '"' << text << "\": " << quick << " " << general << " " << expected;
        }
    }
    EXPECT_EQ(differ, 0);
    // The half-way points and their near neighbours were there to be met.
    EXPECT_GT(halfway, 1000);
    EXPECT_GT(near, 10000);
}

namespace {

// The entity readers as a plain loop of operator>> and Assign: what the
// hot readers, which read their groups in place, must give.
void PlainRead3DFace() {
    Face3D.Look = DefaultLook;
    In >> Group;
    while (Group.code != 0) {
        if (float* coordinate = PointCoordinate(Face3D.p, 4, Group.code)) {
            Assign(*coordinate, Group);
        } else {
            switch (Group.code) {
                case 5: Assign(Face3D.Handle, Group); break;
                case 8: Assign(Face3D.Layer, Group); break;
                default: ReadLookGroup(Face3D.Look); break;
            }
        }
        In >> Group;
    }
    Group.lastread = 1;
}

void PlainReadVertex() {
    Vertex.Look = DefaultLook;
    Vertex.Type = 0;
    Vertex.VCount = 0;
    Vertex.Location = ZeroVector;
    Vertex.Bulge = 0.0f;
    Vertex.StartWidth = Vertex.EndWidth = -1.0f;
    for (auto& f : Vertex.Face) f = 0;
    Vertex.Narrow = 0;
    In >> Group;
    while (Group.code != 0) {
        if (float* coordinate = PointCoordinate(&Vertex.Location, 1, Group.code)) {
            Assign(*coordinate, Group);
        } else if (Group.code >= 71 && Group.code <= 74) {
            Assign(Vertex.Face[Group.code - 71], Group);
            ++Vertex.VCount;
        } else {
            switch (Group.code) {
                case 5: Assign(Vertex.Handle, Group); break;
                case 8: Assign(Vertex.Layer, Group); break;
                case 42: Assign(Vertex.Bulge, Group); break;
                case 40: Assign(Vertex.StartWidth, Group); break;
                case 41: Assign(Vertex.EndWidth, Group); break;
                case 70: Assign(Vertex.Type, Group); break;
                default: ReadLookGroup(Vertex.Look); break;
            }
        }
        In >> Group;
    }
    if (Vertex.VCount <= 4) {
        std::int32_t corners = 0;
        for (int k = 0; k < 4; ++k)
            if (Vertex.Face[k] != 0) Vertex.Face[corners++] = Vertex.Face[k];
        for (int k = corners; k < 4; ++k) Vertex.Face[k] = 0;
        Vertex.VCount = corners;
    }
    Group.lastread = 1;
}

// What a reader left, as text: every field, floats by their bits.
std::string Fields(const Look_Type& look) {
    return std::to_string(look.Colour) + "/" + std::to_string(look.Invisible) + "/" + std::to_string(look.PaperSpace) +
           "/" + std::to_string(look.TrueColour) + "/" + std::to_string(look.Transparency);
}
std::string Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return std::to_string(b) + " ";
}
std::string FaceFields() {
    std::string s = std::string("3DFACE ") + Face3D.Layer + "|" + Face3D.Handle + "|" + Fields(Face3D.Look) + " ";
    for (const point& p : Face3D.p) s += Bits(p.x) + Bits(p.y) + Bits(p.z);
    return s;
}
std::string VertexFields() {
    std::string s = std::string("VERTEX ") + Vertex.Layer + "|" + Vertex.Handle + "|" + Fields(Vertex.Look) + " " +
                    std::to_string(Vertex.Type) + " " + std::to_string(Vertex.VCount) + " " +
                    Bits(Vertex.Location.x) + Bits(Vertex.Location.y) + Bits(Vertex.Location.z) +
                    Bits(Vertex.Bulge) + Bits(Vertex.StartWidth) + Bits(Vertex.EndWidth);
    for (std::int32_t f : Vertex.Face) s += std::to_string(f) + " ";
    return s;
}

// Every entity of the input read by the hot readers, or by the plain ones;
// what each left, one line an entity, with the line count at its end.
std::string ReadAll(int plain) {
    std::string result;
    Group = {};
    Face3D = {};
    Vertex = {};
    for (;;) {
        In >> Group;
        if (ValueIs("EOF")) break;
        if (Group.code != 0) continue;
        if (ValueIs("3DFACE")) {
            plain ? PlainRead3DFace() : Read3DFace();
            result += FaceFields();
        } else if (ValueIs("VERTEX")) {
            plain ? PlainReadVertex() : ReadVertex();
            result += VertexFields();
        }
        result += std::to_string(Group.line) + "\n";
    }
    return result;
}

}  // namespace

// The hot readers read their groups where they stand in the input buffer,
// knowing code lines they have met by their bytes: whatever the drawing
// writes, they must leave every field as the plain loop of operator>> and
// Assign does. Code lines in every form (right-justified, bare, CR LF,
// octal, hexadecimal, signed), usual and unusual numbers and texts, and
// the buffer's ends at every offset.
TEST_F(GroupReader, HotReadersReadAsThePlainLoop) {
    std::mt19937 random(7);
    const char* floats[] = {"859.794121", "-0.5", "12", "0.000000", "1e3", "  1.5", "1.5 ", "", "-", ".", "+2.5", "7.",
                            "1234567890.123", "0.1234567890123", "00012.50", "-12345.1234567", "1.5\r",
                            "123456789012345678901234567890123.5", "3.25x"};
    const char* integers[] = {"192", "  128", "-3", "", "12345678", "1.5", "+4", " 1 ", "      -7", "64\r", "0"};
    const char* texts[] = {"MESHES", "", "A B", "x\r", "WALL_PAINT", "0", "1234567890123456789012345678901234567890"};
    const char* codeForms[] = {"%3d", "%3d", "%3d", "%d", "%3d\r", "%5d", "0%o", "0x%x", "+%d"};
    const int faceCodes[] = {8, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 62, 5, 60, 999};
    const int vertexCodes[] = {8, 10, 20, 30, 70, 71, 72, 73, 74, 42, 40, 41, 62, 5, 1001};
    auto group = [&](int code, const std::string& value, int oddCode) {
        char line[32];
        std::snprintf(line, sizeof line, oddCode ? codeForms[random() % 9] : "%3d", code);
        return std::string(line) + "\n" + value + (random() % 4 == 0 ? "\r\n" : "\n");
    };
    auto valueFor = [&](int code) -> std::string {
        if (code == 8 || code == 5 || code >= 999) return texts[random() % 7];
        if (code >= 60 && code <= 74) return integers[random() % 11];
        return floats[random() % 19];
    };
    std::string text = "  0\nSECTION\n";
    while (text.size() < InputBufferSize + InputBufferSize / 4) {
        // Most entities as drawings write them, the rest anyhow.
        const int odd = random() % 4 == 0;
        const int face = random() % 2;
        text += face ? "  0\n3DFACE\n" : "  0\nVERTEX\n";
        const int* codes = face ? faceCodes : vertexCodes;
        const int count = face ? 17 : 15;
        const int groups = odd ? static_cast<int>(random() % 20) : face ? 13 : 9;
        for (int i = 0; i < groups; ++i) {
            const int code = odd ? codes[random() % count] : codes[i];
            text += group(code, odd || random() % 8 == 0 ? valueFor(code) : i % 2 ? "394.301338" : "1", odd);
        }
    }
    text += "  0\nEOF\n";
    // Both ways of the readers' numbers, where the processor has the wide one.
    struct Kept {
        int wide = WideFloats;
        ~Kept() { WideFloats = wide; }
    } kept;
    for (int way : {0, 1}) {
        if (way && !kept.wide) break;
        WideFloats = way;
        SCOPED_TRACE(way ? "wide" : "narrow");
        const std::string path = ::testing::TempDir() + "/hot_readers.dxf";
        for (int pad = 0; pad < 48; pad += 3) {
            ASSERT_TRUE(WritePadded(path, text, pad));
            std::string expected, got;
            for (int plain : {1, 0}) {
                ASSERT_TRUE(OpenInput(path.c_str()));
                (plain ? expected : got) = ReadAll(plain);
                CloseInput();
            }
            ASSERT_GT(expected.size(), 100000u);
            ASSERT_EQ(got, expected) << "pad " << pad;
        }
        Input(text);
        const std::string expected = ReadAll(1);
        Input(text);
        EXPECT_EQ(ReadAll(0), expected);
        std::remove(path.c_str());
    }
}

// Read3DFace takes the usual face (layer, the corners in order, the next
// group 0) by its layout and goes on group by group from wherever a face
// leaves it. A face left at every place, each way: a group put in, one
// missing, a value the quick ways refuse, a code line in another form.
TEST_F(GroupReader, FacesLeavingTheUsualLayoutReadAsThePlainLoop) {
    const int codes[] = {8, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33};
    const char* values[] = {"WALL_PAINT", "859.794121", "394.301338", "48.247737", "860.794121", "-394.301338",
                            "48.234250",  "860.794121", "395.301338", "48.648877", "859.794121", "395.301338",
                            "0.5"};
    struct Change {
        const char* put;    // a group put in before the place, or
        int drop;           // the group left out, or
        const char* value;  // its value as this, or
        const char* code;   // its code line as this (%d: the code)
    };
    const Change changes[] = {
        {" 62\n5\n", 0, nullptr, nullptr},   {"  5\n1F\n", 0, nullptr, nullptr},
        {"999\nnote\n", 0, nullptr, nullptr}, {"  8\nTWICE\n", 0, nullptr, nullptr},
        {nullptr, 1, nullptr, nullptr},        {nullptr, 0, "1e3", nullptr},
        {nullptr, 0, "  1.5", nullptr},        {nullptr, 0, "", nullptr},
        {nullptr, 0, "1.5\r", nullptr},        {nullptr, 0, "A\rB", nullptr},
        {nullptr, 0, "A_LAYER_OF_TWENTY_ONE", nullptr},
        {nullptr, 0, "12345678901234567890.5", nullptr},
        {nullptr, 0, nullptr, "%d"},           {nullptr, 0, nullptr, "%3d\r"},
        {nullptr, 0, nullptr, "0%o"},          {nullptr, 0, nullptr, "%4d"},
    };
    // every: a value for every coordinate, else their usual ones.
    auto face = [&](int place, const Change* change, const char* form, const char* every = nullptr) {
        char line[32];
        // Its name in the form's line ends too.
        std::snprintf(line, sizeof line, form, 0);
        std::string t = std::string(line) + "\n3DFACE" + (std::strchr(form, '\r') ? "\r\n" : "\n");
        for (int k = 0; k <= 13; ++k) {
            if (change && k == place && change->put) t += change->put;
            if (k == 13) break;
            if (change && k == place && change->drop) continue;
            std::snprintf(line, sizeof line, change && k == place && change->code ? change->code : form, codes[k]);
            t += line;
            t += "\n";
            t += change && k == place && change->value ? change->value : every && k ? every : values[k];
            t += "\n";
        }
        return t;
    };
    std::string text = "  0\nSECTION\n";
    while (text.size() < InputBufferSize + InputBufferSize / 4)
        for (const char* form : {"%3d", "%3d\r"})
            for (const Change& change : changes)
                for (int place = 0; place <= 13; ++place) text += face(-1, nullptr, form) + face(place, &change, form);
    // Numbers long enough that two in a row stand past 32 bytes.
    for (const char* form : {"%3d", "%3d\r"})
        for (const char* every : {"-1234567.123456", "-1234567.1234567", "1234567.1234567\r", "12.5"})
            text += face(-1, nullptr, form, every);
    text += "  0\nEOF\n";
    struct Kept {
        int wide = WideFloats;
        ~Kept() { WideFloats = wide; }
    } kept;
    const std::string path = ::testing::TempDir() + "/face_layouts.dxf";
    for (int way : {0, 1}) {
        if (way && !kept.wide) break;
        WideFloats = way;
        SCOPED_TRACE(way ? "wide" : "narrow");
        Input(text);
        const std::string expected = ReadAll(1);
        Input(text);
        EXPECT_EQ(ReadAll(0), expected);
        // Faces across the input buffer's ends.
        for (int pad : {0, 7, 22, 41}) {
            ASSERT_TRUE(WritePadded(path, text, pad));
            ASSERT_TRUE(OpenInput(path.c_str()));
            EXPECT_EQ(ReadAll(0), expected) << "pad " << pad;
            CloseInput();
        }
    }
    std::remove(path.c_str());
}

// ReadVertex reads a vertex by the layout of one read before, told by
// whole runs of code and value lines, and keeps a coordinate's line and
// number for the next vertex: every way a vertex can differ from the ones
// before (a layer, a flag, a number of another shape, a group more or
// fewer or twice, another order, CR LF, the closing SEQEND, a buffer end)
// must leave what the plain loop leaves.
TEST_F(GroupReader, VerticesWrittenAlikeReadAsThePlainLoop) {
    std::mt19937 random(11);
    const std::vector<std::vector<int>> layouts = {
        {8, 10, 20, 30, 70},                      // a polygon mesh's vertex
        {8, 10, 20, 30, 70, 71, 72, 73, 74},      // a face record
        {8, 10, 20, 30, 70, 71, 72, 73},          // a triangle's
        {10, 20, 30},                             // no layer, no flag
        {70, 8, 30, 10, 20},                      // another order
        {8, 71, 72, 73, 74},                      // no coordinates
        {8, 10, 20, 30, 70, 5},                   // a handle, read group by group
        {8, 10, 10, 20, 30, 70},                  // a code twice
    };
    const char* coordinates[] = {"0.000000", "1.000000", "0.859794", "-12.5", "3", "1e3", " 1.5",
                                 "1234567.1234567", "1.5 ", "", "0.0000000", "00.000000"};
    const char* layers[] = {"SURFACE", "MESHES", "", "A_LAYER_OF_THIRTY_ONE_LETTERS_", "x\r", "SURFACE "};
    const char* flags[] = {"64", "128", "192", " 64", "64 ", "16", "1.5"};
    const char* corners[] = {"1", "-17", "32767", "0", " 5", "12345678", "2"};
    const int extra[] = {8, 10, 20, 30, 70, 71, 74, 5, 62, 42};
    auto pick = [&](auto& list) -> const char* { return list[random() % std::size(list)]; };
    std::string text = "  0\nSECTION\n";
    while (text.size() < InputBufferSize + InputBufferSize / 4) {
        const std::vector<int>& codes = layouts[random() % layouts.size()];
        const char* layer = pick(layers);
        const char* flag = pick(flags);
        const char* end = random() % 3 ? "\n" : "\r\n";
        std::string last[3] = {"0.000000", "0.000000", "0.000000"};
        for (int n = 2 + static_cast<int>(random() % 30); n > 0; --n) {
            text += std::string("  0") + end + "VERTEX" + end;
            std::vector<int> groups = codes;
            // Now and then a group fewer or more.
            if (random() % 12 == 0) groups.erase(groups.begin() + static_cast<long>(random() % groups.size()));
            if (random() % 12 == 0)
                groups.insert(groups.begin() + static_cast<long>(random() % (groups.size() + 1)), extra[random() % 10]);
            for (int code : groups) {
                std::string value;
                const int odd = random() % 16 == 0;
                if (code == 8) {
                    value = odd ? pick(layers) : layer;
                } else if (code == 70) {
                    value = odd ? pick(flags) : flag;
                } else if (code >= 10 && code <= 30) {
                    // A row repeats one coordinate, a face record all.
                    std::string& kept = last[code / 10 - 1];
                    if (random() % 2) kept = random() % 2 ? pick(coordinates) : std::to_string(random() % 1000) + ".25";
                    value = kept;
                } else if (code >= 71 && code <= 74) {
                    value = pick(corners);
                } else {
                    value = code == 5 ? std::to_string(random() % 4096) : "1";
                }
                char line[16];
                std::snprintf(line, sizeof line, "%3d", code);
                const char* lineEnd = odd && random() % 2 ? (end[0] == '\n' ? "\r\n" : "\n") : end;
                text += line + std::string(lineEnd) + value + lineEnd;
            }
        }
        if (random() % 2) text += std::string("  0") + end + "SEQEND" + end;
    }
    text += "  0\nEOF\n";
    struct Kept {
        int wide = WideFloats;
        ~Kept() { WideFloats = wide; }
    } kept;
    const std::string path = ::testing::TempDir() + "/vertices_alike.dxf";
    for (int way : {0, 1}) {
        if (way && !kept.wide) break;
        WideFloats = way;
        SCOPED_TRACE(way ? "wide" : "narrow");
        for (int pad = 0; pad < 48; pad += 5) {
            ASSERT_TRUE(WritePadded(path, text, pad));
            std::string expected, got;
            for (int plain : {1, 0}) {
                ASSERT_TRUE(OpenInput(path.c_str()));
                (plain ? expected : got) = ReadAll(plain);
                CloseInput();
            }
            ASSERT_GT(expected.size(), 100000u);
            ASSERT_EQ(got, expected) << "pad " << pad;
        }
    }
    std::remove(path.c_str());
}
