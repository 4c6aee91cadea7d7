// The conversion run: banner, command line, file names, options, opening the
// files, the section loop, the ready scene and the end of the program. Owns
// Inputfile, Outputfile, Scenefile and the option flags.
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run.h"

#include "dxf/census.h"
#include "acis/acis.h"
#include "geom/tessellate.h"
#include "dxf/group.h"
#include "dxf/readers.h"
#include "options.h"
#include "pov/block_order.h"
#include "pov/mesh2.h"
#include "pov/output.h"
#include "pov/povout.h"
#include "pov/scene.h"
#include "pov/wire.h"
#include "records.h"
#include "preview/screen.h"
#include "progress.h"
#include "shown_text.h"

namespace Trivex {

char Inputfile[NameSize];
char Outputfile[NameSize];

// Their values at start stand in Options below.
std::int16_t ConvertLayerNames;
std::int16_t CameraOn;
std::int16_t SmoothTriangles;
std::int16_t GraphicsOn;
std::int16_t ReadyScene;
std::int16_t FullGeometry;
std::int16_t Mesh2Output;
std::int16_t WiresOn;

// Each option: the word of the usage text (its first letter selects it),
// what it does, its flag and the flag's value at start.
static const struct {
    const char* Word;
    const char* Help;
    std::int16_t* Flag;
    std::int16_t Default;
} Options[] = {
    {"camera", "camera on/off", &CameraOn, 1},
    {"layer", "layer name conversion on/off", &ConvertLayerNames, 1},
    {"smooth", "mesh triangle smoothing", &SmoothTriangles, 1},
    {"graphics", "graphics on/off", &GraphicsOn, 0},
    {"ready", "scene ready to render (.pov) on/off", &ReadyScene, 0},
    {"full", "full geometry (rotated inserts, more entities) on/off", &FullGeometry, 0},
    {"mesh2", "meshes as mesh2 on/off", &Mesh2Output, 0},
    {"wires", "lines, arcs, curves and polylines as wires on/off", &WiresOn, 0},
};

static void ResetOptions() {
    for (const auto& o : Options) *o.Flag = o.Default;
}
// Before main, so that the flags hold their defaults for every user of the
// library, whether it calls ResetProgram or not.
[[maybe_unused]] static const bool OptionsAtStart = (ResetOptions(), true);

char Scenefile[NameSize];

// The names as typed, with their default extensions: these are opened.
static char InputPath[NameSize];
static char OutputPath[NameSize];
// The ready scene's name, made from the output's by SceneName.
static char ScenePath[NameSize];

// What a name on the command line stands for.
enum NameKind { FileName = 0, StandardStream = 1, DeviceName = 2 };
static int InputKind = FileName;
static int OutputKind = FileName;

// The files a signal removes, as they are incomplete until the run ends:
// bit 0 the include, bit 1 the scene.
static volatile std::sig_atomic_t RemoveOnSignal = 0;

void WriteBanner() {
    *ConsoleOut << "TRIVEX " TRIVEX_VERSION " : converts DXF drawings into POV-Ray include files\n";
}

void WriteUsage(std::ostream& to) {
    to << "\nSyntax : TRIVEX <input file> <output file> [+/-options]\n"
       << "         TRIVEX -h | --help | --version\n\n"
       << "where [options] can be (defaults in []) : \n";
    for (const auto& o : Options) {
        char word[9];
        std::snprintf(word, sizeof word, "%-8s", o.Word);
        to << "\t" << word << " [" << (o.Default ? '+' : '-') << "] : " << o.Help << "\n";
    }
    to << "\n\"-\" names standard input or output; with the include on standard output\n"
       << "every message goes to standard error.\n"
       << "\nExample : TRIVEX spanner spanner -c +l\n\n";
}

int CheckArguments(int argc) {
    if (argc >= 3) return 1;
    WriteUsage(std::cerr);
    return 0;
}

int HelpAsked(int argc, char** argv) {
    for (int i = 1; i < argc && i <= 2; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) return 2;
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return 1;
    }
    return 0;
}

// A device, a pipe or a socket, and an open descriptor named through
// /dev/fd or /proc (a shell's process substitution gives /dev/fd/63): an
// extension would make it another file.
static int IsDevice(const char* name) {
    static const char* const Descriptors[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    static const char* const DescriptorFolders[] = {"/dev/fd/", "/proc/self/fd/"};
    for (const char* d : Descriptors)
        if (std::strcmp(name, d) == 0) return 1;
    for (const char* d : DescriptorFolders)
        if (std::strncmp(name, d, std::strlen(d)) == 0) return 1;
    struct stat st;
    return stat(name, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int KindOfName(const char* name) {
    if (std::strcmp(name, "-") == 0) return StandardStream;
    return IsDevice(name) ? DeviceName : FileName;
}

// Copies the name, adds the extension when the file's own name, its last
// path component, holds no dot (a dot in a folder's name, "./" and "../"
// do not count). A device, a pipe or "-" is taken as typed. 0 when the
// result would not fit (it is then cut, for the message only).
static int CompleteName(const char* name, const char* extension, char* path) {
    const char* slash = std::strrchr(name, '/');
    const char* own = slash ? slash + 1 : name;
    const int add = !std::strchr(own, '.') && KindOfName(name) == FileName;
    std::size_t n = std::strlen(name);
    std::size_t total = n + (add ? std::strlen(extension) : 0);
    std::size_t copied = n < NameSize - 1 ? n : NameSize - 1;
    std::memcpy(path, name, copied);
    path[copied] = '\0';
    if (add && copied == n) {
        std::strncat(path, extension, NameSize - 1 - copied);
    }
    return total < NameSize;
}

static void UpperCase(char* dst, const char* src) {
    for (; *src; ++src, ++dst) *dst = (*src >= 'a' && *src <= 'z') ? static_cast<char>(*src - 'a' + 'A') : *src;
    *dst = '\0';
}

// The output's name with its extension (from the last dot of its last
// part) replaced by ".pov". 0 when that does not fit (it is then cut, for
// the message only).
static int SceneName(const char* output, char* path) {
    const char* slash = std::strrchr(output, '/');
    const char* dot = std::strrchr(slash ? slash : output, '.');
    std::size_t kept = dot ? static_cast<std::size_t>(dot - output) : std::strlen(output);
    char whole[2 * NameSize];
    std::memcpy(whole, output, kept);
    std::memcpy(whole + kept, ".pov", 5);
    std::size_t n = kept + 4 < NameSize ? kept + 4 : NameSize - 1;
    std::memcpy(path, whole, n);
    path[n] = '\0';
    return kept + 4 < NameSize;
}

int CompleteNames(const char* input, const char* output) {
    InputKind = KindOfName(input);
    OutputKind = KindOfName(output);
    int fits = CompleteName(input, ".DXF", InputPath);
    fits |= CompleteName(output, ".INC", OutputPath) << 1;
    if (fits & 2) fits |= SceneName(OutputPath, ScenePath) << 2;
    UpperCase(Inputfile, InputPath);
    UpperCase(Outputfile, OutputPath);
    UpperCase(Scenefile, ScenePath);
    return fits;
}

static std::int16_t* OptionFlag(char letter) {
    for (const auto& o : Options)
        if (o.Word[0] == letter) return o.Flag;
    return nullptr;
}

void ApplyOptions(int argc, char** argv) {
    for (int i = 3; i < argc; ++i) {
        char* option = argv[i];
        for (char* c = option; *c; ++c) {
            if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
        }
        if (option[0] == '-' || option[0] == '+') {
            std::int16_t* flag = OptionFlag(option[1]);
            if (flag) *flag = option[0] == '+';
        } else {
            std::cerr << "Unknown option : " << Escaped{option} << "\n";
        }
    }
}

[[noreturn]] static void OpenFailure(const char* name, const char* what) {
    EraseProgress();
    std::cerr << "\nCannot open " << Escaped{name} << what << "\n";
    ExitProgram(1);
}

// As DOS would find it: the one file in the directory whose name matches
// the typed one without regard to case, into found. 0 when there is none,
// or more. Plain arrays: OpenFiles may end the run with this name's frame
// gone but its own still on the stack.
static int FindIgnoringCase(const char* path, char* found, std::size_t capacity) {
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    char dir[NameSize] = ".";
    if (slash) {
        const std::size_t n = static_cast<std::size_t>(base - path);
        std::memcpy(dir, path, n);
        dir[n] = '\0';
    }
    DIR* d = opendir(dir);
    if (!d) return 0;
    int matches = 0;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, base) == 0) {
            ++matches;
            std::snprintf(found, capacity, "%s%s", slash ? dir : "", e->d_name);
        }
    }
    closedir(d);
    return matches == 1;
}

static int SameFile(const struct stat& a, const char* path) {
    struct stat b;
    return stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int IncludeOnStandardOutput() {
    if (OutputKind == StandardStream) return 1;
    // /dev/stdout, or the file standard output already writes.
    struct stat out;
    return OutputKind == DeviceName && fstat(1, &out) == 0 && SameFile(out, OutputPath);
}

void OpenFiles() {
    if (InputKind == StandardStream) {
        if (!OpenStandardInput()) OpenFailure(Inputfile, " for input");
    } else if (!OpenInput(InputPath)) {
        char other[2 * NameSize];
        if (InputKind != FileName || !FindIgnoringCase(InputPath, other, sizeof other) || !OpenInput(other))
            OpenFailure(Inputfile, " for input");
    }
    // Opening the input itself for output would empty the drawing unread.
    struct stat in_st, out_st;
    int have_input = fstat(In.fd, &in_st) == 0 && S_ISREG(in_st.st_mode);
    if (have_input && OutputKind == StandardStream && fstat(1, &out_st) == 0 && in_st.st_dev == out_st.st_dev &&
        in_st.st_ino == out_st.st_ino) {
        OpenFailure(Outputfile, " for output : it is the input file");
    }
    if (have_input && OutputKind != StandardStream && SameFile(in_st, OutputPath)) {
        OpenFailure(Outputfile, " for output : it is the input file");
    }
    // The scene, written at the end, must not replace either file.
    if (ReadyScene) {
        if (have_input && SameFile(in_st, ScenePath)) OpenFailure(Scenefile, " for output : it is the input file");
        if (std::strcmp(ScenePath, OutputPath) == 0 ||
            (stat(OutputPath, &out_st) == 0 && SameFile(out_st, ScenePath))) {
            OpenFailure(Scenefile, " for output : it is the include file");
        }
    }
    if (OutputKind == StandardStream ? !OpenStandardOutput() : !OpenOutput(OutputPath)) {
        OpenFailure(Outputfile, " for output");
    }
    // Only a file this run made or emptied is removed when it is cut short.
    if (OutputKind == FileName && fstat(Out.fd, &out_st) == 0 && S_ISREG(out_st.st_mode)) RemoveOnSignal = 1;
}

// The preview has its own key waits, and a pipe or a file wants no
// carriage returns: the line is for a person watching a terminal.
static void StartProgressOnTerminal() {
    if (GraphicsOn || !isatty(2)) return;
    struct stat st;
    long long size = fstat(In.fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : 0;
    StartProgress(size);
    // The input's first buffer was read when it was opened, to tell its
    // form: counted now, or the share would stay short by it to the end.
    const off_t taken = lseek(In.fd, 0, SEEK_CUR);
    if (taken > 0) NoteProgress(static_cast<std::size_t>(taken));
}

void ConvertDrawing() {
    Group.line = 0;
    Group.lastread = 0;
    ResetCensus();
    ResetAcisEntities();
    // The wires' radius is the program's own identifier, not a name's.
    if (WiresOn) TakeIdentifier(WireRadiusName);
    In >> Group;
    while (!ValueIs("EOF")) {
        // Between sections, group by group: comments and sections of later
        // DXF versions hold any number of groups.
        if (ValueIs("SECTION")) {
            In >> Group;
            if (ValueIs("HEADER")) HeaderSection();
            else if (ValueIs("TABLES")) TablesSection();
            else if (ValueIs("BLOCKS")) BlocksSection();
            else if (ValueIs("ENTITIES")) EntitiesSection();
            else SkipToEndSec();
        }
        In >> Group;
    }
    ReportCensus();
}

// 1 while CloseFiles runs. ExitProgram closes through CloseFiles: should a
// step of the close ever end the run itself (none does now: each only
// reports), the inner call returns at once instead of closing again what is
// half closed.
static int Closing = 0;

int CloseFiles(int status) {
    if (Closing) return status;
    Closing = 1;
    StopProgress();
    // A run of 3DFACEs cut short by an error is written as far as it was
    // read, as the faces before the error would be without mesh2, and so
    // are the mesh2 a block holds.
    EndFaceRun();
    WriteHeldMesh2();
    // And blocks held back for one declared later, the block cut short last.
    WriteHeldBlocks();
    if (GraphicsOn) CloseScreen();
    int had_output = Out.fd >= 0;
    if (!CloseOutput() && had_output) {
        std::cerr << "\nError writing " << Escaped{Outputfile} << "\n";
        status = 1;
    }
    CloseInput();
    Closing = 0;
    return status;
}

std::jmp_buf* ExitJump = nullptr;

void ExitProgram(int status) {
    status = CloseFiles(status);
    // Safe under the no-destructor rule of ConvertInMemory (run.h).
    if (ExitJump) std::longjmp(*ExitJump, status + 1);
    // exit(), not abort(): static destructors flush the console streams.
    std::exit(status);
}

// The section loop on In as it stands open; an error ends it by a jump
// back here.
static int ConvertOpenInput() {
    std::jmp_buf here;
    std::jmp_buf* outer = ExitJump;
    int jumped = setjmp(here);
    if (jumped == 0) {
        ExitJump = &here;
        ConvertDrawing();
        ExitJump = outer;
        return CloseFiles(0);
    }
    ExitJump = outer;
    return jumped - 1;
}

int ConvertInMemory(const char* text, std::size_t length) {
    AttachInput(text, length);
    return ConvertOpenInput();
}

int ConvertFile(const char* name) {
    if (!OpenInput(name)) return CloseFiles(1);
    return ConvertOpenInput();
}

void ResetProgram() {
    ResetRecords();
    Group = {};
    CloseInput();
    InputRead = read;
    ResetCensus();
    ResetAcisEntities();
    ResetAcis();
    ResetSolidMesh();
    ResetAcisWriter();
    Trivex::index = 0;
    Written = {};
    ResetRecentVectors();
    ResetArrayObjects();
    ResetTextureLine();
    ResetTextWriter();
    ResetHatchWriter();
    ResetFaceRun();
    ResetPolyLineMesh2();
    ResetBlockMesh2();
    ResetWires();
    ResetScene();
    ResetBlockOrder();
    CloseOutput();
    ResetScreen();
    ResetProgress();
    ResetOptions();
    Inputfile[0] = Outputfile[0] = Scenefile[0] = InputPath[0] = OutputPath[0] = ScenePath[0] = '\0';
    InputKind = OutputKind = FileName;
    RemoveOnSignal = 0;
    ExitJump = nullptr;
    Closing = 0;
}

int WriteSceneFile() {
    RemoveOnSignal = RemoveOnSignal | 2;
    if (!OpenOutput(ScenePath)) {
        RemoveOnSignal = RemoveOnSignal & 1;
        EraseProgress();
        std::cerr << "\nCannot open " << Escaped{Scenefile} << " for output\n";
        return 1;
    }
    char folder[4096];
    if (!getcwd(folder, sizeof folder)) std::strcpy(folder, ".");
    WriteReadyScene(OutputPath, ScenePath, folder);
    if (!CloseOutput()) {
        EraseProgress();
        std::cerr << "\nError writing " << Escaped{Scenefile} << "\n";
        return 1;
    }
    if (PointsOutsideFrame() > 0) {
        EraseProgress();
        std::cerr << "Note : " << Escaped{Scenefile} << " frames the dense part of the drawing; some "
                  << static_cast<long long>(PointsOutsideFrame() + 0.5) << " objects drawn lie outside its picture.\n";
    }
    return 0;
}

// "1 camera", "2 cameras".
static void WriteCount(std::ostream& to, std::int64_t n, const char* what) {
    to << n << ' ' << what << (n == 1 ? "" : "s");
}

void WriteSummary(std::ostream& to) {
    to << "Written : " << (OutputKind == StandardStream ? "standard output" : Outputfile);
    if (ReadyScene) to << ", " << Scenefile;
    to << " : ";
    WriteCount(to, Written.Objects, "object");
    to << ", ";
    WriteCount(to, Written.Triangles, "triangle");
    to << ", ";
    WriteCount(to, Written.Blocks, "block");
    to << ", ";
    WriteCount(to, Written.Cameras, "camera");
    to << "\n";
}

// SIGINT and SIGTERM: the include and the scene written so far are cut
// short, so they go, with the progress line; then the program ends by the
// signal itself, as its caller expects. Only what a signal handler may call.
static void EndBySignal(int signal) {
    WritePendingErrors();
    EraseProgressOnSignal();
    RestoreTerminalOnSignal();
    if (RemoveOnSignal & 1) unlink(OutputPath);
    if (RemoveOnSignal & 2) unlink(ScenePath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

static void CatchSignals() {
    for (int s : {SIGINT, SIGTERM}) {
        struct sigaction old;
        // A signal ignored when the program started (nohup, a background
        // job) stays ignored.
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction on = {};
        on.sa_handler = EndBySignal;
        sigemptyset(&on.sa_mask);
        sigaction(s, &on, nullptr);
    }
}

int RunTrivex(int argc, char** argv) {
    if (int asked = HelpAsked(argc, argv)) {
        WriteBanner();
        if (asked == 1) WriteUsage(std::cout);
        std::cout.flush();
        return std::cout.good() ? 0 : 1;
    }
    int fits = argc >= 3 ? CompleteNames(argv[1], argv[2]) : 0;
    // The include alone on standard output: the banner and messages go to standard error.
    if (argc >= 3 && IncludeOnStandardOutput()) ConsoleOut = &std::cerr;
    WriteBanner();
    if (!CheckArguments(argc)) return 1;
    ApplyOptions(argc, argv);
    if (!(fits & 1)) OpenFailure(Inputfile, " for input");
    if (!(fits & 2)) OpenFailure(Outputfile, " for output");
    if (ReadyScene && OutputKind != FileName) {
        EraseProgress();
        std::cerr << "\nNo ready scene (+r) beside "
                  << (OutputKind == StandardStream ? "standard output" : Outputfile)
                  << " : the scene needs an include file to stand beside\n";
        ExitProgram(1);
    }
    if (ReadyScene && !(fits & 4)) OpenFailure(Scenefile, " for output");
    CatchSignals();
    OpenFiles();
    if (GraphicsOn) OpenScreen(Inputfile);
    StartProgressOnTerminal();
    ConvertDrawing();
    int status = CloseFiles(0);
    // The scene needs the whole drawing's names and box: it comes last,
    // and only after a complete conversion.
    if (status == 0 && ReadyScene) status = WriteSceneFile();
    RemoveOnSignal = 0;
    if (status == 0) {
        EraseProgress();
        WriteSummary(std::cerr);
    }
    return status;
}

}  // namespace Trivex
