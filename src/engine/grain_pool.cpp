#include "engine/grain_pool.h"

#include <climits>
#include <cstring>

#include "engine/bit_mask.h"

namespace sprinz {

namespace {

// Pairs each finished recording is shaped by, at least, per chunk: four
// chunks' length, from 128 to 512 pairs, in whole registers; never less than
// the chunk (see ShapingBatch::addHighQuality). The read-back takes one pair
// a sample at the recorded speed, so shaping that starts when the recording
// ends stays ahead of it; faster read-backs ask for more
// (ShapingBatch::target). Longer stretches mean fewer kernel calls, each
// with its fixed cost, but fewer recordings pending at once to fill the
// lanes side by side: at small chunks four chunks' length keeps about six
// pending, a loop's worth; 512 pairs at 512 frames keeps the work of a
// chunk spread over some twenty recordings.
int stretchFor(int frames) {
    const int s = 4 * frames < 128 ? 128 : 4 * frames < 512 ? 4 * frames : 512;
    const int atLeast = s > frames ? s : frames;
    return (atLeast + 7) / 8 * 8;
}

}  // namespace

void GrainPool::initialise(double sampleRate) {
    const double rate = Grain::usableSampleRate(sampleRate);
    const int capacity = Grain::capacityFor(rate);
    const std::size_t perGrain = Grain::storageFor(capacity);
    const std::size_t perTable = perGrain / 2;  // a value per sample of capacity
    // The longest recording and two chunks (see ShapingBatch::addHighQuality).
    historyPairs_ = 1;
    while (historyPairs_ < capacity + 2 * kChunk) historyPairs_ *= 2;
    const std::size_t tables = perTable * (WindowTables::kShared + kGrainCount);
    const std::size_t doubles = perGrain * kGrainCount + tables + 2 * static_cast<std::size_t>(historyPairs_);
    // Memory of this size that has not been run on since it was zeroed is
    // zero still: a host's rate that matches the constructor's costs no
    // second pass over it.
    const bool ok = (memoryZero_ && memory_.size() == doubles) || memory_.allocate(doubles);
    memoryZero_ = ok;
    double* const memory = ok ? memory_.data() : nullptr;
    history_ = ok ? memory + perGrain * kGrainCount + tables : nullptr;
    kernels_ = &grain_kernels::chosen();
    shaping_.attach(ok ? memory + perGrain * kGrainCount : nullptr, perTable, kGrainCount, *kernels_, history_,
                    historyPairs_);
    for (int i = 0; i < kGrainCount; ++i)
        grains_[i].attach(rate, ok ? memory_.data() + perGrain * static_cast<std::size_t>(i) : nullptr);
    restart();
}

void GrainPool::reset() {
    for (Grain& g : grains_) g.reset();
    // A recording in progress or waiting for its shaping is dropped.
    shaping_.clear();
    restart();
}

// After set-up or a reset every grain waits (or, without memory, is idle);
// the first chunk sets the keys for its active count.
void GrainPool::restart() {
    clock_ = 0;
    waiting_ = delaying_ = playing_ = touched_ = 0;
    for (std::int64_t& k : tree_) k = kNever;
    for (int i = 0; i < kGrainCount; ++i)
        if (grains_[i].state_ == GrainState::Waiting) waiting_ |= bit(i);
    keysValid_ = false;
}

// A waiting grain below the active count counts down; one at or above it
// keeps its countdown until the count reaches it again.
void GrainPool::activate(int active) {
    activeMask_ = active >= kGrainCount ? bit(kGrainCount) - 1 : active > 0 ? bit(active) - 1 : 0;
    for (std::uint64_t m = waiting_; m != 0; m &= m - 1) {
        const int i = lowestBit(m);
        const int countdown = grains_[i].countdown_;
        setKey(i, (activeMask_ & bit(i)) != 0 ? keyOf(clock_ + (countdown > 0 ? countdown : 0), i) : kNever);
    }
    active_ = active;
    keysValid_ = true;
}

void GrainPool::setKey(int grain, std::int64_t key) {
    int at = kLeaves + grain;
    tree_[at] = key;
    for (; at > 1; at /= 2) {
        const std::int64_t a = tree_[at & ~1], b = tree_[at | 1];
        tree_[at / 2] = a < b ? a : b;
    }
}

int GrainPool::run(int frames, const EngineSettingValues& settings) {
    if (frames > kChunk) frames = kChunk;
    memoryZero_ = false;  // only a run writes into the memory
    if (!keysValid_ || settings.activeGrains != active_) activate(settings.activeGrains);
    const int done = schedule(frames, settings);
    render(done, settings.highQuality);
    settle(done);
    return done;
}

// The runs of a grain's state at the start of the chunk, up to its first
// transition, at sample k.
void GrainPool::openRuns(int i, int k) {
    Grain& g = grains_[i];
    runCount_[i] = 0;
    if (g.state_ == GrainState::Playing) {
        addRun(i, RunKind::Play, 0, k).play = g.voice_;
    }
}

// Waiting and delaying countdowns are never below zero: each ends at the
// sample where it reaches zero, and is one below after it.
int GrainPool::schedule(int frames, const EngineSettingValues& settings) {
    touched_ = 0;
    int limit = frames;
    while (tree_[1] < keyOf(clock_ + limit, 0)) {
        const int i = static_cast<int>(tree_[1] & 63);
        const std::int64_t at = tree_[1] >> 6;
        const int k = static_cast<int>(at - clock_);
        const std::uint64_t b = bit(i);
        if ((touched_ & b) == 0) {
            touched_ |= b;
            openRuns(i, k);
        }
        Grain& g = grains_[i];
        switch (g.state_) {
        case GrainState::Waiting: {
            g.countdown_ = 0;
            g.beginRecording(settings);
            --g.countdown_;
            waiting_ &= ~b;
            setKey(i, keyOf(at + g.size_, i));
            break;
        }
        case GrainState::Recording: {
            Run& r = addRun(i, RunKind::Finish, k, 0);
            r.size = g.size_;
            r.start = k + 1 - g.size_;
            r.highQuality = settings.highQuality;
            r.ratio = g.ratio_;
            g.endRecording();
            delaying_ |= b;
            setKey(i, keyOf(at + 1 + (g.countdown_ > 0 ? g.countdown_ : 0), i));
            break;
        }
        case GrainState::Delaying: {
            g.countdown_ = 0;
            const int length = g.beginPlaying();
            --g.countdown_;
            addRun(i, RunKind::Play, k + 1, length).play = g.voice_;
            delaying_ &= ~b;
            playing_ |= b;
            setKey(i, keyOf(at + 1 + length, i));
            break;
        }
        case GrainState::Playing:
            g.remaining_ = 0;
            g.beginWaiting();
            playing_ &= ~b;
            waiting_ |= b;
            setKey(i, (activeMask_ & b) != 0 ? keyOf(at + 1 + (g.countdown_ > 0 ? g.countdown_ : 0), i) : kNever);
            break;
        case GrainState::Idle:
            setKey(i, kNever);
            break;
        }
        // Room for one more run per grain: end the chunk after this sample.
        if (runCount_[i] >= kMaxRuns - 1 && k + 1 < limit) limit = k + 1;
    }
    // Runs follow one another: only the last can reach past the end.
    for (std::uint64_t m = touched_; m != 0; m &= m - 1) {
        const int i = lowestBit(m);
        if (runCount_[i] == 0) continue;
        Run& run = runs_[i][runCount_[i] - 1];
        if (run.begin + run.length > limit) run.length = limit - run.begin;
    }
    return limit;
}

// The chunk ends: the clock moves on, and the countdowns that show are
// brought up to it. (Recording counts and remaining playbacks live in the
// keys alone while the pool runs the grains.)
void GrainPool::settle(int frames) {
    clock_ += frames;
    for (std::uint64_t m = (waiting_ & activeMask_) | delaying_; m != 0; m &= m - 1) {
        const int i = lowestBit(m);
        grains_[i].countdown_ = static_cast<int>((key(i) >> 6) - clock_);
    }
}

// The chunk's input into the history, in two pieces where it wraps.
void GrainPool::keepInput(int frames) {
    if (history_ == nullptr) return;
    const int at = static_cast<int>(clock_ & (historyPairs_ - 1));
    const int first = frames < historyPairs_ - at ? frames : historyPairs_ - at;
    std::memcpy(history_ + 2 * at, input_, sizeof(double) * 2 * static_cast<std::size_t>(first));
    if (frames > first)
        std::memcpy(history_, input_ + 2 * first, sizeof(double) * 2 * static_cast<std::size_t>(frames - first));
}

// The size and speed are the finished recording's: by the time the chunk is
// rendered the grain may already have drawn those of its next cycle.
void GrainPool::finish(int i, const Run& run) {
    // A recording's playback reads it to its end, so its shaping is whole
    // before the next recording ends; this only makes sure.
    if (shaping_.pending(i)) silence(shaping_.shapeTo(i, INT_MAX));
    Grain& g = grains_[i];
    if (run.highQuality) {
        g.filter_.design(Grain::cutoffFor(g.sampleRate_, run.ratio));
        const LowPass& f = g.filter_;
        shaping_.addHighQuality(i, g.pairs_, run.size, clock_ + run.start, {f.b0(), f.b1(), f.b2(), f.a1(), f.a2()});
    } else {
        shaping_.addTriangle(i, g.pairs_, run.size, clock_ + run.start);
    }
}

void GrainPool::silence(std::uint64_t grains) {
    for (; grains != 0; grains &= grains - 1) {
        const int i = lowestBit(grains);
        grains_[i].silenceAfter(shaping_.size(i));
    }
}

void GrainPool::render(int frames, bool highQuality) {
    std::memset(sum_, 0, sizeof(double) * 2 * static_cast<std::size_t>(frames));
    keepInput(frames);
    // The opening finish runs of grains with transitions: nothing of those
    // grains plays before them, so no sum changes order, and a recording
    // that ends here joins this chunk's shaping.
    int firstRun[kGrainCount];
    for (std::uint64_t m = touched_; m != 0; m &= m - 1) {
        const int i = lowestBit(m);
        int r = 0;
        for (; r < runCount_[i] && runs_[i][r].kind == RunKind::Finish; ++r) finish(i, runs_[i][r]);
        firstRun[i] = r;
    }
    // Every finished recording a stretch further, and as far as its first
    // play run in the chunk reads.
    if (shaping_.pendingMask() != 0) {
        int targets[kGrainCount];
        for (std::uint64_t m = shaping_.pendingMask(); m != 0; m &= m - 1) {
            const int i = lowestBit(m);
            const Grain& g = grains_[i];
            int target = 0;
            if ((touched_ & bit(i)) != 0) {
                if (firstRun[i] < runCount_[i]) {
                    const Run& run = runs_[i][firstRun[i]];
                    target = shaping_.target(i, run.play.phase, run.play.step, run.length);
                }
            } else if ((playing_ & bit(i)) != 0) {
                target = shaping_.target(i, g.voice_.phase, g.voice_.step, frames);
            }
            targets[i] = target;
        }
        silence(shaping_.advance(targets, stretchFor(frames)));
    }
    // The plays, in index order, as one kernel call where nothing else
    // comes between them: a grain's finish or its own shaping runs after
    // the plays queued before it, as it would grain by grain.
    PlayJob* queued = plays_;
    double* const sum = sum_;
    std::uint64_t untouched = playing_ & ~touched_;
    for (std::uint64_t touched = touched_;; touched &= touched - 1) {
        // The grains that play the whole chunk, up to the next touched one.
        const std::uint64_t before = touched != 0 ? (touched & (0 - touched)) - 1 : ~std::uint64_t{0};
        for (std::uint64_t m = untouched & before; m != 0; m &= m - 1)
            *queued++ = {&grains_[lowestBit(m)].voice_, sum, frames};
        untouched &= ~before;
        if (touched == 0) break;
        const int i = lowestBit(touched);
        Grain& g = grains_[i];
        bool playingAtEnd = false;
        for (int r = firstRun[i]; r < runCount_[i]; ++r) {
            Run& run = runs_[i][r];
            switch (run.kind) {
            case RunKind::Finish:
                queued = playQueued(queued, highQuality);
                finish(i, run);
                break;
            case RunKind::Play: {
                // The batch has shaped far enough for a grain's first run.
                if (r != firstRun[i] && shaping_.pending(i)) {
                    queued = playQueued(queued, highQuality);
                    silence(shaping_.shapeTo(i, shaping_.target(i, run.play.phase, run.play.step, run.length)));
                }
                // A run to the chunk's end (if only one that starts there)
                // plays the grain's own voice, which the next chunk goes on
                // from; an earlier one plays the run's copy.
                PlayVoice* voice = &run.play;
                if (run.begin + run.length == frames) {
                    g.voice_ = run.play;
                    voice = &g.voice_;
                    playingAtEnd = true;
                }
                *queued++ = {voice, sum + 2 * run.begin, run.length};
                break;
            }
            }
        }
        // A grain that plays no more has no output after the chunk.
        if (!playingAtEnd) g.silenceOutput();
    }
    playQueued(queued, highQuality);
}

// The plays queued up to `end`; answers the queue's start, empty.
PlayJob* GrainPool::playQueued(PlayJob* end, bool highQuality) {
    if (end != plays_) kernels_->play(highQuality, plays_, static_cast<int>(end - plays_));
    return plays_;
}

}  // namespace sprinz
