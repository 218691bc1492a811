// The squared-sine window's values, worked out in order: the window tables
// (window_tables.h) are filled from it, and the high-quality shaping takes
// its values from those tables.
#pragma once

namespace sprinz {

// Internal linkage: should a file compiled for one instruction set include
// it, its copy cannot stand in for another's at link time.
namespace {

// Squared sine by a polynomial, close to a Hann window over n samples,
// starting at 0.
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

}  // namespace sprinz
