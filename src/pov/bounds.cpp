// The bounding boxes of the written geometry.
#include "bounds.h"

#include <cmath>

namespace Trivex {

Box_Type SceneBox = EmptyBox;
Box_Type* BoxInUse = &SceneBox;

void AddBox(Box_Type& b, const Box_Type& other) {
    if (BoxIsEmpty(other)) return;
    AddPoint(b, other.min);
    AddPoint(b, other.max);
}

void AddBall(Box_Type& b, point centre, float radius) {
    const float r = std::fabs(radius);
    AddPoint(b, {centre.x - r, centre.y - r, centre.z - r});
    AddPoint(b, {centre.x + r, centre.y + r, centre.z + r});
}

void AddPlacedBox(Box_Type& b, const Box_Type& block, point scale, point offset) {
    if (BoxIsEmpty(block)) return;
    // A negative factor mirrors the box: both of its corners are placed.
    const point low = {block.min.x * scale.x + offset.x, block.min.y * scale.y + offset.y,
                       block.min.z * scale.z + offset.z};
    const point high = {block.max.x * scale.x + offset.x, block.max.y * scale.y + offset.y,
                        block.max.z * scale.z + offset.z};
    AddPoint(b, low);
    AddPoint(b, high);
}

void ResetBounds() {
    SceneBox = EmptyBox;
    BoxInUse = &SceneBox;
}

}  // namespace Trivex
