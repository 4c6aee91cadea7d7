// libFuzzer target: any bytes as a drawing, converted in memory with the
// preview off. The first byte chooses the options, so that every writer
// path is fuzzed, not only the defaults; the rest is the drawing, text or
// binary DXF (a binary seed is a blank and a binary copy). An error
// message ends the conversion, not the process.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "options.h"
#include "pov/output.h"
#include "pov/scene.h"
#include "run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::stringstream console;
    static bool quiet = [] {
        std::cout.rdbuf(console.rdbuf());
        std::cerr.rdbuf(console.rdbuf());
        return true;
    }();
    (void)quiet;
    console.str("");
    Trivex::ResetProgram();
    // A bit set turns its option from the default. The byte is taken after
    // an XOR with a blank, so that a drawing's usual first byte (a blank)
    // keeps every default; bit 7 chooses nothing. ReadyScene writes a
    // scene beside the include: in memory there is no file name, and the
    // scene writer must write no file then.
    const std::uint8_t pick = size > 0 ? static_cast<std::uint8_t>(data[0] ^ ' ') : 0;
    if (size > 0) ++data, --size;
    Trivex::SmoothTriangles = !(pick & 1);
    Trivex::CameraOn = !(pick & 2);
    Trivex::ConvertLayerNames = !(pick & 4);
    Trivex::ReadyScene = (pick & 8) != 0;
    Trivex::FullGeometry = (pick & 16) != 0;
    Trivex::Mesh2Output = (pick & 32) != 0;
    Trivex::WiresOn = (pick & 64) != 0;
    Trivex::GraphicsOn = 0;
    std::string scene;
    Trivex::AttachOutput(&scene);
    Trivex::ConvertInMemory(reinterpret_cast<const char*>(data), size);
    if (Trivex::ReadyScene) {
        // Into a string, as the run would write it beside the include.
        std::string ready;
        Trivex::AttachOutput(&ready);
        Trivex::WriteReadyScene("FUZZ.INC", "FUZZ.pov", "/fuzz");
        Trivex::CloseOutput();
    }
    return 0;
}
