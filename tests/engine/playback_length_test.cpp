// The playback length worked out per power of two against the phase
// accumulated one addition at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/playback_length.h"

namespace {

int accumulated(double step) {
    int k = 0;
    for (double phase = 0.0; phase < 1.0; phase += step) ++k;
    return k;
}

TEST(PlaybackLengthTest, KnownLengths) {
    const struct {
        double step;
        int length;
    } cases[] = {
        {(1.0 / 2000) * 2.0, 1000},  // an octave up
        {(1.0 / 2000) * 0.5, 4001},  // an octave down: still just below 1 after 4000 additions
        {1.0, 1},
        {1.5, 1},
        {0.5, 2},
        {0.25, 4},
        {0.1, 11},  // 0.1 ten times is 0.9999999999999999
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sprinz::playbackLength(c.step), c.length) << c.step;
        EXPECT_EQ(accumulated(c.step), c.length) << c.step;
    }
}

TEST(PlaybackLengthTest, MatchesTheAccumulationForGrainSteps) {
    std::mt19937_64 random(5);
    // Every size at 44.1 kHz at a few speeds, then random sizes and speeds
    // over the whole range (sizes at up to 768 kHz, four octaves each way).
    for (int size = 1; size <= 2646; ++size)
        for (double ratio : {1.0, 2.0, 0.5, 0.25, 1.4983070768766815, 0.7071067811865476}) {
            const double step = (1.0 / size) * ratio;
            ASSERT_EQ(sprinz::playbackLength(step), accumulated(step)) << size << " " << ratio;
        }
    for (int i = 0; i < 3000; ++i) {
        const int size = 1 + static_cast<int>(random() % 46080);
        const double ratio = std::pow(2.0, std::uniform_real_distribution<double>(-4.0, 4.0)(random));
        const double step = (1.0 / size) * ratio;
        ASSERT_EQ(sprinz::playbackLength(step), accumulated(step)) << size << " " << ratio;
    }
}

}  // namespace
