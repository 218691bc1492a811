#include "engine/low_pass.h"

#include <cmath>

namespace sprinz {

void LowPass::initialise(double sampleRate) {
    sampleRate_ = sampleRate;
    upperLimit_ = sampleRate * 0.5;
    b0_ = 1.0;
    b1_ = b2_ = a1_ = a2_ = 0.0;
}

void LowPass::design(double frequency) {
    // Written so that a NaN frequency lands on 0.
    const double f = frequency > upperLimit_ ? upperLimit_ : (frequency > 0.0 ? frequency : 0.0);
    const double w = f * 6.283185307179586 / sampleRate_;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) * 0.7062687723113772;
    const double g = 1.0 / (1.0 + alpha);
    b0_ = (1.0 - cosw) * 0.5 * g;
    b1_ = (1.0 - cosw) * g;
    b2_ = b0_;
    a1_ = -2.0 * cosw * g;
    a2_ = (1.0 - alpha) * g;
}

void LowPass::run(double* samples, int count) const {
    const double b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = samples[i];
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        samples[i] = y;
        x2 = x1;
        x1 = x;
        y2 = y1 + kDenormalOffset;
        y1 = y;
    }
}

}  // namespace sprinz
