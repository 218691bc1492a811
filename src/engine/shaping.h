// The fade windows applied to a finished recording, and the interpolating
// read-back used while a grain plays.
#pragma once

namespace sprinz {

// Triangle: rises from 0 in steps of 2/n, reflects at 1 and falls again.
void applyTriangleWindow(double* samples, int n);

// Squared sine by a polynomial, close to a Hann window, starting at 0.
void applySineSquaredWindow(double* samples, int n);

// The window generators have internal linkage: each kernel file, compiled
// for its own instruction set, keeps its own copy.
namespace {

// The triangle's values in order, for a pass that does more than window.
class TriangleWindow {
public:
    explicit TriangleWindow(int n) : step_(2.0 / n) {}
    double next() {
        const double value = c_;
        c_ += step_;
        if (c_ > 1.0) {
            c_ = 2.0 - c_;
            step_ = -step_;
        }
        return value;
    }

private:
    double c_ = 0.0;
    double step_;
};

// The values of that window in order, for a pass that does more than window.
class SineSquaredWindow {
public:
    explicit SineSquaredWindow(int n) : dp_(1.0 / n) {}
    double next() {
        double x = p_ * kPi;
        double s = 1.0;
        if (x > kPi) {
            x -= kPi;
            s = -1.0;
        }
        if (x > kPi / 2) x = kPi - x;
        const double x2 = x * x;
        const double v = s * x * (1.0 + x2 * (0.00761 * x2 - 0.16605));
        p_ += dp_;
        return v * v;
    }

private:
    static constexpr double kPi = 3.141592653589793;
    double p_ = 0.0;
    double dp_;
};

}  // namespace

// The recording x[0..n-1] at position phase (0 <= phase < 1), with silence
// beyond both ends; linear or four-point cubic interpolation. Inline: every
// playing grain reads once a sample.
namespace shaping_detail {

// Splits n * phase into a sample index and a fraction. The index is kept
// inside the recording even if rounding carries the product up to n.
inline int splitPosition(int n, double phase, double& t) {
    const double pos = n * phase;
    int i = static_cast<int>(pos);
    t = pos - i;
    if (i > n - 1) i = n - 1;
    return i;
}

inline double linearAt(const double* x, int n, int i, double t) {
    const double s0 = x[i];
    const double s1 = i + 1 < n ? x[i + 1] : 0.0;
    return s0 + t * (s1 - s0);
}

inline double cubicAt(const double* x, int n, int i, double t) {
    const double xm1 = i >= 1 ? x[i - 1] : 0.0;
    const double x0 = x[i];
    const double x1 = i + 1 < n ? x[i + 1] : 0.0;
    const double x2 = i + 2 < n ? x[i + 2] : 0.0;
    const double c1 = (x1 - xm1) * 0.5;
    const double c3 = (x0 - x1) * 1.5 + (x2 - xm1) * 0.5;
    const double c2 = c1 + (xm1 - x0) - c3;
    return x0 + t * (c1 + t * (c2 + t * c3));
}

}  // namespace shaping_detail

inline double readLinear(const double* x, int n, double phase) {
    double t;
    const int i = shaping_detail::splitPosition(n, phase, t);
    return shaping_detail::linearAt(x, n, i, t);
}

inline double readCubic(const double* x, int n, double phase) {
    double t;
    const int i = shaping_detail::splitPosition(n, phase, t);
    return shaping_detail::cubicAt(x, n, i, t);
}

}  // namespace sprinz
