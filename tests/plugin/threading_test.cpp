// Parameters and programs change on one thread while two instances process
// on two others; under ThreadSanitizer this must show no data race.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "fake_host.h"

using namespace sprinz_test;

namespace {

TEST(ThreadingTest, AutomationAndProgramChangesDuringProcessing) {
    Plugin a, b;
    a.dispatch(vst::effMainsChanged, 0, 1);
    b.dispatch(vst::effMainsChanged, 0, 1);
    std::atomic<bool> done{false};

    auto audio = [&done](const Plugin* p, bool* finite) {
        std::vector<float> in(256), outL(256), outR(256);
        for (int i = 0; i < 256; ++i) in[i] = std::sin(i * 0.05f) * 0.8f;
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {outL.data(), outR.data()};
        for (int block = 0; block < 600 || !done.load(); ++block) {
            p->effect()->processReplacing(p->effect(), ins, outs, 256);
            for (int i = 0; i < 256; ++i)
                if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) *finite = false;
            if (block > 20000) break;
        }
    };
    bool finiteA = true, finiteB = true;
    std::thread ta(audio, &a, &finiteA);
    std::thread tb(audio, &b, &finiteB);

    for (int round = 0; round < 300; ++round) {
        for (const Plugin* p : {&a, &b}) {
            for (int index = 0; index < 9; ++index) p->set(index, ((round * 7 + index * 3) % 11) / 10.0f);
            p->dispatch(vst::effSetProgram, 0, round % 10);
            p->dispatch(vst::effSetBypass, 0, round % 3 == 0);
        }
    }
    done = true;
    ta.join();
    tb.join();
    EXPECT_TRUE(finiteA);
    EXPECT_TRUE(finiteB);
}

}  // namespace
