// What one second of stereo 44.1 kHz audio costs, processed the way a host
// does it: through the effect record, processReplacing, blocks of 512.
//
// Each case reports `realtime_factor`, seconds of audio per second of CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/denormal_guard.h"
#include "engine/grain_kernels.h"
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

vst::AEffect* openEffect(Setup setup, int program, int block = kBlock) {
    sprinz::grain_random::seed(1);
    vst::AEffect* e = VSTPluginMain(&host);
    if (e == nullptr) return nullptr;
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    e->dispatcher(e, vst::effSetBlockSize, 0, block, nullptr, 0.0f);
    e->dispatcher(e, vst::effSetProgram, 0, program, nullptr, 0.0f);
    if (setup == Setup::WorstCase) {
        // Every grain running, every recording 60 ms, high quality.
        e->setParameter(e, sprinz::kGrains, 1.0f);
        e->setParameter(e, sprinz::kSize, 1.0f);
        e->setParameter(e, sprinz::kSizeVar, 0.0f);
        e->setParameter(e, sprinz::kHiQual, 1.0f);
    }
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    return e;
}

void closeEffect(vst::AEffect* e) {
    e->dispatcher(e, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
}

void oneSecond(benchmark::State& state, Setup setup, int program, Input input, Engine engine = Engine::Effect) {
    vst::AEffect* e = openEffect(setup, program);
    if (e == nullptr) {
        state.SkipWithError("no effect");
        return;
    }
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
    closeEffect(e);
}

// A case with the pool set up on one kernel form.
void onForm(benchmark::State& state, const sprinz::GrainKernels* form, Setup setup, int program) {
    sprinz::grain_kernels::choose(form);
    oneSecond(state, setup, program, Input::Noise);
    sprinz::grain_kernels::choose(nullptr);
}

// How long each processReplacing call of the worst case takes at 32, 64 and
// 512 frames, over ten seconds of audio per iteration: the mean, the 99th
// and 99.9th percentiles and the slowest, in microseconds and as a share of
// the block's real-time budget. A host's deadline is set by the slowest
// block.
//
// The same ten seconds then run twice more from the same start (the same
// draws, so the same work in every block), and each block's fastest of the
// three passes gives the `work_` figures: what the engine itself asks of
// each block, without the interrupts and preemptions of a shared machine,
// which land on a block or two in a thousand and cost tens of microseconds.
struct BlockStats {
    double mean, p99, p999, max;
};

BlockStats statsOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    double sum = 0.0;
    for (double t : times) sum += t;
    auto at = [&](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    return {sum / static_cast<double>(times.size()), at(0.99), at(0.999), times.back()};
}

// Ten seconds in blocks, each call timed; false without an effect.
bool timeBlocks(int block, Signal& in, Signal& out, std::vector<double>& times) {
    vst::AEffect* e = openEffect(Setup::WorstCase, 2, block);
    if (e == nullptr) return false;
    processSecond(e, nullptr, in, out);
    times.clear();
    for (int second = 0; second < 10; ++second)
        for (int k = 0; k + block <= kRate; k += block) {
            float* ins[2] = {in.left.data() + k, in.right.data() + k};
            float* outs[2] = {out.left.data() + k, out.right.data() + k};
            const auto t0 = std::chrono::steady_clock::now();
            e->processReplacing(e, ins, outs, block);
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
    benchmark::ClobberMemory();
    closeEffect(e);
    return true;
}

// The machine's own floor: fixed work as long as a mean block, timed
// `count` times the same way. Whatever the 99.9th percentile of this shows
// over its mean, no block can do better on this machine at this moment.
double fixedWork(std::uint64_t steps) {
    double x = 1.0;
    for (std::uint64_t k = 0; k < steps; ++k) x = x * 0.999999 + 1e-9;
    return x;
}

BlockStats floorFor(double meanMicroseconds, std::size_t count) {
    // Steps per microsecond from a run long enough to time well.
    constexpr std::uint64_t kProbe = 1u << 20;
    const auto p0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(fixedWork(kProbe));
    const double probe = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - p0).count();
    const auto steps = static_cast<std::uint64_t>(meanMicroseconds * static_cast<double>(kProbe) / probe) + 1;
    std::vector<double> times;
    times.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fixedWork(steps));
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    return statsOf(times);
}

void blockTimes(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    Signal in = makeSignal(Input::Noise), out = makeSignal(Input::Noise);
    std::vector<double> times, again, fastest;
    times.reserve(static_cast<std::size_t>(10 * kRate / block + 1));
    for (auto _ : state) {
        if (!timeBlocks(block, in, out, times)) {
            state.SkipWithError("no effect");
            return;
        }
        state.PauseTiming();
        fastest = times;
        for (int pass = 0; pass < 2; ++pass) {
            timeBlocks(block, in, out, again);
            for (std::size_t k = 0; k < fastest.size() && k < again.size(); ++k)
                fastest[k] = std::min(fastest[k], again[k]);
        }
        state.ResumeTiming();
    }
    const BlockStats s = statsOf(times), w = statsOf(fastest);
    const double budget = 1e6 * block / kRate;
    state.counters["mean_us"] = s.mean;
    state.counters["p99_us"] = s.p99;
    state.counters["p999_us"] = s.p999;
    state.counters["max_us"] = s.max;
    state.counters["p999_over_mean"] = s.p999 / s.mean;
    state.counters["max_over_mean"] = s.max / s.mean;
    state.counters["p999_budget_pct"] = 100.0 * s.p999 / budget;
    state.counters["max_budget_pct"] = 100.0 * s.max / budget;
    // Seconds of audio per second of processing at the mean block: compare
    // block sizes by this, measured in one run.
    state.counters["realtime_factor"] = budget / s.mean;
    state.counters["work_mean_us"] = w.mean;
    state.counters["work_p999_over_mean"] = w.p999 / w.mean;
    state.counters["work_max_over_mean"] = w.max / w.mean;
    state.counters["work_realtime_factor"] = budget / w.mean;
    const BlockStats f = floorFor(s.mean, times.size());
    state.counters["floor_p999_over_mean"] = f.p999 / f.mean;
    state.counters["floor_max_over_mean"] = f.max / f.mean;
}
BENCHMARK(blockTimes)->Arg(32)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(1);

// The speed at 32 and 64 frames as a share of that at 512, with the three
// sizes taking turns five times over (ten seconds each), so that a change in
// the machine's load or clock between one size and the next moves all three
// alike. `ratio_32`, `ratio_64`: mean block times; `work_ratio_32`,
// `work_ratio_64`: each block's fastest of the five turns, as above.
void blockTimesInTurns(benchmark::State& state) {
    constexpr int kSizes[3] = {32, 64, 512};
    Signal in = makeSignal(Input::Noise), out = makeSignal(Input::Noise);
    std::vector<double> times, fastest[3], means[3];
    for (auto _ : state) {
        for (int turn = 0; turn < 5; ++turn)
            for (int s = 0; s < 3; ++s) {
                if (!timeBlocks(kSizes[s], in, out, times)) {
                    state.SkipWithError("no effect");
                    return;
                }
                if (fastest[s].empty()) fastest[s] = times;
                for (std::size_t k = 0; k < fastest[s].size() && k < times.size(); ++k)
                    fastest[s][k] = std::min(fastest[s][k], times[k]);
                means[s].push_back(statsOf(times).mean);
            }
    }
    // Seconds of processing per second of audio, at each size.
    double load[3], work[3];
    for (int s = 0; s < 3; ++s) {
        std::sort(means[s].begin(), means[s].end());
        load[s] = means[s][means[s].size() / 2] * kRate / kSizes[s];
        work[s] = statsOf(fastest[s]).mean * kRate / kSizes[s];
    }
    state.counters["ratio_32"] = load[2] / load[0];
    state.counters["ratio_64"] = load[2] / load[1];
    state.counters["work_ratio_32"] = work[2] / work[0];
    state.counters["work_ratio_64"] = work[2] / work[1];
}
BENCHMARK(blockTimesInTurns)->Unit(benchmark::kMillisecond)->Iterations(1);

// The worst case, Helium and Devilish once on every kernel form this
// processor runs.
const int kFormsRegistered = [] {
    const sprinz::GrainKernels* forms[sprinz::grain_kernels::kMaxForms];
    const int count = sprinz::grain_kernels::available(forms);
    struct Case {
        const char* name;
        Setup setup;
        int program;
    };
    const Case cases[] = {{"WorstCase", Setup::WorstCase, 2}, {"Helium", Setup::Program, 1},
                          {"Devilish", Setup::Program, 0}};
    for (const Case& c : cases)
        for (int i = 0; i < count; ++i)
            benchmark::RegisterBenchmark((std::string("oneSecond/") + c.name + "/" + forms[i]->name).c_str(),
                                         onForm, forms[i], c.setup, c.program)
                ->Unit(benchmark::kMillisecond);
    return count;
}();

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
