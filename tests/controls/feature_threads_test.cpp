// The audio thread writes features while the window thread paints the
// controls that read them; under ThreadSanitizer any plain access shows.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/peak_display.h"
#include "controls/segment_meter.h"
#include "controls/wave_display.h"
#include "feature_fixture.h"
#include "plugin/feature_access.h"

namespace sprinz::feature_test {
namespace {

class FeatureThreadsTest : public FeatureFixture {};

TEST_F(FeatureThreadsTest, PaintsWhileTheAudioThreadWritesShowTheLastValues) {
    open("AddControl 1 0 0 241 57 ZZoomWave History Line1 Line2 red green blue font grey white\r\n"
         "AddControl 1 0 70 49 8 ZDefMeter Level LeftToRight grey green red\r\n"
         "AddControl 1 0 90 120 20 ZDefPeak Peak grey green red font bigfont\r\n");
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        for (int k = 0; !stop.load(std::memory_order_relaxed); ++k) {
            effect.history.add(ZHistory::Entry{0.5, -0.5, 0.25, -0.25});
            storeFeature<std::int32_t>(&effect.level, k % 11);
            storeFeature<double>(&effect.peak, (k % 100) / 50.0);
            storeFeature<double>(&effect.line1, (k % 10) / 10.0);
        }
    });
    for (int i = 0; i < 200; ++i) paint();
    stop.store(true);
    audio.join();
    storeFeature<std::int32_t>(&effect.level, 4);
    storeFeature<double>(&effect.peak, 0.5);
    paint();
    EXPECT_EQ(as<SegmentMeter>(1)->lastLit(), 4);
    EXPECT_STREQ(as<PeakDisplay>(2)->shown().text, "Peak: -6.0 dB");
}

}  // namespace
}  // namespace sprinz::feature_test
