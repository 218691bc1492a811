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

enum class KernelForm : int { Scalar, Sse2, Neon, Avx2, Avx512 };

struct GrainKernels {
    KernelForm form;
    const char* name;

    // Plays `count` samples from `phase` on: each read back at the phase
    // (cubic or linear), times gain, added to sum[2k], sum[2k+1]; then
    // phase += step. Answers the phase after the last sample and leaves the
    // last sample's pair in last[0..1].
    double (*playLinear)(const double* pairs, int n, double phase, double step, double gain, double* sum,
                         int count, double* last);
    double (*playCubic)(const double* pairs, int n, double phase, double step, double gain, double* sum,
                        int count, double* last);
    // Up to kMaxShapedTogether stretches in one loop: each recursion waits
    // on its own last result, so several side by side take little longer
    // than one. Reorders `jobs`.
    void (*filterAndWindow)(ShapeJob* jobs, int count);

    double play(bool highQuality, const double* pairs, int n, double phase, double step, double gain, double* sum,
                int count, double* last) const {
        return (highQuality ? playCubic : playLinear)(pairs, n, phase, step, gain, sum, count, last);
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
