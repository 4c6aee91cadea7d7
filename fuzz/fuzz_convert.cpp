// libFuzzer target: any bytes as a drawing, converted in memory with the
// preview off. An error message ends the conversion, not the process.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "pov/output.h"
#include "pov/povout.h"
#include "records.h"
#include "dxf/readers.h"
#include "options.h"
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
    Trivex::ResetRecords();
    Trivex::Group = {};
    Trivex::index = 0;
    Trivex::GraphicsOn = 0;
    std::string scene;
    Trivex::AttachOutput(&scene);
    Trivex::ConvertInMemory(reinterpret_cast<const char*>(data), size);
    return 0;
}
