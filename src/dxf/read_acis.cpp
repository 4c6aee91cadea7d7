// The ACIS entities (+f): 3DSOLID, REGION, BODY and the SURFACE kinds into
// AcisEntity, and their data into AcisData: up to R2010 the SAT lines of
// groups 1 and 3, decoded as they come (a group 1 starts a line, a group 3
// goes on with it). From R2013 the data is SAB in the ACDSDATA section at
// the end of the file, tied to the entity by its handle: at the first
// entity without SAT lines a second reader of the input looks ahead once
// for that section and keeps its bodies by handle. Owns AcisEntity,
// AcisData and the index of the binary bodies.
#include <cstdlib>
#include <cstring>

#include <iostream>

#include "acis/acis.h"
#include "census.h"
#include "geom/tessellate.h"
#include "geometry.h"
#include "progress.h"
#include "shown_text.h"
#include "readers.h"

namespace Trivex {

AcisEntity_Type AcisEntity;
unsigned char* AcisData = nullptr;
std::size_t AcisDataSize = 0;

namespace {

std::size_t AcisDataSlots = 0;
// The most data one entity, or all binary bodies together, may hold.
constexpr std::size_t MaxAcisData = std::size_t{1} << 28;

const char* const AcisKinds[] = {"3DSOLID",        "REGION",         "BODY",          "SURFACE",
                                 "PLANESURFACE",   "EXTRUDEDSURFACE", "LOFTEDSURFACE", "REVOLVEDSURFACE",
                                 "SWEPTSURFACE",   "NURBSURFACE"};

// Makes room for n more bytes in a growing array; 0 past MaxAcisData or
// when memory is out.
int MoreRoom(unsigned char*& array, std::size_t& slots, std::size_t used, std::size_t n) {
    if (n > MaxAcisData - used) return 0;
    if (used + n <= slots) return 1;
    std::size_t grown = slots ? slots : 4096;
    while (grown < used + n) grown *= 2;
    void* p = std::realloc(array, grown);
    if (!p) return 0;
    array = static_cast<unsigned char*>(p);
    slots = grown;
    return 1;
}

// --- the binary bodies of ACDSDATA, by handle ---

struct BinaryBody {
    char Handle[24];
    std::size_t Offset, Length;
};
BinaryBody* Bodies = nullptr;
std::size_t BodyCount = 0, BodySlots = 0;
unsigned char* BinaryBytes = nullptr;
std::size_t BinarySize = 0, BinarySlots = 0;
int LookedAhead = 0;  // 1 once the section has been looked for

Input_Type Ahead;
Group_Type AheadGroup;

int HexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int AheadIs(const char* word) { return std::strcmp(ValueText(AheadGroup), word) == 0; }

void AddBody(const char* handle, std::size_t offset) {
    if (BodyCount == BodySlots) {
        const std::size_t n = BodySlots ? 2 * BodySlots : 64;
        void* p = std::realloc(Bodies, n * sizeof(BinaryBody));
        if (!p) return;
        Bodies = static_cast<BinaryBody*>(p);
        BodySlots = n;
    }
    BinaryBody& b = Bodies[BodyCount++];
    std::strncpy(b.Handle, handle, sizeof b.Handle - 1);
    b.Handle[sizeof b.Handle - 1] = '\0';
    b.Offset = offset;
    b.Length = BinarySize - offset;
}

int ByHandle(const void* a, const void* b) {
    return std::strcmp(static_cast<const BinaryBody*>(a)->Handle, static_cast<const BinaryBody*>(b)->Handle);
}

// The records of ACDSDATA: each ACDSRECORD with a handle (320) and an
// ASM_Data part whose 310 groups hold its bytes in hex.
void ReadAheadSection() {
    char handle[24] = "";
    int asmData = 0, record = 0;
    std::size_t start = BinarySize;
    for (;;) {
        Ahead >> AheadGroup;
        if (AheadGroup.code == 0) {
            if (record && asmData && handle[0]) AddBody(handle, start);
            handle[0] = '\0';
            asmData = 0;
            start = BinarySize;
            if (AheadIs("ENDSEC") || AheadIs("EOF")) return;
            // The schemas come first, then the records.
            record = AheadIs("ACDSRECORD");
            continue;
        }
        if (!record) continue;
        if (AheadGroup.code == 320) {
            std::strncpy(handle, ValueText(AheadGroup), sizeof handle - 1);
            handle[sizeof handle - 1] = '\0';
        } else if (AheadGroup.code == 2) {
            asmData = AheadIs("ASM_Data");
        } else if (AheadGroup.code == 310 && asmData) {
            const char* v = ValueText(AheadGroup);
            const std::size_t n = std::strlen(v) / 2;
            if (!MoreRoom(BinaryBytes, BinarySlots, BinarySize, n)) continue;
            for (std::size_t i = 0; i < n; ++i) {
                const int hi = HexDigit(v[2 * i]), lo = HexDigit(v[2 * i + 1]);
                if (hi < 0 || lo < 0) break;
                BinaryBytes[BinarySize++] = static_cast<unsigned char>(hi << 4 | lo);
            }
        }
    }
}

// Reads the input again from its start up to the ACDSDATA section and
// keeps its bodies; nothing when it cannot be read again.
void LookAhead() {
    LookedAhead = 1;
    if (!ReopenInput(Ahead)) return;
    AheadGroup = {};
    const int progress = ProgressOn;
    ProgressOn = 0;
    for (;;) {
        Ahead >> AheadGroup;
        if (AheadGroup.code != 0) continue;
        if (AheadIs("EOF")) break;
        if (!AheadIs("SECTION")) continue;
        Ahead >> AheadGroup;
        if (AheadIs("ACDSDATA")) {
            ReadAheadSection();
            break;
        }
    }
    ProgressOn = progress;
    CloseInputCopy(Ahead);
    if (BodyCount > 1) std::qsort(Bodies, BodyCount, sizeof(BinaryBody), ByHandle);
}

}  // namespace

int IsAcisKind(const char* Name) {
    for (const char* k : AcisKinds)
        if (std::strcmp(Name, k) == 0) return 1;
    return 0;
}

void ReadAcisEntity() {
    AcisEntity.Look = DefaultLook;
    // The handle finds the binary data: none may carry over.
    AcisEntity.Handle[0] = '\0';
    AcisEntity.Form = AcisNone;
    std::strncpy(AcisEntity.Kind, ValueText(Group), sizeof AcisEntity.Kind - 1);
    AcisEntity.Kind[sizeof AcisEntity.Kind - 1] = '\0';
    AcisDataSize = 0;
    int lines = 0, tooLarge = 0;
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 5: Assign(AcisEntity.Handle, Group); break;
            case 8: Assign(AcisEntity.Layer, Group); break;
            case 1:
            case 3: {
                const char* v = ValueText(Group);
                const std::size_t n = std::strlen(v);
                const int newLine = Group.code == 1 && lines > 0;
                if (Group.code == 1 || lines == 0) ++lines;
                if (!MoreRoom(AcisData, AcisDataSlots, AcisDataSize, n + 1)) {
                    tooLarge = 1;
                    break;
                }
                if (newLine) AcisData[AcisDataSize++] = '\n';
                char* at = reinterpret_cast<char*>(AcisData + AcisDataSize);
                std::memcpy(at, v, n);
                AcisDataSize += DecodeSatLine(at, n);
                break;
            }
            default: ReadLookGroup(AcisEntity.Look); break;
        }
        In >> Group;
    }
    Group.lastread = 1;
    if (tooLarge) AcisEntity.Form = AcisTooLarge;
    else if (lines) AcisEntity.Form = AcisSatForm;
}

int FindAcisBinary(const char* Handle, const unsigned char** Data, std::size_t* Length) {
    if (!LookedAhead) LookAhead();
    BinaryBody key;
    std::strncpy(key.Handle, Handle, sizeof key.Handle - 1);
    key.Handle[sizeof key.Handle - 1] = '\0';
    const void* found = BodyCount ? std::bsearch(&key, Bodies, BodyCount, sizeof(BinaryBody), ByHandle) : nullptr;
    if (!found) return 0;
    const BinaryBody& b = *static_cast<const BinaryBody*>(found);
    *Data = BinaryBytes + b.Offset;
    *Length = b.Length;
    return 1;
}

AcisCensus_Type AcisCensus;

namespace {

void WarnPassedOver(const char* why) {
    EraseProgress();
    std::cerr << "Warning : " << AcisEntity.Kind << " "
              << Escaped{AcisEntity.Handle[0] ? AcisEntity.Handle : "(no handle)"} << " " << why << ", passed over.\n";
    CountPassedOver(AcisEntity.Kind);
    ++AcisCensus.PassedOver;
}

}  // namespace

int MakeAcisMesh() {
    SolidMesh.PointCount = SolidMesh.TriangleCount = 0;
    int read = 0;
    if (AcisEntity.Form == AcisTooLarge) {
        WarnPassedOver("holds more ACIS data than is read");
        return 0;
    }
    if (AcisEntity.Form == AcisSatForm) {
        read = ReadSat(reinterpret_cast<const char*>(AcisData), AcisDataSize);
    } else {
        const unsigned char* data;
        std::size_t length;
        if (!FindAcisBinary(AcisEntity.Handle, &data, &length)) {
            WarnPassedOver("has no ACIS data that can be found");
            return 0;
        }
        read = ReadSab(data, length);
    }
    if (!read || !ReadAcisModel()) {
        WarnPassedOver("has ACIS data that cannot be read");
        return 0;
    }
    if (!TessellateAcisModel()) {
        WarnPassedOver("has more faces than are tessellated");
        return 0;
    }
    ++AcisCensus.Converted;
    for (int k = 0; k < AcisSurfaceKinds; ++k) AcisCensus.FacesOf[k] += AcisModel.FacesOf[k];
    AcisCensus.FacesDrawn += SolidMesh.FacesDrawn;
    AcisCensus.FacesLeft += SolidMesh.FacesLeft;
    AcisCensus.StraightEdges += AcisModel.Unknown;
    for (std::int64_t k = 0; k < AcisModel.FacesOf[AcisSpline]; ++k) CountPassedOver("ACIS face on a spline");
    for (std::int64_t k = 0; k < AcisModel.FacesOf[AcisOtherSurface]; ++k)
        CountPassedOver("ACIS face on another surface");
    for (std::int64_t k = 0; k < SolidMesh.FacesLeft; ++k) CountPassedOver("ACIS face without a region");
    return 1;
}

void ResetAcisEntities() {
    AcisCensus = {};
    std::free(AcisData);
    AcisData = nullptr;
    AcisDataSize = AcisDataSlots = 0;
    std::free(Bodies);
    Bodies = nullptr;
    BodyCount = BodySlots = 0;
    std::free(BinaryBytes);
    BinaryBytes = nullptr;
    BinarySize = BinarySlots = 0;
    LookedAhead = 0;
    AcisEntity = {};
    CloseInputCopy(Ahead);
}

}  // namespace Trivex
