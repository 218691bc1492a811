#include "engine/grain_pool.h"

#include <cstring>

#include "engine/shaping.h"

namespace sprinz {

void GrainPool::initialise(double sampleRate, const EngineSettings* settings) {
    const double rate = Grain::usableSampleRate(sampleRate);
    const std::size_t perGrain = Grain::storageFor(Grain::capacityFor(rate));
    const std::size_t perTable = perGrain / 2;  // at least one value per sample of capacity
    const bool ok = memory_.allocate(perGrain * kGrainCount + perTable * kWindowTables);
    for (int t = 0; t < kWindowTables; ++t) {
        windows_[t].values = ok ? memory_.data() + perGrain * kGrainCount + perTable * static_cast<std::size_t>(t)
                                : nullptr;
        windows_[t].size = 0;
        windows_[t].used = 0;
    }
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
        for (int r = 0; r < runCount_[i]; ++r) {
            Run& run = runs_[i][r];
            if (run.begin + run.length > limit) run.length = limit - run.begin;
        }
    }
    return limit;
}

void GrainPool::record(int grain, const Run& run) {
    std::memcpy(grains_[grain].pairs_ + 2 * run.offset, input_ + 2 * run.begin,
                sizeof(double) * 2 * static_cast<std::size_t>(run.length));
}

// A high-quality recording is shaped only when its grain is about to play,
// or earlier as the partner of one that is: the filter is a recursion that
// waits on its own last result, and two of them side by side take little
// longer than one. Until it plays, nothing reads the recording.
void GrainPool::shapePending(int* firstRun) {
    // The chunk's opening record and finish runs, done first: nothing of
    // those grains plays before them, so no sum changes order.
    for (int i = 0; i < kGrainCount; ++i) {
        firstRun[i] = 0;
        if (runCount_[i] >= 2 && runs_[i][0].kind == RunKind::Record && runs_[i][1].kind == RunKind::Finish &&
            runs_[i][1].highQuality) {
            record(i, runs_[i][0]);
            defer(i, runs_[i][1]);
            firstRun[i] = 2;
        }
    }
    int due[kGrainCount], spare[kGrainCount];
    int dueCount = 0, spareCount = 0;
    for (int i = 0; i < kGrainCount; ++i) {
        if (!pending_[i]) continue;
        if (firstRun[i] < runCount_[i] && runs_[i][firstRun[i]].kind == RunKind::Play)
            due[dueCount++] = i;
        else
            spare[spareCount++] = i;
    }
    // Every grain that plays in this chunk is shaped, in groups filled up
    // with grains that play later.
    for (int d = 0; d < dueCount;) {
        int group[grain_kernels::kMaxShapedTogether];
        int count = 0;
        while (count < grain_kernels::kMaxShapedTogether && d < dueCount) group[count++] = due[d++];
        while (count < grain_kernels::kMaxShapedTogether && spareCount > 0) group[count++] = spare[--spareCount];
        shapeGroup(group, count);
    }
}

// The size and speed are the finished recording's: by the time the chunk is
// rendered the grain may already have drawn those of its next cycle.
void GrainPool::defer(int i, const Run& finish) {
    pending_[i] = true;
    pendingSize_[i] = finish.size;
    pendingRatio_[i] = finish.ratio;
}

// The window depends only on the length, and grains of one setting mostly
// share their length: the values are worked out once per length and kept.
// Tables used since `group` began are not given away.
const double* GrainPool::windowFor(int n, std::uint64_t group) {
    WindowTable* slot = nullptr;
    for (WindowTable& t : windows_) {
        if (t.size == n) {
            t.used = ++windowClock_;
            return t.values;
        }
        if (t.used < group && (slot == nullptr || t.used < slot->used)) slot = &t;
    }
    SineSquaredWindow w(n);
    for (int i = 0; i < n; ++i) slot->values[i] = w.next();
    slot->size = n;
    slot->used = ++windowClock_;
    return slot->values;
}

void GrainPool::shapeGroup(const int* grains, int count) {
    ShapeJob jobs[grain_kernels::kMaxShapedTogether];
    const std::uint64_t group = windowClock_ + 1;
    for (int k = 0; k < count; ++k) {
        const int i = grains[k];
        Grain& g = grains_[i];
        g.filter_.design(Grain::cutoffFor(g.sampleRate_, pendingRatio_[i]));
        const LowPass& f = g.filter_;
        jobs[k] = {g.pairs_, pendingSize_[i], {f.b0(), f.b1(), f.b2(), f.a1(), f.a2()},
                   windowFor(pendingSize_[i], group)};
    }
    kernels_->filterAndWindow(jobs, count);
    for (int k = 0; k < count; ++k) {
        grains_[grains[k]].silenceAfter(pendingSize_[grains[k]]);
        pending_[grains[k]] = false;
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
                if (pending_[i]) shapeGroup(&i, 1);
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
