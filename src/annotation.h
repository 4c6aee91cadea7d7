// The records of the annotation that wires (+w) draw: TEXT, ATTRIB and
// MTEXT as POV-Ray text, and the HATCH with its boundary paths. Their one
// global instance each, and the storage that grows to the longest text and
// the largest hatch seen: the text's characters, the paths' points.
// ResetAnnotation, through ResetRecords (records.h), zeroes them and gives
// the storage back.
#pragma once
#include <cstdint>

#include "geom/bspline.h"
#include "geom/chord.h"
#include "geom/triangulate.h"
#include "records.h"

namespace Trivex {

// What group 72/73 (TEXT, ATTRIB: 74 for the vertical) and 71 (MTEXT) say.
namespace TextAlign {
constexpr std::int16_t Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5;
constexpr std::int16_t Baseline = 0, Bottom = 1, VMiddle = 2, Top = 3;
}  // namespace TextAlign

// TEXT, ATTRIB or MTEXT. Its characters, as the drawing gives them (codes
// and all), are in TextChars; TextCodes (text_codes.h) makes them plain.
struct Text_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    std::int16_t MText;           // 1: MTEXT, its inline codes and \P lines; 0: TEXT or ATTRIB
    std::int16_t Hidden;          // an invisible ATTRIB (70 bit 1)
    point Insertion;              // 10: TEXT in its frame, MTEXT in the world
    point Alignment;              // 11: TEXT's second point in its frame, MTEXT's x direction in the world
    std::int16_t HasAlignment;    // 11 was given
    float Height;                 // 40
    float WidthFactor;            // 41 (TEXT)
    float BoxWidth;               // 41 (MTEXT): its lines wrap at this width; 0 none
    float Rotation;               // 50, degrees
    float Oblique;                // 51, degrees from the upright
    float LineSpacing;            // 44 (MTEXT), a factor of 5/3 of the height
    std::int16_t Mirror;          // 71 (TEXT): 2 backwards, 4 upside down
    std::int16_t Horizontal;      // TextAlign
    std::int16_t Vertical;        // TextAlign
    point Normal;                 // 210
    std::int32_t Length;          // bytes in TextChars
};

extern Text_Type Text;
extern char* TextChars;
extern std::int32_t TextSlots;
// Makes TextChars hold byte n; existing contents are kept.
void ReserveTextSlot(std::int32_t n);

// HATCH. The boundary's rings, each closed, are in HatchPoints; ring r ends
// before HatchRingEnds[r]. Points are in the hatch's frame, at Elevation.
// A HATCH, or an MPOLYGON read as one: Look is the fill's, which for an
// MPOLYGON is its fill colour (63), and for either the colour of a gradient.
struct Hatch_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    Look_Type LineLook;           // the entity's own look: an MPOLYGON's boundary
    std::int16_t Solid;           // 70 (MPOLYGON: 71): 1 solid fill, 0 a pattern
    std::int16_t Filled;          // 0: an MPOLYGON of neither, its boundary alone
    std::int16_t Outlined;        // 1: the boundary drawn as wires (MPOLYGON)
    std::int16_t Style;           // 75: 0 normal (odd parity), 1 outer, 2 ignore
    float Elevation;
    point Normal;
    std::int32_t RingCount;
    std::int32_t PointCount;
};

using HatchPoint_Type = Point2;

extern Hatch_Type Hatch;
extern HatchPoint_Type* HatchPoints;
extern std::int32_t HatchPointSlots;
extern std::int32_t* HatchRingEnds;
// How each ring came: bit 1 external, bit 16 outermost (group 92).
extern std::int32_t* HatchRingFlags;
extern std::int32_t HatchRingSlots;
void ReserveHatchPointSlot(std::int32_t n);
void ReserveHatchRingSlot(std::int32_t n);
// The reader's scratch: one edge's points by the chord rule, a spline
// edge's knots and weights (in u), control and fit points, and the arrays
// of a spline through fit points.
extern CurvePoints HatchCurve, HatchKnots, HatchWeights, HatchControl, HatchFit;
extern SplineStore HatchSpline;
// The writer's triangles of one hatch.
extern TriangleList HatchTriangles;

// The records zeroed and the storage given back (ResetRecords calls it).
void ResetAnnotation();

}  // namespace Trivex
