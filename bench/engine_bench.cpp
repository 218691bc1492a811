// What one second of stereo 44.1 kHz audio costs, processed the way a host
// does it: through the effect record, processReplacing, blocks of 512.
//
// Each case reports `realtime_factor`, seconds of audio per second of CPU time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/denormal_guard.h"
#include "engine/grain_random.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "reference/reference_engine.h"
#include "vst/aeffect.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

vst::IntPtr VST_CALL host(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    // Version 2.4; every pin connected (0).
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

enum class Setup { Program, WorstCase };
enum class Input { Noise, Decaying };
// The effect's own engine, or the per-sample reference engine fed the
// effect's settings (the engine as it first ran, for old-against-new).
enum class Engine { Effect, Reference };

// One second of input, made before timing starts.
struct Signal {
    std::vector<float> left, right;
};

Signal makeSignal(Input kind) {
    Signal s{std::vector<float>(kRate), std::vector<float>(kRate)};
    std::uint64_t state = 12345;
    const double twoPi = 6.283185307179586;
    for (int k = 0; k < kRate; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double n = std::ldexp(static_cast<double>(state >> 11), -52) - 1.0;
        const double t = static_cast<double>(k) / kRate;
        const double tone = std::sin(twoPi * 220.0 * t);
        // From full scale down 46 decades: below the smallest normal float
        // (1.2e-38) after 0.83 s, to zero just before the second ends.
        const double envelope = kind == Input::Decaying ? std::pow(10.0, -46.0 * t) : 0.5;
        s.left[static_cast<std::size_t>(k)] = static_cast<float>(envelope * (0.5 * n + 0.5 * tone));
        s.right[static_cast<std::size_t>(k)] = static_cast<float>(envelope * (0.5 * n - 0.5 * tone));
    }
    return s;
}

void processSecond(vst::AEffect* e, reference_engine::ReferenceEngine* reference, Signal& in, Signal& out) {
    for (int k = 0; k < kRate; k += kBlock) {
        const int n = kRate - k < kBlock ? kRate - k : kBlock;
        float* ins[2] = {in.left.data() + k, in.right.data() + k};
        float* outs[2] = {out.left.data() + k, out.right.data() + k};
        if (reference != nullptr) {
            sprinz::DenormalGuard guard;
            reference->process(false, true, true, ins, outs, n, false);
        } else {
            e->processReplacing(e, ins, outs, n);
        }
    }
}

void oneSecond(benchmark::State& state, Setup setup, int program, Input input, Engine engine = Engine::Effect) {
    sprinz::grain_random::seed(1);
    vst::AEffect* e = VSTPluginMain(&host);
    if (e == nullptr) {
        state.SkipWithError("no effect");
        return;
    }
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    e->dispatcher(e, vst::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    e->dispatcher(e, vst::effSetProgram, 0, program, nullptr, 0.0f);
    if (setup == Setup::WorstCase) {
        // Every grain running, every recording 60 ms, high quality.
        e->setParameter(e, sprinz::kGrains, 1.0f);
        e->setParameter(e, sprinz::kSize, 1.0f);
        e->setParameter(e, sprinz::kSizeVar, 0.0f);
        e->setParameter(e, sprinz::kHiQual, 1.0f);
    }
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);

    std::unique_ptr<reference_engine::ReferenceEngine> reference;
    if (engine == Engine::Reference) {
        const auto* fx = static_cast<sprinz::GranularEffect*>(static_cast<vst::AudioEffect*>(e->object));
        reference = std::make_unique<reference_engine::ReferenceEngine>(fx->settings());
        reference->setSampleRate(kRate);
        reference->reset();
    }

    Signal in = makeSignal(input);
    Signal out = makeSignal(Input::Noise);
    processSecond(e, reference.get(), in, out);  // past the first waits, into a steady cloud

    for (auto _ : state) {
        processSecond(e, reference.get(), in, out);
        benchmark::DoNotOptimize(out.left.data());
        benchmark::ClobberMemory();
    }
    state.counters["realtime_factor"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);

    e->dispatcher(e, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
}

BENCHMARK_CAPTURE(oneSecond, Defaults, Setup::Program, 2, Input::Noise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oneSecond, Devilish, Setup::Program, 0, Input::Noise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oneSecond, Helium, Setup::Program, 1, Input::Noise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oneSecond, WorstCase, Setup::WorstCase, 2, Input::Noise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oneSecond, WorstCaseDecaying, Setup::WorstCase, 2, Input::Decaying)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oneSecond, ReferenceWorstCase, Setup::WorstCase, 2, Input::Noise, Engine::Reference)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oneSecond, ReferenceHelium, Setup::Program, 1, Input::Noise, Engine::Reference)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
