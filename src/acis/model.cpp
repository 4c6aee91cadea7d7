// The bodies of the record store read into faces: body, lump, shell and
// face lists, each face's loops of coedges with their edges' ends and
// curves, the surfaces and the body's transform. The fields of each record
// are read in their order by a cursor that refuses a token of the wrong
// kind; the fields that later versions add or that only SAB has are passed
// over where their kind tells them apart. Owns AcisModel.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "acis.h"

namespace Trivex {

AcisModel_Type AcisModel;

const char* const AcisSurfaceNames[AcisSurfaceKinds] = {"plane", "cone", "sphere", "torus", "spline", "other"};

namespace {

// Past this version each record carries an id after its attribute, and
// most a pattern pointer as their first field.
constexpr std::int32_t TaggedVersion = 700;

struct Cursor {
    std::int32_t at, end;
    int bad;
};

const AcisToken_Type* Peek(const Cursor& c) { return c.at < c.end ? &AcisStore.Tokens[c.at] : nullptr; }

int RecordIs(std::int32_t k, const char* name) {
    if (k < 0 || k >= AcisStore.RecordCount) return 0;
    const AcisRecord_Type& r = AcisStore.Records[k];
    return std::strcmp(AcisStore.Chars + r.Name, name) == 0;
}

// 1 when record k's name ends with suffix ("-surface", "-curve").
int RecordEndsWith(std::int32_t k, const char* suffix) {
    const AcisRecord_Type& r = AcisStore.Records[k];
    const std::size_t n = std::strlen(suffix);
    return static_cast<std::size_t>(r.NameLength) >= n &&
           std::strcmp(AcisStore.Chars + r.Name + r.NameLength - n, suffix) == 0;
}

std::int32_t Pointer(Cursor& c) {
    const AcisToken_Type* t = Peek(c);
    if (!t || t->Kind != AcisPointer || t->Value >= AcisStore.RecordCount) {
        c.bad = 1;
        return -1;
    }
    ++c.at;
    return t->Value;
}

double Number(Cursor& c) {
    const AcisToken_Type* t = Peek(c);
    if (!t || t->Kind != AcisNumber || !std::isfinite(t->Number)) {
        c.bad = 1;
        return 0;
    }
    ++c.at;
    return t->Number;
}

void Vector(Cursor& c, double v[3]) {
    for (int k = 0; k < 3; ++k) v[k] = Number(c);
}

// A truth value: SAB's flag, or SAT's word compared with the true one.
int Flag(Cursor& c, const char* truth) {
    const AcisToken_Type* t = Peek(c);
    if (!t || (t->Kind != AcisFlag && t->Kind != AcisWord)) {
        c.bad = 1;
        return 0;
    }
    ++c.at;
    if (t->Kind == AcisFlag) return t->Value;
    return std::strcmp(AcisStore.Chars + t->Value, truth) == 0;
}

void SkipNumberIfAny(Cursor& c) {
    const AcisToken_Type* t = Peek(c);
    if (t && t->Kind == AcisNumber) ++c.at;
}

void SkipPointerIfAny(Cursor& c) {
    const AcisToken_Type* t = Peek(c);
    if (t && t->Kind == AcisPointer) ++c.at;
}

// The intervals of a curve's or surface's bounds: "I", or "F" and a number
// (SAB: flag 0, or flag 1 and a number). Any that are there are passed over.
void SkipIntervals(Cursor& c) {
    for (;;) {
        const AcisToken_Type* t = Peek(c);
        if (!t) return;
        int finite;
        if (t->Kind == AcisFlag) finite = t->Value;
        else if (t->Kind == AcisWord && std::strcmp(AcisStore.Chars + t->Value, "I") == 0) finite = 0;
        else if (t->Kind == AcisWord && std::strcmp(AcisStore.Chars + t->Value, "F") == 0) finite = 1;
        else return;
        ++c.at;
        if (finite) SkipNumberIfAny(c);
    }
}

// The cursor at the first field of record k, which must be named name
// (nullptr: any), past its attribute pointer, its id and (pattern set) its
// pattern pointer.
Cursor Open(std::int32_t k, const char* name, int pattern) {
    Cursor c{0, 0, 1};
    if (k < 0 || k >= AcisStore.RecordCount || (name && !RecordIs(k, name))) return c;
    const AcisRecord_Type& r = AcisStore.Records[k];
    c = {r.First, r.First + r.Count, 0};
    Pointer(c);
    if (AcisStore.Version >= TaggedVersion) {
        Number(c);
        if (pattern) SkipPointerIfAny(c);
    }
    return c;
}

int Unit(double v[3]) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n > 0) || !std::isfinite(n)) return 0;
    for (int k = 0; k < 3; ++k) v[k] /= n;
    return 1;
}

// Axis made square to normal (both unit); 0 when they are parallel.
int SquareTo(double axis[3], const double normal[3]) {
    const double d = axis[0] * normal[0] + axis[1] * normal[1] + axis[2] * normal[2];
    for (int k = 0; k < 3; ++k) axis[k] -= d * normal[k];
    return Unit(axis);
}

// Any vector square to the unit normal.
void AnySquare(const double n[3], double a[3]) {
    const double t[3] = {std::fabs(n[0]) < 0.9 ? 1.0 : 0.0, std::fabs(n[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    for (int k = 0; k < 3; ++k) a[k] = t[k];
    SquareTo(a, n);
}

int ReadSurface(std::int32_t k, AcisSurface_Type& s) {
    s = {};
    s.Outward = 1;
    s.Ratio = 1;
    if (k < 0 || k >= AcisStore.RecordCount || !RecordEndsWith(k, "-surface")) return 0;
    Cursor c = Open(k, nullptr, 1);
    if (RecordIs(k, "plane-surface")) {
        s.Kind = AcisPlane;
        Vector(c, s.Origin);
        Vector(c, s.Normal);
        Vector(c, s.Axis);
        if (c.bad || !Unit(s.Normal)) return 0;
        if (!SquareTo(s.Axis, s.Normal)) AnySquare(s.Normal, s.Axis);
        return 1;
    }
    if (RecordIs(k, "cone-surface")) {
        s.Kind = AcisCone;
        Vector(c, s.Origin);
        Vector(c, s.Normal);
        Vector(c, s.Axis);
        s.Ratio = Number(c);
        SkipIntervals(c);
        s.Sine = Number(c);
        s.Cosine = Number(c);
        if (c.bad || !Unit(s.Normal) || !(s.Cosine != 0) || !(s.Ratio != 0)) return 0;
        s.Outward = s.Cosine < 0 ? -1 : 1;
        if (s.Ratio < 0) s.Ratio = -s.Ratio;
        // The axis keeps its length, the radius of the base.
        const double d = s.Axis[0] * s.Normal[0] + s.Axis[1] * s.Normal[1] + s.Axis[2] * s.Normal[2];
        for (int j = 0; j < 3; ++j) s.Axis[j] -= d * s.Normal[j];
        s.Radius = std::sqrt(s.Axis[0] * s.Axis[0] + s.Axis[1] * s.Axis[1] + s.Axis[2] * s.Axis[2]);
        if (!(s.Radius > 0)) return 0;
        return 1;
    }
    if (RecordIs(k, "sphere-surface")) {
        s.Kind = AcisSphere;
        Vector(c, s.Origin);
        s.Radius = Number(c);
        Vector(c, s.Axis);
        Vector(c, s.Normal);
        if (c.bad || !(s.Radius != 0)) return 0;
        s.Outward = s.Radius < 0 ? -1 : 1;
        s.Radius = std::fabs(s.Radius);
        if (!Unit(s.Normal)) s.Normal[0] = s.Normal[1] = 0, s.Normal[2] = 1;
        if (!SquareTo(s.Axis, s.Normal)) AnySquare(s.Normal, s.Axis);
        return 1;
    }
    if (RecordIs(k, "torus-surface")) {
        s.Kind = AcisTorus;
        Vector(c, s.Origin);
        Vector(c, s.Normal);
        s.Radius = Number(c);
        s.Minor = Number(c);
        Vector(c, s.Axis);
        if (c.bad || !Unit(s.Normal) || !(s.Minor != 0)) return 0;
        s.Outward = s.Minor < 0 ? -1 : 1;
        s.Minor = std::fabs(s.Minor);
        if (!SquareTo(s.Axis, s.Normal)) AnySquare(s.Normal, s.Axis);
        return 1;
    }
    s.Kind = RecordIs(k, "spline-surface") ? AcisSpline : AcisOtherSurface;
    return 1;
}

int ReadPoint(std::int32_t vertex, double p[3]) {
    Cursor c = Open(vertex, "vertex", 1);
    Pointer(c);  // its edge
    SkipNumberIfAny(c);  // SAB's use count
    const std::int32_t point = Pointer(c);
    if (c.bad) return 0;
    Cursor d = Open(point, "point", 1);
    Vector(d, p);
    return !d.bad;
}

// The coedge's edge, its ends and curve, as the coedge runs it.
int ReadCoedge(std::int32_t k, AcisCoedge_Type& e, std::int32_t* next) {
    Cursor c = Open(k, "coedge", 1);
    *next = Pointer(c);
    Pointer(c);  // previous
    Pointer(c);  // partner
    const std::int32_t edge = Pointer(c);
    const int reversed = Flag(c, "reversed");
    if (c.bad) return 0;
    Cursor d = Open(edge, "edge", 1);
    const std::int32_t start = Pointer(d);
    SkipNumberIfAny(d);  // its parameter, in later versions
    const std::int32_t end = Pointer(d);
    SkipNumberIfAny(d);
    Pointer(d);  // the edge's first coedge
    const std::int32_t curve = Pointer(d);
    const int edgeReversed = Flag(d, "reversed");
    if (d.bad) return 0;
    e = {};
    e.Ratio = 1;
    e.Curve = AcisOtherCurve;
    if (curve >= 0 && RecordIs(curve, "ellipse-curve")) {
        Cursor f = Open(curve, nullptr, 1);
        Vector(f, e.Centre);
        Vector(f, e.Normal);
        Vector(f, e.Major);
        e.Ratio = Number(f);
        if (f.bad || !Unit(e.Normal) || !(e.Ratio != 0)) return 0;
        e.Ratio = std::fabs(e.Ratio);
        const double d0 = e.Major[0] * e.Normal[0] + e.Major[1] * e.Normal[1] + e.Major[2] * e.Normal[2];
        for (int j = 0; j < 3; ++j) e.Major[j] -= d0 * e.Normal[j];
        if (!(e.Major[0] * e.Major[0] + e.Major[1] * e.Major[1] + e.Major[2] * e.Major[2] > 0)) return 0;
        e.Curve = AcisEllipse;
    } else if (curve >= 0 && RecordIs(curve, "straight-curve")) {
        e.Curve = AcisStraight;
    } else if (curve >= 0 && !RecordEndsWith(curve, "-curve")) {
        return 0;
    }
    if (e.Curve != AcisStraight && e.Curve != AcisEllipse) ++AcisModel.Unknown;
    // A closed curve may have no vertex at all: it starts at its major axis.
    double a[3], b[3];
    const int haveA = start >= 0 && ReadPoint(start, a);
    const int haveB = end >= 0 && ReadPoint(end, b);
    if ((start >= 0 && !haveA) || (end >= 0 && !haveB)) return 0;
    if (!haveA || !haveB) {
        if (e.Curve != AcisEllipse) return 0;
        for (int j = 0; j < 3; ++j) a[j] = b[j] = e.Centre[j] + e.Major[j];
    }
    e.Closed = start == end;
    const double* from = reversed ? b : a;
    const double* to = reversed ? a : b;
    for (int j = 0; j < 3; ++j) {
        e.Start[j] = from[j];
        e.End[j] = to[j];
    }
    e.Forward = reversed == edgeReversed;
    return 1;
}

int Grow(void** array, std::int32_t* slots, std::int64_t wanted, std::size_t size_of) {
    if (wanted < *slots) return 1;
    if (wanted >= AcisMaxRecords) return 0;
    std::int64_t n = *slots > 0 ? *slots : 64;
    while (n <= wanted) n *= 2;
    void* grown = std::realloc(*array, static_cast<std::size_t>(n) * size_of);
    if (!grown) return 0;
    *array = grown;
    *slots = static_cast<std::int32_t>(n);
    return 1;
}

template <class T>
int Room(T*& array, std::int32_t& slots, std::int32_t count) {
    void* p = array;
    const int ok = Grow(&p, &slots, count, sizeof(T));
    array = static_cast<T*>(p);
    return ok;
}

// Each record is walked once: a list that runs back into itself ends there.
unsigned char* Seen = nullptr;
std::int32_t SeenSlots = 0;

int FirstVisit(std::int32_t k) {
    if (k < 0 || k >= AcisStore.RecordCount || Seen[k]) return 0;
    Seen[k] = 1;
    return 1;
}

int ReadLoops(std::int32_t loop, AcisFace_Type& f) {
    f.FirstLoop = AcisModel.LoopCount;
    while (loop >= 0 && FirstVisit(loop)) {
        Cursor c = Open(loop, "loop", 1);
        const std::int32_t nextLoop = Pointer(c);
        const std::int32_t first = Pointer(c);
        if (c.bad || !Room(AcisModel.Loops, AcisModel.LoopSlots, AcisModel.LoopCount)) return 0;
        AcisLoop_Type& l = AcisModel.Loops[AcisModel.LoopCount];
        l = {AcisModel.CoedgeCount, 0};
        for (std::int32_t k = first; k >= 0 && FirstVisit(k);) {
            if (!Room(AcisModel.Coedges, AcisModel.CoedgeSlots, AcisModel.CoedgeCount)) return 0;
            std::int32_t next;
            if (!ReadCoedge(k, AcisModel.Coedges[AcisModel.CoedgeCount], &next)) return 0;
            ++AcisModel.CoedgeCount;
            ++l.Count;
            k = next;
        }
        ++AcisModel.LoopCount;
        ++f.LoopCount;
        loop = nextLoop;
    }
    return 1;
}

int ReadFaces(std::int32_t face, std::int32_t body) {
    while (face >= 0 && FirstVisit(face)) {
        Cursor c = Open(face, "face", 1);
        const std::int32_t next = Pointer(c);
        const std::int32_t loop = Pointer(c);
        Pointer(c);  // shell
        Pointer(c);  // subshell
        const std::int32_t surface = Pointer(c);
        const int reversed = Flag(c, "reversed");
        const int sides = Flag(c, "double");
        if (c.bad) return 0;
        AcisFace_Type f{};
        if (!ReadSurface(surface, f.Surface)) return 0;
        ++AcisModel.FacesOf[f.Surface.Kind];
        f.Reversed = reversed;
        f.DoubleSided = sides;
        f.Body = body;
        if (f.Surface.Kind < AcisSpline) {
            if (!ReadLoops(loop, f)) return 0;
            if (!Room(AcisModel.Faces, AcisModel.FaceSlots, AcisModel.FaceCount)) return 0;
            AcisModel.Faces[AcisModel.FaceCount++] = f;
        }
        face = next;
    }
    return 1;
}

int ReadTransform(std::int32_t k, AcisBody_Type& b) {
    Cursor c = Open(k, "transform", 0);
    SkipPointerIfAny(c);
    for (int r = 0; r < 4; ++r) Vector(c, b.Rows[r]);
    b.Scale = Number(c);
    return !c.bad;
}

int ReadBody(std::int32_t k) {
    Cursor c = Open(k, "body", 1);
    std::int32_t lump = Pointer(c);
    Pointer(c);  // wire
    const std::int32_t transform = Pointer(c);
    if (c.bad || !Room(AcisModel.Bodies, AcisModel.BodySlots, AcisModel.BodyCount)) return 0;
    AcisBody_Type& b = AcisModel.Bodies[AcisModel.BodyCount];
    b = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, 1};
    if (transform >= 0 && !ReadTransform(transform, b)) return 0;
    const std::int32_t body = AcisModel.BodyCount++;
    while (lump >= 0 && FirstVisit(lump)) {
        Cursor l = Open(lump, "lump", 1);
        const std::int32_t nextLump = Pointer(l);
        std::int32_t shell = Pointer(l);
        if (l.bad) return 0;
        while (shell >= 0 && FirstVisit(shell)) {
            Cursor s = Open(shell, "shell", 1);
            const std::int32_t nextShell = Pointer(s);
            Pointer(s);  // subshell
            const std::int32_t face = Pointer(s);
            if (s.bad || !ReadFaces(face, body)) return 0;
            shell = nextShell;
        }
        lump = nextLump;
    }
    return 1;
}

}  // namespace

int ReadAcisModel() {
    AcisModel.BodyCount = AcisModel.FaceCount = AcisModel.LoopCount = AcisModel.CoedgeCount = 0;
    for (auto& n : AcisModel.FacesOf) n = 0;
    AcisModel.Unknown = 0;
    if (!Room(Seen, SeenSlots, AcisStore.RecordCount)) return 0;
    std::memset(Seen, 0, static_cast<std::size_t>(AcisStore.RecordCount) + 1);
    int ok = 1;
    for (std::int32_t k = 0; k < AcisStore.RecordCount && ok; ++k)
        if (RecordIs(k, "body")) ok = ReadBody(k);
    if (!ok) {
        AcisModel.BodyCount = AcisModel.FaceCount = AcisModel.LoopCount = AcisModel.CoedgeCount = 0;
        return 0;
    }
    return 1;
}

void ResetAcisStore();

void ResetAcis() {
    ResetAcisStore();
    std::free(AcisModel.Bodies);
    std::free(AcisModel.Faces);
    std::free(AcisModel.Loops);
    std::free(AcisModel.Coedges);
    AcisModel = {};
    std::free(Seen);
    Seen = nullptr;
    SeenSlots = 0;
}

}  // namespace Trivex
