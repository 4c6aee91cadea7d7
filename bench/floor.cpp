// The floor under a conversion: reads every group of a drawing through the
// program's own group reader, then writes as many bytes as the conversion
// writes, through the program's own output buffer, and does nothing else.
// Its time against the converter's shows what the converter adds on top of
// reading and writing.
//   floor DRAWING OUTPUT BYTES
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dxf/group.h"
#include "pov/output.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: floor DRAWING OUTPUT BYTES\n");
        return 1;
    }
    if (!Trivex::OpenInput(argv[1]) || !Trivex::OpenOutput(argv[2])) {
        std::fprintf(stderr, "floor: cannot open %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // Up to the EOF group, or the end of the input, as the converter reads.
    long groups = 0;
    unsigned sum = 0;  // keeps the reads from being dropped
    do {
        Trivex::In >> Trivex::Group;
        ++groups;
        sum += static_cast<unsigned char>(Trivex::Group.value[0]);
    } while (std::strcmp(Trivex::Group.value, "EOF") != 0);
    unsigned long long left = std::strtoull(argv[3], nullptr, 10);
    while (left > 0) {
        std::size_t n = left < Trivex::OutputBufferSize ? static_cast<std::size_t>(left) : Trivex::OutputBufferSize;
        std::memset(Trivex::Out.buffer, 'x', n);
        Trivex::Out.used = n;
        Trivex::FlushOutput();
        left -= n;
    }
    Trivex::CloseOutput();
    Trivex::CloseInput();
    return groups > 0 && sum != 1 ? 0 : 2;
}
