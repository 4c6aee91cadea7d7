// The rule that keeps messages out of the progress line, checked on the
// sources: every write to the console calls EraseProgress first, in the
// three lines before it, or StopProgress earlier in the function. Exempt are the steps that run before the line can
// be armed (banner, usage, options) and the preview, which never has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "process.h"

namespace fs = std::filesystem;

namespace {

const std::regex Message(R"(std::(cerr|cout|clog)\s*(<<|\.write|\.put)|\b(f?printf|f?puts|perror)\s*\()");
const std::regex FunctionHead(R"(^[A-Za-z].*\)\s*(const\s*)?\{$)");
const char* const Exempt[] = {"void WriteBanner(", "void WriteUsage(", "int CheckArguments(", "void ApplyOptions("};

// Each message line that no EraseProgress() precedes, as "file:line: text".
std::vector<std::string> BareMessages(const std::string& name, const std::string& text) {
    std::vector<std::string> bare, lines;
    std::string function;
    bool stopped = false;  // StopProgress() called earlier in this function
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(at, end - at);
        at = end + 1;
        lines.push_back(l);
        if (std::regex_search(l, FunctionHead)) {
            function = l;
            stopped = false;
        }
        stopped |= l.find("StopProgress();") != std::string::npos;
        std::size_t comment = l.find("//");
        if (comment != std::string::npos) l.resize(comment);
        if (!std::regex_search(l, Message)) continue;
        bool exempt = false;
        for (const char* head : Exempt) exempt |= function.find(head) != std::string::npos;
        if (exempt) continue;
        bool erased = stopped;
        for (std::size_t back = 1; back <= 3 && back < lines.size(); ++back) {
            erased |= lines[lines.size() - 1 - back].find("EraseProgress();") != std::string::npos;
        }
        if (!erased) bare.push_back(name + ":" + std::to_string(lines.size()) + ": " + l);
    }
    return bare;
}

TEST(MessageRule, EveryMessageErasesTheProgressLineFirst) {
    const fs::path src = fs::path(TRIVEX_SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const fs::path& p = e.path();
        fs::path relative = fs::relative(p, src);
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        if (relative.begin()->string() == "preview" || p.filename() == "progress.cpp") continue;
        for (const std::string& line : BareMessages(relative.string(), TrivexTest::ReadFile(p))) ADD_FAILURE() << line;
        ++files;
    }
    EXPECT_GT(files, 20);
}

// The check itself: it finds a bare message and passes an erased one and
// the exempt steps.
TEST(MessageRule, TheCheckTellsBareFromErased) {
    const std::string bare = "void Warn() {\n    int x = 1;\n    std::cerr << \"Warning : x\\n\";\n}\n";
    const std::string erased = "void Warn() {\n    EraseProgress();\n    std::cerr << \"Warning : x\\n\";\n}\n";
    const std::string early = "void ApplyOptions(int argc, char** argv) {\n    std::cerr << \"Unknown option : \";\n}\n";
    const std::string output = "static void InputError(const Group_Type& g) {\n    std::cout << \"Line [\";\n}\n";
    const std::string print = "void F() {\n    std::fprintf(stderr, \"x\");\n}\n";
    const std::string closing = "int CloseFiles(int s) {\n    StopProgress();\n    a();\n    b();\n    c();\n"
                                "    std::cerr << \"Error\";\n}\nvoid G() {\n    std::cerr << \"x\";\n}\n";
    EXPECT_EQ(BareMessages("t", bare).size(), 1u);
    EXPECT_EQ(BareMessages("t", erased).size(), 0u);
    EXPECT_EQ(BareMessages("t", early).size(), 0u);
    EXPECT_EQ(BareMessages("t", output).size(), 1u);
    EXPECT_EQ(BareMessages("t", print).size(), 1u);
    EXPECT_EQ(BareMessages("t", closing).size(), 1u);  // G's, not CloseFiles
    // A comment that names the stream is not a message.
    EXPECT_EQ(BareMessages("t", "void F() {\n    // warnings to std::cerr << here\n}\n").size(), 0u);
}

}  // namespace
