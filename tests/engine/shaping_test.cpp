// The fade windows, their shaping of recordings in stretches, and the
// interpolating read-back of a recording.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/aligned_buffer.h"
#include "engine/grain_kernels.h"
#include "engine/low_pass.h"
#include "engine/shaping.h"
#include "engine/shaping_batch.h"
#include "engine_test_support.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::vector<double> windowOfOnes(int n, void (*window)(double*, int)) {
    std::vector<double> w(static_cast<std::size_t>(n), 1.0);
    window(w.data(), n);
    return w;
}

struct TriangleCase {
    int n;
    std::vector<double> expected;
};

TEST(WindowTest, ShortTrianglesRiseReflectAndFall) {
    const TriangleCase cases[] = {
        {1, {0.0}},
        {2, {0.0, 1.0}},
        {3, {0.0, 2.0 / 3.0, 2.0 / 3.0}},
        {4, {0.0, 0.5, 1.0, 0.5}},
        {5, {0.0, 0.4, 0.8, 0.8, 0.4}},
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.n);
        const std::vector<double> w = windowOfOnes(c.n, sprinz::applyTriangleWindow);
        ASSERT_EQ(w.size(), c.expected.size());
        for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.expected[i], 1e-15) << "sample " << i;
    }
}

TEST(WindowTest, LongTrianglesFollowTheTent) {
    for (int n : {441, 1543, 2000, 2646}) {
        SCOPED_TRACE(n);
        const std::vector<double> w = windowOfOnes(n, sprinz::applyTriangleWindow);
        EXPECT_EQ(w[0], 0.0);
        for (int i = 0; i < n; ++i) {
            const double rise = 2.0 * i / n;
            const double tent = rise <= 1.0 ? rise : 2.0 - rise;
            ASSERT_NEAR(w[static_cast<std::size_t>(i)], tent, 1e-9) << "sample " << i;
        }
    }
}

TEST(WindowTest, WindowsScaleTheSamplesTheyAreGiven) {
    std::vector<double> x = engine_test::noise(441, 3);
    std::vector<double> tri = x, sine = x;
    sprinz::applyTriangleWindow(tri.data(), 441);
    sprinz::applySineSquaredWindow(sine.data(), 441);
    const std::vector<double> triOnes = windowOfOnes(441, sprinz::applyTriangleWindow);
    const std::vector<double> sineOnes = windowOfOnes(441, sprinz::applySineSquaredWindow);
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(tri[i], x[i] * triOnes[i]);
        ASSERT_EQ(sine[i], x[i] * sineOnes[i]);
    }
}

TEST(WindowTest, SquaredSineIsCloseToHann) {
    // The polynomial is within 1.65e-4 of sin x on [0, pi/2], so its
    // square is within about twice that of sin^2.
    for (int n : {4, 5, 441, 1543, 2646, 46080}) {
        SCOPED_TRACE(n);
        const std::vector<double> w = windowOfOnes(n, sprinz::applySineSquaredWindow);
        EXPECT_EQ(w[0], 0.0);
        for (int i = 0; i < n; ++i) {
            const double s = std::sin(kPi * i / n);
            ASSERT_NEAR(w[static_cast<std::size_t>(i)], s * s, 3.5e-4) << "sample " << i;
        }
    }
}

// Silence outside x[0..n-1].
double at(const std::vector<double>& x, long i) {
    return i >= 0 && i < static_cast<long>(x.size()) ? x[static_cast<std::size_t>(i)] : 0.0;
}

// Catmull-Rom in its textbook form.
double catmullRom(const std::vector<double>& x, double phase) {
    const double pos = x.size() * phase;
    const long i = static_cast<long>(pos);
    const double t = pos - i;
    const double p0 = at(x, i - 1), p1 = at(x, i), p2 = at(x, i + 1), p3 = at(x, i + 2);
    return p1 + 0.5 * t * (p2 - p0) + t * t * (p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3) +
           t * t * t * (1.5 * (p1 - p2) + 0.5 * (p3 - p0));
}

struct ReadCase {
    double phase;
    double linear;
    double cubic;
};

TEST(ReadBackTest, FourSampleRecordingAtChosenPhases) {
    // x = 1, 2, 4, 8; worked by hand with silence beyond both ends.
    const std::vector<double> x = {1.0, 2.0, 4.0, 8.0};
    const ReadCase cases[] = {
        {0.0, 1.0, 1.0},        // phase 0 is the first sample
        {0.125, 1.5, 1.4375},   // i = 0: the left neighbour is silence
        {0.25, 2.0, 2.0},       // on a sample
        {0.625, 6.0, 6.625},    // i = 2: the right-hand neighbour x[4] is silence
        {0.75, 8.0, 8.0},       // i = n - 1
        {0.875, 4.0, 4.25},     // i = n - 1: both right neighbours are silence
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.phase);
        EXPECT_DOUBLE_EQ(sprinz::readLinear(x.data(), 4, c.phase), c.linear);
        EXPECT_DOUBLE_EQ(sprinz::readCubic(x.data(), 4, c.phase), c.cubic);
    }
}

TEST(ReadBackTest, CubicMatchesTextbookCatmullRomEverywhere) {
    const std::vector<double> x = engine_test::noise(441, 11);
    for (int k = 0; k < 441 * 8; ++k) {
        const double phase = k / (441.0 * 8.0);
        ASSERT_NEAR(sprinz::readCubic(x.data(), 441, phase), catmullRom(x, phase), 1e-12) << "phase " << phase;
    }
}

TEST(ReadBackTest, LinearInterpolatesTowardsSilenceAtTheEnd) {
    const std::vector<double> x = engine_test::noise(100, 5);
    for (int k = 0; k < 1000; ++k) {
        const double phase = k / 1000.0;
        const double pos = 100 * phase;
        const long i = static_cast<long>(pos);
        const double t = pos - i;
        const double expected = at(x, i) * (1.0 - t) + at(x, i + 1) * t;
        ASSERT_NEAR(sprinz::readLinear(x.data(), 100, phase), expected, 1e-12) << "phase " << phase;
    }
}

TEST(ReadBackTest, LastPhaseBeforeOneStaysInsideTheRecording) {
    // Recordings sized exactly, so the address sanitizer sees any read past
    // the end; every length from 1 sample to 60 ms at 48 kHz.
    const double last = std::nextafter(1.0, 0.0);
    for (int n = 1; n <= 2880; ++n) {
        std::unique_ptr<double[]> x(new double[static_cast<std::size_t>(n)]);
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.0;
        const double linear = sprinz::readLinear(x.get(), n, last);
        const double cubic = sprinz::readCubic(x.get(), n, last);
        ASSERT_TRUE(std::isfinite(linear) && std::isfinite(cubic)) << n;
        ASSERT_LE(std::fabs(linear), 1.0) << n;
    }
}

// Recordings shaped a stretch at a time, several side by side, from an
// input history that wraps, against each shaped whole on its own: the same
// bits, whatever the stretch.
TEST(ShapingBatchTest, StretchesGiveTheBitsOfWholeRecordings) {
    constexpr int kHistory = 1024, kCapacity = 1000, kGrains = 6;
    const int sizes[kGrains] = {700, 441, 1000, 700, 10, 513};
    const std::int64_t starts[kGrains] = {900, 3000, 24, 901, 1020, 2047};
    sprinz::AlignedBuffer memory;
    const std::size_t perTable = 2 * (kCapacity + 4);
    const std::size_t tables = perTable * (sprinz::WindowTables::kShared + kGrains);
    ASSERT_TRUE(memory.allocate(tables + 2 * kHistory + 2 * kGrains * perTable));
    double* history = memory.data() + tables;
    auto noise = engine_test::noiseInput<double>(kHistory, 5);
    for (int k = 0; k < kHistory; ++k) {
        history[2 * k] = noise.left[static_cast<std::size_t>(k)];
        history[2 * k + 1] = noise.right[static_cast<std::size_t>(k)];
    }
    sprinz::LowPass filter;
    filter.initialise(44100.0);
    filter.design(7000.0);
    const sprinz::FilterCoefficients coefficients{filter.b0(), filter.b1(), filter.b2(), filter.a1(), filter.a2()};
    const sprinz::GrainKernels& kernels = sprinz::grain_kernels::chosen();
    auto pairsOf = [&](int grain, int copy) {
        return memory.data() + tables + 2 * kHistory + (2 * grain + copy) * perTable;
    };
    for (bool highQuality : {true, false}) {
        // Whole: each recording on its own, in one go.
        sprinz::ShapingBatch whole;
        whole.attach(memory.data(), perTable, kGrains, kernels, history, kHistory);
        for (int i = 0; i < kGrains; ++i) {
            if (highQuality)
                whole.addHighQuality(i, pairsOf(i, 0), sizes[i], starts[i], coefficients);
            else
                whole.addTriangle(i, pairsOf(i, 0), sizes[i], starts[i]);
            EXPECT_EQ(whole.shapeTo(i, sizes[i]), std::uint64_t{1} << i);
        }
        for (int stretch : {1, 3, 8, 128, 700, 2000}) {
            SCOPED_TRACE(testing::Message() << "high quality " << highQuality << ", stretch " << stretch);
            sprinz::ShapingBatch paced;
            paced.attach(memory.data(), perTable, kGrains, kernels, history, kHistory);
            for (int i = 0; i < kGrains; ++i) {
                if (highQuality)
                    paced.addHighQuality(i, pairsOf(i, 1), sizes[i], starts[i], coefficients);
                else
                    paced.addTriangle(i, pairsOf(i, 1), sizes[i], starts[i]);
            }
            // Grain 1 reads ahead of its stretches now and then.
            int targets[kGrains] = {};
            std::uint64_t done = 0;
            for (int round = 0; paced.pendingMask() != 0 && round < 3000; ++round) {
                targets[1] = round % 5 == 0 ? paced.shaped(1) + 3 * stretch + 1 : 0;
                done |= paced.advance(targets, stretch);
            }
            EXPECT_EQ(done, (std::uint64_t{1} << kGrains) - 1);
            for (int i = 0; i < kGrains; ++i)
                for (int k = 0; k < 2 * sizes[i]; ++k)
                    ASSERT_EQ(pairsOf(i, 1)[k], pairsOf(i, 0)[k]) << "grain " << i << ", value " << k;
        }
    }
    // The history's pairs, in order from each start, went in: the triangle's
    // first value is 0, its second 2/n.
    const int n = sizes[0];
    const std::size_t second = static_cast<std::size_t>((starts[0] + 1) % kHistory);
    EXPECT_EQ(pairsOf(0, 1)[2], noise.left[second] * (2.0 / n));
}

}  // namespace
