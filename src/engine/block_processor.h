// The per-sample loop over the grain pool and the dry/wet mix, shared by the
// single-, double-precision and accumulating entries.
#pragma once

#include "engine/engine_settings.h"
#include "engine/grain.h"

namespace sprinz {

constexpr int kGrainCount = 50;

enum class OutputMode { Replace, Accumulate };

struct ChannelLayout {
    bool stereoIn;
    bool stereoOut;
};

template <OutputMode Mode, typename Sample>
inline void writeSample(Sample* out, int k, double value) {
    if (Mode == OutputMode::Replace)
        out[k] = static_cast<Sample>(value);
    else
        out[k] = static_cast<Sample>(out[k] + value);
}

// Runs `frames` samples. Missing channel pointers count as unconnected pins
// for this block.
template <OutputMode Mode, typename Sample>
void processGrainBlock(Grain* grains, const EngineSettings& settings, bool bypass, ChannelLayout layout,
                       Sample** inputs, Sample** outputs, int frames) {
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) return;
    const Sample* inL = inputs[0];
    Sample* outL = outputs[0];
    if (inL == nullptr || outL == nullptr) return;
    const bool stereoIn = layout.stereoIn && inputs[1] != nullptr;
    const bool stereoOut = layout.stereoOut && outputs[1] != nullptr;
    const Sample* inR = stereoIn ? inputs[1] : inL;
    Sample* outR = stereoOut ? outputs[1] : nullptr;

    for (int k = 0; k < frames; ++k) {
        const double l = inL[k];
        const double r = stereoIn ? static_cast<double>(inR[k]) : l;
        const int active = settings.activeGrains();
        double sumL = 0.0, sumR = 0.0;
        for (int i = 0; i < kGrainCount; ++i) {
            Grain& g = grains[i];
            if (i < active || g.isBusy()) g.step(l, r);
            sumL += g.outLeft();
            sumR += g.outRight();
        }
        double L = l, R = r;
        if (!bypass) {
            const double wet = settings.wet();
            const double dry = settings.dry();
            L = l * dry + sumL * wet;
            R = r * dry + sumR * wet;
        }
        if (stereoOut) {
            writeSample<Mode>(outL, k, L);
            writeSample<Mode>(outR, k, stereoIn ? R : L);
        } else {
            writeSample<Mode>(outL, k, stereoIn ? (L + R) * 0.5 : L);
        }
    }
}

}  // namespace sprinz
