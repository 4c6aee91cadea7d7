// The binary ACIS data of R2013 and later, which the drawing keeps in its
// ACDSDATA section after the entities, found by the built program reading
// its input a second time: from a named file, from standard input that is
// a file, and not from a pipe, where the solid is passed over with the
// warning that names it.
#include <gtest/gtest.h>

#include <string>

#include "process.h"

namespace {

using namespace TrivexTest;
namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(AcisRun, BinaryDataFoundByReadingTheInputAgain) {
    const fs::path dir = ScratchDir("acis_run");
    const fs::path drawing = fs::path(TRIVEX_SOURCE_DIR) / "tests" / "acis" / "GDAL_SPHERE.DXF";
    WriteFile(dir / "d.dxf", ReadFile(drawing));
    const struct {
        const char* Why;
        std::vector<std::string> Args;
        const char* Input;  // standard input, a file of dir
    } Ways[] = {
        {"a file by its name", {"d.dxf", "named", "+f"}, nullptr},
        {"standard input from a file", {"-", "redirected", "+f"}, "d.dxf"},
    };
    for (const auto& w : Ways) {
        SCOPED_TRACE(w.Why);
        RunResult r = RunTrivexIn(dir, w.Args, w.Input ? (dir / w.Input).string() : "/dev/null");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string include = ReadFile(dir / (w.Args[1] + ".INC"));
        // The sphere of radius 0.707 about (4, 1, 0): 71 x 36 cells.
        EXPECT_EQ(Count(include, "smooth_triangle"), 4970u);
        EXPECT_EQ(r.err.find("Warning"), std::string::npos) << r.err;
    }
    RunResult piped = RunIn(dir, "bash", {"-c", std::string("cat d.dxf | '") + TRIVEX_BINARY + "' - piped +f"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(Count(ReadFile(dir / "piped.INC"), "triangle"), 0u);
    EXPECT_NE(piped.err.find("Warning : 3DSOLID EEFB6 has no ACIS data that can be found, passed over.\n"),
              std::string::npos)
        << piped.err;
    EXPECT_NE(piped.err.find("Not converted, passed over : 1 3DSOLID\n"), std::string::npos) << piped.err;
}

}  // namespace
