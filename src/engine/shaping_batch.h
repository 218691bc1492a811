// The finished recordings still to be shaped, and their shaping in
// stretches just ahead of the read-back.
//
// A high-quality recording is low-passed and then windowed with the squared
// sine; a normal-quality one gets the triangle window. Either is done in
// stretches: the filter keeps its state (x1, x2, y1, y2 per channel)
// between stretches and the squared sine's values come from a table, the
// triangle keeps its running value and step, so the bits are those of
// shaping the whole recording at once.
//
// Every chunk, each pending recording moves on by at least a stretch (the
// chunk's length, rounded up) and as far as its playback in that chunk
// reads: the work is spread over the chunks between a recording's end and
// its read-back instead of landing in the chunk that first needs it.
// High-quality stretches of one length go side by side, up to
// kMaxShapedTogether to a kernel call: each recursion waits on its own last
// result, so several together take little longer than one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/grain_kernels.h"
#include "engine/window_tables.h"

namespace sprinz {

class ShapingBatch {
public:
    static constexpr int kMaxGrains = WindowTables::kMaxGrains;

    // `memory` is for the window tables (see WindowTables::attach);
    // `history` holds the input of the last `historyPairs` samples (a power
    // of two), sample t at pair t mod historyPairs: recordings are shaped
    // from there into their pairs a stretch at a time.
    void attach(double* memory, std::size_t perTable, int grains, const GrainKernels& kernels,
                const double* history, int historyPairs);
    // Drops every recording still waiting for its shaping.
    void clear();

    // A finished recording of the n samples from `start` (the history's
    // time), to go to `pairs`: filter with `filter`, then the squared-sine
    // window; or the triangle window alone. Each stretch must still be in
    // the history when it is shaped: every pending recording moves on by at
    // least a chunk's length per chunk, so a history of the longest
    // recording and two chunks is enough.
    void addHighQuality(int grain, double* pairs, int n, std::int64_t start, const FilterCoefficients& filter);
    void addTriangle(int grain, double* pairs, int n, std::int64_t start);

    bool pending(int grain) const { return (pending_ >> grain & 1u) != 0; }
    std::uint64_t pendingMask() const { return pending_; }
    int shaped(int grain) const { return shaped_[grain]; }
    int size(int grain) const { return size_[grain]; }

    // How far the recording must be shaped before a play run from `phase`
    // by `step` for `length` samples: past every pair it reads (three after
    // the furthest position, with room for rounding); all of it once the
    // read-back comes near its end, where the silence after it is read too.
    int target(int grain, double phase, double step, int length) const {
        const int n = size_[grain];
        const double furthest = (phase + (length + 1.0) * step) * n * (1.0 + 1e-9);
        if (!(furthest < n)) return n;
        const int needed = static_cast<int>(furthest) + 4;
        return needed < n ? needed : n;
    }

    // Every pending recording on by at least `stretch` pairs, and grain i's
    // to at least targets[i]. Answers the grains whose recordings are now
    // whole (their silence after is the caller's).
    std::uint64_t advance(const int* targets, int stretch);
    // Grain's recording up to `target`, on its own; answers as advance().
    std::uint64_t shapeTo(int grain, int target);

private:
    // Where grain's next stretch ends: a stretch on, or whole stretches past
    // `target`, so that grains reading at one speed keep stretches of one
    // length, side by side in a register; never past the recording's end.
    int stretchEnd(int grain, int target, int stretch) const {
        const int from = shaped_[grain];
        int end = from + stretch;
        if (target > end) end = from + (target - from + stretch - 1) / stretch * stretch;
        return end < size_[grain] ? end : size_[grain];
    }
    std::uint64_t shapeHighQuality(const int* grains, const int* ends, int count);
    void shapeTriangle(int grain, int end);
    std::uint64_t finish(int grain);
    // Where grain's next n pairs, from its pair `from` on, sit in the
    // history: the first pair's place, and how many of the n come before
    // the history wraps to its start.
    struct HistorySpan {
        int at, first;
    };
    HistorySpan historySpan(int grain, int from, int n) const {
        const int at = static_cast<int>((start_[grain] + from) & historyMask_);
        const int room = historyMask_ + 1 - at;
        return {at, n < room ? n : room};
    }

    const GrainKernels* kernels_ = nullptr;
    WindowTables windows_;
    int together_ = grain_kernels::kMaxShapedTogether;  // stretches per kernel call, at most
    const double* history_ = nullptr;
    int historyMask_ = 0;
    std::uint64_t pending_ = 0;
    std::uint64_t highQuality_ = 0;  // of the pending: filter and squared sine
    double* pairs_[kMaxGrains] = {};
    int size_[kMaxGrains] = {};
    std::int64_t start_[kMaxGrains] = {};
    int shaped_[kMaxGrains] = {};  // pairs shaped so far
    FilterCoefficients filter_[kMaxGrains] = {};
    alignas(16) double filterState_[kMaxGrains][8] = {};
    const double* window_[kMaxGrains] = {};
    double triangle_[kMaxGrains] = {};      // the triangle's next value
    double triangleStep_[kMaxGrains] = {};  // negative once past the top
};

}  // namespace sprinz
