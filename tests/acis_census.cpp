// Converts each drawing named with full geometry, in memory, and prints
// what it met of ACIS entities: converted and passed over, and the faces of
// the converted ones by surface (drawn, and left out as no region of their
// surface). For the measurements of the solids over a corpus.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "acis/acis.h"
#include "dxf/readers.h"
#include "options.h"
#include "pov/output.h"
#include "run.h"

int main(int argc, char** argv) {
    using namespace Trivex;
    AcisCensus_Type total{};
    std::stringstream quiet;
    std::streambuf* err = std::cerr.rdbuf();
    for (int i = 1; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        const std::string text = s.str();
        ResetProgram();
        FullGeometry = 1;
        std::string out;
        AttachOutput(&out);
        std::cerr.rdbuf(quiet.rdbuf());
        ConvertInMemory(text.data(), text.size());
        std::cerr.rdbuf(err);
        const AcisCensus_Type& c = AcisCensus;
        if (c.Converted + c.PassedOver == 0) continue;
        std::cout << argv[i] << ": " << c.Converted << " converted, " << c.PassedOver << " passed over; faces";
        for (int k = 0; k < AcisSurfaceKinds; ++k) std::cout << " " << AcisSurfaceNames[k] << " " << c.FacesOf[k];
        std::cout << "; drawn " << c.FacesDrawn << ", left " << c.FacesLeft << "; edges on unknown curves "
                  << c.StraightEdges << "\n";
        total.Converted += c.Converted;
        total.PassedOver += c.PassedOver;
        for (int k = 0; k < AcisSurfaceKinds; ++k) total.FacesOf[k] += c.FacesOf[k];
        total.FacesDrawn += c.FacesDrawn;
        total.FacesLeft += c.FacesLeft;
        total.StraightEdges += c.StraightEdges;
    }
    std::cout << "total: " << total.Converted << " converted, " << total.PassedOver << " passed over; faces";
    for (int k = 0; k < AcisSurfaceKinds; ++k) std::cout << " " << AcisSurfaceNames[k] << " " << total.FacesOf[k];
    std::cout << "; drawn " << total.FacesDrawn << ", left " << total.FacesLeft << "; edges on unknown curves "
              << total.StraightEdges << "\n";
    return 0;
}
