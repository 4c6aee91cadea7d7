// The bounding box of the geometry written, kept for the scene that frames
// it, and a bounded sample of the points drawn, from which the scene finds
// the dense part of a drawing that a few far-off objects would shrink to a
// speck. Owns SceneBox and SceneSample (what the include shows at its top
// level) and BoxInUse and SampleInUse, what the writers add to: those, or
// the block being declared (names.h keeps a box and a dense box per block).
// Tracked only with ReadyScene on.
#pragma once
#include <cstdint>
#include <limits>

#include "vector.h"

namespace Trivex {

struct Box_Type {
    point min;
    point max;  // min above max in any axis: the box holds nothing
};

constexpr float Huge = std::numeric_limits<float>::infinity();
constexpr Box_Type EmptyBox = {{Huge, Huge, Huge}, {-Huge, -Huge, -Huge}};

extern Box_Type SceneBox;
extern Box_Type* BoxInUse;

inline bool BoxIsEmpty(const Box_Type& b) { return !(b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z); }

// A NaN coordinate is left out by the comparisons themselves.
inline void AddPoint(Box_Type& b, point p) {
    b.min.x = p.x < b.min.x ? p.x : b.min.x;
    b.min.y = p.y < b.min.y ? p.y : b.min.y;
    b.min.z = p.z < b.min.z ? p.z : b.min.z;
    b.max.x = p.x > b.max.x ? p.x : b.max.x;
    b.max.y = p.y > b.max.y ? p.y : b.max.y;
    b.max.z = p.z > b.max.z ? p.z : b.max.z;
}

// A sphere's box: a disc or a cylinder end of that radius, in any plane.
void AddBall(Box_Type& b, point centre, float radius);
// The box of a placed block: scaled by the factors about the origin, then
// moved by the offset.
void AddPlacedBox(Box_Type& b, const Box_Type& block, point scale, point offset);
void AddBox(Box_Type& b, const Box_Type& other);

// A sample of the objects drawn, each as its box, of at most SampleSize:
// each box kept stands for Stride of the Weight added. When it is full
// every other box is dropped and the stride doubles, so the kept ones stay
// spread evenly over all that was added, in the order it came; no chance
// is involved, so a drawing frames the same on every run.
constexpr std::int32_t SampleSize = 4096;
struct Sample_Type {
    Box_Type o[SampleSize];
    std::int32_t Count;
    double Stride;
    double Weight;
};
extern Sample_Type SceneSample;
extern Sample_Type* SampleInUse;

// A box that stands for Weight objects drawn there (an empty or a
// non-finite one is left out).
void AddSample(Sample_Type& s, const Box_Type& b, double weight);
// Per axis, the box from the Share quantile of the corners (min and max)
// of the sample's boxes to their 1 - Share quantile; empty when the sample is.
Box_Type QuantileBox(const Sample_Type& s, double share);
// The share of the sample's boxes not wholly inside the box.
double ShareOutside(const Sample_Type& s, const Box_Type& b);

// The dense part of what was drawn: a core, the box from the 25 % to the
// 75 % quantile of the sample's corners on each axis, grown to hold every
// corner within half its own diagonal of it, again and again until no more
// are; what lies farther out, a gap wider than that away, is left out (an
// object's far-off end too: a long line from the drawing to far away). The
// same from the 10 % and the 2 % quantiles, and the largest of the three
// that the box of all drawn (Whole) is more than FrameRatio times as large
// as by its diagonal; Whole when there is none, or the sample is empty.
constexpr double FrameRatio = 3;
Box_Type DenseBox(const Sample_Type& s, const Box_Type& whole);

// The object being written: the box its points fill.
extern Box_Type ObjectBox;
// A point drawn: to the box in use and the object's.
inline void AddDrawn(point p) {
    AddPoint(*BoxInUse, p);
    AddPoint(ObjectBox, p);
}
void AddDrawnBall(point centre, float radius);
// The object is done: its box goes to the sample in use.
void EndObject();

// A block's members begin, and end: their sample's dense part (moved by
// Shift as the members are) and the objects it holds.
void StartBlockSample();
void EndBlockSample(Box_Type& dense, double& weight, point shift, const Box_Type& whole);

// SceneBox and SceneSample emptied and in use again, as at the start of a run.
void ResetBounds();

}  // namespace Trivex
