// The conversion run and the DXF readers: command line, file names, option
// flags, the section loop, the section walker and one reader per entity
// kind. Owns Inputfile, Outputfile and the four option flags. Every reader
// reads In into Group and fills its global record (records.h).
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>

#include "group.h"
#include "records.h"

namespace Trivex {

constexpr int NameSize = 256;

extern char Inputfile[NameSize];
extern char Outputfile[NameSize];

extern std::int16_t ConvertLayerNames;  // "l", default 1
extern std::int16_t CameraOn;           // "c", default 1
extern std::int16_t SmoothTriangles;    // "s", default 1
extern std::int16_t GraphicsOn;         // "g", default 0

// --- the run, step by step (run.cpp) ---

// The whole program: banner, arguments, names, options, files, graphics,
// the section loop, and the close. Returns the exit status.
int RunTrivex(int argc, char** argv);

void WriteBanner();
// Usage text on standard error when fewer than two names are given; 0 then.
int CheckArguments(int argc);
// Fills Inputfile and Outputfile: default extensions, upper case. Returns
// bit 0 set when the input name fits its 255 characters, bit 1 for the output.
int CompleteNames(const char* input, const char* output);
void ApplyOptions(int argc, char** argv);
// Opens In and Out under the names as typed with their extensions (the
// messages show the completed, upper-cased names). Ends the run with status
// 1 when either cannot be opened, or when the output is the input itself.
void OpenFiles();
// The section loop: reads In until its "EOF" group.
void ConvertDrawing();
// Flushes and closes Out (reporting a failed write), closes In and the
// graphics screen, and ends the program with the status.
[[noreturn]] void ExitProgram(int status);
// The same without ending the program; returns the status to end with.
int CloseFiles(int status);
// Converts the text with In attached to it, to wherever Out is attached;
// an error ends the conversion, not the program. Returns the exit status
// the run would end with. For fuzzing and tests.
int ConvertInMemory(const char* text, std::size_t length);
// When set, ExitProgram jumps here (with status + 1) instead of exiting.
extern std::jmp_buf* ExitJump;

// --- sections (sections.cpp, tables.cpp) ---
void HeaderSection();
void TablesSection();
void BlocksSection();
void EntitiesSection();
void ReadBlocks();
void ReadEntities(const char* Terminate, WriteMode Mode);
int InExcludeList(const char* Name);
// Reads groups until one whose value is "ENDSEC" is current.
void SkipToEndSec();

// --- entity readers (read_entities.cpp, read_polyline.cpp) ---
void ReadCircle();
void Read3DFace();
void ReadInsert();
void ReadPolyLine();
void ReadVertex();

}  // namespace Trivex
