// The pool of 50 grains inside the effect: their start after set-up, and
// which of them step as the active count falls and rises.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine_test_support.h"

namespace {

using sprinz::GrainState;
using sprinz::GranularEffect;

struct GrainSnapshot {
    GrainState state;
    int countdown;
    bool operator==(const GrainSnapshot& o) const { return state == o.state && countdown == o.countdown; }
};

std::array<GrainSnapshot, 50> snapshot(const GranularEffect& fx) {
    std::array<GrainSnapshot, 50> s{};
    for (int i = 0; i < 50; ++i) s[static_cast<std::size_t>(i)] = {fx.grain(i).state(), fx.grain(i).countdown()};
    return s;
}

// Runs `frames` samples of noise, one block.
void run(GranularEffect& fx, int frames, std::uint32_t seed = 7) {
    auto in = engine_test::noiseInput<float>(static_cast<std::size_t>(frames), seed);
    engine_test::StereoBuffer<float> out(static_cast<std::size_t>(frames));
    fx.processReplacing(in.channels(), out.channels(), frames);
}

TEST(PoolTest, SetUpLeavesEveryGrainWaitingWithItsOwnDraw) {
    // Set-up draws once per grain and the reset that follows once more; the
    // second draw sets the wait, up to just under 30 ms.
    auto fx = engine_test::makeEffect(31);
    engine_test::ReferenceRandom reference(31);
    for (int i = 0; i < 50; ++i) reference.next();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(fx->grain(i).state(), GrainState::Waiting) << i;
        EXPECT_EQ(fx->grain(i).countdown(), static_cast<int>(2646 * reference.next() * 0.5)) << i;
        EXPECT_EQ(fx->grain(i).capacity(), 2646);
    }
}

TEST(PoolTest, SetUpAgainAtTheSameRateAfterARunClearsTheRecordings) {
    auto fx = engine_test::makeEffect(12);
    fx->writeParameter(sprinz::kGrains, 1.0);
    run(*fx, 6000);
    int recorded = 0;
    for (int i = 0; i < 50; ++i)
        for (double v : fx->grain(i).recording(0)) recorded += v != 0.0 ? 1 : 0;
    ASSERT_GT(recorded, 0);
    fx->setSampleRate(44100.0f);
    for (int i = 0; i < 50; ++i)
        for (int channel = 0; channel < 2; ++channel)
            for (double v : fx->grain(i).recording(channel)) ASSERT_EQ(v, 0.0) << i;
}

TEST(PoolTest, OnlyGrainsBelowTheActiveCountStartFromWaiting) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double normalised;
        int active;  // as the engine holds it
        int moving;  // grains that step in the first sample
    } cases[] = {
        {0.0, 10, 10},   {0.37, 25, 25},   {0.5, 30, 30},      {1.0, 50, 50},
        {5.0, 210, 50},  // above 1 is stored as written: every grain runs
        {1e300, 1000, 50}, {nan, 0, 0},  {-1.0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normalised);
        auto fx = engine_test::makeEffect();
        fx->writeParameter(sprinz::kGrains, c.normalised);
        EXPECT_EQ(fx->settings().activeGrains(), c.active);
        const auto before = snapshot(*fx);
        run(*fx, 1);
        const auto after = snapshot(*fx);
        for (int i = 0; i < 50; ++i) {
            const bool moved = !(before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(i)]);
            EXPECT_EQ(moved, i < c.moving) << "grain " << i;
        }
    }
}

TEST(PoolTest, LoweredCountLetsCyclesFinishThenFreezesTheWait) {
    auto fx = engine_test::makeEffect(8);
    fx->writeParameter(sprinz::kGrains, 1.0);
    run(*fx, 6000);
    int busyAbove = 0;
    for (int i = 10; i < 50; ++i) busyAbove += fx->grain(i).isBusy() ? 1 : 0;
    ASSERT_GT(busyAbove, 10);

    fx->writeParameter(sprinz::kGrains, 0.0);  // 10 grains
    // Every cycle in progress ends within a recording, a delay and a
    // playback; a grain frozen mid-cycle would still be busy here.
    run(*fx, 12000);
    for (int i = 10; i < 50; ++i) {
        EXPECT_EQ(fx->grain(i).state(), GrainState::Waiting) << i;
        EXPECT_EQ(fx->grain(i).outLeft(), 0.0) << i;
    }

    // Frozen: nothing above the count moves, the ten below keep cycling.
    const auto frozen = snapshot(*fx);
    std::array<bool, 10> changed{};
    for (int k = 0; k < 8000; ++k) {
        run(*fx, 1);
        for (int i = 0; i < 10; ++i)
            if (fx->grain(i).state() != frozen[static_cast<std::size_t>(i)].state) changed[static_cast<std::size_t>(i)] = true;
    }
    const auto later = snapshot(*fx);
    for (int i = 10; i < 50; ++i) EXPECT_TRUE(later[static_cast<std::size_t>(i)] == frozen[static_cast<std::size_t>(i)]) << i;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(changed[static_cast<std::size_t>(i)]) << i;

    // Raised again: each wait resumes where it stopped.
    fx->writeParameter(sprinz::kGrains, 1.0);
    run(*fx, 1);
    for (int i = 10; i < 50; ++i) {
        const GrainSnapshot was = frozen[static_cast<std::size_t>(i)];
        if (was.countdown > 0) {
            EXPECT_EQ(fx->grain(i).state(), GrainState::Waiting) << i;
            EXPECT_EQ(fx->grain(i).countdown(), was.countdown - 1) << i;
        } else {
            EXPECT_EQ(fx->grain(i).state(), GrainState::Recording) << i;
        }
    }
}

}  // namespace
