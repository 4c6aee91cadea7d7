// The reader of ACIS bodies, the modeller data of 3DSOLID, REGION, BODY and
// SURFACE entities: SAT text (in the entity's groups 1 and 3, each character
// substituted) and SAB binary (the ACDSDATA section), both into one list of
// records of tokens, then into the faces of the bodies with their surfaces
// and the loops of their edges. Owns the record store and the face store;
// nothing is written. Bad data gives a refusal, never a read past an end.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Trivex {

// --- the records, as SAT and SAB alike give them ---

enum AcisTokenKind : std::uint8_t {
    AcisNumber,   // Number (integers too)
    AcisPointer,  // Value: a record's number, -1 none
    AcisWord,     // a bare SAT word (forward, I, F, {): Value, Length in AcisChars
    AcisFlag,     // a SAB truth value: Value 0 or 1
    AcisText,     // a counted string: Value, Length in AcisChars
};

struct AcisToken_Type {
    double Number;
    std::int32_t Value;
    std::int32_t Length;
    AcisTokenKind Kind;
};

// Record k: its name (in AcisChars) and tokens First .. First + Count - 1.
// The header part (attribute pointer, the id of later versions) is kept.
struct AcisRecord_Type {
    std::int32_t Name;
    std::int32_t NameLength;
    std::int32_t First;
    std::int32_t Count;
};

struct AcisStore_Type {
    std::int32_t Version;  // the ACIS version of the data, 400, 700, 21800 ...
    AcisToken_Type* Tokens;
    std::int32_t TokenCount, TokenSlots;
    AcisRecord_Type* Records;
    std::int32_t RecordCount, RecordSlots;
    char* Chars;
    std::int32_t CharCount, CharSlots;
};
extern AcisStore_Type AcisStore;

// What the store and the face store may hold: past these a body is refused,
// so that memory stays bounded whatever the input.
constexpr std::int32_t AcisMaxTokens = 1 << 24;
constexpr std::int32_t AcisMaxRecords = 1 << 22;
constexpr std::int32_t AcisMaxChars = 1 << 26;

// The substitution of SAT text in DXF groups 1 and 3 undone in place: a
// blank stays, the characters 0x41 to 0x5E run backwards, '@' and '_' swap
// (after the caret, 0x5E, a blank is left out), every other one is XOR 0x5F.
// Returns the new length.
std::size_t DecodeSatLine(char* text, std::size_t length);

// Reads SAT text (lines joined by '\n', the three header lines first) or
// SAB bytes into AcisStore, replacing what it held. 1 when the data was
// read to its end marker or end; 0 when it is no such data or breaks off
// inside a record (the store is then empty).
int ReadSat(const char* text, std::size_t length);
int ReadSab(const unsigned char* bytes, std::size_t length);
// 1 when the bytes open as SAB does ("ACIS BinaryFile", "ASM BinaryFile").
int IsSab(const unsigned char* bytes, std::size_t length);

// --- the faces of the bodies ---

enum AcisSurfaceKind : std::uint8_t {
    AcisPlane,
    AcisCone,    // and the cylinder, a cone without taper
    AcisSphere,
    AcisTorus,
    AcisSpline,  // passed over
    AcisOtherSurface,
    AcisSurfaceKinds
};
extern const char* const AcisSurfaceNames[AcisSurfaceKinds];

// A surface in the body's own coordinates.
// plane:  Origin, Normal, Axis = the u direction;
// cone:   Origin = base centre, Normal = axis, Axis = major axis of the base
//         ellipse (its length the radius there), Ratio, Sine and Cosine of
//         the half angle (the radius grows by Sine / Cosine along Normal);
// sphere: Origin, Radius, Axis = where u and v are 0, Normal = the pole;
// torus:  Origin, Normal, Radius (major), Minor, Axis = where u and v are 0.
// Outward is 1 when the surface's own normal points away from its centre
// or axis, -1 when towards it.
struct AcisSurface_Type {
    AcisSurfaceKind Kind;
    double Origin[3], Normal[3], Axis[3];
    double Ratio, Radius, Minor, Sine, Cosine;
    int Outward;
};

enum AcisCurveKind : std::uint8_t { AcisStraight, AcisEllipse, AcisOtherCurve };

// An edge as its coedge runs it: from Start to End; an ellipse arc about
// Centre in the plane of Normal, Major its major axis, Ratio minor / major,
// run counter-clockwise about Normal when Forward is 1. Closed: a whole
// ellipse from Start round to Start.
struct AcisCoedge_Type {
    AcisCurveKind Curve;
    double Start[3], End[3];
    double Centre[3], Normal[3], Major[3], Ratio;
    int Forward;
    int Closed;
};

struct AcisLoop_Type {
    std::int32_t First, Count;  // in AcisCoedges
};

struct AcisFace_Type {
    AcisSurface_Type Surface;
    int Reversed;     // the face's normal against its surface's
    int DoubleSided;  // a sheet, seen from both sides
    std::int32_t FirstLoop, LoopCount;  // in AcisLoops
    std::int32_t Body;                  // in AcisBodies
};

// A body's transform: world = (own x Rows[0..2]) * Scale + Rows[3].
struct AcisBody_Type {
    double Rows[4][3];
    double Scale;
};

struct AcisModel_Type {
    AcisBody_Type* Bodies;
    std::int32_t BodyCount, BodySlots;
    AcisFace_Type* Faces;
    std::int32_t FaceCount, FaceSlots;
    AcisLoop_Type* Loops;
    std::int32_t LoopCount, LoopSlots;
    AcisCoedge_Type* Coedges;
    std::int32_t CoedgeCount, CoedgeSlots;
    // faces met by surface kind, the passed-over ones included
    std::int64_t FacesOf[AcisSurfaceKinds];
    // edges on curves of a kind the reader does not know (intcurve and
    // the like), taken as straight from end to end
    std::int64_t Unknown;
};
extern AcisModel_Type AcisModel;

// The bodies in AcisStore into AcisModel, replacing what it held: every
// body, lump, shell and face, with each face's loops on planes, cones,
// spheres and tori. Faces on other surfaces are counted in FacesOf and left
// out. Returns 1, or 0 when a record that the structure needs is missing,
// of the wrong kind or short of its fields (the model is then empty).
int ReadAcisModel();

// Gives the stores' memory back, as at program start (ResetProgram).
void ResetAcis();

}  // namespace Trivex
