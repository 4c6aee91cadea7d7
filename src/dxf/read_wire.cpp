// The readers of the kinds only wires (+w) convert: ELLIPSE, SPLINE and
// POINT, each into its record of geometry.h. Each reads In into Group from
// the group after the name up to the next code 0, which it leaves pushed
// back, and resets every field it fills but the layer and the handle.
#include "geometry.h"
#include "readers.h"

namespace Trivex {

// Fills the global Ellipse for ReadWireEntity, which then tests Shown and hands the record to
// WriteEllipseWire. The record is reused for every ellipse, so the defaults must be set before the
// first group is read, or a field left out would keep the previous ellipse's value.
void ReadEllipse() {
    Ellipse.Look = DefaultLook;
    Ellipse.Center = Ellipse.Major = ZeroVector;
    Ellipse.Normal = ZUnit;
    Ellipse.Ratio = 1.0f;
    Ellipse.Start = 0.0f;
    // A full turn in radians: without groups 41 and 42 the range is 0 to 2 pi, the whole ellipse.
    Ellipse.End = 6.2831853f;
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 5: Assign(Ellipse.Handle, Group); break;
            case 8: Assign(Ellipse.Layer, Group); break;
            case 10: Assign(Ellipse.Center.x, Group); break;
            case 20: Assign(Ellipse.Center.y, Group); break;
            case 30: Assign(Ellipse.Center.z, Group); break;
            case 11: Assign(Ellipse.Major.x, Group); break;
            case 21: Assign(Ellipse.Major.y, Group); break;
            case 31: Assign(Ellipse.Major.z, Group); break;
            case 40: Assign(Ellipse.Ratio, Group); break;
            case 41: Assign(Ellipse.Start, Group); break;
            case 42: Assign(Ellipse.End, Group); break;
            case 210: Assign(Ellipse.Normal.x, Group); break;
            case 220: Assign(Ellipse.Normal.y, Group); break;
            case 230: Assign(Ellipse.Normal.z, Group); break;
            default: ReadLookGroup(Ellipse.Look); break;
        }
        In >> Group;
    }
    // The code 0 just read names the next entity or ends the block or section; without this flag
    // the next read in ReadEntities would step over it.
    Group.lastread = 1;
}

// Each group 40, 41, 10 and 11 adds one knot, weight, control or fit point;
// 20, 30 and 21, 31 belong to the point last started. The counts of groups
// 72 to 74 are not trusted: what was given is what counts.
void ReadSpline() {
    Spline.Look = DefaultLook;
    Spline.Flags = 0;
    Spline.Degree = 3;
    // Only the counts go back to zero. The arrays are left as they are, so entries at or past a
    // count may be an earlier spline's and must not be used.
    Spline.KnotCount = Spline.WeightCount = Spline.ControlCount = Spline.FitCount = 0;
    Spline.StartTangent = Spline.EndTangent = ZeroVector;
    In >> Group;
    while (Group.code != 0) {
        // Looked up afresh for each group, so no pointer is kept across a Reserve call. After
        // groups 10, 20, 30, 10 the count is 2, and a following 20 sets y of SplineControl[1].
        // Before the first 10 this is null, and a stray 20 or 30 is dropped.
        point* control = Spline.ControlCount > 0 ? &SplineControl[Spline.ControlCount - 1] : nullptr;
        point* fit = Spline.FitCount > 0 ? &SplineFit[Spline.FitCount - 1] : nullptr;
        switch (Group.code) {
            case 5: Assign(Spline.Handle, Group); break;
            case 8: Assign(Spline.Layer, Group); break;
            case 70: Assign(Spline.Flags, Group); break;
            case 71: Assign(Spline.Degree, Group); break;
            case 40:
                // At the largest count the knot is dropped, as the increment below would overflow;
                // reading goes on with the next group.
                if (Spline.KnotCount == INT32_MAX) break;
                ReserveSplineKnot(Spline.KnotCount);
                // Cleared first, so that no earlier spline's knot can stay in the slot.
                SplineKnots[Spline.KnotCount] = 0.0f;
                Assign(SplineKnots[Spline.KnotCount++], Group);
                break;
            case 41:
                // Weights are counted apart from control points and nothing here pairs them: four
                // groups 10 and no 41 give ControlCount 4 and WeightCount 0.
                if (Spline.WeightCount == INT32_MAX) break;
                ReserveSplineWeight(Spline.WeightCount);
                SplineWeights[Spline.WeightCount] = 0.0f;
                Assign(SplineWeights[Spline.WeightCount++], Group);
                break;
            case 10:
                if (Spline.ControlCount == INT32_MAX) break;
                ReserveSplineControl(Spline.ControlCount);
                // The address is taken only after the Reserve call, and the point is zeroed before
                // x is set, so one given without a 30 has z 0.
                control = &SplineControl[Spline.ControlCount++];
                *control = ZeroVector;
                Assign(control->x, Group);
                break;
            case 20:
                if (control) Assign(control->y, Group);
                break;
            case 30:
                if (control) Assign(control->z, Group);
                break;
            case 11:
                if (Spline.FitCount == INT32_MAX) break;
                ReserveSplineFit(Spline.FitCount);
                fit = &SplineFit[Spline.FitCount++];
                *fit = ZeroVector;
                Assign(fit->x, Group);
                break;
            case 21:
                if (fit) Assign(fit->y, Group);
                break;
            case 31:
                if (fit) Assign(fit->z, Group);
                break;
            // No flag records whether a tangent was given: one left out reads the same as one
            // given as zero.
            case 12: Assign(Spline.StartTangent.x, Group); break;
            case 22: Assign(Spline.StartTangent.y, Group); break;
            case 32: Assign(Spline.StartTangent.z, Group); break;
            case 13: Assign(Spline.EndTangent.x, Group); break;
            case 23: Assign(Spline.EndTangent.y, Group); break;
            case 33: Assign(Spline.EndTangent.z, Group); break;
            // The counts in 72 to 74 end up here too, and ReadLookGroup ignores them.
            default: ReadLookGroup(Spline.Look); break;
        }
        In >> Group;
    }
    Group.lastread = 1;
}

// Unlike a LINE or ARC, a point goes to WritePointWire whatever its thickness. No normal is kept:
// groups 210 to 230 fall to ReadLookGroup, which leaves them alone.
void ReadPoint() {
    PointEntity.Look = DefaultLook;
    PointEntity.Location = ZeroVector;
    PointEntity.Thickness = 0.0f;
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 5: Assign(PointEntity.Handle, Group); break;
            case 8: Assign(PointEntity.Layer, Group); break;
            case 10: Assign(PointEntity.Location.x, Group); break;
            case 20: Assign(PointEntity.Location.y, Group); break;
            case 30: Assign(PointEntity.Location.z, Group); break;
            case 39: Assign(PointEntity.Thickness, Group); break;
            default: ReadLookGroup(PointEntity.Look); break;
        }
        In >> Group;
    }
    Group.lastread = 1;
}

}  // namespace Trivex
