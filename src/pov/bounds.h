// The bounding box of the geometry written, kept for the scene that frames
// it. Owns SceneBox (what the include shows at its top level) and
// BoxInUse, the box the writers add to: SceneBox, or the box of the block
// being declared (names.h keeps one per block). Tracked only with
// ReadyScene on; the triangle, circle and insert writers add to it.
#pragma once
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

// SceneBox emptied and in use again, as at the start of a run.
void ResetBounds();

}  // namespace Trivex
