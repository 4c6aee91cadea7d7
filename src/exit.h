// The one way a run ends early. Declared on its own so that the low layers
// (the group reader, the mesh storage) can end the run without knowing the
// rest of it; the run (run.cpp) defines it.
#pragma once

namespace Trivex {

// Flushes and closes Out (reporting a failed write), closes In and the
// graphics screen, and ends the program with the status. Inside
// ConvertInMemory it jumps back there instead, without unwinding: no frame
// between a caller of ExitProgram and that setjmp may hold an object with a
// destructor (see run.h).
[[noreturn]] void ExitProgram(int status);

}  // namespace Trivex
