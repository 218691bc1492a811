#include "engine/grain_pool.h"

#include <cstring>

#include "engine/shaping.h"

namespace sprinz {

void GrainPool::initialise(double sampleRate, const EngineSettings* settings) {
    const double rate = Grain::usableSampleRate(sampleRate);
    const std::size_t perGrain = Grain::storageFor(Grain::capacityFor(rate));
    const std::size_t perTable = perGrain / 2;  // a value per sample of capacity
    const bool ok = memory_.allocate(perGrain * kGrainCount + perTable * (WindowTables::kShared + kGrainCount));
    windows_.attach(ok ? memory_.data() + perGrain * kGrainCount : nullptr, perTable, kGrainCount);
    kernels_ = &grain_kernels::chosen();
    for (bool& p : pending_) p = false;
    for (int i = 0; i < kGrainCount; ++i)
        grains_[i].attach(rate, settings, ok ? memory_.data() + perGrain * static_cast<std::size_t>(i) : nullptr,
                          *kernels_);
}

void GrainPool::reset() {
    for (Grain& g : grains_) g.reset();
    // A recording in progress or waiting for its shaping is dropped.
    for (bool& p : pending_) p = false;
    windows_.releaseAll();
}

int GrainPool::run(int frames, const EngineSettingValues& settings) {
    if (frames > kChunk) frames = kChunk;
    const int done = schedule(frames, settings);
    render(done, settings.highQuality);
    return done;
}

// Each grain's next transition is the sample at which its state machine
// changes state; between transitions a grain only counts, records or plays.
// `since_` is where the grain's current countdown or count was last brought
// up to date.
int GrainPool::schedule(int frames, const EngineSettingValues& settings) {
    const int active = settings.activeGrains;
    int next[kGrainCount];
    for (int i = 0; i < kGrainCount; ++i) {
        Grain& g = grains_[i];
        runCount_[i] = 0;
        since_[i] = 0;
        switch (g.state_) {
        case GrainState::Waiting:
            next[i] = i < active ? (g.countdown_ > 0 ? g.countdown_ : 0) : kNever;
            break;
        case GrainState::Recording: {
            Run& r = addRun(i, RunKind::Record, 0, g.size_ - g.count_);
            r.offset = g.count_;
            next[i] = g.size_ - g.count_ - 1;
            break;
        }
        case GrainState::Delaying:
            next[i] = g.countdown_ > 0 ? g.countdown_ : 0;
            break;
        case GrainState::Playing: {
            Run& r = addRun(i, RunKind::Play, 0, g.remaining_);
            r.size = g.size_;
            r.phase = g.phase_;
            r.step = g.phaseStep_;
            r.gain = g.gain_;
            next[i] = g.remaining_;
            break;
        }
        case GrainState::Idle:
            next[i] = kNever;
            break;
        }
    }

    int limit = frames;
    for (;;) {
        // Most chunks hold no transition, or few: the earliest first, as a
        // plain minimum, then the first grain that has it.
        int k = next[0];
        for (int j = 1; j < kGrainCount; ++j) k = next[j] < k ? next[j] : k;
        if (k >= limit) break;
        int i = 0;
        while (next[i] != k) ++i;
        Grain& g = grains_[i];
        switch (g.state_) {
        case GrainState::Waiting: {
            g.countdown_ -= k - since_[i];
            g.beginRecording(settings);
            --g.countdown_;
            Run& r = addRun(i, RunKind::Record, k + 1, g.size_);
            r.offset = 0;
            since_[i] = k + 1;
            next[i] = k + g.size_;
            break;
        }
        case GrainState::Recording: {
            Run& r = addRun(i, RunKind::Finish, k, 0);
            r.size = g.size_;
            r.highQuality = settings.highQuality;
            r.ratio = g.ratio_;
            g.endRecording();
            since_[i] = k + 1;
            next[i] = k + 1 + (g.countdown_ > 0 ? g.countdown_ : 0);
            break;
        }
        case GrainState::Delaying: {
            g.countdown_ -= k - since_[i];
            const int length = g.beginPlaying();
            --g.countdown_;
            Run& r = addRun(i, RunKind::Play, k + 1, length);
            r.size = g.size_;
            r.phase = 0.0;
            r.step = g.phaseStep_;
            r.gain = g.gain_;
            since_[i] = k + 1;
            next[i] = k + 1 + length;
            break;
        }
        case GrainState::Playing:
            g.remaining_ = 0;
            g.outLeft_ = g.outRight_ = 0.0;
            g.beginWaiting();
            since_[i] = k + 1;
            next[i] = i < active ? k + 1 + (g.countdown_ > 0 ? g.countdown_ : 0) : kNever;
            break;
        case GrainState::Idle:
            next[i] = kNever;
            break;
        }
        // Room for one more run per grain: end the chunk after this sample.
        if (runCount_[i] >= kMaxRuns - 1 && k + 1 < limit) limit = k + 1;
    }

    // The chunk ends at `limit`: bring counts and countdowns up to it.
    for (int i = 0; i < kGrainCount; ++i) {
        Grain& g = grains_[i];
        const int stepped = limit - since_[i];
        switch (g.state_) {
        case GrainState::Waiting:
            if (i < active) g.countdown_ -= stepped;
            break;
        case GrainState::Delaying:
            g.countdown_ -= stepped;
            break;
        case GrainState::Recording:
            g.count_ += stepped;
            break;
        case GrainState::Playing:
            g.remaining_ -= stepped;
            break;
        case GrainState::Idle:
            break;
        }
        // Runs follow one another: only the last can reach past the end.
        if (runCount_[i] > 0) {
            Run& run = runs_[i][runCount_[i] - 1];
            if (run.begin + run.length > limit) run.length = limit - run.begin;
        }
    }
    return limit;
}

void GrainPool::record(int grain, const Run& run) {
    std::memcpy(grains_[grain].pairs_ + 2 * run.offset, input_ + 2 * run.begin,
                sizeof(double) * 2 * static_cast<std::size_t>(run.length));
}

// A high-quality recording is shaped as its playback needs it, a stretch of
// kShapeStep pairs or more at a time ahead of the read-back, so that no
// chunk pays for whole recordings of many grains at once. The filter runs
// forward and keeps its state between stretches, the window's values come
// from a table: the same operations in the same order as shaping the whole
// recording at once. Stretches of several grains go side by side: the
// filter is a recursion that waits on its own last result.
void GrainPool::shapePending(int* firstRun) {
    // The chunk's opening record and finish runs, done first: nothing of
    // those grains plays before them, so no sum changes order.
    int grains[kGrainCount], targets[kGrainCount], soon[kGrainCount];
    int count = 0, soonCount = 0;
    for (int i = 0; i < kGrainCount; ++i) {
        firstRun[i] = 0;
        if (runCount_[i] >= 2 && runs_[i][0].kind == RunKind::Record && runs_[i][1].kind == RunKind::Finish &&
            runs_[i][1].highQuality) {
            record(i, runs_[i][0]);
            defer(i, runs_[i][1]);
            firstRun[i] = 2;
        }
        if (!pending_[i] || firstRun[i] >= runCount_[i] || runs_[i][firstRun[i]].kind != RunKind::Play) continue;
        const int target = shapeTarget(i, runs_[i][firstRun[i]]);
        if (target <= shaped_[i]) {
            // Needs nothing yet, but would within a stretch: a candidate to
            // go along with the grains that do.
            if (shapeTarget(i, runs_[i][firstRun[i]], kShapeStep) > shaped_[i]) soon[soonCount++] = i;
            continue;
        }
        grains[count] = i;
        targets[count++] = target;
    }
    // Small chunks see few grains reach their next stretch at once, and a
    // loop of one or two recursions waits on each one's latency; grains
    // that will need a stretch soon take theirs now, side by side, up to one
    // loop's worth, so that no chunk takes on much more.
    if (count > 0)
        for (int k = 0; k < soonCount && count < grain_kernels::kMaxShapedTogether; ++k) {
            const int i = soon[k];
            grains[count] = i;
            targets[count++] = shaped_[i] + kShapeStep < pendingSize_[i] ? shaped_[i] + kShapeStep : pendingSize_[i];
        }
    shapeInRounds(grains, targets, count);
}

// Each round takes one stretch of kShapeStep pairs (or what is left) from
// every grain that still needs one, so that the stretches side by side have
// one length and fill whole registers.
void GrainPool::shapeInRounds(int* grains, const int* targets, int count) {
    int wanted[kGrainCount];
    for (int k = 0; k < count; ++k) wanted[k] = targets[k];
    while (count > 0) {
        int round[kGrainCount], ends[kGrainCount];
        int n = 0;
        for (int k = 0; k < count; ++k) {
            const int i = grains[k];
            const int end = shaped_[i] + kShapeStep;
            round[n] = i;
            ends[n++] = end < pendingSize_[i] ? end : pendingSize_[i];
        }
        for (int k = 0; k < n; k += grain_kernels::kMaxShapedTogether) {
            const int m = n - k < grain_kernels::kMaxShapedTogether ? n - k : grain_kernels::kMaxShapedTogether;
            shapeTo(round + k, ends + k, m);
        }
        int still = 0;
        for (int k = 0; k < count; ++k)
            if (pending_[grains[k]] && shaped_[grains[k]] < wanted[k]) {
                grains[still] = grains[k];
                wanted[still++] = wanted[k];
            }
        count = still;
    }
}

// How far the recording must be shaped before `play` runs: past every pair
// it reads (three after the furthest position, with room for rounding), in
// whole stretches; all of it once the read-back comes near its end, where
// the silence after it is read too. `ahead` pairs further on, asked for.
int GrainPool::shapeTarget(int i, const Run& play, int ahead) const {
    const int n = pendingSize_[i];
    const double furthest = (play.phase + (play.length + 1.0) * play.step) * n * (1.0 + 1e-9) + ahead;
    if (!(furthest < n - kShapeStep)) return n;
    const int needed = static_cast<int>(furthest) + 4;
    const int target = (needed + kShapeStep - 1) / kShapeStep * kShapeStep;
    return target < n ? target : n;
}

// The size and speed are the finished recording's: by the time the chunk is
// rendered the grain may already have drawn those of its next cycle.
void GrainPool::defer(int i, const Run& finish) {
    Grain& g = grains_[i];
    pending_[i] = true;
    pendingSize_[i] = finish.size;
    shaped_[i] = 0;
    for (double& v : filterState_[i]) v = 0.0;
    g.filter_.design(Grain::cutoffFor(g.sampleRate_, finish.ratio));
    window_[i] = windows_.acquire(i, finish.size);
}

void GrainPool::shapeTo(const int* grains, const int* targets, int count) {
    ShapeJob jobs[grain_kernels::kMaxShapedTogether];
    for (int k = 0; k < count; ++k) {
        const int i = grains[k];
        const int from = shaped_[i];
        const LowPass& f = grains_[i].filter_;
        jobs[k] = {grains_[i].pairs_ + 2 * from, targets[k] - from, {f.b0(), f.b1(), f.b2(), f.a1(), f.a2()},
                   window_[i] + from, filterState_[i]};
    }
    kernels_->filterAndWindow(jobs, count);
    for (int k = 0; k < count; ++k) {
        const int i = grains[k];
        shaped_[i] = targets[k];
        if (shaped_[i] < pendingSize_[i]) continue;
        grains_[i].silenceAfter(pendingSize_[i]);
        pending_[i] = false;
        windows_.release(i);
    }
}

void GrainPool::render(int frames, bool highQuality) {
    std::memset(sum_, 0, sizeof(double) * 2 * static_cast<std::size_t>(frames));
    int firstRun[kGrainCount];
    shapePending(firstRun);
    for (int i = 0; i < kGrainCount; ++i) {
        Grain& g = grains_[i];
        double last[2] = {0.0, 0.0};
        bool playingAtEnd = false;
        for (int r = firstRun[i]; r < runCount_[i]; ++r) {
            const Run& run = runs_[i][r];
            switch (run.kind) {
            case RunKind::Record:
                record(i, run);
                break;
            case RunKind::Finish:
                if (run.highQuality)
                    defer(i, run);
                else
                    g.shape(run.size, false, run.ratio);
                break;
            case RunKind::Play:
                // shapePending has shaped far enough for a grain's first run.
                if (pending_[i] && r != firstRun[i]) {
                    const int target = shapeTarget(i, run);
                    int grain = i;
                    if (target > shaped_[i]) shapeInRounds(&grain, &target, 1);
                }
                g.phase_ = kernels_->play(highQuality, g.pairs_, run.size, run.phase, run.step, run.gain,
                                          sum_ + 2 * run.begin, run.length, last);
                playingAtEnd = run.length > 0 && run.begin + run.length == frames;
                break;
            }
        }
        // The grain's output as it stands after the chunk's last sample.
        g.outLeft_ = playingAtEnd ? last[0] : 0.0;
        g.outRight_ = playingAtEnd ? last[1] : 0.0;
    }
}

}  // namespace sprinz
