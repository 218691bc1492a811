// The fade windows, their shaping of recordings in stretches, and the
// interpolating read-back of a recording, in every kernel form this
// processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/aligned_buffer.h"
#include "engine/grain_kernels.h"
#include "engine/low_pass.h"
#include "engine/shaping.h"
#include "engine/shaping_batch.h"
#include "engine_test_support.h"
#include "reference/reference_engine.h"

namespace {

using sprinz::GrainKernels;

// One play run of a fresh voice through the job entry: answers the phase
// after the last sample and leaves the last sample's pair in last[0..1].
double playOnce(const GrainKernels& form, bool cubic, const double* pairs, int n, double phase, double step,
                double gain, double* sum, int count, double* last) {
    sprinz::PlayVoice voice{pairs, phase, step, gain, 0.0, {0.0, 0.0}, n, 0};
    const sprinz::PlayJob job{&voice, sum, count};
    form.play(cubic, &job, 1);
    last[0] = voice.last[0];
    last[1] = voice.last[1];
    return voice.phase;
}

constexpr double kPi = 3.141592653589793;

// A recording of n pairs laid out as the kernels read it, on a cache line,
// a silent pair before and two after: the address sanitizer sees any read
// beyond.
class Pairs {
public:
    explicit Pairs(int n) : n_(n) { EXPECT_TRUE(storage_.allocate(2 * static_cast<std::size_t>(n + 3))); }
    Pairs(const std::vector<double>& left, const std::vector<double>& right) : Pairs(static_cast<int>(left.size())) {
        for (int i = 0; i < n_; ++i) {
            at()[2 * i] = left[static_cast<std::size_t>(i)];
            at()[2 * i + 1] = right[static_cast<std::size_t>(i)];
        }
    }
    double* at() { return storage_.data() + 2; }
    std::vector<double> channel(int c) {
        std::vector<double> x(static_cast<std::size_t>(n_));
        for (int i = 0; i < n_; ++i) x[static_cast<std::size_t>(i)] = at()[2 * i + c];
        return x;
    }

private:
    int n_;
    sprinz::AlignedBuffer storage_;
};

// The triangle window as the shaping batch applies it to a normal-quality
// recording of the pairs (left, right), taken from an input history.
void batchTriangle(std::vector<double>& left, std::vector<double>& right) {
    const int n = static_cast<int>(left.size());
    int historyPairs = 1;
    while (historyPairs < n) historyPairs *= 2;
    const std::size_t perTable = static_cast<std::size_t>(n) + 4;
    const std::size_t tables = perTable * (sprinz::WindowTables::kShared + 1);
    sprinz::AlignedBuffer memory;
    ASSERT_TRUE(memory.allocate(tables + 2 * static_cast<std::size_t>(historyPairs + n + 3)));
    double* history = memory.data() + tables;
    for (int k = 0; k < n; ++k) {
        history[2 * k] = left[static_cast<std::size_t>(k)];
        history[2 * k + 1] = right[static_cast<std::size_t>(k)];
    }
    double* pairs = history + 2 * historyPairs + 2;  // after one silent pair
    sprinz::ShapingBatch batch;
    batch.attach(memory.data(), perTable, 1, sprinz::grain_kernels::chosen(), history, historyPairs);
    batch.addTriangle(0, pairs, n, 0);
    EXPECT_EQ(batch.shapeTo(0, n), std::uint64_t{1});
    for (int k = 0; k < n; ++k) {
        left[static_cast<std::size_t>(k)] = pairs[2 * k];
        right[static_cast<std::size_t>(k)] = pairs[2 * k + 1];
    }
}

// The triangle window over n pairs of ones, left channel.
std::vector<double> triangleOfOnes(int n) {
    std::vector<double> left(static_cast<std::size_t>(n), 1.0), right = left;
    batchTriangle(left, right);
    EXPECT_EQ(left, right);
    return left;
}

struct TriangleCase {
    int n;
    std::vector<double> expected;
};

TEST(WindowTest, ShortTrianglesRiseReflectAndFall) {
    const TriangleCase cases[] = {
        {1, {0.0}},
        {2, {0.0, 1.0}},
        {3, {0.0, 2.0 / 3.0, 2.0 / 3.0}},
        {4, {0.0, 0.5, 1.0, 0.5}},
        {5, {0.0, 0.4, 0.8, 0.8, 0.4}},
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.n);
        const std::vector<double> w = triangleOfOnes(c.n);
        ASSERT_EQ(w.size(), c.expected.size());
        for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.expected[i], 1e-15) << "sample " << i;
    }
}

TEST(WindowTest, LongTrianglesFollowTheTent) {
    for (int n : {441, 1543, 2000, 2646}) {
        SCOPED_TRACE(n);
        const std::vector<double> w = triangleOfOnes(n);
        EXPECT_EQ(w[0], 0.0);
        for (int i = 0; i < n; ++i) {
            const double rise = 2.0 * i / n;
            const double tent = rise <= 1.0 ? rise : 2.0 - rise;
            ASSERT_NEAR(w[static_cast<std::size_t>(i)], tent, 1e-9) << "sample " << i;
        }
    }
}

TEST(WindowTest, TriangleScalesEachChannelAsTheReference) {
    for (int n : {1, 2, 7, 441, 2646}) {
        SCOPED_TRACE(n);
        std::vector<double> left = engine_test::noise(static_cast<std::size_t>(n), 3);
        std::vector<double> right = engine_test::noise(static_cast<std::size_t>(n), 4);
        std::vector<double> expectedLeft = left, expectedRight = right;
        batchTriangle(left, right);
        reference_engine::triangleWindow(expectedLeft.data(), n);
        reference_engine::triangleWindow(expectedRight.data(), n);
        EXPECT_EQ(left, expectedLeft);
        EXPECT_EQ(right, expectedRight);
    }
}

TEST(WindowTest, SquaredSineIsCloseToHann) {
    // The values the window tables hold. The polynomial is within 1.65e-4
    // of sin x on [0, pi/2], so its square is within about twice that of
    // sin^2.
    for (int n : {4, 5, 441, 1543, 2646, 46080}) {
        SCOPED_TRACE(n);
        sprinz::SineSquaredWindow w(n);
        for (int i = 0; i < n; ++i) {
            const double s = std::sin(kPi * i / n);
            const double v = w.next();
            if (i == 0) {
                EXPECT_EQ(v, 0.0);
            }
            ASSERT_NEAR(v, s * s, 3.5e-4) << "sample " << i;
        }
    }
}

// Silence outside x[0..n-1].
double at(const std::vector<double>& x, long i) {
    return i >= 0 && i < static_cast<long>(x.size()) ? x[static_cast<std::size_t>(i)] : 0.0;
}

// Catmull-Rom in its textbook form.
double catmullRom(const std::vector<double>& x, double phase) {
    const double pos = x.size() * phase;
    const long i = static_cast<long>(pos);
    const double t = pos - i;
    const double p0 = at(x, i - 1), p1 = at(x, i), p2 = at(x, i + 1), p3 = at(x, i + 2);
    return p1 + 0.5 * t * (p2 - p0) + t * t * (p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3) +
           t * t * t * (1.5 * (p1 - p2) + 0.5 * (p3 - p0));
}

double linear(const std::vector<double>& x, double phase) {
    const double pos = x.size() * phase;
    const long i = static_cast<long>(pos);
    const double t = pos - i;
    return at(x, i) * (1.0 - t) + at(x, i + 1) * t;
}

// `count` samples of a play run from `phase` by `step`, gain 1, into a
// silent sum: the left channel's samples. Checks that the run answers the
// accumulated phase and leaves its last pair.
std::vector<double> play(const GrainKernels& form, bool cubic, Pairs& p, int n, double phase, double step,
                         int count) {
    std::vector<double> sum(2 * static_cast<std::size_t>(count), 0.0), left(static_cast<std::size_t>(count));
    double last[2] = {};
    const double after = playOnce(form, cubic, p.at(), n, phase, step, 1.0, sum.data(), count, last);
    double accumulated = phase;
    for (int k = 0; k < count; ++k) accumulated += step;
    EXPECT_EQ(after, accumulated);
    EXPECT_EQ(last[0], sum[sum.size() - 2]);
    EXPECT_EQ(last[1], sum[sum.size() - 1]);
    for (int k = 0; k < count; ++k) left[static_cast<std::size_t>(k)] = sum[2 * static_cast<std::size_t>(k)];
    return left;
}

struct ReadCase {
    double phase;
    double linear;
    double cubic;
};

TEST(ReadBackTest, FourSampleRecordingAtChosenPhases) {
    // x = 1, 2, 4, 8 on the left, -x on the right; worked by hand with
    // silence beyond both ends.
    const std::vector<double> x = {1.0, 2.0, 4.0, 8.0}, minusX = {-1.0, -2.0, -4.0, -8.0};
    const ReadCase cases[] = {
        {0.0, 1.0, 1.0},        // phase 0 is the first sample
        {0.125, 1.5, 1.4375},   // i = 0: the left neighbour is silence
        {0.25, 2.0, 2.0},       // on a sample
        {0.625, 6.0, 6.625},    // i = 2: the right-hand neighbour x[4] is silence
        {0.75, 8.0, 8.0},       // i = n - 1
        {0.875, 4.0, 4.25},     // i = n - 1: both right neighbours are silence
    };
    for (const GrainKernels* form : engine_test::kernelForms()) {
        Pairs p(x, minusX);
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(testing::Message() << form->name << ", phase " << c.phase);
            for (bool cubic : {false, true}) {
                double sum[2] = {}, last[2];
                playOnce(*form, cubic, p.at(), 4, c.phase, 0.25, 1.0, sum, 1, last);
                EXPECT_DOUBLE_EQ(sum[0], cubic ? c.cubic : c.linear) << "cubic " << cubic;
                EXPECT_DOUBLE_EQ(sum[1], cubic ? -c.cubic : -c.linear) << "cubic " << cubic;
            }
        }
    }
}

// A whole run over the recording at an eighth of a sample a step, and at a
// speed that reads no two samples at successive pairs.
TEST(ReadBackTest, RunsMatchTextbookCatmullRomAndLinearEverywhere) {
    const std::vector<double> x = engine_test::noise(441, 11), y = engine_test::noise(441, 12);
    for (const GrainKernels* form : engine_test::kernelForms()) {
        for (double step : {1.0 / (441 * 8.0), 2.7 / 441}) {
            SCOPED_TRACE(testing::Message() << form->name << ", step " << step);
            Pairs p(x, y);
            const int count = static_cast<int>(1.0 / step);
            const std::vector<double> cubic = play(*form, true, p, 441, 0.0, step, count);
            const std::vector<double> lin = play(*form, false, p, 441, 0.0, step, count);
            double phase = 0.0;
            for (int k = 0; k < count; ++k, phase += step) {
                ASSERT_NEAR(cubic[static_cast<std::size_t>(k)], catmullRom(x, phase), 1e-12) << "phase " << phase;
                ASSERT_NEAR(lin[static_cast<std::size_t>(k)], linear(x, phase), 1e-12) << "phase " << phase;
            }
        }
    }
}

// A job of no samples (a playback that starts at the chunk's end) adds
// nothing, keeps the phase and leaves silence as the voice's last pair,
// whatever the voice held before.
TEST(ReadBackTest, APlayOfNoSamplesLeavesSilence) {
    const std::vector<double> x = engine_test::noise(64, 3), y = engine_test::noise(64, 4);
    for (const GrainKernels* form : engine_test::kernelForms())
        for (bool cubic : {false, true}) {
            SCOPED_TRACE(testing::Message() << form->name << ", cubic " << cubic);
            Pairs p(x, y);
            sprinz::PlayVoice voice{p.at(), 0.25, 1.0 / 64, 0.7, 0.0, {0.5, -0.5}, 64, 0};
            double sum[2] = {};
            const sprinz::PlayJob job{&voice, sum, 0};
            form->play(cubic, &job, 1);
            EXPECT_EQ(voice.phase, 0.25);
            EXPECT_EQ(voice.last[0], 0.0);
            EXPECT_EQ(voice.last[1], 0.0);
            EXPECT_EQ(sum[0], 0.0);
        }
}

// A voice played in pieces of many lengths gives the bits of one run, and
// after every piece holds the phase the chain of additions reaches: the
// count of equal additions it keeps from piece to piece never carries it
// past a power of two. The pieces go as the jobs of one call, then one call
// each; their lengths (0 to 40 samples, and now and then 512) come from a
// fixed generator, so that many pieces end just short of a power of two.
TEST(ReadBackTest, AVoicePlayedInPiecesMatchesOneRun) {
    const std::vector<double> x = engine_test::noise(441, 21), y = engine_test::noise(441, 22);
    for (const GrainKernels* form : engine_test::kernelForms()) {
        std::mt19937 lengths(7);
        for (double speed : {1.0, 2.7, 0.37, 0.5, 1.9, 0.71, 3.3, 1.13}) {
            const double step = (1.0 / 441) * speed;
            for (bool cubic : {false, true}) {
                SCOPED_TRACE(testing::Message() << form->name << ", step " << step << ", cubic " << cubic);
                Pairs p(x, y);
                const int count = static_cast<int>(1.0 / step) - 1;
                std::vector<double> whole(2 * static_cast<std::size_t>(count), 0.0), pieced(whole);
                double last[2];
                playOnce(*form, cubic, p.at(), 441, 0.0, step, 0.7, whole.data(), count, last);

                const sprinz::PlayVoice start{p.at(), 0.0, step, 0.7, 0.0, {0.0, 0.0}, 441, 0};
                sprinz::PlayVoice voice = start;
                std::vector<sprinz::PlayJob> jobs;
                std::vector<double> phases;
                double phase = 0.0;
                for (int k = 0; k < count;) {
                    const int wanted = lengths() % 16 == 0 ? 512 : static_cast<int>(lengths() % 41);
                    const int n = std::min(wanted, count - k);
                    jobs.push_back({&voice, pieced.data() + 2 * k, n});
                    k += n;
                    for (int j = 0; j < n; ++j) phase += step;
                    phases.push_back(phase);
                }
                form->play(cubic, jobs.data(), static_cast<int>(jobs.size()));
                EXPECT_EQ(voice.phase, phase);
                EXPECT_EQ(voice.last[0], last[0]);
                EXPECT_EQ(voice.last[1], last[1]);
                EXPECT_EQ(pieced, whole);

                voice = start;
                std::fill(pieced.begin(), pieced.end(), 0.0);
                for (std::size_t j = 0; j < jobs.size(); ++j) {
                    form->play(cubic, &jobs[j], 1);
                    ASSERT_EQ(voice.phase, phases[j]) << "piece " << j;
                }
                EXPECT_EQ(pieced, whole);
            }
        }
    }
}

TEST(ReadBackTest, LastPhasesBeforeOneStayInsideTheRecording) {
    // Every length from 1 sample to 60 ms at 48 kHz; the last phase alone,
    // and runs up to just below 1.
    const double last = std::nextafter(1.0, 0.0);
    for (const GrainKernels* form : engine_test::kernelForms()) {
        SCOPED_TRACE(form->name);
        for (int n = 1; n <= 2880; ++n) {
            const std::vector<double> ones(static_cast<std::size_t>(n), 1.0);
            // Exactly the recording and its silent pairs: a load past them
            // shows under AddressSanitizer.
            Pairs p(ones, ones);
            const double step = 1.0 / (32 * n);  // the run starts at 1 - 0.5 / n
            for (bool cubic : {false, true}) {
                const std::vector<double> one = play(*form, cubic, p, n, last, step, 1);
                const std::vector<double> run = play(*form, cubic, p, n, 1.0 - 16 * step, step, 16);
                // At the recorded speed: the reads go to successive pairs.
                const int m = n < 16 ? n : 16;
                const std::vector<double> along = play(*form, cubic, p, n, (n - m) * (1.0 / n), 1.0 / n, m);
                for (double v : {one[0], run.back(), along.back()}) {
                    ASSERT_TRUE(std::isfinite(v)) << n;
                    if (!cubic) {
                        ASSERT_LE(std::fabs(v), 1.0) << n;
                    }
                }
            }
        }
    }
}

// Recordings shaped a stretch at a time, several side by side, from an
// input history that wraps, against each shaped whole on its own: the same
// bits, whatever the stretch.
TEST(ShapingBatchTest, StretchesGiveTheBitsOfWholeRecordings) {
    constexpr int kHistory = 1024, kCapacity = 1000, kGrains = 6;
    const int sizes[kGrains] = {700, 441, 1000, 700, 10, 513};
    const std::int64_t starts[kGrains] = {900, 3000, 24, 901, 1020, 2047};
    sprinz::AlignedBuffer memory;
    const std::size_t perTable = 2 * (kCapacity + 4);
    const std::size_t tables = perTable * (sprinz::WindowTables::kShared + kGrains);
    ASSERT_TRUE(memory.allocate(tables + 2 * kHistory + 2 * kGrains * perTable));
    double* history = memory.data() + tables;
    auto noise = engine_test::noiseInput<double>(kHistory, 5);
    for (int k = 0; k < kHistory; ++k) {
        history[2 * k] = noise.left[static_cast<std::size_t>(k)];
        history[2 * k + 1] = noise.right[static_cast<std::size_t>(k)];
    }
    sprinz::LowPass filter;
    filter.initialise(44100.0);
    filter.design(7000.0);
    const sprinz::FilterCoefficients coefficients{filter.b0(), filter.b1(), filter.b2(), filter.a1(), filter.a2()};
    const sprinz::GrainKernels& kernels = sprinz::grain_kernels::chosen();
    auto pairsOf = [&](int grain, int copy) {
        return memory.data() + tables + 2 * kHistory + (2 * grain + copy) * perTable;
    };
    for (bool highQuality : {true, false}) {
        // Every recording joins `batch`, shaped into copy `copy` of its pairs.
        auto addAll = [&](sprinz::ShapingBatch& batch, int copy) {
            batch.attach(memory.data(), perTable, kGrains, kernels, history, kHistory);
            for (int i = 0; i < kGrains; ++i) {
                if (highQuality)
                    batch.addHighQuality(i, pairsOf(i, copy), sizes[i], starts[i], coefficients);
                else
                    batch.addTriangle(i, pairsOf(i, copy), sizes[i], starts[i]);
            }
        };
        // Whole: each recording on its own, in one go.
        sprinz::ShapingBatch whole;
        addAll(whole, 0);
        for (int i = 0; i < kGrains; ++i) EXPECT_EQ(whole.shapeTo(i, sizes[i]), std::uint64_t{1} << i);
        for (int stretch : {1, 3, 8, 128, 700, 2000}) {
            SCOPED_TRACE(testing::Message() << "high quality " << highQuality << ", stretch " << stretch);
            sprinz::ShapingBatch paced;
            addAll(paced, 1);
            // Grain 1 reads ahead of its stretches now and then.
            int targets[kGrains] = {};
            std::uint64_t done = 0;
            for (int round = 0; paced.pendingMask() != 0 && round < 3000; ++round) {
                targets[1] = round % 5 == 0 ? paced.shaped(1) + 3 * stretch + 1 : 0;
                done |= paced.advance(targets, stretch);
            }
            EXPECT_EQ(done, (std::uint64_t{1} << kGrains) - 1);
            for (int i = 0; i < kGrains; ++i)
                for (int k = 0; k < 2 * sizes[i]; ++k)
                    ASSERT_EQ(pairsOf(i, 1)[k], pairsOf(i, 0)[k]) << "grain " << i << ", value " << k;
        }
    }
    // The history's pairs, in order from each start, went in: the triangle's
    // first value is 0, its second 2/n.
    const int n = sizes[0];
    const std::size_t second = static_cast<std::size_t>((starts[0] + 1) % kHistory);
    EXPECT_EQ(pairsOf(0, 1)[2], noise.left[second] * (2.0 / n));
}

}  // namespace
