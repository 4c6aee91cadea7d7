// The HATCH writer (+w): its boundary rings, in the hatch's frame, filled
// by the even-odd rule (src/geom/triangulate) and written as flat triangles
// at the elevation, taken into the world. The hatch style decides which
// rings take part: all (normal), the outermost and their islands (outer),
// or the outermost alone (ignore). A pattern's lines are not drawn: its
// area is filled as a solid, a layer of half-transparent white over the
// texture making it a lighter tint (bare in a block, two veils of it). An
// MPOLYGON's rings are its boundary, drawn as wires as well. Reads
// HatchPoints and HatchRingEnds and may reorder them; writes through the
// shape and wire writers to Out.
#include <cmath>

#include <cstring>

#include "annotation.h"
#include "names.h"
#include "ocs.h"
#include "output.h"
#include "povout.h"
#include "wire.h"

namespace Trivex {

namespace {

// Half white over the colour: what the pattern's lines and gaps look like
// from afar.
constexpr const char* PatternTint = "texture { pigment { rgbt <1,1,1,0.5> } }\n";

// The identifier a pattern fill bare in a block is declared under, kept
// from the drawing's names (names.h).
char FillName[IdentifierSize];

const char* FillIdentifier() {
    if (!FillName[0]) std::strcpy(FillName, TextOf(Identifiers, ReserveIdentifier("Trivex_Fill")));
    return FillName;
}

// A pattern fill bare in a block takes the texture of what places the
// block, and POV-Ray layers nothing over an inherited texture. The fill is
// drawn bare, and a veil of the tint's half-transparent white lies a
// thousandth of the fill's size above it and one below: seen through
// either, it shows the lighter tint that the layered texture gives
// elsewhere. The veils cast no shadow. The fill is declared as a mesh,
// whose copies share its triangles in POV-Ray: as a union, each copy held
// its own, and such fills took five times the memory of solid ones. Writes
// the shape gathered.
void WriteVeiledFill(const Hatch_Type& Hatch, const Ocs_Type& ocs, long double size) {
    if (StandingShapeTriangles() == 0) return;
    const char* fill = FillIdentifier();
    const int L = index;
    Put(Indent(L));
    Put("#declare ");
    Put(fill);
    Put(" = mesh {\n");
    index = static_cast<std::int16_t>(L + 1);
    char layer[TextSize];
    std::memcpy(layer, Hatch.Layer, TextSize);
    // An overlay, though empty, keeps the triangles out of a block's held
    // mesh2 (+m): they are the declared fill's.
    WriteShape(layer, Hatch.Look, Multiple, "");
    index = static_cast<std::int16_t>(L);
    Put(Indent(L));
    Put("}\n");
    Put(Indent(L));
    Put("object { ");
    Put(fill);
    Put(" }\n");
    const long double up[3] = {0, 0, 1};
    long double dir[3];
    OcsToWorld(ocs, up, dir);
    for (int side = 1; side >= -1; side -= 2) {
        const long double d[3] = {side * dir[0] * size / 1000, side * dir[1] * size / 1000, side * dir[2] * size / 1000};
        Put(Indent(L));
        Put("object {\n");
        index = static_cast<std::int16_t>(L + 1);
        Put(Indent(index));
        Put(fill);
        Put("\n");
        WriteVectorLine("translate ", Rounded(d));
        Put(Indent(index));
        Put(PatternTint);
        Put(Indent(index));
        Put("no_shadow\n");
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n");
    }
}

std::int32_t RingStart(std::int32_t r) { return r == 0 ? 0 : HatchRingEnds[r - 1]; }

// 1 when the point lies inside ring r (even-odd, by the crossing count).
int InsideRing(const Point2& q, std::int32_t r) {
    const std::int32_t a = RingStart(r), b = HatchRingEnds[r];
    int inside = 0;
    for (std::int32_t i = a, j = b - 1; i < b; j = i++) {
        const Point2& p = HatchPoints[i];
        const Point2& o = HatchPoints[j];
        if ((p.y > q.y) != (o.y > q.y) && q.x < (o.x - p.x) * (q.y - p.y) / (o.y - p.y) + p.x) inside = !inside;
    }
    return inside;
}

// Keeps the rings nested at most deepest levels within others, moving
// their points together; the ring count and the ends follow.
void KeepRingsTo(Hatch_Type& Hatch, int deepest) {
    const std::int32_t rings = Hatch.RingCount;
    std::int32_t kept = 0, to = 0;
    // Depths first, on the rings as they stand, into the flags' slots.
    for (std::int32_t r = 0; r < rings; ++r) {
        int depth = 0;
        const Point2 q = HatchPoints[RingStart(r)];
        for (std::int32_t s = 0; s < rings; ++s)
            if (s != r && HatchRingEnds[s] - RingStart(s) >= 3 && InsideRing(q, s)) ++depth;
        HatchRingFlags[r] = depth;
    }
    std::int32_t from = 0;
    for (std::int32_t r = 0; r < rings; ++r) {
        const std::int32_t end = HatchRingEnds[r];
        if (HatchRingFlags[r] <= deepest) {
            for (std::int32_t i = from; i < end; ++i) HatchPoints[to++] = HatchPoints[i];
            HatchRingEnds[kept++] = to;
        }
        from = end;
    }
    Hatch.RingCount = kept;
    Hatch.PointCount = to;
}

}  // namespace

void ResetHatchWriter() { FillName[0] = '\0'; }

void WriteHatchOutline(Hatch_Type Hatch, WriteMode Mode) {
    const Ocs_Type ocs = OcsOf(Hatch.Normal);
    for (std::int32_t r = 0; r < Hatch.RingCount; ++r) {
        HatchCurve.Count = 0;
        for (std::int32_t i = RingStart(r); i < HatchRingEnds[r]; ++i) {
            const long double q[3] = {HatchPoints[i].x, HatchPoints[i].y, Hatch.Elevation};
            long double w[3];
            OcsToWorld(ocs, q, w);
            AddCurvePoint(HatchCurve, {w[0], w[1], w[2]});
        }
        // By value: the texture may change the layer name in place.
        char layer[TextSize];
        std::memcpy(layer, Hatch.Layer, TextSize);
        WriteWirePath(HatchCurve, 1, layer, Hatch.LineLook, Mode);
    }
}

void WriteHatchEntity(Hatch_Type Hatch, WriteMode Mode) {
    if (Hatch.RingCount == 0) return;
    // Outer: the outermost rings and their islands; ignore: the outermost.
    if (Hatch.Style == 1 || Hatch.Style == 2) KeepRingsTo(Hatch, Hatch.Style == 1 ? 1 : 0);
    HatchTriangles.Size = 0;
    if (TriangulateRings(HatchPoints, HatchRingEnds, Hatch.RingCount, HatchTriangles) == 0) return;
    const Ocs_Type ocs = OcsOf(Hatch.Normal);
    BeginShape();
    for (std::size_t t = 0; t + 2 < HatchTriangles.Size; t += 3) {
        point corner[3];
        for (int k = 0; k < 3; ++k) {
            const Point2& p = HatchPoints[HatchTriangles.Index[t + k]];
            const long double q[3] = {p.x, p.y, Hatch.Elevation};
            long double w[3];
            OcsToWorld(ocs, q, w);
            corner[k] = Rounded(w);
        }
        AddShapeSet(corner[0], corner[1], corner[2], corner[2]);
    }
    if (!Hatch.Solid && Mode == Multiple) {
        // The size of the rings kept, in their frame.
        double x0 = HatchPoints[0].x, x1 = x0, y0 = HatchPoints[0].y, y1 = y0;
        for (std::int32_t i = 1; i < Hatch.PointCount; ++i) {
            x0 = std::fmin(x0, HatchPoints[i].x), x1 = std::fmax(x1, HatchPoints[i].x);
            y0 = std::fmin(y0, HatchPoints[i].y), y1 = std::fmax(y1, HatchPoints[i].y);
        }
        WriteVeiledFill(Hatch, ocs, std::hypot(static_cast<long double>(x1) - x0, static_cast<long double>(y1) - y0));
        return;
    }
    WriteShape(Hatch.Layer, Hatch.Look, Mode, Hatch.Solid ? nullptr : PatternTint);
}

}  // namespace Trivex
