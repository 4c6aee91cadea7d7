// Text for POV-Ray: the plain text of TEXT and MTEXT codes, the string
// literal that no drawing's text can break out of, the text readers'
// groups (ATTRIB's vertical alignment in 74, MTEXT's pieces and attachment),
// and the glyphs that lines are written in (declared once, look-alikes).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <random>
#include <string>

#include "annotation.h"
#include "dxf/text_codes.h"
#include "harness.h"
#include "pov/font_metrics.h"
#include "pov/povout.h"
#include "pov/string_literal.h"

using namespace Trivex;
using TextReader = TrivexTest::Converter;
using TrivexTest::ExpectPoint;
using TrivexTest::Grp;

namespace {

std::string Plain(const std::string& raw, int mtext) {
    std::string out(static_cast<std::size_t>(PlainTextRoom(static_cast<std::int32_t>(raw.size()))), '#');
    const std::int32_t n = PlainText(raw.data(), static_cast<std::int32_t>(raw.size()), mtext, &out[0]);
    EXPECT_EQ(out[static_cast<std::size_t>(n)], '\0');
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Literal(const std::string& text, int* cut = nullptr) {
    char literal[LiteralRoom];
    int was_cut = 0;
    const int n = FormatStringLiteral(text.data(), static_cast<std::int64_t>(text.size()), literal, &was_cut);
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(literal));
    if (cut) *cut = was_cut;
    return literal;
}

TEST(PlainText, CodesOfTextAndMText) {
    const struct {
        const char* raw;
        int mtext;
        const char* plain;
    } Cases[] = {
        {"45%%d %%p0.1 %%c8", 0, "45\xc2\xb0 \xc2\xb1" "0.1 \xc3\x98" "8"},
        {"%%uunder%%u %%O%%k 100%%%", 0, "under  100%"},
        {"%%065%%2", 0, "A%%2"},           // three digits make a code, two do not
        {"%%", 0, "%%"},
        {"a\\Pb \\U+00C4 \\U+00c4 \\U+00G4", 0, "a\\Pb \xc3\x84 \xc3\x84 \\U+00G4"},  // TEXT knows only \U+
        {"a\\Pb\\Xc\\Nd", 1, "a\nb\nc\nd"},
        {"{\\fArial|b1|i0|c0|p34;Bold} \\H2.5x;\\C1;\\W0.8;\\Q15;\\T1.1;\\A1;red", 1, "Bold red"},
        {"\\Lunder\\l \\Oover\\o \\Kstruck\\k", 1, "under over struck"},
        {"\\S1/2; \\S3#4; \\S+0.1^-0.2; \\S1\\/2;", 1, "1/2 3/4 +0.1/-0.2 1/2"},
        {"\\\\ \\{ \\} {braces} a\\~b", 1, "\\ { } braces a b"},
        {"\\pi0.5,l2;indented", 1, "indented"},
        {"\\M+1A4B1x", 1, "?x"},           // a character of an East Asian code page
        {"end\\", 1, "end\\"},
        {"tab\there^Ijoin^Jline^ caret", 0, "tab here join line^caret"},
        {"a^Jb", 1, "a\nb"},
        {"caf\xe9 \x80 \x9d", 0, "caf\xc3\xa9 \xe2\x82\xac \xc2\x9d"},   // code page 1252, its holes kept
        {"Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80", 0, "Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xc3 \xe2\x82 \xed\xa0\x80 \xc0\xaf", 0, "\xc3\x83 \xc3\xa2\xe2\x80\x9a \xc3\xad\xc2\xa0\xe2\x82\xac \xc3\x80\xc2\xaf"},
        {"\\U+D800", 1, "\xef\xbf\xbd"},   // a lone surrogate cannot be written
        {"", 1, ""},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Plain(c.raw, c.mtext), c.plain);
    }
}

// Whatever bytes come in, the plain text is valid UTF-8 without controls
// but the line ends, and it fits the room promised for it.
TEST(PlainText, AnyBytesGiveCleanUtf8WithinTheRoom) {
    std::mt19937 random(23);
    const char Pieces[] = "\\%^{}PSU+0123456789ABCDEFfHh;/#~ xJ";
    for (int round = 0; round < 20000; ++round) {
        std::string raw;
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) {
            raw += random() % 3 ? Pieces[random() % (sizeof Pieces - 1)] : static_cast<char>(random() % 256);
        }
        for (int mtext = 0; mtext < 2; ++mtext) {
            const std::string plain = Plain(raw, mtext);
            ASSERT_LE(static_cast<std::int64_t>(plain.size()) + 1, PlainTextRoom(static_cast<std::int32_t>(raw.size())));
            const unsigned char* s = reinterpret_cast<const unsigned char*>(plain.data());
            for (std::size_t at = 0; at < plain.size();) {
                int used = 0;
                const std::uint32_t c = NextCodePoint(s + at, static_cast<std::int64_t>(plain.size() - at), &used);
                // A byte taken as Windows-1252 would stand for a character
                // of its own: valid UTF-8 decodes back to its length.
                ASSERT_TRUE(s[at] < 0x80 || used > 1) << "byte " << int(s[at]) << " of [" << raw << "]";
                ASSERT_TRUE(c == '\n' ? mtext : c >= 0x20 && c != 0x7F) << c << " in [" << raw << "]";
                at += static_cast<std::size_t>(used);
            }
        }
    }
}

TEST(FormatStringLiteral, PrintableAsciiAndEscapesOnly) {
    const struct {
        const char* text;
        const char* literal;
    } Cases[] = {
        {"plain text 1.5", "\"plain text 1.5\""},
        {"\"} sphere { 0, 1 } #declare", "\"\\\"} sphere { 0, 1 } #declare\""},
        {"back\\slash\\", "\"back\\\\slash\\\\\""},
        {"\\\"", "\"\\\\\\\"\""},
        {"tab\tnew\nline\x7f", "\"tab?new?line?\""},   // controls as scene_text.h has them
        {"45\xc2\xb0 \xd0\x96 \xe2\x82\xac", "\"45\\u00B0 \\u0416 \\u20AC\""},
        {"\xf0\x9f\x98\x80!", "\"?!\""},       // past U+FFFF: \u cannot name it
        {"caf\xe9", "\"caf\\u00E9\""},         // no UTF-8: the code page
        {"", "\"\""},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.text);
        int cut = 0;
        EXPECT_EQ(Literal(c.text, &cut), c.literal);
        EXPECT_EQ(cut, 0);
    }
}

// Cut at a whole character just below the limit, and said so.
TEST(FormatStringLiteral, CutsAtAWholeCharacter) {
    const struct {
        std::string text;
        std::size_t inside;  // characters kept between the quotes
        int cut;
    } Cases[] = {
        {std::string(LiteralMost, 'a'), LiteralMost, 0},
        {std::string(LiteralMost + 1, 'a'), LiteralMost, 1},
        {std::string(LiteralMost - 1, 'a') + "\"", LiteralMost - 1, 1},
        {std::string(LiteralMost - 2, 'a') + "\"", LiteralMost, 0},
        {std::string(LiteralMost - 5, 'a') + "\xc3\xa9", LiteralMost - 5, 1},
        {std::string(LiteralMost - 6, 'a') + "\xc3\xa9", LiteralMost, 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.text.size());
        int cut = 0;
        const std::string literal = Literal(c.text, &cut);
        EXPECT_EQ(literal.size(), c.inside + 2);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(literal.front(), '"');
        EXPECT_EQ(literal.back(), '"');
    }
}

// No bytes can end the string early: between the quotes every '"' and '\'
// is escaped, and nothing but printable ASCII stands there.
TEST(FormatStringLiteral, NoTextEndsTheStringEarly) {
    std::mt19937 random(19);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 300);
        for (int k = 0; k < length; ++k)
            text += random() % 2 ? "\"\\u#}{ "[random() % 7] : static_cast<char>(random() % 256);
        const std::string literal = Literal(text);
        ASSERT_LE(literal.size(), static_cast<std::size_t>(LiteralMost + 2));
        ASSERT_EQ(literal.front(), '"');
        ASSERT_EQ(literal.back(), '"');
        for (std::size_t k = 1; k + 1 < literal.size(); ++k) {
            const char c = literal[k];
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << text;
            if (c == '\\') {
                ASSERT_TRUE(literal[k + 1] == '\\' || literal[k + 1] == '"' || literal[k + 1] == 'u') << text;
                // The pair is one character: the escaped one is not looked at again.
                if (literal[k + 1] != 'u') ++k;
            } else {
                ASSERT_NE(c, '"') << text;
            }
        }
    }
}

TEST_F(TextReader, TextAndAttributesTakeTheirOwnGroups) {
    const struct {
        const char* kind;
        std::int16_t vertical;  // from 74 for attributes, 73 for TEXT
        std::int16_t hidden;
    } Cases[] = {{"TEXT", 3, 0}, {"ATTRIB", 2, 1}, {"ATTDEF", 2, 1}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.kind);
        ResetProgram();
        Input(Grp(0, c.kind) + Grp(8, "TAGS") + Grp(5, "2A") + Grp(62, "3") + Grp(10, "1") + Grp(20, "2") +
              Grp(30, "3") + Grp(11, "4") + Grp(21, "5") + Grp(40, "0.5") + Grp(41, "0.75") + Grp(50, "30") +
              Grp(51, "15") + Grp(70, "1") + Grp(71, "2") + Grp(72, "4") + Grp(73, "3") + Grp(74, "2") +
              Grp(1, "value") + Grp(2, "TAG") + Grp(210, "0") + Grp(220, "0") + Grp(230, "-1") + Grp(0, "SEQEND"));
        In >> Group;
        ReadText();
        EXPECT_EQ(Group.lastread, 1);
        EXPECT_STREQ(Group.value, "SEQEND");
        EXPECT_STREQ(Trivex::Text.Layer, "TAGS");
        EXPECT_STREQ(Trivex::Text.Handle, "2A");
        EXPECT_EQ(Trivex::Text.Look.Colour, 3);
        EXPECT_EQ(Trivex::Text.MText, 0);
        ExpectPoint(Trivex::Text.Insertion, 1, 2, 3);
        ExpectPoint(Trivex::Text.Alignment, 4, 5, 0);
        EXPECT_EQ(Trivex::Text.HasAlignment, 1);
        EXPECT_EQ(Trivex::Text.Height, 0.5f);
        EXPECT_EQ(Trivex::Text.WidthFactor, 0.75f);
        EXPECT_EQ(Trivex::Text.Rotation, 30.0f);
        EXPECT_EQ(Trivex::Text.Oblique, 15.0f);
        EXPECT_EQ(Trivex::Text.Mirror, 2);
        EXPECT_EQ(Trivex::Text.Horizontal, 4);
        EXPECT_EQ(Trivex::Text.Vertical, c.vertical);
        EXPECT_EQ(Trivex::Text.Hidden, c.hidden);
        ExpectPoint(Trivex::Text.Normal, 0, 0, -1);
        EXPECT_EQ(std::string(TextChars, static_cast<std::size_t>(Trivex::Text.Length)), "value");
    }
}

// The fields a TEXT leaves out are the defaults, not the last text's.
TEST_F(TextReader, TextDefaultsEachTime) {
    Input(Grp(0, "TEXT") + Grp(8, "A") + Grp(40, "3") + Grp(41, "2") + Grp(72, "2") + Grp(11, "1") + Grp(1, "x") +
          Grp(0, "TEXT") + Grp(1, "y") + Grp(0, "EOF"));
    In >> Group;
    ReadText();
    In >> Group;
    ReadText();
    EXPECT_STREQ(Trivex::Text.Layer, "0");
    EXPECT_EQ(Trivex::Text.Height, 1.0f);
    EXPECT_EQ(Trivex::Text.WidthFactor, 1.0f);
    EXPECT_EQ(Trivex::Text.Horizontal, 0);
    EXPECT_EQ(Trivex::Text.HasAlignment, 0);
    EXPECT_EQ(std::string(TextChars, static_cast<std::size_t>(Trivex::Text.Length)), "y");
}

TEST_F(TextReader, MTextJoinsItsPiecesAndMapsTheAttachment) {
    const struct {
        const char* attachment;
        std::int16_t horizontal, vertical;
    } Cases[] = {
        {"1", TextAlign::Left, TextAlign::Top},       {"2", TextAlign::Center, TextAlign::Top},
        {"3", TextAlign::Right, TextAlign::Top},      {"4", TextAlign::Left, TextAlign::VMiddle},
        {"5", TextAlign::Center, TextAlign::VMiddle}, {"6", TextAlign::Right, TextAlign::VMiddle},
        {"7", TextAlign::Left, TextAlign::Bottom},    {"8", TextAlign::Center, TextAlign::Bottom},
        {"9", TextAlign::Right, TextAlign::Bottom},   {"0", TextAlign::Left, TextAlign::Top},
        {"12", TextAlign::Left, TextAlign::Top},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.attachment);
        ResetProgram();
        Input(Grp(0, "MTEXT") + Grp(8, "NOTES") + Grp(10, "1") + Grp(20, "2") + Grp(30, "3") + Grp(40, "2.5") +
              Grp(71, c.attachment) + Grp(3, std::string(250, 'a')) + Grp(3, "b\\P") + Grp(44, "1.5") +
              Grp(11, "0") + Grp(21, "1") + Grp(31, "0") + Grp(1, "end") + Grp(0, "EOF"));
        In >> Group;
        ReadMText();
        EXPECT_EQ(Group.lastread, 1);
        EXPECT_EQ(Trivex::Text.MText, 1);
        EXPECT_EQ(Trivex::Text.Horizontal, c.horizontal);
        EXPECT_EQ(Trivex::Text.Vertical, c.vertical);
        EXPECT_EQ(Trivex::Text.Height, 2.5f);
        EXPECT_EQ(Trivex::Text.LineSpacing, 1.5f);
        EXPECT_EQ(Trivex::Text.HasAlignment, 1);
        ExpectPoint(Trivex::Text.Alignment, 0, 1, 0);
        EXPECT_EQ(std::string(TextChars, static_cast<std::size_t>(Trivex::Text.Length)), std::string(250, 'a') + "b\\Pend");
    }
}

// An MTEXT of R2018 ends its own groups with an embedded object, whose
// points and heights are no longer the text's.
TEST_F(TextReader, EmbeddedObjectEndsTheMTextsGroups) {
    Input(Grp(0, "MTEXT") + Grp(10, "720") + Grp(20, "2296") + Grp(40, "50") + Grp(71, "1") + Grp(1, "text") +
          Grp(101, "Embedded Object") + Grp(70, "1") + Grp(10, "1") + Grp(20, "0") + Grp(11, "720") +
          Grp(21, "2296") + Grp(40, "591.8") + Grp(0, "EOF"));
    In >> Group;
    ReadMText();
    EXPECT_EQ(Group.lastread, 1);
    EXPECT_STREQ(Group.value, "EOF");
    ExpectPoint(Trivex::Text.Insertion, 720, 2296, 0);
    EXPECT_EQ(Trivex::Text.Height, 50.0f);
    EXPECT_EQ(Trivex::Text.HasAlignment, 0);
    EXPECT_EQ(std::string(TextChars, static_cast<std::size_t>(Trivex::Text.Length)), "text");
}

// The lines of an MTEXT stand one under the other near its insertion
// point, 5/3 of the height apart, whatever its direction and frame, and
// with an embedded object (R2018) after its own groups.
TEST_F(TextReader, MTextLinesStandNearTheInsertionPoint) {
    const struct {
        const char* name;
        std::string more;           // groups after the text
        double ux, uy, uz;          // where the lines step, unit
    } Cases[] = {
        {"plain", "", 0, -1, 0},
        {"turned by its direction", Grp(11, "0") + Grp(21, "1") + Grp(31, "0"), 1, 0, 0},
        {"turned by its rotation", Grp(50, "90"), 1, 0, 0},
        {"in a frame on its side", Grp(210, "0") + Grp(220, "-1") + Grp(230, "0"), 0, 0, -1},
        {"with an embedded object", Grp(101, "Embedded Object") + Grp(70, "1") + Grp(10, "1") + Grp(20, "0") +
                                        Grp(11, "720") + Grp(21, "2296") + Grp(40, "591.8"), 0, -1, 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        ResetProgram();
        WiresOn = 1;
        Scene.clear();
        AttachOutput(&Scene);
        const std::string drawing = Grp(0, "SECTION") + Grp(2, "ENTITIES") + Grp(0, "MTEXT") + Grp(8, "NOTES") +
                                    Grp(10, "720") + Grp(20, "2296") + Grp(30, "0") + Grp(40, "50") + Grp(71, "1") +
                                    Grp(1, "one\\Ptwo\\Pthree") + c.more + Grp(0, "ENDSEC") + Grp(0, "EOF");
        ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
        FlushOutput();
        // The last three numbers of each matrix: where the line's baseline starts.
        std::vector<std::array<double, 3>> at;
        for (std::size_t k = Scene.find("matrix <"); k != std::string::npos; k = Scene.find("matrix <", k + 1)) {
            const std::size_t end = Scene.find('>', k);
            std::vector<double> v;
            for (std::size_t p = k + 8; p < end;) {
                v.push_back(std::strtod(Scene.c_str() + p, nullptr));
                p = Scene.find_first_of(",>", p) + 1;
            }
            ASSERT_EQ(v.size(), 12u);
            at.push_back({v[9], v[10], v[11]});
        }
        ASSERT_EQ(at.size(), 3u);
        for (std::size_t line = 0; line < 3; ++line) {
            SCOPED_TRACE(line);
            // The first baseline a height below the top, the next 5/3 of it on.
            const double step = 50 + line * 50 * 5.0 / 3.0;
            EXPECT_NEAR(at[line][0], 720 + step * c.ux, 1e-3);
            EXPECT_NEAR(at[line][1], 2296 + step * c.uy, 1e-3);
            EXPECT_NEAR(at[line][2], step * c.uz, 1e-3);
        }
    }
}

// Counts the occurrences of what in text.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t k = text.find(what); k != std::string::npos; k = text.find(what, k + 1)) ++n;
    return n;
}

std::string TextEntity(const std::string& value, const char* x = "0", const char* align = "0") {
    return Grp(0, "TEXT") + Grp(8, "NOTES") + Grp(10, x) + Grp(20, "0") + Grp(30, "0") + Grp(40, "1") +
           Grp(72, align) + Grp(11, x) + Grp(21, "0") + Grp(31, "0") + Grp(1, value);
}

// POV-Ray's time for a text object grows with the text objects before it:
// whatever the count of lines, the include makes one text object per glyph
// in use, and each block declares, under its guard, the glyphs it uses.
TEST_F(TextReader, OneTextObjectForEachGlyphInUse) {
    ResetProgram();
    WiresOn = 1;
    Scene.clear();
    AttachOutput(&Scene);
    std::string texts;
    for (int k = 0; k < 600; ++k) texts += TextEntity(std::to_string(k * 7919 % 10000), "5", k % 2 ? "1" : "0");
    const std::string block = Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, "LABEL") + Grp(70, "0") + Grp(10, "0") +
                              Grp(20, "0") + Grp(30, "0") + TextEntity("10 AV") + Grp(0, "ENDBLK");
    const std::string drawing = Grp(0, "SECTION") + Grp(2, "BLOCKS") + block + Grp(0, "ENDSEC") + Grp(0, "SECTION") +
                                Grp(2, "ENTITIES") + texts + TextEntity("AV") + Grp(0, "ENDSEC") + Grp(0, "EOF");
    ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
    FlushOutput();
    // The block: 1, 0, A and V; outside it the ten digits, then A and V again.
    EXPECT_EQ(Count(Scene, "text {"), 4u + 10u + 2u);
    EXPECT_EQ(Count(Scene, "text {"), Count(Scene, "#ifndef (Trivex_Glyph["));
    EXPECT_EQ(Count(Scene, "#ifndef (Trivex_Glyph) #declare Trivex_Glyph = array["), 2u);
    // The block's own declarations come before its end.
    const std::size_t end = Scene.find("\n}");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(Count(Scene.substr(0, end), "text {"), 4u);
    // A and V kerned: the V a kerning nearer than the advance of A.
    const FontGlyph_Type* A = FindGlyph('A');
    const FontGlyph_Type* V = FindGlyph('V');
    ASSERT_TRUE(A && V);
    const int kern = KernOf(A->Glyph, V->Glyph);
    EXPECT_LT(kern, 0);
    char placed[96];
    std::snprintf(placed, sizeof placed, "object { Trivex_Glyph[%d] translate <%g,0,0> }", V->Glyph,
                  (A->Advance + kern + V->Bearing - A->Bearing) / static_cast<double>(FontUnits));
    EXPECT_NE(Scene.find(placed), std::string::npos) << placed;
}

// What reaches the glyphs: the font's characters as they are, Latin-1
// letters without their accents, look-alikes where POV-Ray misreads the
// font (from U+0192 on) or the font lacks a common sign, '?' for the rest.
TEST_F(TextReader, CharactersBecomeGlyphsTheFontShows) {
    const struct {
        const char* text;      // UTF-8
        const char* literals;  // the characters of the glyphs declared, in order
    } Cases[] = {
        {"Ab1", "Ab1"},
        {"\xC2\xB0\xC2\xB1", "\\u00B0\\u00B1"},          // degree, plus-minus: in the font
        {"\xC3\xA9\xC3\x9F", "es"},                        // e acute, sharp s
        {"a\xE2\x80\x94" "b\xE2\x80\x93" "c", "a-bc"},  // em and en dash
        {"\xE2\x88\x92" "5", "-5"},                          // minus sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\\\"q"},            // curly quotes: one glyph, '"'
        {"\xE2\x84\xA2\xE2\x80\xA6", "TM."},                // trade mark, ellipsis
        {"x\xC2\xA0y", "xy"},                                // no-break space: a blank
        {"\xE4\xB8\xAD", "?"},                               // a CJK character
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.text);
        ResetProgram();
        WiresOn = 1;
        Scene.clear();
        AttachOutput(&Scene);
        const std::string drawing = Grp(0, "SECTION") + Grp(2, "HEADER") + Grp(9, "$ACADVER") + Grp(1, "AC1021") +
                                    Grp(0, "ENDSEC") + Grp(0, "SECTION") + Grp(2, "ENTITIES") + TextEntity(c.text) +
                                    Grp(0, "ENDSEC") + Grp(0, "EOF");
        ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
        FlushOutput();
        std::string declared;
        const std::string head = "text { ttf \"timrom.ttf\" \"";
        for (std::size_t k = Scene.find(head); k != std::string::npos; k = Scene.find(head, k + 1)) {
            const std::size_t from = k + head.size();
            declared += Scene.substr(from, Scene.find("\" 0.02", from) - from);
        }
        EXPECT_EQ(declared, c.literals);
        EXPECT_EQ(Scene.find("\\u2"), std::string::npos);
    }
}

// The advance of a line in the font's units, pairs kerned.
long double LineAdvance(const std::string& line) {
    long double pen = 0;
    const FontGlyph_Type* previous = nullptr;
    for (const char c : line) {
        const FontGlyph_Type* g = FindGlyph(static_cast<unsigned char>(c));
        EXPECT_NE(g, nullptr) << c;
        if (!g) return 0;
        if (previous) pen += KernOf(previous->Glyph, g->Glyph);
        pen += g->Advance;
        previous = g;
    }
    return pen;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == at)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// MTEXT wraps at its box width: each line but a lone long word fits, the
// next line's first word would not have, no word is lost or split, and the
// given line ends stay where they were.
TEST(WrapTextLines, FillsEachLineWithinTheWidth) {
    const struct {
        const char* text;
        long double most;  // font units
    } Cases[] = {
        {"the quick brown fox jumps over the lazy dog", 12000},
        {"the quick brown fox jumps over the lazy dog", 6500},
        {"the quick brown fox jumps over the lazy dog", 900},    // each word alone
        {"AVAVAV AVAVAV WAVY TOWN LTAV AVAVAV", 9000},         // kerned pairs make lines narrower
        {"short\nlines stay\nas they are", 100000},
        {"Pneumonoultramicroscopic is long", 5000},             // a word wider than the box
        {"  two leading blanks and two inside the lines", 9000},
        {"", 1000},
        {"word", 1},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.text);
        std::string wrapped = c.text;
        WrapTextLines(&wrapped[0], c.most);
        wrapped.resize(std::strlen(wrapped.c_str()));
        const std::vector<std::string> given = Split(c.text, '\n');
        std::size_t at = 0;
        for (const std::string& paragraph : given) {
            // The words of the paragraph, in order, over its wrapped lines.
            std::vector<std::string> words;
            for (const std::string& w : Split(paragraph, ' '))
                if (!w.empty()) words.push_back(w);
            std::vector<std::string> got;
            std::vector<std::string> lines;
            std::string rest = wrapped.substr(at);
            for (const std::string& line : Split(rest, '\n')) {
                lines.push_back(line);
                for (const std::string& w : Split(line, ' '))
                    if (!w.empty()) got.push_back(w);
                at += line.size() + 1;
                if (got.size() >= words.size()) break;
            }
            EXPECT_EQ(got, words);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const std::string& line = lines[k];
                const std::vector<std::string> in_line = Split(line, ' ');
                int count = 0;
                for (const std::string& w : in_line) count += !w.empty();
                if (count > 1) {
                    EXPECT_LE(LineAdvance(line), c.most) << line;
                }
                if (k + 1 < lines.size()) {
                    std::string first;
                    for (const std::string& w : Split(lines[k + 1], ' '))
                        if (!w.empty()) {
                            first = w;
                            break;
                        }
                    EXPECT_GT(LineAdvance(line + " " + first), c.most) << line << " | " << first;
                }
            }
        }
    }
    // Where nothing needs wrapping, nothing changes.
    std::string same = "one two\nthree";
    WrapTextLines(&same[0], 1e9L);
    EXPECT_STREQ(same.c_str(), "one two\nthree");
}

}  // namespace
