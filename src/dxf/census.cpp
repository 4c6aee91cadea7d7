// The census of what a run did not convert: entities passed over and
// entities hidden, counted by kind, and the lines that tell them at the end
// of the run. Owns the counts and the setup bytes. Kinds come from the
// drawing, so their number is bounded and their bytes are shown printable.
#include "census.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "options.h"
#include "pov/output.h"
#include "progress.h"
#include "records.h"

namespace Trivex {

namespace {
// Room for the kinds of any real drawing, a few dozen at most; a drawing
// of made-up names gets the rest counted as one.
constexpr int KindRoom = 64;
constexpr std::size_t KindNameSize = 40;
const char OtherKinds[] = "of other kinds";

struct KindCount {
    char Name[KindNameSize];
    std::int64_t Count;
};

struct Tally {
    KindCount Kinds[KindRoom];
    int Used;
    std::int64_t Others;  // of kinds past the room
    std::int64_t Total;
    int Last;  // the kind counted last: a drawing's entities come in runs
};

Tally PassedOver, Hidden;
std::size_t SetupBytes = 0;

void Forget(Tally& t) {
    t.Used = 0;
    t.Others = 0;
    t.Total = 0;
    t.Last = 0;
}

// Control bytes and the like would reach the terminal as they stand.
char Printable(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f ? c : '?';
}

// A kind is kept as its first bytes made printable, and met again as such.
int SameName(const char* Stored, const char* Kind) {
    std::size_t i = 0;
    for (; Kind[i] && i < KindNameSize - 1; ++i)
        if (Stored[i] != Printable(Kind[i])) return 0;
    return Stored[i] == '\0';
}

void Count(Tally& t, const char* Kind) {
    ++t.Total;
    if (t.Last < t.Used && SameName(t.Kinds[t.Last].Name, Kind)) {
        ++t.Kinds[t.Last].Count;
        return;
    }
    for (int k = 0; k < t.Used; ++k)
        if (SameName(t.Kinds[k].Name, Kind)) {
            ++t.Kinds[k].Count;
            t.Last = k;
            return;
        }
    if (t.Used == KindRoom) {
        ++t.Others;
        return;
    }
    KindCount& n = t.Kinds[t.Used];
    std::size_t i = 0;
    for (; Kind[i] && i < KindNameSize - 1; ++i) n.Name[i] = Printable(Kind[i]);
    n.Name[i] = '\0';
    n.Count = 1;
    t.Last = t.Used++;
}

// "Lead 12 LINE, 3 TEXT\n", the kinds most first, equal counts in the order
// met; nothing when the tally is empty.
void WriteTally(std::ostream& To, const Tally& t, const char* Lead) {
    if (t.Total == 0) return;
    int order[KindRoom];
    for (int k = 0; k < t.Used; ++k) order[k] = k;
    std::stable_sort(order, order + t.Used, [&t](int a, int b) { return t.Kinds[a].Count > t.Kinds[b].Count; });
    To << Lead;
    for (int k = 0; k < t.Used; ++k) To << (k ? ", " : "") << t.Kinds[order[k]].Count << ' ' << t.Kinds[order[k]].Name;
    if (t.Others) To << (t.Used ? ", " : "") << t.Others << ' ' << OtherKinds;
    To << '\n';
}

// The options that convert kinds the defaults pass over, by their words.
const struct {
    std::int16_t* Flag;
    const char* Text;
} MoreKinds[] = {
    {&FullGeometry, "+f (full)"},
    {&WiresOn, "+w (wires)"},
};
}  // namespace

void ResetCensus() {
    Forget(PassedOver);
    Forget(Hidden);
    SetupBytes = 0;
}

void CountPassedOver(const char* Kind) { Count(PassedOver, Kind); }
void CountHidden(const char* Kind) { Count(Hidden, Kind); }
std::int64_t PassedOverTotal() { return PassedOver.Total; }
std::int64_t HiddenTotal() { return Hidden.Total; }
void CountSetupBytes(std::size_t Bytes) { SetupBytes += Bytes; }

const char* PolyLineNotConverted(std::int16_t Type, float Thickness) {
    if (Type & (PolyLineFlag::PolygonMesh | PolyLineFlag::PolyfaceMesh)) return nullptr;
    if (WiresOn && ((Type & PolyLineFlag::Polyline3D) || Thickness == 0.0f)) return nullptr;
    if (Type & PolyLineFlag::Polyline3D) return "POLYLINE (3-D)";
    if (FullGeometry && Thickness != 0.0f) return nullptr;
    return "POLYLINE (2-D)";
}

int CensusHasNews(std::size_t IncludeBytes) {
    return PassedOver.Total != 0 || Hidden.Total != 0 || IncludeBytes <= SetupBytes;
}

void WriteCensus(std::ostream& To, std::size_t IncludeBytes) {
    WriteTally(To, PassedOver, "Not converted, passed over : ");
    WriteTally(To, Hidden, "Not converted, hidden : ");
    if (IncludeBytes > SetupBytes) return;
    To << "Nothing converted.";
    if (PassedOver.Total) {
        const char* lead = " Options that convert more kinds : ";
        for (const auto& o : MoreKinds) {
            if (*o.Flag) continue;
            To << lead << o.Text;
            lead = ", ";
        }
    }
    To << '\n';
}

void ReportCensus() {
    const std::size_t bytes = OutputBytes();
    if (!CensusHasNews(bytes)) return;
    // Once the progress line is erased it stays so: no input is read here.
    EraseProgress();
    WriteCensus(std::cerr, bytes);
}

}  // namespace Trivex
