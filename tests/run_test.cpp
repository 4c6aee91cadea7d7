// The command line and the run, end to end through the built program:
// usage, options, name completion, the open failures and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "harness.h"
#include "process.h"

namespace fs = std::filesystem;
using namespace TrivexTest;

namespace {

const char* const Usage =
    "\nSyntax : TRIVEX <input file> <output file> [+/-options]\n"
    "         TRIVEX -h | --help | --version\n\n"
    "where [options] can be (defaults in []) : \n"
    "\tcamera   [+] : camera on/off\n"
    "\tlayer    [+] : layer name conversion on/off\n"
    "\tsmooth   [+] : mesh triangle smoothing\n"
    "\tgraphics [-] : graphics on/off\n"
    "\tready    [-] : scene ready to render (.pov) on/off\n"
    "\tfull     [-] : full geometry (rotated inserts, more entities) on/off\n"
    "\tmesh2    [-] : meshes as mesh2 on/off\n"
    "\twires    [-] : lines, arcs, curves and polylines as wires on/off\n"
    "\n\"-\" names standard input or output; with the include on standard output\n"
    "every message goes to standard error.\n"
    "\nExample : TRIVEX spanner spanner -c +l\n\n";

const char* const Empty = "  0\nEOF\n";

std::string Banner() { return "TRIVEX " TRIVEX_VERSION " : converts DXF drawings into POV-Ray include files\n"; }

// What the include of a complete run holds, counted from its text: the
// statements at the top level, block declarations, cameras, and the
// triangles (statements, and the counts that open mesh2 face lists).
std::string SummaryOf(const std::string& include, const std::string& files) {
    long long objects = 0, blocks = 0, cameras = 0, triangles = 0;
    std::istringstream lines(include);
    for (std::string l; std::getline(lines, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        objects += l.rfind("object {", 0) == 0 || l.rfind("union {", 0) == 0;
        blocks += l.rfind("#declare ", 0) == 0 && l.size() > 10 && l.compare(l.size() - 10, 10, " = union {") == 0;
        cameras += l == "camera {";
        for (std::size_t at = 0; (at = l.find("triangle { ", at)) != std::string::npos; ++at) ++triangles;
        std::size_t list = l.find("face_indices { ");
        if (list != std::string::npos) triangles += std::stoll(l.substr(list + 15));
    }
    auto count = [](long long n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return "Written : " + files + " : " + count(objects, "object") + ", " + count(triangles, "triangle") + ", " +
           count(blocks, "block") + ", " + count(cameras, "camera") + "\n";
}

// The summary of an empty drawing's run.
std::string EmptySummary(const std::string& files) {
    return "Written : " + files + " : 0 objects, 0 triangles, 0 blocks, 0 cameras\n";
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(CommandLine, GivesUsageWithFewerThanTwoNames) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"spanner"}}) {
        SCOPED_TRACE(args.size());
        fs::path dir = ScratchDir("usage");
        RunResult r = RunTrivexIn(dir, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, Banner());
        EXPECT_EQ(r.err, Usage);
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

TEST(CommandLine, CompletesNamesAndFindsThemWithoutRegardToCase) {
    const struct {
        const char* file;    // the drawing as it lies in the folder
        const char* input;   // as typed
        const char* output;  // as typed
        const char* created; // the output file that must appear
    } cases[] = {
        {"spanner.DXF", "spanner", "spanner", "spanner.INC"},
        {"spanner.dxf", "spanner", "spanner", "spanner.INC"},  // found as DOS would
        {"Spanner.Dxf", "SPANNER.DXF", "out.pov", "out.pov"},
        {"drawing.txt", "drawing.txt", "x", "x.INC"},  // a dot: no extension added
        {"v1.0/Plan.Dxf", "v1.0/plan", "x", "x.INC"},  // in another folder, matched by its own name
        {"v1.0/Plan.Dxf", "./v1.0/PLAN.DXF", "x", "x.INC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path dir = ScratchDir("names");
        fs::create_directories(dir / "v1.0");
        WriteFile(dir / c.file, Empty);
        RunResult r = RunTrivexIn(dir, {c.input, c.output});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "Nothing converted.\n" + EmptySummary(Upper(c.created)));  // the drawing is empty
        EXPECT_TRUE(fs::exists(dir / c.created));
    }
}

TEST(CommandLine, ReportsOpenFailuresWithTheCompletedNames) {
    fs::path dir = ScratchDir("open");
    WriteFile(dir / "a.dxf", Empty);
    WriteFile(dir / "A.DXF", Empty);
    fs::create_directories(dir / "sub.d");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"missing", "out"}, "\nCannot open MISSING.DXF for input\n"},
        {{"./sub.d/name", "out"}, "\nCannot open ./SUB.D/NAME.DXF for input\n"},  // only the file's own name counts
        {{"sub.d", "out"}, "\nCannot open SUB.D for input\n"},               // a folder is no drawing
        {{"Ab", "out"}, "\nCannot open AB.DXF for input\n"},                 // neither a.dxf nor A.DXF is ab
        {{"a.dxf", "nofolder/out"}, "\nCannot open NOFOLDER/OUT.INC for output\n"},
        {{"a", "x"}, "\nCannot open A.DXF for input\n"},  // a.dxf and A.DXF: which one?
        {{"a.dxf", std::string(300, 'n')}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1].substr(0, 20));
        RunResult r = RunTrivexIn(dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, Banner());
        if (c.message) EXPECT_EQ(r.err, c.message);
        else EXPECT_EQ(r.err.rfind("\nCannot open NNN", 0), 0u) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.INC"));
    }
    EXPECT_EQ(ReadFile(dir / "A.DXF"), Empty);
}

TEST(CommandLine, RefusesTheInputUnderAnotherNameOrLink) {
    fs::path dir = ScratchDir("same");
    WriteFile(dir / "draw.dxf", Empty);
    fs::create_hard_link(dir / "draw.dxf", dir / "hard.inc");
    fs::create_symlink("draw.dxf", dir / "soft.inc");
    for (const char* output : {"hard.inc", "soft.inc", "./draw.dxf"}) {
        SCOPED_TRACE(output);
        RunResult r = RunTrivexIn(dir, {"draw.dxf", output});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("it is the input file"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFile(dir / "draw.dxf"), Empty);
    }
    // Found without regard to case, then named again for output.
    RunResult r = RunTrivexIn(dir, {"DRAW", "draw.dxf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nCannot open DRAW.DXF for output : it is the input file\n");
    EXPECT_EQ(ReadFile(dir / "draw.dxf"), Empty);
}

TEST(CommandLine, WarnsOfUnknownOptionsAndGoesOn) {
    fs::path dir = ScratchDir("options");
    WriteFile(dir / "d.dxf", Empty);
    RunResult r = RunTrivexIn(dir, {"d", "d", "x", "-x", "-", "+", "Camera", "-S"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Unknown option : x\nUnknown option : camera\nNothing converted.\n" + EmptySummary("D.INC"));
}

TEST(CommandLine, ReportsAFailedWrite) {
    fs::path dir = ScratchDir("full");
    // Enough text to be written before the close.
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 2000; ++i)
        text += "  0\n3DFACE\n  8\nL\n 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n 12\n7\n 22\n8\n 32\n9\n";
    text += "  0\nENDSEC\n  0\nEOF\n";
    WriteFile(dir / "d.dxf", text);
    fs::create_symlink("/dev/full", dir / "full.inc");
    RunResult r = RunTrivexIn(dir, {"d", "full.inc"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nError writing FULL.INC\n");
}

// With +r the scene is named after the output, its extension replaced, and
// includes the include by its name in the folder they share, which the
// head's command gives POV-Ray as the library path.
TEST(ReadySceneFile, WrittenBesideTheInclude) {
    const struct {
        const char* output;   // as typed
        const char* include;  // the include file written
        const char* scene;    // the scene beside it
        const char* folder;   // theirs, under the folder it ran in
        const char* name;     // the include's name in it
    } cases[] = {
        {"out", "out.INC", "out.pov", "", "out.INC"},
        {"sub/x.inc", "sub/x.inc", "sub/x.pov", "/sub", "x.inc"},
        {"a.b/c", "a.b/c.INC", "a.b/c.pov", "/a.b", "c.INC"},  // a dot in the folder does not count
        {"two.dots.inc", "two.dots.inc", "two.dots.pov", "", "two.dots.inc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        fs::path dir = ScratchDir("ready");
        fs::create_directories(dir / "sub");
        fs::create_directories(dir / "a.b");
        WriteFile(dir / "d.dxf", Empty);
        RunResult r = RunTrivexIn(dir, {"d", c.output, "+r"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "Nothing converted.\n" + EmptySummary(Upper(std::string(c.include) + ", " + c.scene)));
        EXPECT_TRUE(fs::exists(dir / c.include));
        std::string scene = ReadFile(dir / c.scene);
        EXPECT_NE(scene.find(std::string("\r\n#include \"") + c.name + "\"\r\n"), std::string::npos) << scene;
        EXPECT_NE(scene.find(std::string("povray +L") + fs::canonical(dir).string() + c.folder + " +I" +
                             fs::canonical(dir).string() + "/" + c.scene + " +W640"),
                  std::string::npos)
            << scene;
    }
}

// The scene would replace the drawing or the include: refused before
// anything is written, as an output that names the input is.
TEST(ReadySceneFile, RefusedWhereItWouldBeTheInputOrTheInclude) {
    fs::path dir = ScratchDir("ready_refused");
    WriteFile(dir / "draw.pov", Empty);
    WriteFile(dir / "d.dxf", Empty);
    WriteFile(dir / "y.pov", "kept");
    fs::create_hard_link(dir / "y.pov", dir / "y.inc");
    const struct {
        std::vector<std::string> args;
        const char* message;
        const char* absent;  // a file that must not have been made
    } cases[] = {
        {{"draw.pov", "draw", "+r"}, "\nCannot open DRAW.POV for output : it is the input file\n", "draw.INC"},
        {{"d", "x.pov", "+r"}, "\nCannot open X.POV for output : it is the include file\n", "x.pov"},
        {{"d", "y.inc", "+r"}, "\nCannot open Y.POV for output : it is the include file\n", nullptr},
        {{"d", std::string(252, 'n') + ".i", "+r"}, nullptr, nullptr},  // 254 characters, but not with ".pov"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1].substr(0, 20));
        RunResult r = RunTrivexIn(dir, c.args);
        EXPECT_EQ(r.status, 1);
        // A name too long is shown cut, as the output's is.
        EXPECT_EQ(r.err, c.message ? c.message : "\nCannot open " + std::string(252, 'N') + ".PO for output\n");
        if (c.absent) {
            EXPECT_FALSE(fs::exists(dir / c.absent));
        }
    }
    EXPECT_EQ(ReadFile(dir / "draw.pov"), Empty);
    EXPECT_EQ(ReadFile(dir / "y.pov"), "kept");
    // Without +r the same names are fine.
    EXPECT_EQ(RunTrivexIn(dir, {"d", "x.pov"}).status, 0);
    EXPECT_EQ(RunTrivexIn(dir, {"draw.pov", "draw"}).status, 0);
}

TEST(ReadySceneFile, AFailedWriteIsReportedAsForTheInclude) {
    fs::path dir = ScratchDir("ready_full");
    WriteFile(dir / "d.dxf", Empty);
    fs::create_symlink("/dev/full", dir / "x.pov");
    RunResult r = RunTrivexIn(dir, {"d", "x", "+r"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Nothing converted.\n\nError writing X.POV\n");
    EXPECT_EQ(ReadFile(dir / "x.INC"), "");  // the include of an empty drawing, complete
}

// Options are applied in order; only the letter after the sign counts.
TEST(Options, SetTheFlagsInOrder) {
    const struct {
        std::vector<std::string> options;
        int camera, layers, smooth, graphics, ready, full, mesh2, wires;
    } cases[] = {
        {{}, 1, 1, 1, 0, 0, 0, 0, 0},
        {{"-C"}, 0, 1, 1, 0, 0, 0, 0, 0},
        {{"-camera", "+c"}, 1, 1, 1, 0, 0, 0, 0, 0},
        {{"-s", "+s"}, 1, 1, 1, 0, 0, 0, 0, 0},
        {{"+g", "-g"}, 1, 1, 1, 0, 0, 0, 0, 0},
        {{"+GRID"}, 1, 1, 1, 1, 0, 0, 0, 0},
        {{"-layer", "-smooth"}, 1, 0, 0, 0, 0, 0, 0, 0},
        {{"-x", "-", "+"}, 1, 1, 1, 0, 0, 0, 0, 0},
        {{"+Ready", "+full", "+M"}, 1, 1, 1, 0, 1, 1, 1, 0},
        {{"+r", "-rr", "+f", "-fast", "+mesh2"}, 1, 1, 1, 0, 0, 0, 1, 0},
        {{"+Wires"}, 1, 1, 1, 0, 0, 0, 0, 1},
        {{"+w", "-wide"}, 1, 1, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ResetProgram();
        std::vector<std::string> args = {"trivex", "in", "out"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Trivex::ApplyOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(Trivex::CameraOn, c.camera);
        EXPECT_EQ(Trivex::ConvertLayerNames, c.layers);
        EXPECT_EQ(Trivex::SmoothTriangles, c.smooth);
        EXPECT_EQ(Trivex::GraphicsOn, c.graphics);
        EXPECT_EQ(Trivex::ReadyScene, c.ready);
        EXPECT_EQ(Trivex::FullGeometry, c.full);
        EXPECT_EQ(Trivex::Mesh2Output, c.mesh2);
        EXPECT_EQ(Trivex::WiresOn, c.wires);
    }
    ResetProgram();
}

// A drawing that ends before its EOF group, wherever that happens, ends
// the run with a message and status 1; what was written stays.
TEST(Run, EndsOnATruncatedDrawingWithoutLooping) {
    const std::string whole =
        "999\ncomment\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n  0\n3DFACE\n  8\nL\n"
        " 10\n0\n 11\n1\n 12\n1\n 22\n1\n  0\nENDBLK\n  5\n1F\n  8\n0\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n  8\nP\n 40\n1\n  0\nINSERT\n  2\nB\n 66\n1\n"
        "  0\nATTRIB\n  1\nv\n  0\nSEQEND\n  8\n0\n  0\nPOLYLINE\n 66\n1\n 70\n64\n  0\nVERTEX\n 70\n192\n"
        "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";
    fs::path dir = ScratchDir("truncated");
    // Every cut before the final "EOF" value, at a line end and inside a line.
    std::size_t eof = whole.rfind("EOF");
    for (std::size_t cut = 0; cut < eof; cut += 7) {
        SCOPED_TRACE(cut);
        WriteFile(dir / "t.dxf", whole.substr(0, cut));
        RunResult r = RunTrivexIn(dir, {"t", "t"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("] Error in input file : Unexpected end of file.\n"), std::string::npos) << r.out;
    }
    WriteFile(dir / "t.dxf", whole.substr(0, eof + 3));
    EXPECT_EQ(RunTrivexIn(dir, {"t", "t"}).status, 0);
}

TEST(Run, NamesTheLineOfABadCode) {
    fs::path dir = ScratchDir("badcode");
    WriteFile(dir / "t.dxf", "  0\nSECTION\n  2\nENTITIES\nX\nY\n");
    RunResult r = RunTrivexIn(dir, {"t", "t"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Banner() + "Line [6] Error in input file : Invalid group code.\n");
}

TEST(CommandLine, HelpAndVersionOnStandardOutput) {
    const struct {
        std::vector<std::string> args;
        bool usage;  // the usage text after the banner
    } cases[] = {
        {{"-h"}, true},
        {{"--help"}, true},
        {{"--version"}, false},
        {{"d", "--help"}, true},     // in place of a name
        {{"--version", "d"}, false},
        {{"-h", "d", "+r"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        fs::path dir = ScratchDir("help");
        WriteFile(dir / "d.dxf", Empty);
        RunResult r = RunTrivexIn(dir, c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, Banner() + (c.usage ? Usage : ""));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // d.dxf alone
    }
    // Help that cannot be written is a failure.
    fs::path dir = ScratchDir("help_full");
    EXPECT_EQ(RunIn(dir, "sh", {"-c", std::string("'") + TRIVEX_BINARY + "' --help >/dev/full"}).status, 1);
}

// The default extension is judged on the file's own name, its last path
// component: dots in folders, "./" and "../" do not count. For the input,
// the include and the scene alike.
TEST(CommandLine, ExtensionByTheFilesOwnName) {
    const struct {
        const char* typed;
        const char* input;    // the drawing opened when the name is the input
        const char* include;  // written when it is the output
        const char* scene;    // beside it with +r
    } cases[] = {
        {"./x", "x.DXF", "x.INC", "x.pov"},
        {"../work/x", "x.DXF", "x.INC", "x.pov"},
        {"v1.0/x", "v1.0/x.DXF", "v1.0/x.INC", "v1.0/x.pov"},
        {"x.dxf", "x.dxf", "x.dxf", "x.pov"},
        {"dir.d/x.DXF", "dir.d/x.DXF", "dir.d/x.DXF", "dir.d/x.pov"},
        {"dir.d/x", "dir.d/x.DXF", "dir.d/x.INC", "dir.d/x.pov"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fs::path top = ScratchDir("extension"), dir = top / "work";
        for (const char* sub : {"v1.0", "dir.d"}) fs::create_directories(dir / sub);
        WriteFile(dir / c.input, Empty);
        RunResult in = RunTrivexIn(dir, {c.typed, "o"});
        EXPECT_EQ(in.status, 0) << in.err;
        EXPECT_TRUE(fs::exists(dir / "o.INC"));

        fs::remove(dir / c.input);
        WriteFile(dir / "d.dxf", Empty);
        RunResult out = RunTrivexIn(dir, {"d.dxf", c.typed, "+r"});
        EXPECT_EQ(out.status, 0) << out.err;
        EXPECT_TRUE(fs::exists(dir / c.include));
        EXPECT_TRUE(fs::exists(dir / c.scene));
        // Nothing else was made: the folder holds d.dxf, o.INC, the two
        // files and the folders.
        std::size_t made = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir)) made += e.is_regular_file();
        EXPECT_EQ(made, 4u);
    }
}

// "-" and the names of descriptors and devices: used as typed, never
// completed with an extension.
TEST(CommandLine, StandardStreamsAndDevices) {
    fs::path dir = ScratchDir("streams");
    std::string text = ReadFile(fs::path(TRIVEX_SOURCE_DIR) / "samples" / "SAMPLE.DXF");
    WriteFile(dir / "d.dxf", text);
    ASSERT_EQ(RunTrivexIn(dir, {"d", "file"}).status, 0);
    const std::string include = ReadFile(dir / "file.INC");
    ASSERT_FALSE(include.empty());
    const std::string drawing = (dir / "d.dxf").string();

    const struct {
        std::vector<std::string> args;
        const char* written;  // the file that holds the include, or nullptr for standard output
    } cases[] = {
        {{"-", "-"}, nullptr},
        {{"/dev/stdin", "/dev/stdout"}, nullptr},
        {{"/dev/fd/0", "/dev/fd/1"}, nullptr},
        {{"d.dxf", "-"}, nullptr},
        {{"-", "out"}, "out.INC"},
        {{"/dev/stdin", "out"}, "out.INC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        fs::remove(dir / "out.INC");
        RunResult r = RunTrivexIn(dir, c.args, drawing);
        EXPECT_EQ(r.status, 0) << r.err;
        if (c.written) {
            EXPECT_EQ(r.out, Banner());
            EXPECT_EQ(ReadFile(dir / c.written), include);
            EXPECT_EQ(r.err, SummaryOf(include, "OUT.INC"));
        } else {
            // The stream holds the include alone; the banner went to standard error.
            EXPECT_EQ(r.out, include);
            EXPECT_EQ(r.err, Banner() + SummaryOf(include, c.args[1] == "-" ? "standard output" : Upper(c.args[1])));
        }
        for (const char* stray : {"-.DXF", "-.INC", "out"}) EXPECT_FALSE(fs::exists(dir / stray)) << stray;
    }
    for (const char* device : {"/dev/stdout.INC", "/dev/fd/1.INC", "/dev/null.INC"}) EXPECT_FALSE(fs::exists(device));

    // A device gets no extension; /dev/full reports its failed write.
    RunResult null = RunTrivexIn(dir, {"d", "/dev/null"});
    EXPECT_EQ(null.status, 0) << null.err;
    EXPECT_FALSE(fs::exists("/dev/null.INC"));
    RunResult full = RunTrivexIn(dir, {"d", "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "\nError writing /DEV/FULL\n");
    EXPECT_FALSE(fs::exists("/dev/full.INC"));
    // A pipe without a dot in its name, as a shell's process substitution gives.
    RunResult piped = RunIn(dir, "bash", {"-c", std::string("'") + TRIVEX_BINARY + "' <(cat d.dxf) - 2>/dev/null"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, include);

    // An error in the input goes to standard error with the banner.
    WriteFile(dir / "cut.dxf", "  0\nSECTION\n  2\nENTITIES\n");
    RunResult cut = RunTrivexIn(dir, {"cut", "-"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.out, "");
    EXPECT_EQ(cut.err.rfind(Banner() + "Line [", 0), 0u) << cut.err;
    EXPECT_NE(cut.err.find("] Error in input file : Unexpected end of file.\n"), std::string::npos) << cut.err;
}

// +r needs an include of its own name for the scene to stand beside;
// standard input read into a file is the input all the same.
TEST(CommandLine, RefusesWhatStandardStreamsCannotDo) {
    fs::path dir = ScratchDir("streams_refused");
    WriteFile(dir / "d.dxf", Empty);
    const std::string drawing = (dir / "d.dxf").string();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"d", "-", "+r"}, "\nNo ready scene (+r) beside standard output : the scene needs an include file to stand beside\n"},
        {{"d", "/dev/stdout", "+r"}, "\nNo ready scene (+r) beside /DEV/STDOUT : the scene needs an include file to stand beside\n"},
        {{"-", "d.dxf"}, "\nCannot open D.DXF for output : it is the input file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        RunResult r = RunTrivexIn(dir, c.args, drawing);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, (c.args[1] == "d.dxf" ? "" : Banner()) + c.message);
        EXPECT_EQ(r.out, c.args[1] == "d.dxf" ? Banner() : "");
    }
    EXPECT_EQ(ReadFile(dir / "d.dxf"), Empty);
    EXPECT_FALSE(fs::exists(dir / "-.pov"));
    EXPECT_FALSE(fs::exists(dir / "d.pov"));
}


// The line that ends a complete run, for every fixture under option sets
// that change what is written; a run that ends in an error has none.
TEST(Summary, CountsWhatTheIncludeHolds) {
    const std::vector<std::vector<std::string>> optionSets = {{}, {"+m"}, {"+f", "-s"}, {"+w"},
                                                              {"+f", "+m", "-c", "+r"}, {"+w", "+f", "-c", "+r"}};
    int complete = 0;
    for (const fs::path& drawing : FixtureDrawings()) {
        for (const auto& options : optionSets) {
            SCOPED_TRACE(drawing.filename().string() + " " + testing::PrintToString(options));
            fs::path dir = ScratchDir("summary");
            fs::copy_file(drawing, dir / "d.dxf");
            std::vector<std::string> args = {"d.dxf", "o"};
            args.insert(args.end(), options.begin(), options.end());
            RunResult r = RunTrivexIn(dir, args);
            if (r.status != 0) {
                EXPECT_EQ(r.err.find("Written :"), std::string::npos) << r.err;
                continue;
            }
            const bool ready = !options.empty() && options.back() == "+r";
            const std::string line = SummaryOf(ReadFile(dir / "o.INC"), ready ? "O.INC, O.POV" : "O.INC");
            ASSERT_GE(r.err.size(), line.size()) << r.err;
            EXPECT_EQ(r.err.substr(r.err.size() - line.size()), line);
            EXPECT_EQ(r.err.find("Written :"), r.err.size() - line.size());  // once, and last
            ++complete;
        }
    }
    EXPECT_GT(complete, 60);
}

}  // namespace
