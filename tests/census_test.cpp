// The census of what a run did not convert: the order of its kinds, its
// bound on kinds and on their names, the hidden line, the line for an
// include with nothing converted and the options it names, and which
// polylines count as passed over.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/census.h"
#include "options.h"
#include "records.h"
#include "run.h"

namespace {

using namespace Trivex;

std::string Report(std::size_t IncludeBytes) {
    std::ostringstream text;
    WriteCensus(text, IncludeBytes);
    return text.str();
}

TEST(Census, KindsMostFirstAndEqualCountsInTheOrderMet) {
    const struct {
        const char* Why;
        std::vector<const char*> Passed, Hidden;
        std::string Expected;
    } Cases[] = {
        {"nothing passed over says nothing", {}, {}, ""},
        {"the most first, ties as met",
         {"TEXT", "LINE", "LINE", "ARC", "TEXT", "LINE", "HATCH"},
         {},
         "Not converted, passed over : 3 LINE, 2 TEXT, 1 ARC, 1 HATCH\n"},
        {"a kind named after its sort",
         {"POLYLINE (3-D)", "3DSOLID", "POLYLINE (3-D)"},
         {},
         "Not converted, passed over : 2 POLYLINE (3-D), 1 3DSOLID\n"},
        {"hidden on a line of its own",
         {"TEXT"},
         {"3DFACE", "CIRCLE", "3DFACE"},
         "Not converted, passed over : 1 TEXT\nNot converted, hidden : 2 3DFACE, 1 CIRCLE\n"},
        {"hidden alone", {}, {"CIRCLE"}, "Not converted, hidden : 1 CIRCLE\n"},
        {"bytes that would reach the terminal raw",
         {"A\x1b[2J", "\x7f\xc3\x96", "A\x1b[2J"},
         {},
         "Not converted, passed over : 2 A?[2J, 1 ???\n"},
        {"a name cut at 39 bytes, and longer ones alike in them counted with it",
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABC"},
         {},
         "Not converted, passed over : 2 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABC\n"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        ResetProgram();
        for (const char* k : c.Passed) CountPassedOver(k);
        for (const char* k : c.Hidden) CountHidden(k);
        EXPECT_EQ(PassedOverTotal(), static_cast<std::int64_t>(c.Passed.size()));
        EXPECT_EQ(HiddenTotal(), static_cast<std::int64_t>(c.Hidden.size()));
        // An include with something in it: no line about nothing.
        EXPECT_EQ(Report(1), c.Expected);
        EXPECT_EQ(CensusHasNews(1), c.Expected.empty() ? 0 : 1);
    }
}

// A drawing of made-up kinds cannot grow the table without end: past the
// room the rest are counted together, and the kinds kept still count.
TEST(Census, KindsPastTheRoomCountedTogether) {
    ResetProgram();
    std::string expected = "Not converted, passed over : 2 K0";
    char name[16];
    for (int k = 0; k < 70; ++k) {
        std::snprintf(name, sizeof name, "K%d", k);
        CountPassedOver(name);
        if (k > 0 && k < 64) expected += std::string(", 1 ") + name;
    }
    CountPassedOver("K0");
    expected += ", 6 of other kinds\n";
    EXPECT_EQ(PassedOverTotal(), 71);
    EXPECT_EQ(Report(1), expected);
}

TEST(Census, NothingConvertedNamesTheOptionsThatAreOff) {
    const struct {
        const char* Why;
        int Full, Wires;
        int Passed;             // a LINE passed over
        std::size_t Setup;      // the camera bytes
        std::size_t Include;    // the include's bytes
        std::string Expected;
    } Cases[] = {
        {"an empty drawing", 0, 0, 0, 0, 0, "Nothing converted.\n"},
        {"both options off", 0, 0, 1, 0, 0,
         "Not converted, passed over : 1 LINE\nNothing converted. Options that convert more kinds : +f (full), +w "
         "(wires)\n"},
        {"full geometry on", 1, 0, 1, 0, 0,
         "Not converted, passed over : 1 LINE\nNothing converted. Options that convert more kinds : +w (wires)\n"},
        {"wires on", 0, 1, 1, 0, 0,
         "Not converted, passed over : 1 LINE\nNothing converted. Options that convert more kinds : +f (full)\n"},
        {"both on", 1, 1, 1, 0, 0, "Not converted, passed over : 1 LINE\nNothing converted.\n"},
        {"cameras alone are no conversion", 0, 0, 1, 80, 80,
         "Not converted, passed over : 1 LINE\nNothing converted. Options that convert more kinds : +f (full), +w "
         "(wires)\n"},
        {"a byte past the cameras is", 0, 0, 1, 80, 81, "Not converted, passed over : 1 LINE\n"},
        {"an include and nothing passed over", 0, 0, 0, 0, 5, ""},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Why);
        ResetProgram();
        FullGeometry = static_cast<std::int16_t>(c.Full);
        WiresOn = static_cast<std::int16_t>(c.Wires);
        if (c.Passed) CountPassedOver("LINE");
        CountSetupBytes(c.Setup);
        EXPECT_EQ(Report(c.Include), c.Expected);
        EXPECT_EQ(CensusHasNews(c.Include), c.Expected.empty() ? 0 : 1);
    }
    ResetProgram();
}

TEST(Census, PolylinesThatNoWriterTakes) {
    using namespace PolyLineFlag;
    const struct {
        std::int16_t Type;
        float Thickness;
        int Full;
        const char* Kind;  // nullptr: converted
    } Cases[] = {
        {PolyfaceMesh, 0, 0, nullptr},
        {PolygonMesh | ClosedInM, 0, 0, nullptr},
        {PolygonMesh | Polyline3D, 0, 0, nullptr},  // the mesh flag wins
        {Polyline3D, 0, 0, "POLYLINE (3-D)"},
        {Polyline3D, 2, 1, "POLYLINE (3-D)"},  // no wall for a 3-D polyline
        {0, 0, 0, "POLYLINE (2-D)"},
        {ClosedInM, 2, 0, "POLYLINE (2-D)"},  // a wall only with +f
        {ClosedInM, 2, 1, nullptr},
        {0, 0, 1, "POLYLINE (2-D)"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.Type << " thickness " << c.Thickness << " full " << c.Full);
        ResetProgram();
        FullGeometry = static_cast<std::int16_t>(c.Full);
        const char* kind = PolyLineNotConverted(c.Type, c.Thickness);
        if (c.Kind)
            EXPECT_STREQ(kind, c.Kind);
        else
            EXPECT_EQ(kind, nullptr);
    }
    ResetProgram();
}

}  // namespace
