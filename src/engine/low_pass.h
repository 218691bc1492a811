// Two-pole low-pass (the usual cookbook design, Q close to 1/sqrt(2)). Each
// grain designs one for its speed; the high-quality shaping runs it with
// these coefficients in the kernels (grain_kernels.h), stretch by stretch.
#pragma once

namespace sprinz {

class LowPass {
public:
    void initialise(double sampleRate);
    void design(double frequency);
    double sampleRate() const { return sampleRate_; }
    double upperLimit() const { return upperLimit_; }
    double b0() const { return b0_; }
    double b1() const { return b1_; }
    double b2() const { return b2_; }
    double a1() const { return a1_; }
    double a2() const { return a2_; }

    // Added to the older output in the recursion: keeps it out of denormal
    // numbers.
    static constexpr double kDenormalOffset = 1e-25;

private:
    double sampleRate_ = 44100.0;
    double upperLimit_ = 22050.0;
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
};

}  // namespace sprinz
