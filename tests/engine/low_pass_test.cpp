// The high-quality low-pass: the cutoff chosen for a playback speed, the
// two-pole design and what it passes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/grain.h"
#include "engine/low_pass.h"
#include "engine_test_support.h"

namespace {

struct CutoffCase {
    double rate;
    double ratio;
    double cutoff;
};

TEST(LowPassTest, CutoffFollowsTheSpeedWithinBothLimits) {
    const CutoffCase cases[] = {
        {44100, 1.0, 20000},  // 22050 capped to 20 kHz
        {44100, 2.0, 11025},  // an octave up halves it
        {44100, 4.0, 5512.5},
        {44100, 0.5, 20000},
        {32000, 1.0, 16000},  // half the rate, under 20 kHz
        {32000, 0.5, 16000},  // 32000 would exceed half the rate
        {96000, 1.0, 20000},
        {96000, 4.0, 12000},
    };
    for (const CutoffCase& c : cases)
        EXPECT_DOUBLE_EQ(sprinz::Grain::cutoffFor(c.rate, c.ratio), c.cutoff) << c.rate << " Hz, ratio " << c.ratio;
}

struct Coefficients {
    double b0, b1, b2, a1, a2;
};

// The cookbook low-pass, normalised by a0, written out independently.
Coefficients cookbook(double rate, double frequency) {
    const double w = 2.0 * 3.141592653589793 * frequency / rate;
    const double alpha = std::sin(w) * 0.7062687723113772;
    const double a0 = 1.0 + alpha;
    return {(1.0 - std::cos(w)) / 2.0 / a0, (1.0 - std::cos(w)) / a0, (1.0 - std::cos(w)) / 2.0 / a0,
            -2.0 * std::cos(w) / a0, (1.0 - alpha) / a0};
}

Coefficients designed(double rate, double frequency) {
    sprinz::LowPass f;
    f.initialise(rate);
    f.design(frequency);
    return {f.b0(), f.b1(), f.b2(), f.a1(), f.a2()};
}

void expectNear(const Coefficients& a, const Coefficients& b, double tolerance) {
    EXPECT_NEAR(a.b0, b.b0, tolerance);
    EXPECT_NEAR(a.b1, b.b1, tolerance);
    EXPECT_NEAR(a.b2, b.b2, tolerance);
    EXPECT_NEAR(a.a1, b.a1, tolerance);
    EXPECT_NEAR(a.a2, b.a2, tolerance);
}

// Direct form I from silence, with the tiny offset on the way into the
// second output delay.
std::vector<double> referenceRun(const Coefficients& c, std::vector<double> x) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& s : x) {
        const double y = c.b0 * s + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = s;
        y2 = y1 + 1e-25;
        y1 = y;
        s = y;
    }
    return x;
}

TEST(LowPassTest, StartsAsPassThrough) {
    sprinz::LowPass f;
    f.initialise(48000);
    EXPECT_EQ(f.sampleRate(), 48000);
    EXPECT_EQ(f.upperLimit(), 24000);
    const std::vector<double> x = engine_test::noise(64, 1);
    EXPECT_EQ(referenceRun({f.b0(), f.b1(), f.b2(), f.a1(), f.a2()}, x), x);
}

TEST(LowPassTest, DesignIsTheCookbookLowPass) {
    const double points[][2] = {{44100, 20000}, {44100, 11025}, {44100, 1000}, {48000, 5512.5}, {96000, 20000}};
    for (const auto& p : points) {
        SCOPED_TRACE(p[1]);
        expectNear(designed(p[0], p[1]), cookbook(p[0], p[1]), 1e-15);
    }
}

TEST(LowPassTest, AtHalfTheRateNumeratorAndDenominatorCoincide) {
    const Coefficients c = designed(32000, sprinz::Grain::cutoffFor(32000, 1.0));
    expectNear(c, {1.0, 2.0, 1.0, 2.0, 1.0}, 1e-15);
    const std::vector<double> x = engine_test::noise(2000, 2);
    const std::vector<double> y = referenceRun(c, x);
    for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y[i], x[i], 1e-9) << i;
}

TEST(LowPassTest, FrequencyIsClampedToTheUsableRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double asked, used;
    } cases[] = {{30000, 22050}, {inf, 22050}, {-5, 0}, {-inf, 0}, {nan, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const Coefficients got = designed(44100, c.asked), want = designed(44100, c.used);
        EXPECT_EQ(got.b0, want.b0);
        EXPECT_EQ(got.b1, want.b1);
        EXPECT_EQ(got.a1, want.a1);
        EXPECT_EQ(got.a2, want.a2);
    }
}

TEST(LowPassTest, PassesSteadyLevelsAndStopsTheHighestFrequency) {
    const Coefficients c = designed(44100, 5512.5);
    std::vector<double> nyquist(2646);
    for (std::size_t i = 0; i < nyquist.size(); ++i) nyquist[i] = i % 2 == 0 ? 1.0 : -1.0;
    const std::vector<double> dc = referenceRun(c, std::vector<double>(2646, 0.75));
    nyquist = referenceRun(c, nyquist);
    EXPECT_NEAR(dc.back(), 0.75, 1e-9);
    EXPECT_NEAR(nyquist.back(), 0.0, 1e-9);
}

}  // namespace
