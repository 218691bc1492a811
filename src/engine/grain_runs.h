// The work a grain does over a run of samples, on its recording kept as
// interleaved (left, right) pairs with one silent pair before it and two
// after it, so that no read needs an edge check:
//
//   [0 0] [L0 R0] [L1 R1] ... [Ln-1 Rn-1] [0 0] [0 0]
//
// Both channels go through each operation together, lane by lane, with the
// operations in the order a single channel computes them; the results are
// those of the one-channel forms in shaping.h and low_pass.h.
#pragma once

#include "engine/low_pass.h"

namespace sprinz {

namespace grain_runs {

// The triangle window over the first n pairs.
void triangleWindow(double* pairs, int n);

// The low-pass from silence on both channels, each output then multiplied by
// the squared-sine window.
void filterAndSineSquaredWindow(double* pairs, int n, const LowPass& filter);

// The squared-sine window's first n values, for the forms below.
void sineSquaredTable(double* table, int n);
// The same filter, then the window's values from a table.
void filterAndWindow(double* pairs, int n, const LowPass& filter, const double* window);
// Up to kMaxTogether recordings in one loop: each recursion waits on its
// own last result, so several side by side take little longer than one.
// With avx2, recordings of one length go two to a register, up to eight at
// once, four to a register with avx512; otherwise four at a time. The same
// bits either way.
struct Recording {
    double* pairs;
    int n;
    const LowPass* filter;
    const double* window;
};
constexpr int kMaxTogether = 8;
void filterAndWindow(Recording* recordings, int count, bool avx2, bool avx512 = false);

// Whether play may take its AVX2 form (x86-64 processors that have it,
// unless turned off for the module). Asks the processor: call it during
// set-up, not while processing.
bool avx2Available();
void allowAvx2(bool allowed);
// The same for the AVX-512F forms (x86-64 outside Windows): play eight
// samples at a pass, filter four recordings to a register. Used only
// together with AVX2.
bool avx512Available();
void allowAvx512(bool allowed);

// Plays `count` samples from `phase` on: each read back at the phase (cubic
// when highQuality, else linear), times gain, added to sum[2k], sum[2k+1];
// then phase += step. Answers the phase after the last sample and leaves
// the last sample's pair in last[0..1]. Both forms give the same bits.
double play(const double* pairs, int n, bool highQuality, double phase, double step, double gain, double* sum,
            int count, double* last, bool avx2, bool avx512 = false);

// One sample of the same, for a voice stepped on its own.
void readBack(const double* pairs, int n, bool highQuality, double phase, double gain, double* out);

}  // namespace grain_runs

}  // namespace sprinz
