// The 50 grains, their memory and the block schedule.
//
// A block is done in chunks of at most kChunk samples, in two passes:
//   1. schedule: every grain keeps the sample of its next transition (the
//      sample at which its state machine changes state) in the pool's own
//      sample time, from one chunk to the next; a chunk that holds none is
//      one comparison. Transitions are taken in the order (sample, grain
//      index), so that the shared random draws
//      come in exactly the order a sample-by-sample loop makes them. Only a
//      grain with a transition in the chunk gets a list of runs: finish
//      (the recording goes to the shaping batch) and play. Every other grain
//      records, plays or waits the whole chunk.
//   2. render: the chunk's input goes to a history of the last samples, of
//      which every recording is a stretch; shaping (ShapingBatch) copies
//      each finished recording from there into the grain a stretch at a
//      time, just ahead of its read-back, several side by side; then the
//      plays go grain by grain in index order, each adding into the chunk's
//      sum, so every sample's sum still adds the grains in index order.
//      They are queued as jobs over the grains' voices and played by one
//      kernel call, which runs them in that order; a finish or a grain's
//      own shaping between them plays the queue first. A
//      grain that is not playing would add +0.0, which changes no sum other
//      than -0.0; a sum that starts at +0.0 reaches -0.0 only when
//      flush-to-zero turns a negative sum below 2.2e-308 into it. So it
//      adds nothing.
// Lists of grains by state (bit masks) keep each pass to the grains that
// have work in it; a grain that records has none until its recording ends.
// Until its shaping reaches them, a finished recording's pairs in the
// grain's buffer are those of its cycle before.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/aligned_buffer.h"
#include "engine/engine_settings.h"
#include "engine/grain.h"
#include "engine/grain_kernels.h"
#include "engine/shaping_batch.h"

namespace sprinz {

constexpr int kGrainCount = 50;

class GrainPool {
public:
    static constexpr int kChunk = 512;

    GrainPool() { restart(); }
    GrainPool(const GrainPool&) = delete;
    GrainPool& operator=(const GrainPool&) = delete;

    // One allocation for every recording; every grain starts waiting.
    // Without memory the grains stay idle.
    void initialise(double sampleRate);
    void reset();

    // Runs up to `frames` (at most kChunk) samples of interleaved input
    // pairs from input(); the grain sum of each sample is left in sum().
    // Answers how many samples it ran, at least one.
    int run(int frames, const EngineSettingValues& settings);

    double* input() { return input_; }
    const double* sum() const { return sum_; }

    Grain& grain(int i) { return grains_[i]; }
    const Grain& grain(int i) const { return grains_[i]; }
    // The bytes of the one allocation: every grain's recording, the window
    // tables (WindowTables) and the input history.
    std::size_t bytes() const { return memory_.bytes(); }
    // The kernels chosen at set-up; every form gives the same bits.
    const GrainKernels& kernels() const { return *kernels_; }

private:
    static constexpr int kMaxRuns = 8;
    static constexpr std::int64_t kNever = INT64_MAX;
    static_assert(kGrainCount < 64, "a grain is a bit of a mask");

    enum class RunKind { Finish, Play };
    struct Run {
        RunKind kind;
        int begin;   // first sample of the chunk
        int length;  // samples
        int size;    // Finish: recording length
        int start;   // Finish: the recording's first sample, from the chunk's start
        bool highQuality;  // Finish: the quality that shapes the recording
        double ratio;      // Finish: the recording's speed, for the filter
        PlayVoice play;    // Play: the grain's voice as the run starts
    };

    // A grain's next transition at `sample` (pool time) as one number that
    // orders by sample, then by grain index.
    static std::int64_t keyOf(std::int64_t sample, int grain) { return sample * 64 + grain; }
    static std::uint64_t bit(int grain) { return std::uint64_t{1} << grain; }

    void restart();
    void activate(int active);
    void setKey(int grain, std::int64_t key);
    int schedule(int frames, const EngineSettingValues& settings);
    void openRuns(int grain, int k);
    void render(int frames, bool highQuality);
    void settle(int frames);
    void keepInput(int frames);
    void finish(int grain, const Run& finish);
    void silence(std::uint64_t grains);
    PlayJob* playQueued(PlayJob* end, bool highQuality);
    Run& addRun(int grain, RunKind kind, int begin, int length) {
        Run& r = runs_[grain][runCount_[grain]++];
        r.kind = kind;
        r.begin = begin;
        r.length = length;
        return r;
    }

    Grain grains_[kGrainCount];
    AlignedBuffer memory_;
    bool memoryZero_ = false;  // allocated and zeroed, and no run since
    alignas(AlignedBuffer::kAlignment) double input_[2 * kChunk] = {};
    alignas(AlignedBuffer::kAlignment) double sum_[2 * kChunk] = {};
    const GrainKernels* kernels_ = &grain_kernels::chosen();

    // Samples run since the last reset; transitions are kept in this time.
    std::int64_t clock_ = 0;
    // keyOf(each grain's next transition), or kNever: the leaves of a tree
    // whose every node holds the smaller of its two children, so that the
    // root is the earliest and a grain's new key costs six comparisons.
    static constexpr int kLeaves = 64;
    std::int64_t tree_[2 * kLeaves] = {};
    std::int64_t key(int grain) const { return tree_[kLeaves + grain]; }
    int active_ = 0;                      // the active count the keys were set for
    bool keysValid_ = false;
    // Grains by state (those that record are in none).
    std::uint64_t waiting_ = 0, delaying_ = 0, playing_ = 0;
    std::uint64_t activeMask_ = 0;  // grains below the active count
    // Grains with a transition in this chunk: only they have runs.
    std::uint64_t touched_ = 0;
    Run runs_[kGrainCount][kMaxRuns];
    int runCount_[kGrainCount] = {};
    // The chunk's plays, in index order, waiting for one kernel call.
    PlayJob plays_[kGrainCount * kMaxRuns] = {};
    ShapingBatch shaping_;
    double* history_ = nullptr;  // pairs, sample t at t mod historyPairs_
    int historyPairs_ = 0;
};

}  // namespace sprinz
