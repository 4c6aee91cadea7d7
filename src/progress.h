// The progress line of a long run on a terminal: the share of the input
// read, the megabytes read and the rate, on standard error. Drawn from the
// input's refills, so it costs one test of ProgressOn per buffer of input
// when it is off. Owns the progress state, and ConsoleOut, where the
// messages meant for standard output go. A low layer may include this.
#pragma once
#include <cstddef>
#include <iosfwd>

namespace Trivex {

// 1 from StartProgress to StopProgress. The input's reads call NoteProgress only then.
extern int ProgressOn;

// Arms the line for an input of `size` bytes (0 when the size is unknown,
// as for a pipe) and starts its clock. The run calls it only when standard
// error is a terminal and the preview is off, so that nothing else changes.
void StartProgress(long long size);

// The input has read `bytes` more. Draws the line, in place, once the run
// has gone on for a second, and then at most ten times a second: the clock
// is read once per call.
void NoteProgress(std::size_t bytes);

// Erases the line when it is shown, leaving the cursor at the start of the
// empty line. Every message to the console calls this first, so that no
// message is written into the line; the next refill draws it again.
void EraseProgress();

// Erases the line for good: the run has ended.
void StopProgress();

// The same from a signal handler: one write(), nothing buffered.
void EraseProgressOnSignal();

// The banner and the errors in the input: standard output, or standard
// error when the include itself goes to standard output (ResetProgress
// sets it back to standard output).
extern std::ostream* ConsoleOut;

// Standard error gathered in a buffer of ErrorBufferSize bytes (the
// program's, not the tests'): std::cerr then writes to fd with one write()
// when the buffer fills or is flushed. The progress line flushes it when
// drawn, a message to standard output first, a signal through
// WritePendingErrors, and the program's end through std::cerr's own flush.
constexpr std::size_t ErrorBufferSize = 8192;
void BufferErrors(int fd);
// Writes what the buffer holds and empties it, from a signal handler too.
void WritePendingErrors();

// Off, with no line shown and nothing counted, and ConsoleOut standard
// output, as at program start (ResetProgram); writes nothing.
void ResetProgress();

// The line's text for `read` of `size` bytes (size 0: unknown) in `seconds`,
// cut to `width` - 1 characters when width is not 0. Returns its length.
int FormatProgress(char* text, std::size_t capacity, long long read, long long size, double seconds, int width);

}  // namespace Trivex
