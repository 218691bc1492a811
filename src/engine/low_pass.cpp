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

}  // namespace sprinz
