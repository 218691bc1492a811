// What `sprinz render` costs around the effect: 60 s of stereo 44.1 kHz
// 16-bit input through the tool's own render path (read, convert, process,
// convert, write a float WAV), with every processReplacing call timed.
//
// Each case reports `realtime_factor` (seconds of audio per second of wall
// time, the whole render), `effect_realtime_factor` (the same for the time
// inside processReplacing alone) and `outside_effect_pct`, the share of the
// render spent outside the effect: reading, converting, writing, the host.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_file.h"
#include "host.h"
#include "options.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "render.h"
#include "vst/aeffect.h"

namespace {

using namespace sprinz::tool;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kSeconds = 60;

// The effect's own processReplacing, timed from the host's side.
vst::ProcessProc gProcess = nullptr;
double gEffectSeconds = 0.0;

void VST_CALL timedProcess(vst::AEffect* e, float** in, float** out, vst::Int32 frames) {
    const Clock::time_point start = Clock::now();
    gProcess(e, in, out, frames);
    gEffectSeconds += std::chrono::duration<double>(Clock::now() - start).count();
}

// As the tool's own render entry (no editor), with processReplacing timed.
vst::AEffect* VST_CALL timedEntry(vst::HostCallback host) {
    if (host == nullptr) return nullptr;
    sprinz::GranularEffect* effect = sprinz::createEffectInstance(host, false);
    if (effect == nullptr) return nullptr;
    vst::AEffect* e = effect->getAeffect();
    gProcess = e->processReplacing;
    e->processReplacing = &timedProcess;
    return e;
}

std::filesystem::path workFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "sprinz-render-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// The input, written once: noise under a tone per channel, with a swell.
std::string inputFile() {
    static const std::string path = [] {
        const std::string p = (workFolder() / "input.wav").string();
        AudioInfo info;
        info.channels = 2;
        info.sampleRate = kRate;
        info.format = SampleFormat::Pcm16;
        std::string why;
        auto writer = createAudioWriter(p, p, info, SampleFormat::Pcm16, why);
        if (!writer) return std::string();
        std::vector<double> frames(2 * kRate);
        std::uint32_t state = 20261218;
        const double twoPi = 6.283185307179586;
        for (int second = 0; second < kSeconds; ++second) {
            for (int k = 0; k < kRate; ++k) {
                const double t = second + static_cast<double>(k) / kRate;
                const double swell = 0.6 + 0.4 * std::sin(twoPi * 0.25 * t);
                for (int c = 0; c < 2; ++c) {
                    state = state * 1664525u + 1013904223u;
                    const double noise = state / 2147483648.0 - 1.0;
                    const double tone = std::sin(twoPi * (c == 0 ? 220.0 : 277.0) * t);
                    frames[static_cast<std::size_t>(2 * k + c)] = swell * 0.4 * tone + 0.08 * noise;
                }
            }
            if (!writer->write(frames.data(), kRate, why)) return std::string();
        }
        if (!writer->finish(why)) return std::string();
        return p;
    }();
    return path;
}

enum class Mode { WorstCase, Bypass };

void render(benchmark::State& state, Mode mode) {
    RenderOptions options;
    options.input = inputFile();
    if (options.input.empty()) {
        state.SkipWithError("cannot write the input");
        return;
    }
    options.output = (workFolder() / "output.wav").string();
    options.program = "Defaults";
    options.sets = {{"Grains", "50"}, {"Size", "60"}, {"SizeVar", "0"}, {"Hi Qual", "on"}};
    options.seed = 1234;
    options.format = SampleFormat::Float;
    options.block = static_cast<int>(state.range(0));
    options.bypass = mode == Mode::Bypass;
    const BuiltInEffect builtIn{&timedEntry, &sprinz::setRandomSeed};

    double total = 0.0, effect = 0.0;
    for (auto _ : state) {
        gEffectSeconds = 0.0;
        std::string error;
        const Clock::time_point start = Clock::now();
        const int status = runRender(options, builtIn, error);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        effect += gEffectSeconds;
        if (status != kExitOk) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    if (total <= 0.0 || effect <= 0.0) return;
    state.counters["realtime_factor"] = benchmark::Counter(kSeconds * iterations / total);
    state.counters["effect_realtime_factor"] = benchmark::Counter(kSeconds * iterations / effect);
    state.counters["outside_effect_pct"] = benchmark::Counter(100.0 * (total - effect) / total);
}

BENCHMARK_CAPTURE(render, WorstCase, Mode::WorstCase)
    ->Arg(512)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(render, Bypass, Mode::Bypass)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
