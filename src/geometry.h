// The records of the entities that full geometry (+f) converts besides the
// default four: SOLID and TRACE, LINE and ARC with a thickness, the outline
// of an LWPOLYLINE or a 2-D POLYLINE, and the subdivision MESH. Their one
// global instance each, the outline storage, which grows to the longest
// outline seen, and the shape writer's corner sets. A MESH is held in the
// mesh storage of records.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records.h"

namespace Trivex {

// SOLID and TRACE: corners 1, 2, 3, 4 as the drawing gives them (the shape
// runs 1, 2, 4, 3), in the entity's frame.
struct Solid_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    point p[4];
    float Thickness;
    point Normal;
};

// LINE: both ends in world coordinates.
struct Line_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    point Start;
    point End;
    float Thickness;
    point Normal;
};

// ARC: centre in its frame, angles in degrees, counter-clockwise from start
// to end.
struct Arc_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    point Center;
    float Radius;
    float StartAngle;
    float EndAngle;
    float Thickness;
    point Normal;
};

// An LWPOLYLINE, or the header of a 2-D POLYLINE: its vertices are in
// OutlineVertices, in the entity's frame at the height Elevation.
struct Outline_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    std::int16_t Closed;          // 1: a last segment joins the last vertex to the first
    float Elevation;
    float Thickness;
    point Normal;
    std::int32_t Count;           // vertices in OutlineVertices
    std::int16_t Is3D;            // a 3-D POLYLINE (+w): world points, no bulges, no widths
};

struct OutlineVertex_Type {
    float x, y;
    float Bulge;                  // tan of a quarter of the arc to the next vertex; 0 straight
    float z;                      // of a 3-D polyline's vertex; 0 in the others
    float StartWidth, EndWidth;   // the ribbon's width here and at the next vertex (+w)
};

// ELLIPSE (+w): centre and major axis end (from the centre) in the world,
// the minor to major ratio, the start and end parameters in radians.
struct Ellipse_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    point Center;
    point Major;
    point Normal;
    float Ratio;
    float Start;
    float End;
};

// SPLINE (+w): its degree and flags, and its knots, weights, control and
// fit points in SplineKnots, SplineWeights, SplineControl, SplineFit,
// which grow to the largest spline seen. World coordinates.
struct Spline_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    std::int16_t Flags;           // 1 closed, 2 periodic, 4 rational
    std::int16_t Degree;
    std::int32_t KnotCount, WeightCount, ControlCount, FitCount;
    point StartTangent;           // 12/22/32; zero when not given
    point EndTangent;             // 13/23/33
};

// POINT (+w): a place in the world.
struct Point_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    point Location;
    float Thickness;
};

extern Ellipse_Type Ellipse;
extern Spline_Type Spline;
extern Point_Type PointEntity;
extern float* SplineKnots;
extern float* SplineWeights;
extern point* SplineControl;
extern point* SplineFit;
// Make each array hold slot v (ReadSpline); contents are kept.
void ReserveSplineKnot(std::int32_t v);
void ReserveSplineWeight(std::int32_t v);
void ReserveSplineControl(std::int32_t v);
void ReserveSplineFit(std::int32_t v);

// 3DSOLID, REGION, BODY and the SURFACE kinds: the entity's own groups; its
// ACIS data is in AcisData (read_acis.cpp): SAT text, decoded, when the
// entity held groups 1 and 3, else the SAB bytes found for its handle.
struct AcisEntity_Type {
    char Layer[TextSize];
    char Handle[TextSize];
    Look_Type Look;
    char Kind[32];                // its entity name
    std::int16_t Form;            // AcisNone, AcisSatForm or AcisSabForm
};
enum { AcisNone = 0, AcisSatForm = 1, AcisSabForm = 2, AcisTooLarge = 3 };
extern AcisEntity_Type AcisEntity;
extern unsigned char* AcisData;
extern std::size_t AcisDataSize;

extern Solid_Type Solid;
extern Line_Type Line;
extern Arc_Type Arc;
extern Outline_Type Outline;
extern PolyLine_Type SubDMesh;    // a MESH as a polyface of three- and four-corner faces

extern OutlineVertex_Type* OutlineVertices;
extern std::int32_t OutlineSlots;
// Makes OutlineVertices hold slot v; existing contents are kept.
void ReserveOutlineSlot(std::int32_t v);

// The corner sets of one entity's triangles while the shape writer gathers
// them (write_shape.cpp).
struct CornerSet_Type {
    point p[4];
};
extern CornerSet_Type* ShapeSets;
extern std::int32_t ShapeSlots;
void ReserveShapeSlot(std::int32_t s);
// ResetRecords (records.h) zeroes them with the rest.

}  // namespace Trivex
