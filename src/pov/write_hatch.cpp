// The HATCH writer (+w): its boundary rings, in the hatch's frame, filled
// by the even-odd rule (src/geom/triangulate) and written as flat triangles
// at the elevation, taken into the world. The hatch style decides which
// rings take part: all (normal), the outermost and their islands (outer),
// or the outermost alone (ignore). A pattern's lines are not drawn: its
// area is filled as a solid, a layer of half-transparent white over the
// texture making it a lighter tint. An MPOLYGON's rings are its boundary,
// drawn as wires as well. Reads HatchPoints and HatchRingEnds and may
// reorder them; writes through the shape and wire writers to Out.
#include <cmath>

#include <cstring>

#include "annotation.h"
#include "ocs.h"
#include "povout.h"
#include "wire.h"

namespace Trivex {

namespace {

// Half white over the colour: what the pattern's lines and gaps look like
// from afar.
constexpr const char* PatternTint = "texture { pigment { rgbt <1,1,1,0.5> } }\n";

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
    WriteShape(Hatch.Layer, Hatch.Look, Mode, Hatch.Solid ? nullptr : PatternTint);
}

}  // namespace Trivex
