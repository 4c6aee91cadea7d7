// The flat entity readers: one CIRCLE into Circle, one 3DFACE into Face3D,
// one INSERT (and the attributes that follow it) into Insert, and one
// DIMENSION into Insert as the placing of its block. Each reads In
// into Group from the group after the entity's name up to the next group
// with code 0, which it leaves pushed back for the walker. Only the fields
// set below are reset (the look always); every other field carries over
// from the last entity.
#include <cstring>

#include "group_quick.h"
#include "ocs.h"
#include "options.h"
#include "readers.h"

namespace Trivex {

void ReadCircle() {
    Circle.Look = DefaultLook;
    Circle.Thickness = 0.0f;
    Circle.Normal = ZUnit;
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 5: Assign(Circle.Handle, Group); break;
            case 8: Assign(Circle.Layer, Group); break;
            case 10: Assign(Circle.Center.x, Group); break;
            case 20: Assign(Circle.Center.y, Group); break;
            case 30: Assign(Circle.Center.z, Group); break;
            case 39: Assign(Circle.Thickness, Group); break;
            case 40: Assign(Circle.Radius, Group); break;
            case 210: Assign(Circle.Normal.x, Group); break;
            case 220: Assign(Circle.Normal.y, Group); break;
            case 230: Assign(Circle.Normal.z, Group); break;
            default: ReadLookGroup(Circle.Look); break;
        }
        In >> Group;
    }
    Group.lastread = 1;
}

// What Read3DFace does with a code: 0 to 11 the coordinate of that index
// among the corners' (corner * 3 + axis), or one of these.
enum FaceField { FaceLayer = 12, FaceEnd, FaceOther };
static int FaceFieldOf(int code) {
    const unsigned c = static_cast<unsigned>(code - 10);
    if (c < 30 && c % 10 < 4) return static_cast<int>(c % 10 * 3 + c / 10);
    return code == 8 ? FaceLayer : code == 0 ? FaceEnd : FaceOther;
}

static CodeOrder_Type FaceOrder;

// The code line as R12 writers write it, right-justified in three: its
// first four bytes, the last an LF, or the CR of a CR LF.
constexpr std::uint32_t CodeWord(int code, char end) {
    const char c[4] = {code < 100 ? ' ' : static_cast<char>('0' + code / 100),
                       code < 10 ? ' ' : static_cast<char>('0' + code / 10 % 10), static_cast<char>('0' + code % 10),
                       end};
    return static_cast<std::uint8_t>(c[0]) | static_cast<std::uint8_t>(c[1]) << 8 |
           static_cast<std::uint8_t>(c[2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(c[3])) << 24;
}
template <int CrLf>
inline int IsCodeLine(const unsigned char* p, int code) {
    std::uint32_t x;
    std::memcpy(&x, p, 4);
    return x == CodeWord(code, CrLf ? '\r' : '\n') && (!CrLf || p[4] == '\n');
}

// The usual 3DFACE after its name: its layer, the corners' coordinates
// in order, and the next entity's group 0, each code line in one form.
constexpr int UsualFaceCoordinateCodes[12] = {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33};
// Room for that face with values the quick ways take: the code lines, a
// layer of fewer than 16 bytes, and coordinates of at most 16.
constexpr std::uintptr_t UsualFaceRoom = 13 * 5 + 16 + 12 * 16;

// The layer line of the last usual face, as ShortTextLine took it: its
// bytes up to its LF, and what it stored. The same line gives the same
// text, so the next face's is one compare, and its next line's start is
// known without a search. At first an empty line.
struct KeptLayer_Type {
    alignas(16) unsigned char line[16] = {'\n'}, mask[16] = {0xFF};
    alignas(16) char text[32] = {};
    int length = 0;  // the LF's place
};
static KeptLayer_Type KeptLayer;
static inline const unsigned char* KeptLayerLine(const unsigned char* v, char* Value) {
    unsigned char x[16];
    std::memcpy(x, v, 16);
    std::uint64_t a[2], b[2], m[2];
    std::memcpy(a, x, 16);
    std::memcpy(b, KeptLayer.line, 16);
    std::memcpy(m, KeptLayer.mask, 16);
    if (((a[0] ^ b[0]) & m[0]) | ((a[1] ^ b[1]) & m[1])) return nullptr;
    // Stored in two halves, as ShortTextLine stores it, the writer loads it.
    std::memcpy(Value, KeptLayer.text, 16);
    std::memcpy(Value + 16, KeptLayer.text + 16, 16);
    return v + KeptLayer.length + 1;
}
static inline void KeepLayerLine(const unsigned char* v, const unsigned char* next, const char* Value) {
    if (!next) return;
    const int length = static_cast<int>(next - v) - 1;
    for (int i = 0; i < 16; ++i) {
        KeptLayer.mask[i] = i <= length ? 0xFF : 0;
        KeptLayer.line[i] = i <= length ? v[i] : 0;
    }
    std::memcpy(KeptLayer.text, Value, 32);
    KeptLayer.length = length;
}

// The next entity's name when it is another 3DFACE, as ReadPlacedValue
// would store it; where the next line starts, nullptr for any other.
alignas(32) static const char FaceName[32] = "3DFACE";
template <int CrLf>
static inline const unsigned char* KnownFaceName(const unsigned char* v) {
    std::uint64_t x;
    std::memcpy(&x, v, 8);
    constexpr std::uint64_t Name = 0x0045434146443300u;  // "3DFACE" from byte 1 on
    const std::uint64_t line = CrLf ? (x ^ (Name >> 8 | std::uint64_t{'\r'} << 48 | std::uint64_t{'\n'} << 56))
                                    : (x ^ (Name >> 8 | std::uint64_t{'\n'} << 48)) << 8;
    if (line != 0) return nullptr;
    // In two halves, as StoreValue stores it.
    std::memcpy(Group.value, FaceName, 16);
    std::memcpy(Group.value + 16, FaceName + 16, 16);
    Group.text = reinterpret_cast<const char*>(v);
    return v + 7 + CrLf;
}

// The usual face, its code lines known by one compare each: returns 1
// with the face read up to the next group 0's value, as the general loop
// reads it. At the first group that differs, or whose value the quick
// ways do not take, returns 0, having read what the general loop would
// have read up to there, and left Group's code and line and the code
// guess as it would: that loop goes on from there.
template <int Wide, int CrLf>
static inline int ReadUsualFace(PlacedInput_Type& r, const CodeGuess_Type*& guess) {
    constexpr int Code = 4 + CrLf;
#if defined(TRIVEX_WIDE_FLOATS)
    WideConstants_Type c;
    if constexpr (Wide) c = WideConstants();
#endif
    const std::int64_t line = Group.line;
    const unsigned char* p = r.next + Code;
    const unsigned char* next = KeptLayerLine(p, Face3D.Layer);
    if (!next) next = ShortTextLine(p, Face3D.Layer), KeepLayerLine(p, next, Face3D.Layer);
    if (!next) {
        Group.code = 8;
        Group.line = line + 2;
        guess = GuessAfter(FaceOrder, 8);
        ReadPlacedText(r, p, Face3D.Layer);
        return 0;
    }
    p = next;
    // Where the face leaves the layout before the group of coordinate k,
    // and where coordinate k's value is not for the quick ways.
    auto leave = [&](int k) {
        const int before = k ? UsualFaceCoordinateCodes[k - 1] : 8;
        Group.code = static_cast<std::int16_t>(before);
        Group.line = line + 2 * (k + 1);
        guess = GuessAfter(FaceOrder, before);
        r.next = p;
        return 0;
    };
    auto refuse = [&](int k) {
        const int code = UsualFaceCoordinateCodes[k];
        Group.code = static_cast<std::int16_t>(code);
        Group.line = line + 2 * (k + 2);
        guess = GuessAfter(FaceOrder, code);
        ReadPlacedFloat<Wide>(r, p + Code, PointCoordinateAt(Face3D.p, k));
        return 0;
    };
#if defined(TRIVEX_WIDE_FLOATS)
    if constexpr (Wide) {
        // Two groups at a time: the LFs of the 32 bytes at the first value
        // give its end, the next code line's and the second value's, so the
        // place of each pair waits on one search.
#pragma GCC unroll 6
        for (int k = 0; k < 12; k += 2) {
            if (!IsCodeLine<CrLf>(p, UsualFaceCoordinateCodes[k])) return leave(k);
            const unsigned char* v = p + Code;
            const std::uint64_t lf = LineFeeds32Wide(v, c);
            std::uint64_t later = lf & (lf - 1);
            later &= later - 1;
            // None among the 32 gives a place past every value's reach.
            next = FloatWideEndingAt(PointCoordinateAt(Face3D.p, k), v, v + std::countr_zero(lf), c);
            if (!next) return refuse(k);
            p = next;
            if (!IsCodeLine<CrLf>(p, UsualFaceCoordinateCodes[k + 1])) return leave(k + 1);
            // A second value ending past the 32 bytes looks for its own LF.
            if (__builtin_expect(later != 0, 1))
                next = FloatWideEndingAt(PointCoordinateAt(Face3D.p, k + 1), p + Code, v + std::countr_zero(later), c);
            else
                next = FloatLineWide(PointCoordinateAt(Face3D.p, k + 1), p + Code, c);
            if (!next) return refuse(k + 1);
            p = next;
        }
    } else
#endif
    {
#pragma GCC unroll 12
        for (int k = 0; k < 12; ++k) {
            if (!IsCodeLine<CrLf>(p, UsualFaceCoordinateCodes[k])) return leave(k);
            next = UsualFloatLine(PointCoordinateAt(Face3D.p, k), p + Code);
            if (!next) return refuse(k);
            p = next;
        }
    }
    if (!IsCodeLine<CrLf>(p, 0)) {
        Group.code = 33;
        Group.line = line + 26;
        guess = GuessAfter(FaceOrder, 33);
        r.next = p;
        return 0;
    }
    Group.code = 0;
    Group.line = line + 28;
    if (const unsigned char* after = KnownFaceName<CrLf>(p + Code)) {
        r.next = after;
        return 1;
    }
    ReadPlacedValue(r, p + Code);
    return 1;
}

// The corners' numbers are read where they stand in the input buffer:
// the usual face by its layout, any other from where that left it, group
// by group. Wide: by the vector unit's way, in the copy made for AVX2.
template <int Wide>
static inline void Read3DFaceIn() {
    Face3D.Look = DefaultLook;
    const CodeGuess_Type* guess = GuessAfter(FaceOrder, 0);
    PlacedInput_Type input;
    TakePlacedInput(input);
    if (reinterpret_cast<std::uintptr_t>(input.next) + UsualFaceRoom <= input.limit) {
        if (IsCodeLine<0>(input.next, 8)) {
            if (ReadUsualFace<Wide, 0>(input, guess)) goto read;
        } else if (IsCodeLine<1>(input.next, 8)) {
            if (ReadUsualFace<Wide, 1>(input, guess)) goto read;
        }
    }
    for (;;) {
        int field;
        const unsigned char* v = ReadPlacedCode<FaceFieldOf>(input, FaceOrder, guess, field);
        if (field < FaceLayer) {
            ReadPlacedFloat<Wide>(input, v, PointCoordinateAt(Face3D.p, field));
            continue;
        }
        if (field == FaceLayer) {
            ReadPlacedText(input, v, Face3D.Layer);
            continue;
        }
        ReadPlacedValue(input, v);
        if (field == FaceEnd) break;
        switch (Group.code) {
            case 5: Assign(Face3D.Handle, Group); break;
            default: ReadLookGroup(Face3D.Look); break;
        }
    }
read:
    GivePlacedInput(input);
    Group.lastread = 1;
}

#if defined(TRIVEX_WIDE_FLOATS)
// Flattened, so that the vector unit's parse is inlined here.
__attribute__((target("avx2,bmi,bmi2"), flatten, noinline)) static void Read3DFaceWide() { Read3DFaceIn<1>(); }
#else
static void Read3DFaceWide() { Read3DFaceIn<0>(); }
constexpr int WideBits = 0;
#endif

void Read3DFace() {
    if (WideFloats && WideBits)
        Read3DFaceWide();
    else
        Read3DFaceIn<0>();
}

// The fields of Insert that an INSERT or a DIMENSION leaves at their
// defaults when it does not give them.
static void ResetInsertPlacing() {
    Insert.Look = DefaultLook;
    Insert.Attributes = 0;
    Insert.Rotation = 0.0f;
    Insert.ColumnCount = 1;
    Insert.RowCount = 1;
    Insert.ColumnSpacing = 0.0f;
    Insert.RowSpacing = 0.0f;
    Insert.Scale = {1.0f, 1.0f, 1.0f};
    Insert.Normal = ZeroVector;
}

void ReadInsert() {
    ResetInsertPlacing();
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 2: Assign(Insert.Name, Group); break;
            case 5: Assign(Insert.Handle, Group); break;
            case 8: Assign(Insert.Layer, Group); break;
            case 10: Assign(Insert.Insertion.x, Group); break;
            case 20: Assign(Insert.Insertion.y, Group); break;
            case 30: Assign(Insert.Insertion.z, Group); break;
            case 41: Assign(Insert.Scale.x, Group); break;
            case 42: Assign(Insert.Scale.y, Group); break;
            case 43: Assign(Insert.Scale.z, Group); break;
            case 44: Assign(Insert.ColumnSpacing, Group); break;
            case 45: Assign(Insert.RowSpacing, Group); break;
            case 50: Assign(Insert.Rotation, Group); break;
            case 66: Assign(Insert.Attributes, Group); break;
            case 70: Assign(Insert.ColumnCount, Group); break;
            case 71: Assign(Insert.RowCount, Group); break;
            case 210: Assign(Insert.Normal.x, Group); break;
            case 220: Assign(Insert.Normal.y, Group); break;
            case 230: Assign(Insert.Normal.z, Group); break;
            default: ReadLookGroup(Insert.Look); break;
        }
        In >> Group;
    }
    if (Insert.Attributes == 1 && !WiresOn) {
        // The attributes are not converted: skip them and their SEQEND, and
        // the two groups after it (its layer, and a handle or the next entity).
        // Wires draw them: the walker reads them as entities of their own.
        while (!ValueIs("SEQEND")) In >> Group;
        In >> Group;
        In >> Group;
    }
    // Past a SEQEND with a handle the current group is its layer: that one
    // belongs to no one and is not handed back.
    if (Group.code == 0) Group.lastread = 1;
}

void ReadDimension() {
    // The block's members stand in the world already; group 12, in the
    // dimension's frame, moves the copies made by baseline and continued
    // dimensions and is mostly the origin.
    point at = ZeroVector, normal = ZUnit;
    Insert.Name[0] = '\0';
    std::strcpy(Insert.Layer, "0");
    ResetInsertPlacing();
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 2: Assign(Insert.Name, Group); break;
            case 5: Assign(Insert.Handle, Group); break;
            case 8: Assign(Insert.Layer, Group); break;
            case 12: Assign(at.x, Group); break;
            case 22: Assign(at.y, Group); break;
            case 32: Assign(at.z, Group); break;
            case 210: Assign(normal.x, Group); break;
            case 220: Assign(normal.y, Group); break;
            case 230: Assign(normal.z, Group); break;
            default: ReadLookGroup(Insert.Look); break;
        }
        In >> Group;
    }
    Insert.Insertion = OcsToWorld(OcsOf(normal), at);
    Group.lastread = 1;
}

}  // namespace Trivex
