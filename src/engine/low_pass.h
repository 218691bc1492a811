// Two-pole low-pass (the usual cookbook design, Q close to 1/sqrt(2)), run over a
// whole recording in place, starting from silence every time.
#pragma once

namespace sprinz {

class LowPass {
public:
    void initialise(double sampleRate);
    void design(double frequency);
    void run(double* samples, int count) const;
    // Both channels in one pass, each filtered exactly as run filters it and
    // then multiplied by the window's next value.
    template <typename Window>
    void runWindowed(double* left, double* right, int count, Window window) const;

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

template <typename Window>
void LowPass::runWindowed(double* left, double* right, int count, Window window) const {
    const double b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    double lx1 = 0.0, lx2 = 0.0, ly1 = 0.0, ly2 = 0.0;
    double rx1 = 0.0, rx2 = 0.0, ry1 = 0.0, ry2 = 0.0;
    for (int i = 0; i < count; ++i) {
        const double lx = left[i];
        const double rx = right[i];
        const double ly = b0 * lx + b1 * lx1 + b2 * lx2 - a1 * ly1 - a2 * ly2;
        const double ry = b0 * rx + b1 * rx1 + b2 * rx2 - a1 * ry1 - a2 * ry2;
        const double w = window.next();
        left[i] = ly * w;
        right[i] = ry * w;
        lx2 = lx1;
        lx1 = lx;
        ly2 = ly1 + kDenormalOffset;
        ly1 = ly;
        rx2 = rx1;
        rx1 = rx;
        ry2 = ry1 + kDenormalOffset;
        ry1 = ry;
    }
}

}  // namespace sprinz
