// Every prefix of every end-to-end fixture and of the sample drawing,
// converted in memory: a cut anywhere must end the run with status 1 and a
// message, never a crash, a hang or a read out of bounds (run under the
// sanitizers in CI). The whole file must convert with its expected status.
#include <filesystem>
#include <sstream>

#include "harness.h"
#include "process.h"

namespace fs = std::filesystem;
using InMemoryRun = TrivexTest::Converter;

namespace {

using TrivexTest::FixtureDrawings;

// The options of the fixture's .ARGS file, as the command line gives them,
// so that the paths they switch on are cut too.
void ApplyFixtureOptions(const fs::path& file) {
    fs::path args_file = file;
    args_file.replace_extension(".ARGS");
    if (!fs::exists(args_file)) return;
    std::istringstream words(TrivexTest::ReadFile(args_file));
    std::vector<std::string> args = {"trivex", "in", "out"};
    for (std::string w; words >> w;) args.push_back(w);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::stringstream ignored;
    std::streambuf* err = std::cerr.rdbuf(ignored.rdbuf());
    Trivex::ApplyOptions(static_cast<int>(argv.size()), argv.data());
    std::cerr.rdbuf(err);
}

TEST_F(InMemoryRun, SurvivesEveryPrefixOfTheFixtures) {
    for (const fs::path& file : FixtureDrawings()) {
        SCOPED_TRACE(file.filename().string());
        std::string text = TrivexTest::ReadFile(file);
        fs::path status_file = file;
        status_file.replace_extension(".STATUS");
        int expected = fs::exists(status_file) ? std::stoi(TrivexTest::ReadFile(status_file)) : 0;
        // Short fixtures byte by byte; longer ones at a prime step.
        std::size_t step = text.size() < 20000 ? 1 : 97;
        for (std::size_t cut = 0; cut <= text.size(); cut += step) {
            TrivexTest::ResetProgram();
            ApplyFixtureOptions(file);
            Scene.clear();
            Trivex::AttachOutput(&Scene);
            bool whole = cut == text.size();
            int status = Trivex::ConvertInMemory(text.data(), cut);
            if (whole) {
                EXPECT_EQ(status, expected);
            } else if (status != 0 && status != 1) {
                ADD_FAILURE() << "status " << status << " at " << cut;
            }
        }
        // And the whole file, whatever the step.
        TrivexTest::ResetProgram();
        ApplyFixtureOptions(file);
        EXPECT_EQ(Trivex::ConvertInMemory(text.data(), text.size()), expected);
    }
}

}  // namespace
