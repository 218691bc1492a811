// The sample loops a grain runs over its recording, kept as interleaved
// (left, right) pairs with one silent pair before it and two after it, so
// that no read needs an edge check:
//
//   [0 0] [L0 R0] [L1 R1] ... [Ln-1 Rn-1] [0 0] [0 0]
//
// Each loop is written once (grain_kernels_impl.h) over a lane type and
// compiled once per instruction set, each file with its own flags. The
// arithmetic is the same operations in the same order in every form, lane
// by lane, with no contraction, so every form gives the same bits. The pool
// picks one table of kernels when it is set up.
#pragma once

namespace sprinz {

struct FilterCoefficients {
    double b0, b1, b2, a1, a2;
};

// A stretch of n pairs of a finished recording, read from `in`, filtered
// and then windowed with the values in `window` (its first n, one per
// sample, for both channels), and stored to `pairs`; the filter goes on
// from the state it left at the end of the stretch before: `state` holds
// the pairs x1, x2, y1, y2 (zero for the first stretch) and gets those
// after this one. In, pairs and state sit on 16-byte boundaries; in may be
// pairs itself.
struct ShapeJob {
    const double* in;
    double* pairs;
    int n;
    FilterCoefficients filter;
    const double* window;
    double* state;
};

// A grain's read-back as it stands between plays: what it reads, at what
// phase, speed and gain, and the pair of the last sample it played.
// `uniform` and `d` carry the phase's known future from one play to the
// next: the next `uniform` additions of step to phase each add exactly d
// (see uniformAdditions in grain_kernels_impl.h). Zero claims nothing;
// whatever sets phase other than a play sets it to zero.
struct PlayVoice {
    const double* pairs;
    double phase;
    double step;
    double gain;
    double d;
    double last[2];
    int n;
    int uniform;
};

// Plays `count` samples of a voice from its phase on: each read back at the
// phase (cubic or linear), times gain, added to sum[2k], sum[2k+1]; then
// phase += step. Leaves the phase after the last sample in the voice, and
// the last sample's pair in voice->last (zeros for no samples).
struct PlayJob {
    PlayVoice* voice;
    double* sum;
    int count;
};

enum class KernelForm : int { Scalar, Sse2, Neon, Avx2, Avx512 };

struct GrainKernels {
    KernelForm form;
    const char* name;

    // The jobs one after another, in index order: a call pays its set-up
    // once for all of them. A job's sum may be another's, and a voice may
    // be another job's; the result is that of the jobs in turn.
    void (*playLinear)(const PlayJob* jobs, int count);
    void (*playCubic)(const PlayJob* jobs, int count);
    // Up to kMaxShapedTogether stretches in one loop: each recursion waits
    // on its own last result, so several side by side take little longer
    // than one. Reorders `jobs`.
    void (*filterAndWindow)(ShapeJob* jobs, int count);

    void play(bool highQuality, const PlayJob* jobs, int count) const {
        (highQuality ? playCubic : playLinear)(jobs, count);
    }
};

namespace grain_kernels {

constexpr int kMaxShapedTogether = 8;
constexpr int kMaxForms = 5;

// The forms this build holds that this processor runs, widest first; the
// scalar form is always among them. Asks the processor: call it during
// set-up, not while processing.
int available(const GrainKernels** forms);

// The table set-up takes: the widest available form, or the one chosen by
// choose() while that choice stands.
const GrainKernels& chosen();
// Makes set-up take `form` (which must be one of available()); null goes
// back to the widest.
void choose(const GrainKernels* form);

}  // namespace grain_kernels

}  // namespace sprinz
