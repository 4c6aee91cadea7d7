// The arbitrary axis algorithm of DXF.
#include "ocs.h"

#include <cmath>

namespace Trivex {

static void Cross(const long double a[3], const long double b[3], long double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

static int Normalise(long double v[3]) {
    long double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0) || !std::isfinite(length)) return 0;
    for (int k = 0; k < 3; ++k) v[k] /= length;
    return 1;
}

Ocs_Type OcsOf(point Normal) {
    Ocs_Type o{};
    o.identity = 1;
    if (Normal.x == 0.0f && Normal.y == 0.0f && Normal.z == 1.0f) return o;
    long double z[3] = {Normal.x, Normal.y, Normal.z};
    if (!Normalise(z)) return o;
    // Near the world z axis the x axis comes from the world y axis, else
    // from the world z axis; 1/64 is the bound DXF fixes.
    const long double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
    const long double bound = 1.0L / 64;
    long double x[3], y[3];
    if (std::fabs(z[0]) < bound && std::fabs(z[1]) < bound)
        Cross(wy, z, x);
    else
        Cross(wz, z, x);
    Normalise(x);
    Cross(z, x, y);
    Normalise(y);
    o.identity = 0;
    for (int k = 0; k < 3; ++k) {
        o.ax[k] = x[k];
        o.ay[k] = y[k];
        o.az[k] = z[k];
    }
    return o;
}

void OcsToWorld(const Ocs_Type& Ocs, const long double p[3], long double world[3]) {
    if (Ocs.identity) {
        for (int k = 0; k < 3; ++k) world[k] = p[k];
        return;
    }
    for (int k = 0; k < 3; ++k) world[k] = p[0] * Ocs.ax[k] + p[1] * Ocs.ay[k] + p[2] * Ocs.az[k];
}

point OcsToWorld(const Ocs_Type& Ocs, point p) {
    if (Ocs.identity) return p;
    const long double q[3] = {p.x, p.y, p.z};
    long double w[3];
    OcsToWorld(Ocs, q, w);
    return Rounded(w);
}

}  // namespace Trivex
