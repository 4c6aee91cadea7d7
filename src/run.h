// The conversion run: command line, file names, options, opening the files,
// the section loop and the end of the program. Owns Inputfile, Outputfile,
// Scenefile and the option flags (options.h).
#pragma once
#include <csetjmp>
#include <cstddef>
#include <iosfwd>

#include "exit.h"

namespace Trivex {

constexpr int NameSize = 256;

extern char Inputfile[NameSize];
extern char Outputfile[NameSize];
extern char Scenefile[NameSize];  // the ready scene (option r), as the messages show it

// The whole program: banner, arguments, names, options, files, graphics,
// the section loop, and the close. Returns the exit status.
int RunTrivex(int argc, char** argv);

// The banner, on ConsoleOut.
void WriteBanner();
void WriteUsage(std::ostream& to);
// Usage text on standard error when fewer than two names are given; 0 then.
int CheckArguments(int argc);
// 1 for -h or --help, 2 for --version, as the first or second argument; 0
// otherwise.
int HelpAsked(int argc, char** argv);
// What a name stands for: 0 a file, 1 standard input or output ("-"), 2 a
// device, pipe or socket, or an open descriptor's name (/dev/stdout,
// /dev/fd/N), which is opened as typed.
int KindOfName(const char* name);
// Fills Inputfile, Outputfile and Scenefile: default extensions (when the
// file's own name has no dot), the scene's ".pov", upper case. Returns bit
// 0 set when the input name fits its 255 characters, bit 1 for the output,
// bit 2 for the scene.
int CompleteNames(const char* input, const char* output);
// 1 when the include goes to standard output: "-", or a device name that
// is the file standard output writes. After CompleteNames.
int IncludeOnStandardOutput();
void ApplyOptions(int argc, char** argv);
// Opens In and Out under the names as typed with their extensions (the
// messages show the completed, upper-cased names). Ends the run with status
// 1 when either cannot be opened, when the output is the input itself, or
// (with ReadyScene) when the scene would be the input or the output.
void OpenFiles();
// The section loop: reads In until its "EOF" group.
void ConvertDrawing();
// Closes what ExitProgram closes without ending the program; returns the
// status to end with (1 after a failed write).
int CloseFiles(int status);
// Writes the ready scene beside the output, after a complete conversion;
// returns 1, with the message, when it cannot be created or written.
int WriteSceneFile();
// The line that ends a complete run: the files written and what the
// include holds, "Written : D.INC, D.POV : 12 objects, 340 triangles,
// 2 blocks, 1 camera".
void WriteSummary(std::ostream& to);

// Converts the text with In attached to it, to wherever Out is attached;
// an error ends the conversion, not the program. Returns the exit status
// the run would end with. For fuzzing and tests.
//
// ExitProgram gets back here by longjmp, which skips destructors: no frame
// of the readers, the writers or the preview that can reach ExitProgram may
// hold an object with a destructor (a std::string, a stream, a container).
// They hold plain records and arrays only: tests/longjmp_rule_test.cpp
// checks the sources for owning types, and the tests run every fixture's
// prefixes through this under the sanitizers, which would show a leak.
int ConvertInMemory(const char* text, std::size_t length);
// The same for the file of that name, read through In's buffer as the run
// reads it (the fuzzer's and the tests' way to the refills); 1 when it
// cannot be opened.
int ConvertFile(const char* name);
// When set, ExitProgram jumps here (with status + 1) instead of exiting.
extern std::jmp_buf* ExitJump;

// Puts every global of the program back as at its start, each through the
// layer that owns it; each test and each fuzz input begins with it. A new
// global goes into its layer's reset, and that reset into this list:
// - the records and the mesh storage, grown storage given back (records.h);
// - Group (dxf/group.h); In closed and InputRead read(2) again
//   (dxf/input.h); the counts of entities passed over and hidden, the
//   setup bytes (ResetCensus, dxf/census.h);
//   the ACIS entity, its data and the look ahead (ResetAcisEntities,
//   dxf/readers.h), the ACIS stores (ResetAcis, acis/acis.h), the solids'
//   mesh (ResetSolidMesh, geom/tessellate.h) and its mesh2 copy
//   (ResetAcisWriter, pov/povout.h);
// - index and the counts of what was written (Written, pov/povout.h), the
//   texts of recent vectors (ResetRecentVectors) and the last texture line
//   (ResetTextureLine), the text writer's storage and identifiers
//   (ResetTextWriter), the hatch writer's identifier (ResetHatchWriter);
//   the 3DFACE run and its storage (ResetFaceRun, pov/mesh2.h), the
//   polyline mesh2 storage (ResetPolyLineMesh2), a block's held mesh2
//   (ResetBlockMesh2); Out flushed and closed
//   (pov/output.h); the names and their identifiers, the block and scene
//   boxes, the layer colours and the first view (ResetScene, pov/scene.h);
// - Canvas, CurrentColour and KeyWaits (ResetScreen, preview/screen.h); a
//   window stays open;
// - the progress line off and its counts (ResetProgress, progress.h);
// - the option flags at their defaults (options.h), the file names,
//   ExitJump and CloseFiles' guard (here).
void ResetProgram();

}  // namespace Trivex
