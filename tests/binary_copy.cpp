// Writes the binary DXF copy of a text drawing to standard output, group for
// group, for the fuzz seeds: binary_copy DRAWING > COPY
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "binary_dxf.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: binary_copy DRAWING > COPY\n";
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot open " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string copy = TrivexTest::BinaryCopy(text.str());
    std::cout.write(copy.data(), static_cast<std::streamsize>(copy.size()));
    return std::cout.good() ? 0 : 1;
}
