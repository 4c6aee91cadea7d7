// trivex: DXF drawing to POV-Ray include file.
#include "run.h"

int main(int argc, char** argv) { return Trivex::RunTrivex(argc, argv); }
