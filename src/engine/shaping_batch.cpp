#include "engine/shaping_batch.h"

#include "engine/bit_mask.h"

namespace sprinz {

void ShapingBatch::attach(double* memory, std::size_t perTable, int grains, const GrainKernels& kernels,
                          const double* history, int historyPairs) {
    windows_.attach(memory, perTable, grains);
    kernels_ = &kernels;
    history_ = history;
    historyMask_ = historyPairs - 1;
    // The kernel runs up to three registers' recursions in one loop (more
    // would spill), each register a stretch per pair of lanes: one-pair
    // forms take six stretches in two full loops, AVX2 six in one, AVX-512
    // its most, eight in two registers.
    together_ = kernels.form == KernelForm::Avx512 ? grain_kernels::kMaxShapedTogether : 6;
    pending_ = highQuality_ = 0;
}

void ShapingBatch::clear() {
    pending_ = highQuality_ = 0;
    windows_.releaseAll();
}

void ShapingBatch::addHighQuality(int i, double* pairs, int n, std::int64_t start, const FilterCoefficients& filter) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    pending_ |= bit;
    highQuality_ |= bit;
    pairs_[i] = pairs;
    size_[i] = n;
    start_[i] = start;
    shaped_[i] = 0;
    filter_[i] = filter;
    for (double& v : filterState_[i]) v = 0.0;
    window_[i] = windows_.acquire(i, n);
}

void ShapingBatch::addTriangle(int i, double* pairs, int n, std::int64_t start) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    pending_ |= bit;
    highQuality_ &= ~bit;
    pairs_[i] = pairs;
    size_[i] = n;
    start_[i] = start;
    shaped_[i] = 0;
    triangle_[i] = 0.0;
    triangleStep_[i] = 2.0 / n;
}

std::uint64_t ShapingBatch::advance(const int* targets, int stretch) {
    std::uint64_t whole = 0;
    for (std::uint64_t m = pending_ & ~highQuality_; m != 0; m &= m - 1) {
        const int i = lowestBit(m);
        const int end = stretchEnd(i, targets[i], stretch);
        shapeTriangle(i, end);
        if (end == size_[i]) whole |= finish(i);
    }
    if (highQuality_ == 0) return whole;
    int grains[kMaxGrains], ends[kMaxGrains], lengths[kMaxGrains];
    int count = 0;
    for (std::uint64_t m = highQuality_; m != 0; m &= m - 1) {
        const int i = lowestBit(m);
        const int end = stretchEnd(i, targets[i], stretch);
        const int length = end - shaped_[i];
        // In order of length (mostly all one length already), so that each
        // kernel call gets stretches as alike as they come.
        int k = count++;
        for (; k > 0 && lengths[k - 1] > length; --k) {
            grains[k] = grains[k - 1];
            ends[k] = ends[k - 1];
            lengths[k] = lengths[k - 1];
        }
        grains[k] = i;
        ends[k] = end;
        lengths[k] = length;
    }
    // Calls of even size, each at most one or two of the kernel's loops:
    // 21 stretches in AVX2 as 6, 5, 5 and 5 rather than 8, 8 and 5.
    const int together = together_;
    if (count <= together) return whole | shapeHighQuality(grains, ends, count);
    const int calls = (count + together - 1) / together;
    for (int done = 0, c = 0; c < calls; ++c) {
        const int m = (count - done) / (calls - c) + ((count - done) % (calls - c) != 0);
        whole |= shapeHighQuality(grains + done, ends + done, m);
        done += m;
    }
    return whole;
}

std::uint64_t ShapingBatch::shapeTo(int i, int target) {
    if (!pending(i) || target <= shaped_[i]) return 0;
    const int end = target < size_[i] ? target : size_[i];
    if ((highQuality_ >> i & 1u) != 0) return shapeHighQuality(&i, &end, 1);
    shapeTriangle(i, end);
    return end == size_[i] ? finish(i) : 0;
}

std::uint64_t ShapingBatch::shapeHighQuality(const int* grains, const int* ends, int count) {
    // Straight from the history into the recording; a stretch that crosses
    // the history's wrap goes on from its start in a second call, the
    // filter's state carrying over as between stretches.
    ShapeJob jobs[grain_kernels::kMaxShapedTogether];
    ShapeJob rest[grain_kernels::kMaxShapedTogether];
    int wrapped = 0;
    for (int k = 0; k < count; ++k) {
        const int i = grains[k];
        const int from = shaped_[i];
        const int n = ends[k] - from;
        const auto [at, first] = historySpan(i, from, n);
        jobs[k] = {history_ + 2 * at, pairs_[i] + 2 * from, first, filter_[i], window_[i] + from, filterState_[i]};
        if (n > first)
            rest[wrapped++] = {history_, pairs_[i] + 2 * (from + first), n - first, filter_[i],
                               window_[i] + from + first, filterState_[i]};
    }
    kernels_->filterAndWindow(jobs, count);
    if (wrapped > 0) kernels_->filterAndWindow(rest, wrapped);
    std::uint64_t whole = 0;
    for (int k = 0; k < count; ++k) {
        const int i = grains[k];
        shaped_[i] = ends[k];
        if (shaped_[i] == size_[i]) whole |= finish(i);
    }
    return whole;
}

namespace {

// The triangle over n pairs from `in` into `out`, from value c by step: two
// loops, rising up to the first value past 1, reflected there, then
// falling, where no value can pass 1 again, so that each loop's recursion
// is one addition a sample (the reflection's branch in the one loop would
// cost a register copy in the chain).
void triangle(double* out, const double* in, int n, double& c, double& step) {
    int j = 0;
    if (step > 0.0)
        while (j < n) {
            out[2 * j] = in[2 * j] * c;
            out[2 * j + 1] = in[2 * j + 1] * c;
            ++j;
            c += step;
            if (c > 1.0) {
                c = 2.0 - c;
                step = -step;
                break;
            }
        }
    for (; j < n; ++j) {
        out[2 * j] = in[2 * j] * c;
        out[2 * j + 1] = in[2 * j + 1] * c;
        c += step;
    }
}

}  // namespace

// The recording's pairs from the last shaped one up to `end`, read from the
// history (in two pieces where it wraps), each stretch going on from the
// value and step the one before left.
void ShapingBatch::shapeTriangle(int i, int end) {
    const int from = shaped_[i];
    const int n = end - from;
    const auto [at, first] = historySpan(i, from, n);
    double* to = pairs_[i] + 2 * from;
    double c = triangle_[i], step = triangleStep_[i];
    triangle(to, history_ + 2 * at, first, c, step);
    if (n > first) triangle(to + 2 * first, history_, n - first, c, step);
    triangle_[i] = c;
    triangleStep_[i] = step;
    shaped_[i] = end;
}

std::uint64_t ShapingBatch::finish(int i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((highQuality_ & bit) != 0) windows_.release(i);
    pending_ &= ~bit;
    highQuality_ &= ~bit;
    return bit;
}

}  // namespace sprinz
