// One grain's cycle: its random choices, the timing of its states, the
// shaping of its recording and the samples it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/engine_settings.h"
#include "engine/grain.h"
#include "engine/grain_random.h"
#include "engine/shaping.h"
#include "engine_test_support.h"

namespace {

using sprinz::Grain;
using sprinz::GrainState;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Voice {
    double size = 35, sizeVar = 0, pitch = 0, pitchVar = 0, gain = 0, gainVar = 0;
    bool highQuality = false;
};

class GrainTest : public ::testing::Test {
protected:
    void configure(const Voice& v) {
        settings.apply(50, v.size, v.sizeVar, v.pitch, v.pitchVar, v.gain, v.gainVar, v.highQuality ? 1 : 0, 100);
    }
    // Steps with constant input until the grain has begun recording.
    void stepUntilRecording(double l = 0.5, double r = -0.25) {
        for (int i = 0; i < 100000 && grain.state() != GrainState::Recording; ++i) grain.step(l, r);
        ASSERT_EQ(grain.state(), GrainState::Recording);
    }
    sprinz::EngineSettings settings;
    Grain grain;
};

// A one-channel linear read-back, for checking played samples.
double linearAt(const double* x, int n, double phase) {
    const double pos = n * phase;
    const int i = static_cast<int>(pos);
    const double t = pos - i;
    const double next = i + 1 < n ? x[i + 1] : 0.0;
    return x[i] * (1.0 - t) + next * t;
}

TEST_F(GrainTest, CapacityIsSixtyMillisecondsAndFitsTheLongestGrain) {
    const struct {
        double rate;
        int capacity;
    } cases[] = {{44100, 2646}, {48000, 2880}, {32000, 1920},  {96000, 5760},   {22050, 1323},   {11025, 661},
                 {8000, 480},   {88200, 5292}, {176400, 10584}, {192000, 11520}, {44100.5, 2646}};
    configure({60, 0, 0, 0, 0, 0, false});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        grain.initialise(c.rate, &settings);
        EXPECT_EQ(grain.capacity(), c.capacity);
        EXPECT_EQ(grain.state(), GrainState::Waiting);
        EXPECT_EQ(grain.outLeft(), 0.0);
        stepUntilRecording();
        EXPECT_EQ(grain.size(), c.capacity);
    }
}

struct TimingCase {
    double rate;
    double sizeMs;
    double pitch;
    std::uint64_t seed;
    int size;       // samples recorded
    int playSteps;  // steps with phase below 1, 0 to work out here
};

// Steps a fresh grain through a whole cycle and back into waiting and
// checks how many steps each state lasts.
TEST_F(GrainTest, StatesLastTheirCountedSteps) {
    const TimingCase cases[] = {
        {44100, 60, 0, 1, 2646, 0},
        {40000, 50, 12, 2, 2000, 1000},  // ratio 2
        {40000, 50, -12, 3, 2000, 4001},  // ratio 0.5, the phase is just below 1 after 4000 steps
        {44100, 10, 7, 4, 441, 0},
        {48000, 35, 0, 5, 1680, 0},
        {44100, 35, 0, 606255999524471521ull, 1543, 0},    // first draw 0: no wait at all
        {44100, 35, 0, 11341369503645979844ull, 1543, 0},  // largest first draw
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.sizeMs << " ms, pitch " << c.pitch);
        configure({c.sizeMs, 0, c.pitch, 0, 0, 0, false});
        sprinz::grain_random::seed(c.seed);
        engine_test::ReferenceRandom reference(c.seed);
        grain.initialise(c.rate, &settings);

        const int capacity = static_cast<int>(c.rate * 0.06);
        const int wait = static_cast<int>(capacity * reference.next() * 0.5);
        EXPECT_EQ(grain.countdown(), wait);
        reference.next();  // size
        reference.next();  // pitch
        reference.next();  // gain
        const int delay = static_cast<int>(reference.next() * c.size * 0.25);

        // The state before each step, run-length encoded.
        std::vector<std::pair<GrainState, int>> runs;
        for (int k = 0; k < 20000 && runs.size() < 5; ++k) {
            const GrainState before = grain.state();
            if (runs.empty() || runs.back().first != before)
                runs.push_back({before, 1});
            else
                ++runs.back().second;
            grain.step(0.5, 0.5);
        }
        ASSERT_EQ(runs.size(), 5u);
        int play = c.playSteps;
        if (play == 0) {
            const double step = (1.0 / c.size) * grain.ratio();
            for (double phase = 0.0; phase < 1.0; phase += step) ++play;
        }
        EXPECT_EQ(runs[0].first, GrainState::Waiting);
        EXPECT_EQ(runs[0].second, wait + 1);
        EXPECT_EQ(runs[1].first, GrainState::Recording);
        EXPECT_EQ(runs[1].second, c.size);
        EXPECT_EQ(runs[2].first, GrainState::Delaying);
        EXPECT_EQ(runs[2].second, delay + 1);
        EXPECT_EQ(runs[3].first, GrainState::Playing);
        EXPECT_EQ(runs[3].second, play + 1);  // then one step that silences it
        EXPECT_EQ(runs[4].first, GrainState::Waiting);
        EXPECT_EQ(grain.size(), c.size);
        EXPECT_EQ(grain.outLeft(), 0.0);
        EXPECT_EQ(grain.countdown(), static_cast<int>(capacity * reference.next() * 0.5) - 1);
    }
}

struct SizeCase {
    double size;
    int samples;
};

TEST_F(GrainTest, SizeIsClampedToTenAndSixtyMilliseconds) {
    const SizeCase cases[] = {
        {60, 2646}, {35, 1543}, {10, 441},    {100, 2646},  {5, 441},   {1e300, 2646},
        {kInf, 2646}, {-kInf, 441}, {-1e300, 441}, {kNaN, 441},  // a NaN counts as 0 ms
    };
    grain.initialise(44100, &settings);
    for (const SizeCase& c : cases) {
        configure({c.size, 0, 0, 0, 0, 0, false});
        grain.reset();
        stepUntilRecording();
        EXPECT_EQ(grain.size(), c.samples) << c.size << " ms";
    }
}

TEST_F(GrainTest, DrawsComeInTheOrderSizePitchGain) {
    configure({35, 25, 1, 12, -3, 12, false});
    sprinz::grain_random::seed(77);
    engine_test::ReferenceRandom reference(77);
    grain.initialise(44100, &settings);
    reference.next();  // the wait
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        stepUntilRecording();
        double ms = 35 + 25 * reference.nextBipolar();
        ms = ms < 10 ? 10 : (ms > 60 ? 60 : ms);
        EXPECT_EQ(grain.size(), static_cast<int>(44100 * ms * 0.001));
        EXPECT_NEAR(grain.ratio(), std::pow(2.0, (1 + 12 * reference.nextBipolar()) / 12.0), 1e-12);
        EXPECT_NEAR(grain.gain(), std::pow(10.0, (-3 + 12 * reference.nextBipolar()) / 20.0), 1e-12);
        grain.reset();
        reference.next();
    }
}

TEST_F(GrainTest, VariedSizesClampAboutHalfTheTime) {
    const struct {
        double size;
        int clamped;
        int lo, hi;
    } cases[] = {{60, 2646, 1543, 2646}, {10, 441, 441, 1543}};
    sprinz::grain_random::seed(2024);
    grain.initialise(44100, &settings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        configure({c.size, 25, 0, 0, 0, 0, false});
        int atLimit = 0;
        const int draws = 2000;
        for (int i = 0; i < draws; ++i) {
            grain.reset();
            stepUntilRecording();
            ASSERT_GE(grain.size(), c.lo);
            ASSERT_LE(grain.size(), c.hi);
            if (grain.size() == c.clamped) ++atLimit;
        }
        EXPECT_NEAR(atLimit / static_cast<double>(draws), 0.5, 0.05);
    }
}

TEST_F(GrainTest, PitchAndGainBecomeRatioAndLinearGain) {
    const struct {
        double pitch, gain;
        double ratio, linear;
    } cases[] = {
        {12, -12, 2.0, 0.2511886431509580},
        {-12, 12, 0.5, 3.981071705534972},
        {0, 0, 1.0, 1.0},
        {7, -6, 1.4983070768766815, 0.5011872336272722},
    };
    grain.initialise(44100, &settings);
    for (const auto& c : cases) {
        configure({35, 0, c.pitch, 0, c.gain, 0, false});
        grain.reset();
        stepUntilRecording();
        EXPECT_NEAR(grain.ratio(), c.ratio, 1e-15) << c.pitch;
        EXPECT_NEAR(grain.gain(), c.linear, 1e-12) << c.gain;
    }
}

// Records `input` on both channels (right inverted) and stops as the
// recording is finished.
void recordThrough(Grain& grain, const std::vector<double>& input) {
    for (double x : input) {
        ASSERT_EQ(grain.state(), GrainState::Recording);
        grain.step(x, -x);
    }
    ASSERT_EQ(grain.state(), GrainState::Delaying);
}

TEST_F(GrainTest, NormalQualityRecordingIsTriangleWindowed) {
    configure({10, 0, 0, 0, 0, 0, false});
    grain.initialise(44100, &settings);
    stepUntilRecording();
    const std::vector<double> input = engine_test::noise(441, 21);
    recordThrough(grain, input);
    std::vector<double> expected = input;
    sprinz::applyTriangleWindow(expected.data(), 441);
    for (int i = 0; i < 441; ++i) {
        ASSERT_EQ(grain.recording(0)[i], expected[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(grain.recording(1)[i], -expected[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(GrainTest, HighQualityRecordingIsFilteredThenWindowed) {
    // One octave up: the filter runs at 11025 Hz, then the Hann-like window.
    configure({10, 0, 12, 0, 0, 0, true});
    grain.initialise(44100, &settings);
    stepUntilRecording();
    const std::vector<double> input = engine_test::noise(441, 22);
    recordThrough(grain, input);
    EXPECT_EQ(grain.filter().upperLimit(), 22050);

    sprinz::LowPass reference;
    reference.initialise(44100);
    reference.design(11025);
    std::vector<double> expected = input;
    reference.run(expected.data(), 441);
    for (int i = 0; i < 441; ++i) {
        const double s = std::sin(3.141592653589793 * i / 441);
        ASSERT_NEAR(grain.recording(0)[i], expected[static_cast<std::size_t>(i)] * s * s, 5e-4) << i;
    }
}

TEST_F(GrainTest, PlaysTheWindowedRecordingTimesItsGain) {
    configure({10, 0, 5, 0, -6, 0, false});
    grain.initialise(44100, &settings);
    stepUntilRecording();
    recordThrough(grain, engine_test::noise(441, 23));
    while (grain.state() == GrainState::Delaying) grain.step(0, 0);
    const double step = (1.0 / 441) * grain.ratio();
    double phase = 0.0;
    int played = 0;
    for (; phase < 1.0; phase += step, ++played) {
        ASSERT_EQ(grain.state(), GrainState::Playing);
        grain.step(0, 0);
        const double want = linearAt(grain.recording(0).data(), 441, phase) * grain.gain();
        ASSERT_NEAR(grain.outLeft(), want, 1e-12) << played;
        ASSERT_NEAR(grain.outRight(), linearAt(grain.recording(1).data(), 441, phase) * grain.gain(), 1e-12);
    }
    EXPECT_GT(played, 200);
    grain.step(0, 0);
    EXPECT_EQ(grain.outLeft(), 0.0);
    EXPECT_EQ(grain.outRight(), 0.0);
    EXPECT_EQ(grain.state(), GrainState::Waiting);
}

TEST_F(GrainTest, QualitySwitchedDuringPlaybackChangesOnlyTheInterpolation) {
    configure({10, 0, -7, 0, 0, 0, false});
    grain.initialise(44100, &settings);
    stepUntilRecording();
    recordThrough(grain, engine_test::noise(441, 24));
    std::vector<double> windowed = grain.recording(0);
    windowed.resize(441);
    while (grain.state() == GrainState::Delaying) grain.step(0, 0);
    for (int k = 0; k < 50; ++k) grain.step(0, 0);

    configure({10, 0, -7, 0, 0, 0, true});
    const double phase = grain.phase();
    grain.step(0, 0);
    EXPECT_DOUBLE_EQ(grain.outLeft(), sprinz::readCubic(windowed.data(), 441, phase) * grain.gain());
    EXPECT_NE(grain.outLeft(), sprinz::readLinear(windowed.data(), 441, phase) * grain.gain());
    for (int i = 0; i < 441; ++i) ASSERT_EQ(grain.recording(0)[i], windowed[static_cast<std::size_t>(i)]);
}

TEST_F(GrainTest, ResetDropsARecordingAndSilences) {
    configure({35, 0, 0, 0, 0, 0, false});
    for (GrainState target : {GrainState::Recording, GrainState::Delaying, GrainState::Playing}) {
        grain.initialise(44100, &settings);
        for (int k = 0; k < 20000 && grain.state() != target; ++k) grain.step(0.5, 0.5);
        if (target == GrainState::Playing)
            for (int k = 0; k < 10; ++k) grain.step(0.5, 0.5);
        ASSERT_EQ(grain.state(), target);
        if (target == GrainState::Playing) {
            ASSERT_NE(grain.outLeft(), 0.0);
        }
        grain.reset();
        EXPECT_EQ(grain.state(), GrainState::Waiting);
        EXPECT_EQ(grain.outLeft(), 0.0);
        EXPECT_EQ(grain.outRight(), 0.0);
        EXPECT_GE(grain.countdown(), 0);
        EXPECT_LT(grain.countdown(), 1323);
    }
}

}  // namespace
