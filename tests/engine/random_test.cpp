// The grain random generator: a 64-bit linear congruential state whose top
// 52 bits become the fraction of a double in [0, 1).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/grain_random.h"
#include "engine_test_support.h"

namespace {

namespace random = sprinz::grain_random;

TEST(GrainRandomTest, FirstDrawsFromZeroMatchHandComputedStates) {
    // States worked out by hand (in arbitrary precision) from
    // state * 196314165 + 907633515 mod 2^64, starting at 0.
    const std::uint64_t states[] = {907633515ull, 178181316530873490ull, 7050795905532640677ull};
    random::seed(0);
    for (std::uint64_t s : states) EXPECT_EQ(random::next(), std::ldexp(static_cast<double>(s >> 12), -52));
}

TEST(GrainRandomTest, SequencesMatchTheFormulaForAnySeed) {
    const std::uint64_t seeds[] = {0, 1, 0xFFFFFFFFull, 0x123456789ABCDEF0ull, UINT64_MAX};
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        random::seed(seed);
        engine_test::ReferenceRandom reference(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(random::next(), reference.next()) << "draw " << i;
    }
}

TEST(GrainRandomTest, BipolarValueIsOneMinusTwiceTheDraw) {
    random::seed(99);
    engine_test::ReferenceRandom reference(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random::nextBipolar(), 1.0 - 2.0 * reference.next());
}

TEST(GrainRandomTest, ExtremeStatesStayInsideTheHalfOpenRange) {
    // Seeds whose next state is all ones, and zero: the largest and the
    // smallest possible draw.
    random::seed(11341369503645979844ull);
    EXPECT_EQ(random::next(), 1.0 - std::ldexp(1.0, -52));
    random::seed(606255999524471521ull);
    EXPECT_EQ(random::next(), 0.0);
    random::seed(606255999524471521ull);
    EXPECT_EQ(random::nextBipolar(), 1.0);
    random::seed(11341369503645979844ull);
    EXPECT_GT(random::nextBipolar(), -1.0);
}

TEST(GrainRandomTest, InstancesShareOneSequence) {
    // Building an instance draws twice for every grain (set-up, then the
    // reset); a second instance continues the same sequence.
    random::seed(5);
    engine_test::ReferenceRandom reference(5);
    auto first = std::make_unique<sprinz::GranularEffect>(&engine_test::hostCallback);
    auto second = std::make_unique<sprinz::GranularEffect>(&engine_test::hostCallback);
    for (int i = 0; i < 200; ++i) reference.next();
    EXPECT_EQ(random::next(), reference.next());
}

}  // namespace
