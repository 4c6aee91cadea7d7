// The curve code of src/geom by itself, for curve_check.py: one curve a
// line on standard input, its points by the chord rule a line on standard
// output ("x y z u": u the parameter of a spline's point, 0 for the
// others; or "none" when the curve has no shape):
//   bulge AX AY BX BY BULGE Z
//   ellipse CX CY CZ MX MY MZ NX NY NZ RATIO START END
//   spline DEGREE NCONTROL NKNOTS RATIONAL KNOTS... (X Y Z [W])...
//   fit NFIT TX TY TZ UX UY UZ (X Y Z)...
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "geom/bspline.h"
#include "geom/bulge.h"
#include "geom/ellipse.h"

using namespace Trivex;

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        CurvePoints points;
        int ok = 0;
        if (kind == "bulge") {
            long double ax, ay, bx, by, bulge, z;
            in >> ax >> ay >> bx >> by >> bulge >> z;
            AddCurvePoint(points, {ax, ay, z});
            AppendBulgePoints({ax, ay, z}, {bx, by, z}, bulge, points);
            ok = 1;
        } else if (kind == "ellipse") {
            EllipseCurve e;
            in >> e.centre.x >> e.centre.y >> e.centre.z >> e.major.x >> e.major.y >> e.major.z >> e.normal.x >>
                e.normal.y >> e.normal.z >> e.ratio >> e.start >> e.end;
            ok = AppendEllipsePoints(e, points);
        } else if (kind == "spline") {
            BSplineCurve s;
            int nc = 0, nk = 0, rational = 0;
            in >> s.degree >> nc >> nk >> rational;
            std::vector<long double> knots(nk), weights;
            std::vector<CurvePoint> control;
            for (auto& k : knots) in >> k;
            for (int i = 0; i < nc; ++i) {
                CurvePoint c;
                in >> c.x >> c.y >> c.z;
                control.push_back(c);
                if (rational) {
                    long double w;
                    in >> w;
                    weights.push_back(w);
                }
            }
            // The knot count is the reader's to check.
            if (nk == nc + s.degree + 1) {
                s.count = nc;
                s.knots = knots.data();
                s.control = control.data();
                s.weights = rational ? weights.data() : nullptr;
                ok = AppendBSplinePoints(s, points);
            }
        } else if (kind == "fit") {
            int n = 0;
            CurvePoint t0, t1;
            in >> n >> t0.x >> t0.y >> t0.z >> t1.x >> t1.y >> t1.z;
            std::vector<CurvePoint> fit(n);
            for (auto& p : fit) in >> p.x >> p.y >> p.z;
            BSplineCurve s;
            SplineStore store;
            ok = FitPointSpline(fit.data(), n, t0, t1, store, s) && AppendBSplinePoints(s, points);
            FreeSplineStore(store);
        }
        if (!ok) {
            std::puts("none");
            FreeCurvePoints(points);
            continue;
        }
        std::string out;
        char buf[128];
        for (std::int32_t i = 0; i < points.Count; ++i) {
            const CurvePoint& p = points.p[i];
            std::snprintf(buf, sizeof buf, "%.17Lg %.17Lg %.17Lg %.17Lg ", p.x, p.y, p.z, points.u[i]);
            out += buf;
        }
        std::puts(out.c_str());
        FreeCurvePoints(points);
    }
    return 0;
}
