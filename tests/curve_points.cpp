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
        std::vector<CurvePoint> points;
        std::vector<long double> params;
        int ok = 0;
        if (kind == "bulge") {
            long double ax, ay, bx, by, bulge, z;
            in >> ax >> ay >> bx >> by >> bulge >> z;
            points.push_back({ax, ay, z});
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
            s.knots.resize(nk);
            for (auto& k : s.knots) in >> k;
            for (int i = 0; i < nc; ++i) {
                CurvePoint c;
                in >> c.x >> c.y >> c.z;
                s.control.push_back(c);
                if (rational) {
                    long double w;
                    in >> w;
                    s.weights.push_back(w);
                }
            }
            ok = AppendBSplinePoints(s, points, &params);
        } else if (kind == "fit") {
            int n = 0;
            CurvePoint t0, t1;
            in >> n >> t0.x >> t0.y >> t0.z >> t1.x >> t1.y >> t1.z;
            std::vector<CurvePoint> fit(n);
            for (auto& p : fit) in >> p.x >> p.y >> p.z;
            BSplineCurve s;
            ok = FitPointSpline(fit, t0, t1, s) && AppendBSplinePoints(s, points, &params);
        }
        if (!ok) {
            std::puts("none");
            continue;
        }
        std::string out;
        char buf[128];
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CurvePoint& p = points[i];
            std::snprintf(buf, sizeof buf, "%.17Lg %.17Lg %.17Lg %.17Lg ", p.x, p.y, p.z,
                          i < params.size() ? params[i] : 0.0L);
            out += buf;
        }
        std::puts(out.c_str());
    }
    return 0;
}
