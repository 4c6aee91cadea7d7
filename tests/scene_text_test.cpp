// The rule for a drawing's text in the scene and on the console: comments
// and string literals that no byte of a name can end, and messages that
// show control characters and malformed UTF-8 escaped.
#include <sstream>
#include <string>

#include "harness.h"
#include "pov/scene_text.h"
#include "shown_text.h"

using namespace Trivex;
using SceneText = TrivexTest::Converter;

namespace {

const struct {
    const char* Given;
    const char* Comment;
    const char* String;
    const char* Console;
} Texts[] = {
    {"Plain name", "Plain name", "Plain name", "Plain name"},
    {"", "", "", ""},
    {"A\nB", "A?B", "A?B", "A\\x0AB"},
    {"A\rB", "A?B", "A?B", "A\\x0DB"},
    {"\t\x01\x1f\x7f", "????", "????", "\\x09\\x01\\x1F\\x7F"},
    {"\x1b[2J", "?[2J", "?[2J", "\\x1B[2J"},
    {"say \"hi\"", "say \"hi\"", "say \\\"hi\\\"", "say \"hi\""},
    {"C:\\dir\\", "C:\\dir\\", "C:\\\\dir\\\\", "C:\\\\dir\\\\"},
    {"\\\"", "\\\"", "\\\\\\\"", "\\\\\""},
    {"*/ #declare", "*/ #declare", "*/ #declare", "*/ #declare"},
    // UTF-8 as it stands; bytes that form no character, and the C1
    // controls, are escaped on the console only.
    {"Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e"},
    {"\xE2\x82\xAC\xF0\x9F\x99\x82", "\xE2\x82\xAC\xF0\x9F\x99\x82", "\xE2\x82\xAC\xF0\x9F\x99\x82",
     "\xE2\x82\xAC\xF0\x9F\x99\x82"},
    {"\x9b" "31m", "\x9b" "31m", "\x9b" "31m", "\\x9B31m"},
    {"\xC2\x9B" "1m", "\xC2\x9B" "1m", "\xC2\x9B" "1m", "\\xC2\\x9B1m"},
    {"\xE9t\xE9", "\xE9t\xE9", "\xE9t\xE9", "\\xE9t\\xE9"},
    {"\xC3", "\xC3", "\xC3", "\\xC3"},                        // a lead byte at the end
    {"\xE2\x82", "\xE2\x82", "\xE2\x82", "\\xE2\\x82"},       // a sequence cut short
    {"\xC0\xAF", "\xC0\xAF", "\xC0\xAF", "\\xC0\\xAF"},       // overlong "/"
    {"\xED\xA0\x80", "\xED\xA0\x80", "\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
    {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
};

TEST_F(SceneText, CommentsStringsAndMessages) {
    for (const auto& t : Texts) {
        SCOPED_TRACE(t.Given);
        Scene.clear();
        PutCommentText(t.Given);
        EXPECT_EQ(Written(), t.Comment);
        Scene.clear();
        PutStringText(t.Given);
        EXPECT_EQ(Written(), t.String);
        std::ostringstream shown;
        shown << Escaped{t.Given};
        EXPECT_EQ(shown.str(), t.Console);
    }
}

// Whatever the bytes, the comment stays one line and the string one
// literal: no control character or DEL is written, and every quote in
// the string is escaped.
TEST_F(SceneText, NoByteEndsTheCommentOrTheString) {
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    Scene.clear();
    PutCommentText(every.c_str());
    const std::string comment = Written();
    EXPECT_EQ(comment.size(), every.size());
    Scene.clear();
    PutStringText(every.c_str());
    const std::string literal = Written();
    for (const std::string* s : {&comment, &literal})
        for (unsigned char c : *s) EXPECT_FALSE(c < 0x20 || c == 0x7F) << static_cast<int>(c);
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\') {
            ++i;  // the escaped character
            ASSERT_LT(i, literal.size());
            EXPECT_TRUE(literal[i] == '\\' || literal[i] == '"');
        } else {
            EXPECT_NE(literal[i], '"') << i;
        }
    }
}

// The camera's comment: a name holding a line end stays in it.
TEST_F(SceneText, ViewNameInTheCameraComment) {
    ViewPort_Type view{};
    std::strcpy(view.Name, "TOP\n#fopen F \"f\" write\r//");
    view.Location = {0, 0, 10};
    WriteCamera(view);
    EXPECT_EQ(WrittenLF().substr(0, WrittenLF().find('\n') + 1), "// Camera : TOP?#fopen F \"f\" write?//\n");
}

}  // namespace
