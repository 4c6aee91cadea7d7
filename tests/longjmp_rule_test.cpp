// The rule that makes ConvertInMemory's longjmp safe, checked on the
// sources: no frame that can be on the stack when ExitProgram is called may
// hold an object with a destructor. The library below the run holds none at
// all (a pointer to a string is fine), and neither do the section loop,
// ConvertInMemory and ConvertFile, nor the run's own steps that call down to
// ExitProgram (the command-line fuzzer runs RunTrivex under the jump); a
// helper of run.cpp that returns before it may.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "process.h"

namespace fs = std::filesystem;

namespace {

// Standard types that own something, named as an object (not a pointer or
// a reference, after any template arguments), and any class of the
// program's own with a destructor.
const std::regex Owning(
    R"((std::(string|vector|map|unordered_map|set|unordered_set|list|deque|unique_ptr|shared_ptr|function|)"
    R"(stringstream|istringstream|ostringstream|fstream|ifstream|ofstream|lock_guard|unique_lock|thread)\b)"
    R"((<([^<>]|<[^<>]*>)*>)?(?!\s*[*&<]))|)"
    R"(~[A-Za-z_]\w*\s*\()");

// The text of the function whose definition starts with head, to the first
// closing brace at the start of a line.
std::string FunctionText(const std::string& text, const std::string& head) {
    std::size_t from = text.find(head);
    if (from == std::string::npos) return "";
    std::size_t to = text.find("\n}\n", from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

void ExpectNoOwning(const std::string& what, const std::string& text) {
    std::size_t line = 1, at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(at, end - at);
        std::size_t comment = l.find("//");
        if (comment != std::string::npos) l.resize(comment);
        EXPECT_FALSE(std::regex_search(l, Owning)) << what << ":" << line << ": " << l;
        at = end + 1;
        ++line;
    }
}

TEST(LongjmpRule, NoFrameThatCanReachExitProgramHoldsADestructor) {
    const fs::path src = fs::path(TRIVEX_SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const fs::path& p = e.path();
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        if (p.filename() == "run.cpp" || p.filename() == "main.cpp") continue;
        ExpectNoOwning(fs::relative(p, src).string(), TrivexTest::ReadFile(p));
        ++files;
    }
    EXPECT_GT(files, 20);
    const std::string run = TrivexTest::ReadFile(src / "run.cpp");
    for (const char* head : {"void ConvertDrawing() {", "int ConvertInMemory(", "static int ConvertOpenInput(",
                             "int ConvertFile(", "void ExitProgram(", "int CloseFiles(", "int RunTrivex(",
                             "void OpenFiles() {", "static void OpenFailure(", "void ApplyOptions(",
                             "int WriteSceneFile() {"}) {
        std::string body = FunctionText(run, head);
        ASSERT_FALSE(body.empty()) << head;
        ExpectNoOwning(std::string("run.cpp ") + head, body);
    }
}

// The check itself: it finds what it is for, and passes what is allowed.
TEST(LongjmpRule, TheCheckTellsOwningFromPlain) {
    for (const char* owning : {"    std::string name = value;", "std::vector<int> v;", "std::ostringstream s;",
                               "    ~Holder() { free(p); }", "std::vector<std::pair<int, int>> v;",
                               "static std::vector<int> Kept;"}) {
        SCOPED_TRACE(owning);
        EXPECT_TRUE(std::regex_search(std::string(owning), Owning));
    }
    for (const char* plain : {"    std::string* memory = nullptr;", "void AttachOutput(std::string* text);",
                              "const std::string& name", "#include <iostream>", "std::cerr << \"x\";",
                              "char Layer[TextSize];", "std::vector<std::int32_t>& Triangles",
                              "    std::vector<std::pair<int, int>>* Out;"}) {
        SCOPED_TRACE(plain);
        EXPECT_FALSE(std::regex_search(std::string(plain), Owning));
    }
}

}  // namespace
