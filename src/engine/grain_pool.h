// The 50 grains, their memory and the block schedule.
//
// A block is done in chunks of at most kChunk samples, in two passes:
//   1. schedule: from transition to transition of any grain, in the order
//      (sample, grain index) in which the grains step, so that the shared
//      random draws come in exactly the order a sample-by-sample loop makes
//      them. No recording or output is touched; each grain gets its runs:
//      record (a copy of input), finish (filter and window), play.
//   2. render: grain by grain in index order, each run in a tight loop;
//      playing runs add into the chunk's sum, so every sample's sum still
//      adds the grains in index order. A high-quality recording is shaped in
//      stretches just ahead of its read-back, several grains' stretches in
//      one loop (see shapePending). A grain that is not playing would add
//      +0.0, which changes no sum other than -0.0; a sum that starts at +0.0
//      reaches -0.0 only when flush-to-zero turns a negative sum below
//      2.2e-308 into it. So it adds nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/aligned_buffer.h"
#include "engine/engine_settings.h"
#include "engine/grain.h"
#include "engine/grain_kernels.h"
#include "engine/window_tables.h"

namespace sprinz {

constexpr int kGrainCount = 50;

class GrainPool {
public:
    static constexpr int kChunk = 512;

    GrainPool() = default;
    GrainPool(const GrainPool&) = delete;
    GrainPool& operator=(const GrainPool&) = delete;

    // One allocation for every recording; every grain starts waiting.
    // Without memory the grains stay idle.
    void initialise(double sampleRate, const EngineSettings* settings);
    void reset();

    // Runs up to `frames` (at most kChunk) samples of interleaved input
    // pairs from input(); the grain sum of each sample is left in sum().
    // Answers how many samples it ran, at least one.
    int run(int frames, const EngineSettingValues& settings);

    double* input() { return input_; }
    const double* sum() const { return sum_; }

    Grain& grain(int i) { return grains_[i]; }
    const Grain& grain(int i) const { return grains_[i]; }
    // The bytes of the one allocation: every grain's recording and the
    // window tables (WindowTables).
    std::size_t bytes() const { return memory_.bytes(); }
    // The kernels chosen at set-up; every form gives the same bits.
    const GrainKernels& kernels() const { return *kernels_; }

private:
    static constexpr int kMaxRuns = 8;
    static constexpr int kNever = 0x7fffffff;

    enum class RunKind { Record, Finish, Play };
    struct Run {
        RunKind kind;
        int begin;   // first sample of the chunk
        int length;  // samples
        int size;    // recording length
        int offset;  // Record: first pair written
        bool highQuality;
        double ratio, phase, step, gain;
    };

    int schedule(int frames, const EngineSettingValues& settings);
    void render(int frames, bool highQuality);
    void record(int grain, const Run& run);
    void shapePending(int* firstRun);
    void defer(int grain, const Run& finish);
    int shapeTarget(int grain, const Run& play, int ahead = 0) const;
    void shapeTo(const int* grains, const int* targets, int count);
    void shapeInRounds(int* grains, const int* targets, int count);
    Run& addRun(int grain, RunKind kind, int begin, int length) {
        Run& r = runs_[grain][runCount_[grain]++];
        r.kind = kind;
        r.begin = begin;
        r.length = length;
        return r;
    }

    Grain grains_[kGrainCount];
    AlignedBuffer memory_;
    alignas(AlignedBuffer::kAlignment) double input_[2 * kChunk] = {};
    alignas(AlignedBuffer::kAlignment) double sum_[2 * kChunk] = {};
    Run runs_[kGrainCount][kMaxRuns];
    int runCount_[kGrainCount] = {};
    bool pending_[kGrainCount] = {};  // recorded in high quality, shaping not finished
    int pendingSize_[kGrainCount] = {};
    const GrainKernels* kernels_ = &grain_kernels::chosen();

    // Pairs shaped at a time, at least, ahead of the read-back.
    static constexpr int kShapeStep = 512;
    int shaped_[kGrainCount] = {};  // pairs of the pending recording shaped so far
    alignas(16) double filterState_[kGrainCount][8] = {};
    const double* window_[kGrainCount] = {};
    WindowTables windows_;
    int since_[kGrainCount] = {};
};

}  // namespace sprinz
