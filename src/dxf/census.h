// What a run did not convert, told at its end on standard error: entities
// passed over (a kind that no writer takes, or one that the options in use
// leave out) and entities hidden, each counted by kind as the walker meets
// them, and whether the include came out with nothing in it. Readers and
// the walker count; the run resets and reports.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace Trivex {

// Forgets every count (the start of a conversion, ResetProgram).
void ResetCensus();
// One entity of this kind passed over. Kind is the entity's name as the
// drawing gives it, or a name with its sort ("POLYLINE (3-D)"). Kinds are
// kept apart up to a bound; the rest are counted together.
void CountPassedOver(const char* Kind);
// One entity of this kind not written because it is hidden.
void CountHidden(const char* Kind);
std::int64_t PassedOverTotal();
std::int64_t HiddenTotal();
// Bytes of the include that hold no geometry (cameras): an include of
// these alone is still one in which nothing was converted.
void CountSetupBytes(std::size_t Bytes);

// The kind under which a POLYLINE that no writer took is counted, or
// nullptr when it is converted: polyface and polygon meshes always, a 2-D
// polyline with a thickness under full geometry.
const char* PolyLineNotConverted(std::int16_t Type, float Thickness);

// 1 when the report for an include of IncludeBytes bytes has a line.
int CensusHasNews(std::size_t IncludeBytes);
// The report: the passed-over kinds, most first ("Not converted, passed
// over : 12 LINE, 3 TEXT"), the hidden ones the same way, and when the
// include holds no more than the setup bytes, a line saying that nothing
// was converted and naming the options, now off, that convert more kinds.
void WriteCensus(std::ostream& To, std::size_t IncludeBytes);
// The report for the include written so far, on standard error.
void ReportCensus();

}  // namespace Trivex
