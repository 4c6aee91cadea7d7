// The bounding boxes of the written geometry, and the samples of the
// points drawn.
#include "bounds.h"

#include <algorithm>
#include <cmath>

namespace Trivex {

// Keeps running boxes of what is drawn and picks out the dense part for framing. Drawn points
// widen both the box in use and ObjectBox; EndObject turns the latter into one entry of the sample
// in use. StartBlockSample and EndBlockSample redirect those entries to a separate sample while a
// block is read. DenseBox then works from a sample alone, through QuantileBox and Grown.
Box_Type SceneBox = EmptyBox;
Box_Type* BoxInUse = &SceneBox;

void AddBox(Box_Type& b, const Box_Type& other) {
    // The corners of an empty box are infinities, which would stretch b without limit.
    if (BoxIsEmpty(other)) return;
    AddPoint(b, other.min);
    AddPoint(b, other.max);
}

void AddBall(Box_Type& b, point centre, float radius) {
    const float r = std::fabs(radius);
    AddPoint(b, {centre.x - r, centre.y - r, centre.z - r});
    AddPoint(b, {centre.x + r, centre.y + r, centre.z + r});
}

// With scale.x -2 and offset.x 10, a block from x 1 to 3 gives low.x 8 and high.x 4; AddPoint
// sorts them into 4 to 8.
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

// The stride starts at 1, not 0, since AddSample divides by it.
Sample_Type SceneSample = {{}, 0, 1, 0};
Sample_Type* SampleInUse = &SceneSample;
static Sample_Type BlockSample = {{}, 0, 1, 0};

// The old boxes stay in o; Count alone says how many are valid.
static void EmptySample(Sample_Type& s) {
    s.Count = 0;
    s.Stride = 1;
    s.Weight = 0;
}

void AddSample(Sample_Type& s, const Box_Type& b, double weight) {
    if (BoxIsEmpty(b) || !(std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
                           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z)) ||
        !(weight > 0))
        return;
    // Kept apart from Weight so that each turn of the loop can recount the copies under a doubled
    // stride. With stride 4, going from 6 to 9 passes one multiple, 8, so one copy is stored.
    const double before = s.Weight;
    s.Weight += weight;
    for (;;) {
        // The multiples of the stride that this weight passes.
        const double copies = std::floor(s.Weight / s.Stride) - std::floor(before / s.Stride);
        // Compared as doubles, so the cast to int below only sees a number that fits the free
        // room.
        if (copies <= SampleSize - s.Count) {
            for (int k = 0; k < static_cast<int>(copies); ++k) s.o[s.Count++] = b;
            return;
        }
        // Halves in place, reading at or ahead of the write: of five boxes, 0, 2 and 4 stay, and
        // Count becomes 3.
        for (std::int32_t k = 0; 2 * k < s.Count; ++k) s.o[k] = s.o[2 * k];
        s.Count = (s.Count + 1) / 2;
        s.Stride *= 2;
    }
}

static float Corner(const Box_Type& b, int corner, int axis) {
    const point& p = corner ? b.max : b.min;
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

Box_Type QuantileBox(const Sample_Type& s, double share) {
    if (s.Count == 0) return EmptyBox;
    static float axis[2 * SampleSize];
    const std::int32_t n = 2 * s.Count;
    // Rounded outward at both ends: 4 boxes give 8 corners, and a share of 0.25 takes sorted
    // places 1 and 6.
    const std::int32_t low = static_cast<std::int32_t>(std::floor(share * (n - 1)));
    const std::int32_t high = static_cast<std::int32_t>(std::ceil((1 - share) * (n - 1)));
    float lows[3], highs[3];
    for (int a = 0; a < 3; ++a) {
        for (std::int32_t k = 0; k < n; ++k) axis[k] = Corner(s.o[k / 2], k & 1, a);
        std::nth_element(axis, axis + low, axis + n);
        lows[a] = axis[low];
        // This reorders the array again, so the low value has to be read before it.
        std::nth_element(axis, axis + high, axis + n);
        highs[a] = axis[high];
    }
    return {{lows[0], lows[1], lows[2]}, {highs[0], highs[1], highs[2]}};
}

static bool Inside(point p, const Box_Type& b, double reach) {
    return p.x >= b.min.x - reach && p.x <= b.max.x + reach && p.y >= b.min.y - reach && p.y <= b.max.y + reach &&
           p.z >= b.min.z - reach && p.z <= b.max.z + reach;
}

double ShareOutside(const Sample_Type& s, const Box_Type& b) {
    if (s.Count == 0) return 0;
    std::int32_t out = 0;
    // A box that straddles the edge counts as outside.
    for (std::int32_t k = 0; k < s.Count; ++k) out += !(Inside(s.o[k].min, b, 0) && Inside(s.o[k].max, b, 0));
    return static_cast<double>(out) / s.Count;
}

static double Diagonal(const Box_Type& b) {
    const double dx = static_cast<double>(b.max.x) - b.min.x, dy = static_cast<double>(b.max.y) - b.min.y,
                 dz = static_cast<double>(b.max.z) - b.min.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The core grown until no corner lies within half its diagonal of it.
static Box_Type Grown(const Sample_Type& s, Box_Type box) {
    for (int round = 0; round < 64; ++round) {
        // Reach is measured from the box as the round began, so the order of the samples does not
        // matter. A box 10 long on x alone reaches 5 farther; grown to 14, it reaches 7.
        const double reach = 0.5 * Diagonal(box);
        Box_Type grown = box;
        for (std::int32_t k = 0; k < s.Count; ++k) {
            if (Inside(s.o[k].min, box, reach)) AddPoint(grown, s.o[k].min);
            if (Inside(s.o[k].max, box, reach)) AddPoint(grown, s.o[k].max);
        }
        if (grown.min == box.min && grown.max == box.max) break;
        box = grown;
    }
    return box;
}

Box_Type DenseBox(const Sample_Type& s, const Box_Type& whole) {
    // A dense cluster (a hatch's lines) can make the middle half of the
    // corners too small a core to reach the rest: wider cores are tried
    // too, and the largest frame that still leaves out something far off
    // is taken.
    Box_Type best = whole;
    double bestSize = 0;
    for (const double share : {0.25, 0.10, 0.02}) {
        const Box_Type core = QuantileBox(s, share);
        if (BoxIsEmpty(core)) return whole;
        const Box_Type box = Grown(s, core);
        const double size = Diagonal(box);
        // A core shrunk to a point has size 0 and is passed over. With a whole diagonal of 100, a
        // box of 20 qualifies, one of 40 does not.
        if (size > 0 && Diagonal(whole) > FrameRatio * size && size > bestSize) {
            best = box;
            bestSize = size;
        }
    }
    return best;
}

Box_Type ObjectBox = EmptyBox;

void AddDrawnBall(point centre, float radius) {
    AddBall(*BoxInUse, centre, radius);
    AddBall(ObjectBox, centre, radius);
}

void EndObject() {
    // Makes a second call without new points harmless.
    if (BoxIsEmpty(ObjectBox)) return;
    AddSample(*SampleInUse, ObjectBox, 1);
    ObjectBox = EmptyBox;
}

void StartBlockSample() {
    // An object still open belongs to the sample in use before the switch.
    EndObject();
    EmptySample(BlockSample);
    SampleInUse = &BlockSample;
}

void EndBlockSample(Box_Type& dense, double& weight, point shift, const Box_Type& whole) {
    EndObject();
    // Only diagonals of whole are compared with the sample's, so its having been moved does not
    // affect the choice.
    dense = BoxIsEmpty(whole) ? whole : DenseBox(BlockSample, whole);
    // Whole is moved already; the sample is not.
    if (!BoxIsEmpty(dense) && !(dense.min == whole.min && dense.max == whole.max)) {
        dense.min = {dense.min.x - shift.x, dense.min.y - shift.y, dense.min.z - shift.z};
        dense.max = {dense.max.x - shift.x, dense.max.y - shift.y, dense.max.z - shift.z};
    }
    weight = BlockSample.Weight;
    SampleInUse = &SceneSample;
}

void ResetBounds() {
    SceneBox = EmptyBox;
    BoxInUse = &SceneBox;
    EmptySample(SceneSample);
    EmptySample(BlockSample);
    // A run may have stopped inside a block, with the pointer still on BlockSample.
    SampleInUse = &SceneSample;
    ObjectBox = EmptyBox;
}

}  // namespace Trivex
