// What the fuzz targets share: the console kept in memory, and the options
// a byte of the input chooses, so that every writer path is fuzzed and not
// only the defaults. The byte is taken after an XOR with a blank, so that
// a drawing's usual first byte (a blank) keeps every default.
#pragma once
#include <cstdint>
#include <iostream>
#include <sstream>

#include "options.h"

namespace TrivexFuzz {

// Standard output and standard error of the library, emptied per input.
inline std::stringstream& Console() {
    static std::stringstream console;
    static bool quiet = [] {
        std::cout.rdbuf(console.rdbuf());
        std::cerr.rdbuf(console.rdbuf());
        return true;
    }();
    (void)quiet;
    return console;
}

// A bit set turns its option from the default; bit 7 chooses nothing. The
// preview stays off: it waits for keys.
inline void SetOptions(std::uint8_t byte) {
    const std::uint8_t pick = static_cast<std::uint8_t>(byte ^ ' ');
    Trivex::SmoothTriangles = !(pick & 1);
    Trivex::CameraOn = !(pick & 2);
    Trivex::ConvertLayerNames = !(pick & 4);
    Trivex::ReadyScene = (pick & 8) != 0;
    Trivex::FullGeometry = (pick & 16) != 0;
    Trivex::Mesh2Output = (pick & 32) != 0;
    Trivex::WiresOn = (pick & 64) != 0;
    Trivex::GraphicsOn = 0;
}

}  // namespace TrivexFuzz
