// A host block through the grain pool and the dry/wet mix, shared by the
// single-, double-precision and accumulating entries.
#pragma once

#include "engine/engine_settings.h"
#include "engine/grain_pool.h"

namespace sprinz {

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

// The host's n input samples into the pool's input pairs, and the mix of n
// pairs out. The pool's buffers are marked as sharing no memory with the
// host's (which may share memory among themselves: an output may be an
// input, or both outputs one buffer), so the compiler tests no overlap
// before its vector loops.
template <typename Sample>
inline void readPairs(double* __restrict in, const Sample* __restrict inL, const Sample* __restrict inR, int n) {
    for (int k = 0; k < n; ++k) {
        in[2 * k] = inL[k];
        in[2 * k + 1] = inR[k];
    }
}

template <OutputMode Mode, typename Sample>
inline void writeMix(const double* __restrict in, const double* __restrict sum, bool bypass, double dry, double wet,
                     bool stereoIn, bool stereoOut, Sample* outL, Sample* outR, int n) {
    for (int j = 0; j < n; ++j) {
        const double l = in[2 * j], r = in[2 * j + 1];
        double L = l, R = r;
        if (!bypass) {
            L = l * dry + sum[2 * j] * wet;
            R = r * dry + sum[2 * j + 1] * wet;
        }
        if (stereoOut) {
            writeSample<Mode>(outL, j, L);
            writeSample<Mode>(outR, j, stereoIn ? R : L);
        } else {
            writeSample<Mode>(outL, j, stereoIn ? (L + R) * 0.5 : L);
        }
    }
}

// Runs `frames` samples with one set of settings. Missing channel pointers
// count as unconnected pins for this block.
template <OutputMode Mode, typename Sample>
void processGrainBlock(GrainPool& pool, const EngineSettingValues& s, bool bypass, ChannelLayout layout,
                       Sample** inputs, Sample** outputs, int frames) {
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) return;
    const Sample* inL = inputs[0];
    Sample* outL = outputs[0];
    if (inL == nullptr || outL == nullptr) return;
    const bool stereoIn = layout.stereoIn && inputs[1] != nullptr;
    const bool stereoOut = layout.stereoOut && outputs[1] != nullptr;
    const Sample* inR = stereoIn ? inputs[1] : inL;
    Sample* outR = stereoOut ? outputs[1] : nullptr;
    const double wet = s.wet, dry = s.dry;

    for (int done = 0; done < frames;) {
        const int want = frames - done < GrainPool::kChunk ? frames - done : GrainPool::kChunk;
        double* in = pool.input();
        readPairs(in, inL + done, inR + done, want);
        const int n = pool.run(want, s);
        writeMix<Mode>(in, pool.sum(), bypass, dry, wet, stereoIn, stereoOut, outL + done,
                       stereoOut ? outR + done : nullptr, n);
        done += n;
    }
}

}  // namespace sprinz
