// The worst case's in-process speed on every kernel form, for builds that
// have no Google Benchmark (the Windows cross builds, run under Wine): one
// second of stereo 44.1 kHz audio through processReplacing in blocks of 512,
// best of `--runs` (default 5) seconds after one second that fills the
// cloud. Prints one line per form: its name and the real-time factor.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/grain_kernels.h"
#include "engine/grain_random.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "vst/aeffect.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

vst::IntPtr VST_CALL host(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

double bestSecond(int runs) {
    sprinz::grain_random::seed(1);
    vst::AEffect* e = VSTPluginMain(&host);
    if (e == nullptr) return 0.0;
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    e->dispatcher(e, vst::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    e->dispatcher(e, vst::effSetProgram, 0, 2, nullptr, 0.0f);
    e->setParameter(e, sprinz::kGrains, 1.0f);
    e->setParameter(e, sprinz::kSize, 1.0f);
    e->setParameter(e, sprinz::kSizeVar, 0.0f);
    e->setParameter(e, sprinz::kHiQual, 1.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    std::vector<float> inL(kRate), inR(kRate), outL(kRate), outR(kRate);
    std::uint64_t state = 12345;
    for (int k = 0; k < kRate; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        inL[static_cast<std::size_t>(k)] = static_cast<float>(static_cast<double>(state >> 11) * 0x1p-53 - 0.5);
        inR[static_cast<std::size_t>(k)] = -inL[static_cast<std::size_t>(k)];
    }
    auto second = [&] {
        for (int k = 0; k < kRate; k += kBlock) {
            const int n = kRate - k < kBlock ? kRate - k : kBlock;
            float* ins[2] = {inL.data() + k, inR.data() + k};
            float* outs[2] = {outL.data() + k, outR.data() + k};
            e->processReplacing(e, ins, outs, n);
        }
    };
    second();
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        second();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    e->dispatcher(e, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
    return best > 0.0 ? 1.0 / best : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    if (runs < 1) runs = 1;
    const sprinz::GrainKernels* forms[sprinz::grain_kernels::kMaxForms];
    const int count = sprinz::grain_kernels::available(forms);
    for (int i = 0; i < count; ++i) {
        sprinz::grain_kernels::choose(forms[i]);
        std::printf("WorstCase/%s realtime_factor=%.1f\n", forms[i]->name, bestSecond(runs));
    }
    sprinz::grain_kernels::choose(nullptr);
    return 0;
}
