#include "engine/shaping.h"

namespace sprinz {

namespace {

constexpr double kPi = 3.141592653589793;

// Splits n * phase into a sample index and a fraction. The index is kept
// inside the recording even if rounding carries the product up to n.
inline int splitPosition(int n, double phase, double& t) {
    const double pos = n * phase;
    int i = static_cast<int>(pos);
    t = pos - i;
    if (i > n - 1) i = n - 1;
    return i;
}

}  // namespace

void applyTriangleWindow(double* samples, int n) {
    double c = 0.0;
    double step = 2.0 / n;
    for (int i = 0; i < n; ++i) {
        samples[i] *= c;
        c += step;
        if (c > 1.0) {
            c = 2.0 - c;
            step = -step;
        }
    }
}

void applySineSquaredWindow(double* samples, int n) {
    double p = 0.0;
    const double dp = 1.0 / n;
    for (int i = 0; i < n; ++i) {
        double x = p * kPi;
        double s = 1.0;
        if (x > kPi) {
            x -= kPi;
            s = -1.0;
        }
        if (x > kPi / 2) x = kPi - x;
        const double x2 = x * x;
        const double v = s * x * (1.0 + x2 * (0.00761 * x2 - 0.16605));
        samples[i] *= v * v;
        p += dp;
    }
}

double readLinear(const double* x, int n, double phase) {
    double t;
    const int i = splitPosition(n, phase, t);
    const double s0 = x[i];
    const double s1 = i + 1 < n ? x[i + 1] : 0.0;
    return s0 + t * (s1 - s0);
}

double readCubic(const double* x, int n, double phase) {
    double t;
    const int i = splitPosition(n, phase, t);
    const double xm1 = i >= 1 ? x[i - 1] : 0.0;
    const double x0 = x[i];
    const double x1 = i + 1 < n ? x[i + 1] : 0.0;
    const double x2 = i + 2 < n ? x[i + 2] : 0.0;
    const double c1 = (x1 - xm1) * 0.5;
    const double c3 = (x0 - x1) * 1.5 + (x2 - xm1) * 0.5;
    const double c2 = c1 + (xm1 - x0) - c3;
    return x0 + t * (c1 + t * (c2 + t * c3));
}

}  // namespace sprinz
