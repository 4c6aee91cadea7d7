// trivex: DXF drawing to POV-Ray include file.
#include "progress.h"
#include "run.h"

int main(int argc, char** argv) {
    Trivex::BufferErrors(2);
    return Trivex::RunTrivex(argc, argv);
}
