// The effect's engine against the reference engine, driven by random
// scripts: parameter writes, bypass, resets with other pins, sample-rate
// changes and blocks of random sizes through all three entries. Every output
// sample, every grain's state and the random generator must agree exactly.
//
// SPRINZ_DIFFERENTIAL_SECONDS sets how long it runs (3 s unless given);
// SPRINZ_DIFFERENTIAL_SEED replays one case.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <random>
#include <vector>

#include "engine/denormal_guard.h"
#include "engine_test_support.h"
#include "reference/reference_engine.h"

namespace {

using engine_test::HostPins;
using reference_engine::ReferenceEngine;
using sprinz::GranularEffect;

// Cases take turns with every kernel form the processor runs, so each form
// the engine may choose meets the reference.
const sprinz::GrainKernels* formFor(std::uint64_t seed) {
    static const std::vector<const sprinz::GrainKernels*> forms = engine_test::kernelForms();
    return forms[seed % forms.size()];
}

double secondsToRun() {
    const char* text = std::getenv("SPRINZ_DIFFERENTIAL_SECONDS");
    const double s = text != nullptr ? std::atof(text) : 3.0;
    return s > 0.0 ? s : 3.0;
}

const double kRates[] = {44100, 48000, 96000, 22050, 8000, 192000, 32000, 44100.5, 1000, 0};

class Driver {
public:
    // The effect's set-up draws from `seed`; the reference draws the same.
    explicit Driver(std::uint64_t seed)
        : random_(seed), fx_(engine_test::makeEffect(seed)), reference_(fx_->settings()) {
        const std::uint64_t after = sprinz::grain_random::state();
        sprinz::grain_random::seed(seed);
        reference_.setSampleRate(44100.0);
        reference_.reset();
        if (!sameGenerator(after) || !sameGrains()) setUpFailed = true;
    }

    bool setUpFailed = false;

    // One random step of the script; false once the engines disagree.
    bool step() {
        const int what = pick(100);
        if (what < 55) return processBlock();
        if (what < 85) {
            writeRandomParameter();
        } else if (what < 90) {
            bypass_ = !bypass_;
            fx_->setBypass(bypass_);
        } else if (what < 94) {
            fx_->setProgram(pick(10));
        } else if (what < 98) {
            HostPins::secondInput() = pick(4) != 0;
            HostPins::secondOutput() = pick(4) != 0;
            const std::uint64_t s = sprinz::grain_random::state();
            fx_->resetEngine();
            const std::uint64_t after = sprinz::grain_random::state();
            sprinz::grain_random::seed(s);
            reference_.reset();
            stereoIn_ = HostPins::secondInput();
            stereoOut_ = HostPins::secondOutput();
            return sameGenerator(after) && sameGrains();
        } else {
            const double rate = kRates[pick(sizeof kRates / sizeof kRates[0])];
            const std::uint64_t s = sprinz::grain_random::state();
            fx_->setSampleRate(static_cast<float>(rate));
            const std::uint64_t after = sprinz::grain_random::state();
            sprinz::grain_random::seed(s);
            reference_.setSampleRate(static_cast<float>(rate));
            reference_.reset();
            stereoIn_ = HostPins::secondInput();
            stereoOut_ = HostPins::secondOutput();
            return sameGenerator(after) && sameGrains();
        }
        return true;
    }

    std::string failure;

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

    void writeRandomParameter() {
        const int index = pick(sprinz::kParameterCount);
        double value = uniform();
        switch (pick(10)) {
        case 0: value = 0.0; break;
        case 1: value = 1.0; break;
        case 2: value = 1.0 + uniform(); break;  // no clamping: more than 50 grains, longer sizes
        case 3: value = -uniform() * 0.2; break;
        case 4: value = pick(4) == 0 ? std::numeric_limits<double>::quiet_NaN() : value; break;
        default: break;
        }
        fx_->writeParameter(index, value);
    }

    int blockSize() {
        switch (pick(8)) {
        case 0: return pick(3);
        case 1: return 1 + pick(16);
        case 2: return 4096 + pick(6000);
        default: return 1 + pick(1024);
        }
    }

    template <typename Sample>
    void fill(std::vector<Sample>& v, double scale) {
        for (Sample& s : v) s = static_cast<Sample>(scale * (2.0 * uniform() - 1.0));
    }

    bool processBlock() {
        const int entry = pick(3);
        return entry == 0 ? runBlock<double>(false) : runBlock<float>(entry == 2);
    }

    template <typename Sample>
    bool runBlock(bool accumulate) {
        const int frames = blockSize();
        const std::size_t n = static_cast<std::size_t>(frames > 0 ? frames : 0);
        // Mostly loud, sometimes tails on their way into denormal numbers.
        const double scale = pick(6) == 0 ? 1e-35 : 1.0;
        std::vector<Sample> inL(n), inR(n), start(n);
        fill(inL, scale);
        fill(inR, scale);
        fill(start, 1.0);
        std::vector<Sample> fxL = start, fxR = start, refL = start, refR = start;
        Sample* ins[2] = {inL.data(), inR.data()};
        Sample* fxOuts[2] = {fxL.data(), fxR.data()};
        Sample* refOuts[2] = {refL.data(), refR.data()};
        // Now and then a host leaves a second pointer out.
        if (pick(40) == 0) ins[1] = nullptr;
        if (pick(40) == 0) fxOuts[1] = refOuts[1] = nullptr;

        const std::uint64_t s = sprinz::grain_random::state();
        if constexpr (sizeof(Sample) == sizeof(double)) {
            fx_->processDoubleReplacing(ins, fxOuts, frames);
        } else if (accumulate) {
            fx_->process(ins, fxOuts, frames);
        } else {
            fx_->processReplacing(ins, fxOuts, frames);
        }
        const std::uint64_t after = sprinz::grain_random::state();
        sprinz::grain_random::seed(s);
        {
            sprinz::DenormalGuard guard;
            reference_.process(bypass_, stereoIn_, stereoOut_, ins, refOuts, frames, accumulate);
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (std::memcmp(&fxL[k], &refL[k], sizeof(Sample)) != 0 ||
                std::memcmp(&fxR[k], &refR[k], sizeof(Sample)) != 0) {
                char text[200];
                std::snprintf(text, sizeof text, "sample %zu of a block of %d: %.17g, %.17g instead of %.17g, %.17g",
                              k, frames, static_cast<double>(fxL[k]), static_cast<double>(fxR[k]),
                              static_cast<double>(refL[k]), static_cast<double>(refR[k]));
                failure = text + describeGrains();
                return false;
            }
        }
        return sameGenerator(after) && sameGrains();
    }

    // Which grains' states or recordings differ, for a failure report.
    std::string describeGrains() {
        std::string text;
        for (int i = 0; i < 50; ++i) {
            const sprinz::Grain& g = fx_->grain(i);
            const reference_engine::Voice& v = reference_.voice(i);
            const std::vector<double> left = g.recording(0);
            // A recording in progress is complete only up to its count.
            const bool recorded = g.state() == sprinz::GrainState::Delaying || g.state() == sprinz::GrainState::Playing;
            int firstDifference = -1;
            for (int k = 0; recorded && k < g.size() && k < v.size && firstDifference < 0; ++k)
                if (left[static_cast<std::size_t>(k)] != v.left[static_cast<std::size_t>(k)]) firstDifference = k;
            if (static_cast<int>(g.state()) != static_cast<int>(v.state) || firstDifference >= 0)
                text += "; grain " + std::to_string(i) + " state " + std::to_string(static_cast<int>(g.state())) +
                        "/" + std::to_string(static_cast<int>(v.state)) + " size " + std::to_string(g.size()) +
                        " recording differs from " + std::to_string(firstDifference);
        }
        return text;
    }

    bool sameGenerator(std::uint64_t fxState) {
        if (fxState == sprinz::grain_random::state()) return true;
        failure = "the engines drew different numbers of random values";
        return false;
    }

    bool sameGrains() {
        for (int i = 0; i < 50; ++i) {
            const sprinz::Grain& g = fx_->grain(i);
            const reference_engine::Voice& v = reference_.voice(i);
            if (static_cast<int>(g.state()) != static_cast<int>(v.state) || g.countdown() != v.countdown ||
                g.size() != v.size || g.outLeft() != v.outLeft || g.outRight() != v.outRight ||
                g.capacity() != v.capacity) {
                failure = "grain " + std::to_string(i) + " differs in its state";
                return false;
            }
        }
        return true;
    }

    std::mt19937_64 random_;
    std::unique_ptr<GranularEffect> fx_;
    ReferenceEngine reference_;  // reads the very settings the effect writes
    bool bypass_ = false;
    bool stereoIn_ = true, stereoOut_ = true;
};

TEST(DifferentialTest, EngineMatchesTheReferenceBitForBit) {
    const double seconds = secondsToRun();
    const char* replay = std::getenv("SPRINZ_DIFFERENTIAL_SEED");
    std::uint64_t seed = replay != nullptr ? std::strtoull(replay, nullptr, 10) : 1;
    const auto start = std::chrono::steady_clock::now();
    long cases = 0, steps = 0;
    do {
        SCOPED_TRACE(testing::Message() << "SPRINZ_DIFFERENTIAL_SEED=" << seed);
        const engine_test::KernelChoice form(formFor(seed));
        Driver driver(seed);
        ASSERT_FALSE(driver.setUpFailed) << driver.failure;
        for (int i = 0; i < 400; ++i, ++steps) {
            if (!driver.step()) {
                ADD_FAILURE() << "step " << i << ": " << driver.failure;
                HostPins::connectAll();
                return;
            }
        }
        HostPins::connectAll();
        ++cases;
        ++seed;
    } while (replay == nullptr &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);
    std::printf("    %ld cases, %ld steps in %.0f s\n", cases, steps,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace
