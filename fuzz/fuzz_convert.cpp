// libFuzzer target: any bytes as a drawing, converted in memory with the
// preview off. The first byte chooses the options (harness.h); the rest is
// the drawing, text or binary DXF (a binary seed is a blank and a binary
// copy). An error message ends the conversion, not the process.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness.h"
#include "pov/output.h"
#include "pov/scene.h"
#include "run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TrivexFuzz::Console().str("");
    Trivex::ResetProgram();
    TrivexFuzz::SetOptions(size > 0 ? data[0] : ' ');
    if (size > 0) ++data, --size;
    std::string scene;
    Trivex::AttachOutput(&scene);
    Trivex::ConvertInMemory(reinterpret_cast<const char*>(data), size);
    if (Trivex::ReadyScene) {
        // Into a string, as the run would write it beside the include: in
        // memory there is no file name, and the scene writer must write no
        // file then.
        std::string ready;
        Trivex::AttachOutput(&ready);
        Trivex::WriteReadyScene("FUZZ.INC", "FUZZ.pov", "/fuzz");
        Trivex::CloseOutput();
    }
    return 0;
}
