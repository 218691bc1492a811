// One grain's cycle through the real pool: its random choices, the timing
// of its states in chunks of any size, the shaping of its recording and the
// samples it plays. Grain 0 is the only active grain, so every draw after
// set-up is its own, and the pool's sum is its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/engine_settings.h"
#include "engine/grain.h"
#include "engine/grain_pool.h"
#include "engine/grain_random.h"
#include "engine_test_support.h"
#include "reference/reference_engine.h"

namespace {

using sprinz::Grain;
using sprinz::GrainPool;
using sprinz::GrainState;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Voice {
    double size = 35, sizeVar = 0, pitch = 0, pitchVar = 0, gain = 0, gainVar = 0;
    bool highQuality = false;
};

// A pool whose grain 0 alone is active, its settings applied through
// EngineSettings and read once a chunk, as the effect does.
class OneGrain {
public:
    OneGrain(double rate, const Voice& v, std::uint64_t seed = 1) {
        configure(v);
        sprinz::grain_random::seed(seed);
        pool_->initialise(rate);
    }
    void configure(const Voice& v) {
        settings_.apply(1, v.size, v.sizeVar, v.pitch, v.pitchVar, v.gain, v.gainVar, v.highQuality ? 1 : 0, 100);
    }
    const Grain& grain() const { return pool_->grain(0); }
    GrainPool& pool() { return *pool_; }

    // Runs up to `frames` samples (at most a chunk) of (left, right) pairs;
    // the grain's output goes to out (pairs) when given. Answers how many
    // samples ran.
    int run(const double* pairs, int frames, double* out = nullptr) {
        double* in = pool_->input();
        for (int k = 0; k < 2 * frames; ++k) in[k] = pairs[k];
        const int done = pool_->run(frames, settings_.snapshot());
        for (int k = 0; out != nullptr && k < 2 * done; ++k) out[k] = pool_->sum()[k];
        return done;
    }
    // Runs a constant input in chunks of `chunk` until the grain is in
    // `state`; false if it does not get there within `limit` samples.
    bool runUntil(GrainState state, int chunk = 1, int limit = 100000) {
        std::vector<double> in(2 * static_cast<std::size_t>(chunk), 0.5);
        for (int t = 0; t < limit && grain().state() != state;) t += run(in.data(), chunk);
        return grain().state() == state;
    }

private:
    sprinz::EngineSettings settings_;
    std::unique_ptr<GrainPool> pool_ = std::make_unique<GrainPool>();
};

// Set-up draws every grain's wait, grain 0's first; the model is left at
// grain 0's next draw. Answers grain 0's wait.
int setUpDraws(engine_test::ReferenceRandom& random, int capacity) {
    const int wait = static_cast<int>(capacity * random.next() * 0.5);
    for (int i = 1; i < sprinz::kGrainCount; ++i) random.next();
    return wait;
}

// Samples played: the phases from 0, accumulated by `step`, below 1.
int playedSamples(double step) {
    int played = 0;
    for (double phase = 0.0; phase < 1.0; phase += step) ++played;
    return played;
}

TEST(GrainTest, CapacityIsSixtyMillisecondsAndFitsTheLongestGrain) {
    const struct {
        double rate;
        int capacity;
    } cases[] = {{44100, 2646}, {48000, 2880}, {32000, 1920},  {96000, 5760},   {22050, 1323},   {11025, 661},
                 {8000, 480},   {88200, 5292}, {176400, 10584}, {192000, 11520}, {44100.5, 2646}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        OneGrain g(c.rate, {60, 0, 0, 0, 0, 0, false});
        EXPECT_EQ(g.grain().capacity(), c.capacity);
        EXPECT_EQ(g.grain().state(), GrainState::Waiting);
        EXPECT_EQ(g.grain().outLeft(), 0.0);
        ASSERT_TRUE(g.runUntil(GrainState::Recording, 64));
        EXPECT_EQ(g.grain().size(), c.capacity);
    }
}

// A cycle's timeline in samples run: the state, and the countdown while
// waiting or delaying, after t samples.
struct Cycle {
    int wait, size, delay, play, nextWait;

    GrainState after(int t, int& countdown) const {
        countdown = -1;
        if (t <= wait) {
            countdown = wait - t;
            return GrainState::Waiting;
        }
        t -= wait + 1;
        if (t < size) return GrainState::Recording;
        t -= size;
        if (t <= delay) {
            countdown = delay - t;
            return GrainState::Delaying;
        }
        t -= delay + 1;
        if (t <= play) return GrainState::Playing;  // the last of these silences it
        t -= play + 1;
        countdown = nextWait - t;
        return GrainState::Waiting;
    }
    int length() const { return wait + 1 + size + delay + 1 + play + 1; }
};

struct TimingCase {
    double rate;
    double sizeMs;
    double pitch;
    std::uint64_t seed;
    int size;  // samples recorded
    int play;  // samples played, 0 to count them here
};

// A whole cycle and into the next wait, in chunks of several sizes: after
// every chunk the grain is where a sample-by-sample cycle would be.
TEST(GrainTest, StatesLastTheirCountedSamplesInChunksOfAnySize) {
    const TimingCase cases[] = {
        {44100, 60, 0, 1, 2646, 0},
        {40000, 50, 12, 2, 2000, 1000},   // ratio 2
        {40000, 50, -12, 3, 2000, 4001},  // ratio 0.5, the phase is just below 1 after 4000 steps
        {44100, 10, 7, 4, 441, 0},
        // Ratio 4: in chunks of 512 the playback starts and ends within one.
        {44100, 10, 24, 0x9e3779b97f4a7c15ull, 441, 111},
        {44100, 10, 24, 0x5851f42d4c957f2dull, 441, 111},
        {48000, 35, 0, 5, 1680, 0},
        {44100, 35, 0, 606255999524471521ull, 1543, 0},    // first draw 0: no wait at all
        {44100, 35, 0, 11341369503645979844ull, 1543, 0},  // largest first draw
    };
    for (const TimingCase& c : cases) {
        for (int chunk : {1, 61, GrainPool::kChunk}) {
            SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.sizeMs << " ms, pitch " << c.pitch
                                            << ", chunks of " << chunk);
            const Voice voice{c.sizeMs, 0, c.pitch, 0, 0, 0, false};
            double ratio = 1.0;
            if (c.play == 0) {
                // The speed the grain draws, from a first run.
                OneGrain probe(c.rate, voice, c.seed);
                ASSERT_TRUE(probe.runUntil(GrainState::Recording));
                ratio = probe.grain().ratio();
            }
            OneGrain g(c.rate, voice, c.seed);
            engine_test::ReferenceRandom reference(c.seed);
            const int capacity = static_cast<int>(c.rate * 0.06);
            Cycle cycle{};
            cycle.wait = setUpDraws(reference, capacity);
            cycle.size = c.size;
            reference.next();  // size
            reference.next();  // pitch
            reference.next();  // gain
            cycle.delay = static_cast<int>(reference.next() * c.size * 0.25);
            cycle.play = c.play != 0 ? c.play : playedSamples((1.0 / c.size) * ratio);
            cycle.nextWait = static_cast<int>(capacity * reference.next() * 0.5);

            std::vector<double> in(2 * GrainPool::kChunk, 0.5), out(2 * GrainPool::kChunk);
            // Up to the first sample of the next wait, no further: the next
            // recording may start right after it.
            int t = 0;
            while (t <= cycle.length()) {
                t += g.run(in.data(), std::min(chunk, cycle.length() + 1 - t), out.data());
                int countdown;
                const GrainState want = cycle.after(t, countdown);
                ASSERT_EQ(g.grain().state(), want) << "after " << t << " samples";
                if (countdown >= 0) {
                    ASSERT_EQ(g.grain().countdown(), countdown) << "after " << t << " samples";
                }
            }
            EXPECT_EQ(g.grain().size(), c.size);
            EXPECT_EQ(g.grain().outLeft(), 0.0);
        }
    }
}

TEST(GrainTest, DrawsWithoutSpreadAreClampedAndConverted) {
    const struct {
        Voice voice;
        int size;
        double ratio, gain;
    } cases[] = {
        {{60}, 2646, 1.0, 1.0},
        {{35}, 1543, 1.0, 1.0},
        {{10}, 441, 1.0, 1.0},
        {{100}, 2646, 1.0, 1.0},
        {{5}, 441, 1.0, 1.0},
        {{1e300}, 2646, 1.0, 1.0},
        {{kInf}, 2646, 1.0, 1.0},
        {{-kInf}, 441, 1.0, 1.0},
        {{-1e300}, 441, 1.0, 1.0},
        {{kNaN}, 441, 1.0, 1.0},  // a NaN setting reads as 0 ms
        {{35, 0, 12, 0, -12}, 1543, 2.0, 0.2511886431509580},
        {{35, 0, -12, 0, 12}, 1543, 0.5, 3.981071705534972},
        {{35, 0, 7, 0, -6}, 1543, 1.4983070768766815, 0.5011872336272722},
        // Four octaves either way at most, +120 dB at most.
        {{35, 0, 48, 0, 120}, 1543, 16.0, 1e6},
        {{35, 0, 1e300, 0, 1e300}, 1543, 16.0, 1e6},
        {{35, 0, -kInf, 0, -kInf}, 1543, 1.0 / 16.0, 0.0},
        {{35, 0, kNaN, 0, kNaN}, 1543, 1.0, 1.0},
        // NaN spreads around ordinary means: the means alone.
        {{35, kNaN, 7, kNaN, -6, kNaN, true}, 1543, 1.4983070768766815, 0.5011872336272722},
    };
    for (const auto& c : cases) {
        const Voice& v = c.voice;
        SCOPED_TRACE(testing::Message() << v.size << " ms, " << v.pitch << " semitones, " << v.gain << " dB");
        OneGrain g(44100, v);
        ASSERT_TRUE(g.runUntil(GrainState::Recording, 64));
        EXPECT_EQ(g.grain().size(), c.size);
        EXPECT_NEAR(g.grain().ratio(), c.ratio, 1e-15 * c.ratio);
        EXPECT_NEAR(g.grain().gain(), c.gain, 1e-12 * c.gain);
    }
}

// The draws a recording makes, as the model predicts them: size, pitch,
// gain, each clamped, a sum that comes out NaN read as 0.
struct Draws {
    int size;
    double ratio, gain;
};

Draws predict(const Voice& v, engine_test::ReferenceRandom& random) {
    double ms = v.size + v.sizeVar * random.nextBipolar();
    ms = std::isnan(ms) ? 10.0 : std::fmin(std::fmax(ms, 10.0), 60.0);
    double semitones = v.pitch + v.pitchVar * random.nextBipolar();
    semitones = std::isnan(semitones) ? 0.0 : std::fmin(std::fmax(semitones, -48.0), 48.0);
    double db = v.gain + v.gainVar * random.nextBipolar();
    db = std::isnan(db) ? 0.0 : std::fmin(db, 120.0);
    return {static_cast<int>(44100 * ms * 0.001), std::pow(2.0, semitones / 12.0), std::pow(10.0, db / 20.0)};
}

// Cycle after cycle the draws come in the order wait, size, pitch, gain,
// delay; infinite means and spreads give infinite or NaN sums by the sign
// of the draw, and the output stays finite.
TEST(GrainTest, DrawsComeInOrderCycleAfterCycle) {
    const Voice cases[] = {
        {35, 25, 1, 12, -3, 12, false},
        {35, 25, 1, 12, -3, 12, true},
        {kInf, kInf, kInf, kInf, kInf, kInf, false},
        {-kInf, kInf, -kInf, kInf, -kInf, kInf, true},
    };
    for (const Voice& v : cases) {
        SCOPED_TRACE(testing::Message() << v.size << " ms, " << v.pitch << " semitones, quality " << v.highQuality);
        OneGrain g(44100, v, 77);
        engine_test::ReferenceRandom reference(77);
        setUpDraws(reference, 2646);
        std::vector<double> in(2 * 64, 0.5), out(2 * 64);
        GrainState was = g.grain().state();
        int cycles = 0;
        for (int t = 0; t < 1000000 && cycles < 20;) {
            t += g.run(in.data(), 64, out.data());
            for (double s : out) ASSERT_TRUE(std::isfinite(s)) << "sample " << t;
            const GrainState now = g.grain().state();
            // A recording lasts longer than a chunk: none is missed.
            if (now == GrainState::Recording && was != GrainState::Recording) {
                SCOPED_TRACE(cycles);
                if (cycles > 0) {
                    reference.next();  // the last cycle's delay
                    reference.next();  // and wait
                }
                const Draws want = predict(v, reference);
                ASSERT_EQ(g.grain().size(), want.size);
                ASSERT_NEAR(g.grain().ratio(), want.ratio, 1e-12 * want.ratio);
                ASSERT_NEAR(g.grain().gain(), want.gain, 1e-12 * want.gain);
                ++cycles;
            }
            was = now;
        }
        EXPECT_EQ(cycles, 20);
    }
}

TEST(GrainTest, VariedSizesClampAboutHalfTheTime) {
    const struct {
        double size;
        int clamped;
        int lo, hi;
    } cases[] = {{60, 2646, 1543, 2646}, {10, 441, 441, 1543}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        OneGrain g(44100, {c.size, 25, 0, 0, 0, 0, false}, 2024);
        std::vector<double> in(2 * 256, 0.5);
        int draws = 0, atLimit = 0;
        GrainState was = g.grain().state();
        while (draws < 2000) {
            g.run(in.data(), 256);
            const GrainState now = g.grain().state();
            if (now == GrainState::Recording && was != GrainState::Recording) {
                ++draws;
                ASSERT_GE(g.grain().size(), c.lo);
                ASSERT_LE(g.grain().size(), c.hi);
                if (g.grain().size() == c.clamped) ++atLimit;
            }
            was = now;
        }
        EXPECT_NEAR(atLimit / static_cast<double>(draws), 0.5, 0.05);
    }
}

struct ShapingCase {
    const char* name;
    Voice voice;
    double cutoff;  // Hz, for high quality
    int chunk;
    int highQualityFromPlayChunk;  // -1: the quality stays as it is
};

// A whole cycle on noise: the recording is the input from the sample after
// the wait, shaped exactly as the per-sample forms shape it (normal quality:
// the triangle window; high quality: the low-pass, then the squared-sine
// window, paced by the read-back); the grain is silent until it plays, then
// plays that recording read back (linear or cubic, by the quality of each
// chunk) times its gain, one phase step a sample, then is silent again.
TEST(GrainTest, ACycleRecordsShapesAndPlaysItsInput) {
    const ShapingCase cases[] = {
        {"normal, 10 ms", {10, 0, 5, 0, -6}, 0, 1, -1},
        {"normal, 60 ms, in chunks", {60, 0, -7, 0, 3}, 0, GrainPool::kChunk, -1},
        {"normal, 10 ms, two octaves up, in chunks", {10, 0, 24, 0, -1}, 0, GrainPool::kChunk, -1},
        {"normal, 25 ms, in odd chunks", {25, 0, 3, 0, 0}, 0, 97, -1},
        {"high, an octave up", {10, 0, 12, 0, 0, 0, true}, 11025, 1, -1},
        {"high, 60 ms, an octave down", {60, 0, -12, 0, -3, 0, true}, 20000, 97, -1},
        {"high, 60 ms, in chunks", {60, 0, 0, 0, 4, 0, true}, 20000, GrainPool::kChunk, -1},
        // The recording stays as it was shaped; only the read-back changes.
        {"switched to high while playing", {10, 0, -7, 0, 0, 0, false}, 0, 1, 50},
    };
    // A seed whose first draws are not tiny: the wait ends inside a chunk.
    constexpr std::uint64_t kSeed = 0x2545f4914f6cdd1dull;
    for (const ShapingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed and gain the grain draws, from a first run.
        OneGrain probe(44100, c.voice, kSeed);
        ASSERT_TRUE(probe.runUntil(GrainState::Recording));
        const double ratio = probe.grain().ratio(), gain = probe.grain().gain();
        OneGrain g(44100, c.voice, kSeed);
        engine_test::ReferenceRandom reference(kSeed);
        const int wait = setUpDraws(reference, 2646);
        const int size = static_cast<int>(44100 * c.voice.size * 0.001);

        // Noise throughout, different on each channel.
        const std::size_t frames = 40000;
        const std::vector<double> left = engine_test::noise(frames, 21), right = engine_test::noise(frames, 22);
        std::vector<double> out(2 * frames, 1.0);
        std::vector<bool> highQuality(frames, c.voice.highQuality);
        std::size_t t = 0;
        int playChunks = 0;
        bool switched = false;
        // Runs in chunks up to sample `end`.
        auto runTo = [&](std::size_t end) {
            double in[2 * GrainPool::kChunk];
            while (t < end) {
                const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(c.chunk), end - t);
                if (g.grain().state() == GrainState::Playing && playChunks++ == c.highQualityFromPlayChunk) {
                    Voice v = c.voice;
                    v.highQuality = true;
                    g.configure(v);
                    switched = true;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    in[2 * k] = left[t + k];
                    in[2 * k + 1] = right[t + k];
                }
                const int done = g.run(in, static_cast<int>(n), out.data() + 2 * t);
                for (int k = 0; k < done; ++k)
                    highQuality[t + static_cast<std::size_t>(k)] = c.voice.highQuality || switched;
                t += static_cast<std::size_t>(done);
            }
        };
        const std::size_t first = static_cast<std::size_t>(wait) + 1;
        reference.next();  // size
        reference.next();  // pitch
        reference.next();  // gain
        const int delay = static_cast<int>(reference.next() * size * 0.25);
        const std::size_t playFrom = first + static_cast<std::size_t>(size + delay + 1);
        const double step = (1.0 / size) * ratio;
        const std::size_t playTo = playFrom + static_cast<std::size_t>(playedSamples(step));
        // Up to the sample after the playback, which silences it.
        runTo(playTo + 1);
        ASSERT_EQ(g.grain().state(), GrainState::Waiting);
        ASSERT_EQ(g.grain().size(), size);
        ASSERT_EQ(switched, c.highQualityFromPlayChunk >= 0);

        std::vector<double> shaped[2] = {{left.begin() + first, left.begin() + first + size},
                                         {right.begin() + first, right.begin() + first + size}};
        for (std::vector<double>& x : shaped) {
            if (c.voice.highQuality) {
                reference_engine::lowPass(x.data(), size, 44100, c.cutoff);
                reference_engine::sineSquaredWindow(x.data(), size);
            } else {
                reference_engine::triangleWindow(x.data(), size);
            }
        }
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<double> recording = g.grain().recording(ch);
            for (int i = 0; i < size; ++i)
                ASSERT_EQ(recording[static_cast<std::size_t>(i)], shaped[ch][static_cast<std::size_t>(i)])
                    << "channel " << ch << ", sample " << i;
        }

        double phase = 0.0;
        for (std::size_t k = 0; k < t; ++k) {
            for (int ch = 0; ch < 2; ++ch) {
                double want = 0.0;
                if (k >= playFrom && k < playTo) {
                    const double* x = shaped[ch].data();
                    want = (highQuality[k] ? reference_engine::readCubic(x, size, phase)
                                           : reference_engine::readLinear(x, size, phase)) *
                           gain;
                }
                ASSERT_EQ(out[2 * k + static_cast<std::size_t>(ch)], want) << "sample " << k << ", channel " << ch;
            }
            if (k >= playFrom) phase += step;
        }
    }
}

TEST(GrainTest, ResetDropsARecordingAndSilences) {
    for (bool highQuality : {false, true}) {
        for (GrainState target : {GrainState::Recording, GrainState::Delaying, GrainState::Playing}) {
            SCOPED_TRACE(testing::Message() << "quality " << highQuality << ", state " << static_cast<int>(target));
            OneGrain g(44100, {35, 0, 0, 0, 0, 0, highQuality});
            std::vector<double> in = engine_test::noise(2 * 10, 3), out(2 * 10);
            ASSERT_TRUE(g.runUntil(target));
            if (target == GrainState::Playing) {
                g.run(in.data(), 10, out.data());
                ASSERT_EQ(g.grain().state(), GrainState::Playing);
                ASSERT_NE(g.grain().outLeft(), 0.0);
            }
            g.pool().reset();
            EXPECT_EQ(g.grain().state(), GrainState::Waiting);
            EXPECT_EQ(g.grain().outLeft(), 0.0);
            EXPECT_EQ(g.grain().outRight(), 0.0);
            EXPECT_GE(g.grain().countdown(), 0);
            EXPECT_LT(g.grain().countdown(), 1323);
            // Silent at once: a wait and a whole recording come first.
            g.run(in.data(), 10, out.data());
            for (double s : out) EXPECT_EQ(s, 0.0);
        }
    }
}

}  // namespace
