// The kernels of grain_kernels.h, written once over a lane type L that
// holds L::kPairs (left, right) pairs in a register: L::Pair is the
// one-pair type of the same instruction set. Included only by the
// kernels_*.cpp files, one per instruction set, each compiled with its own
// flags; everything here has internal linkage, so no form's code can stand
// in for another's at link time.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/grain_kernels.h"

namespace sprinz {
namespace {

constexpr double kDenormalOffset = 1e-25;  // as LowPass::kDenormalOffset

// For the filter's steps, which must sit inside their loop for the
// recursions to stay in registers: a loop of several chains makes more
// calls of them than the compiler inlines on its own.
#if defined(__GNUC__)
#define SPRINZ_IN_LOOP inline __attribute__((always_inline))
#else
#define SPRINZ_IN_LOOP inline
#endif

template <class L>
inline L linearOf(L s0, L s1, L t) {
    return s0 + t * (s1 - s0);
}

template <class L>
inline L cubicOf(L xm1, L x0, L x1, L x2, L t) {
    const L half = L::set1(0.5), oneAndHalf = L::set1(1.5);
    const L c1 = (x1 - xm1) * half;
    const L c3 = (x0 - x1) * oneAndHalf + (x2 - xm1) * half;
    const L c2 = c1 + (xm1 - x0) - c3;
    return x0 + t * (c1 + t * (c2 + t * c3));
}

// n * phase split into index and fraction, the index kept inside the
// recording if rounding carries the product up to n.
inline int split(double n, int last, double phase, double& t) {
    const double pos = n * phase;
    const int i = static_cast<int>(pos);
    t = pos - i;
    return i > last ? last : i;
}

// A count of uniform additions goes no higher than 2^kUniformBits, far more
// than a playback makes: so it fits an int, and the test for the cap (a
// shift, no product) cannot overflow.
constexpr int kUniformBits = 20;

// How many of the next additions of `step` to `phase` each add exactly the
// same d, so that those phases are phase + j * d, with no addition chain
// (at most 2^kUniformBits). Inside one power of two [2^(e-1), 2^e) every
// phase lies on the grid of u = 2^(e-53); an addition rounds phase + step
// to that grid, and the rounding depends only on the parity of the phase's
// last bit (ties go to even), so when two successive additions add the same
// d, every addition does until the top of the power of two. Answers 0 where
// that is not so. After j of those additions (j no more than the answer)
// the answer less j holds for the phase reached, so a voice keeps the count
// from one play to the next, and this runs about once per power of two.
// Dividing by u is multiplying by its exact inverse; the one integer
// division is made only where the top of the power of two comes before the
// cap. The range check on the phase's top twelve bits also turns away zero,
// negative phases and NaN (the sign bit puts those at 0x800 and over).
inline int uniformAdditions(double phase, double step, double& d) {
    std::uint64_t bits;
    std::memcpy(&bits, &phase, sizeof bits);
    const std::uint64_t exponent = bits >> 52;
    if (exponent <= 53 || exponent >= 0x7fe) return 0;
    const std::uint64_t topBits = (exponent + 1) << 52, inverseGridBits = (2098 - exponent) << 52;
    double top, inverseU;
    std::memcpy(&top, &topBits, sizeof top);
    std::memcpy(&inverseU, &inverseGridBits, sizeof inverseU);
    const double next = phase + step;
    d = next - phase;
    const double next2 = next + step;
    if (!(next2 < top) || next2 - next != d) return 0;
    // Grid steps to the top, and per addition: room - 1 >= move * j is
    // phase + j * d < top. Both below 2^53.
    const std::int64_t room = static_cast<std::int64_t>((top - phase) * inverseU);
    const std::int64_t move = static_cast<std::int64_t>(d * inverseU);
    if (((room - 1) >> kUniformBits) >= move) return 1 << kUniformBits;
    return static_cast<int>((room - 1) / move);
}

// Samples a pass plays: two registers' worth where a register holds more
// than one pair, so that the two reads overlap. A register's lanes then
// hold exactly one pass's phases.
template <class L>
constexpr int samplesPerPass() {
    return L::kPairs > 1 ? 2 * L::kPairs : 1;
}

// The phases of a pass: one double where a pass is one sample, otherwise a
// register of them, sample m in lane m.
template <class L>
using PassPhases = typename std::conditional<(L::kPairs > 1), L, double>::type;

// 0, 1, 2, ...: the lanes' sample numbers in a pass.
alignas(64) constexpr double kPassSamples[8] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};

// Where a lane type has no split of its own: one sample at a time.
template <class L, class = void>
struct HasSplit {
    static constexpr bool value = false;
};
template <class L>
struct HasSplit<L, decltype(void(&L::split))> {
    static constexpr bool value = true;
};

// The pass's samples split into clamped indices and fractions, the
// fractions as registers (pair k's lanes hold sample k's); answers whether
// the samples read at successive pairs.
template <class L>
inline bool splitPass(const PassPhases<L>& phases, double size, int lastIndex, int* index, L* t) {
    constexpr int P = L::kPairs;
    constexpr int S = samplesPerPass<L>();
    if constexpr (HasSplit<L>::value) {
        return L::split(phases, size, lastIndex, index, t);
    } else {
        double ph[S], f[S];
        if constexpr (S == 1)
            ph[0] = phases;
        else
            phases.store(ph);
        bool successive = true;
        for (int k = 0; k < S; ++k) {
            index[k] = split(size, lastIndex, ph[k], f[k]);
            successive = successive && index[k] == index[0] + k;
        }
        for (int r = 0; r < S / P; ++r) t[r] = L::perPair(f + r * P);
        return successive;
    }
}

// A pass of samples at the phases given, read back, times g, added to sum;
// answers the last register. Samples that read at successive pairs take
// whole registers.
template <class L, bool HighQuality>
inline L playPass(const double* pairs, double size, int lastIndex, const PassPhases<L>& ph, L g, double* sum) {
    constexpr int P = L::kPairs;
    constexpr int S = samplesPerPass<L>();
    int index[S];
    L t[S / P];
    const bool successive = splitPass<L>(ph, size, lastIndex, index, t);
    // Every register of the pass is read back before the sum is touched:
    // the sum may lie anywhere, so a store to it would make the compiler
    // load the recording's pairs again.
    L v[S / P];
    if (successive) {
        const double* p = pairs + 2 * index[0];
        // Registers of P pairs from the pair before the first read: the
        // last sample's cubic reaches x[S - P + 3], and no further, so
        // nothing past the recording's two silent pairs is loaded.
        constexpr int kRegisters = S - P + 4;
        L x[kRegisters];
        for (int m = 0; m < kRegisters; ++m) x[m] = L::load(p + 2 * (m - 1));
        for (int r = 0; r < S / P; ++r) {
            const int m = r * P + 1;
            v[r] = HighQuality ? cubicOf(x[m - 1], x[m], x[m + 1], x[m + 2], t[r]) : linearOf(x[m], x[m + 1], t[r]);
        }
    } else {
        for (int r = 0; r < S / P; ++r) {
            const double* at[P];
            for (int k = 0; k < P; ++k) at[k] = pairs + 2 * index[r * P + k];
            v[r] = HighQuality
                       ? cubicOf(L::gather(at, -2), L::gather(at, 0), L::gather(at, 2), L::gather(at, 4), t[r])
                       : linearOf(L::gather(at, 0), L::gather(at, 2), t[r]);
        }
    }
    for (int r = 0; r < S / P; ++r) {
        v[r] = v[r] * g;
        double* s = sum + 2 * r * P;
        (L::load(s) + v[r]).store(s);
    }
    return v[S / P - 1];
}

// Samples one at a time, one pair to a pass: the one-pair forms' whole
// run, and the last samples of a wider form's run (fewer than a pass).
// The chain of additions costs no more than the stretches'
// multiplications, and needs no stretches.
template <class Pair, bool HighQuality>
inline double playSamples(const double* pairs, double size, int lastIndex, double phase, double step, double gain,
                          double* sum, int count, double* last) {
    const Pair g = Pair::set1(gain);
    Pair v;
    for (int k = 0; k < count; ++k) {
        v = playPass<Pair, HighQuality>(pairs, size, lastIndex, phase, g, sum + 2 * k);
        phase += step;
    }
    v.storeLastPair(last);
    return phase;
}

// A voice's next `count` samples into sum. Its phase, its count of uniform
// additions and its d live in registers for the whole run and go back to
// the voice at the end: the sum may alias the voice as far as the compiler
// knows.
template <class L, bool HighQuality>
inline void playVoice(PlayVoice& voice, double* sum, int count) {
    constexpr int S = samplesPerPass<L>();
    if (count <= 0) {
        // Nothing played: nothing sounds after it (a playback that starts
        // at the chunk's end).
        voice.last[0] = voice.last[1] = 0.0;
        return;
    }
    const double* const pairs = voice.pairs;
    const double size = voice.n;
    const int lastIndex = voice.n - 1;
    const double step = voice.step;
    if constexpr (S == 1) {
        voice.phase = playSamples<L, HighQuality>(pairs, size, lastIndex, voice.phase, step, voice.gain, sum, count,
                                                  voice.last);
        voice.uniform = 0;
    } else {
        double phase = voice.phase, d = voice.d;
        int uniform = voice.uniform;
        L v;
        if (count >= S && uniform >= count && count % S == 0) {
            // The usual case: whole passes inside the additions the voice
            // kept, with none of the work below (see the stretches there).
            const L g = L::set1(voice.gain);
            const L ahead = L::set1(static_cast<double>(S) * d);
            L ph = L::set1(phase) + L::load(kPassSamples) * L::set1(d);
            double* const end = sum + 2 * count;
            for (double* at = sum; at != end; at += 2 * S) {
                v = playPass<L, HighQuality>(pairs, size, lastIndex, ph, g, at);
                ph = ph + ahead;
            }
            v.storeLastPair(voice.last);
            voice.phase = phase + static_cast<double>(count) * d;
            voice.uniform = uniform - count;
            return;
        }
        int k = 0;
        if (count >= S) {
            const L g = L::set1(voice.gain);
            do {
                // A count kept from the voice's last play holds; one too
                // short for a pass may end below the top of the power of
                // two, and is worked out afresh.
                if (uniform < S) uniform = uniformAdditions(phase, step, d);
                const int left = count - k;
                const int run = uniform < left ? uniform : left;
                if (run < S) {
                    // Where the phase crosses into the next power of two: the
                    // plain chain of additions.
                    double ph[S];
                    ph[0] = phase;
                    for (int j = 1; j < S; ++j) ph[j] = ph[j - 1] + step;
                    v = playPass<L, HighQuality>(pairs, size, lastIndex, L::load(ph), g, sum + 2 * k);
                    phase = ph[S - 1] + step;
                    uniform = 0;
                    k += S;
                    continue;
                }
                // Samples j = 0 .. length-1 of this stretch sit at phase + j * d,
                // every one of them on the power of two's grid below its top:
                // each product and sum is exact, so a pass's phases plus S * d
                // are the next pass's, one addition a sample.
                const int length = run - run % S;
                const L ahead = L::set1(static_cast<double>(S) * d);
                L ph = L::set1(phase) + L::load(kPassSamples) * L::set1(d);
                for (int done = 0; done < length; done += S) {
                    v = playPass<L, HighQuality>(pairs, size, lastIndex, ph, g, sum + 2 * (k + done));
                    ph = ph + ahead;
                }
                phase += static_cast<double>(length) * d;
                uniform -= length;
                k += length;
            } while (count - k >= S);
        }
        if (k < count) {
            // Fewer samples left than a pass: one at a time, in this set-up;
            // inside the uniform additions each of them adds d.
            const int rest = count - k;
            phase = playSamples<typename L::Pair, HighQuality>(pairs, size, lastIndex, phase, step, voice.gain,
                                                               sum + 2 * k, rest, voice.last);
            uniform = uniform >= rest ? uniform - rest : 0;
        } else {
            v.storeLastPair(voice.last);
        }
        voice.phase = phase;
        voice.d = d;
        voice.uniform = uniform;
    }
}

template <class L, bool HighQuality>
void playRuns(const PlayJob* jobs, int count) {
    for (int j = 0; j < count; ++j) playVoice<L, HighQuality>(*jobs[j].voice, jobs[j].sum, jobs[j].count);
}

// Whether a lane type loads two successive samples' window values at once.
template <class L, class = void>
struct HasEachPairTwo {
    static constexpr bool value = false;
};
template <class L>
struct HasEachPairTwo<L, decltype(void(&L::eachPairTwo))> {
    static constexpr bool value = true;
};

// The stretches of one register: up to L::kPairs of one length, a pair of
// lanes each.
template <class L>
struct LaneJobs {
    const ShapeJob* job[L::kPairs];
    int n;
};

// One register's recordings on their way through the filter and the
// window, two samples a pass (one where a stretch leaves one over).
template <class L>
class FilterChain {
public:
    static constexpr int P = L::kPairs;

    void start(const LaneJobs<L>& lanes) {
        double b0[P], b1[P], b2[P], a1[P], a2[P];
        const double* states[P];
        for (int k = 0; k < P; ++k) {
            const ShapeJob& j = *lanes.job[k];
            in_[k] = j.in;
            at_[k] = j.pairs;
            window_[k] = j.window;
            state_[k] = j.state;
            states[k] = j.state;
            b0[k] = j.filter.b0;
            b1[k] = j.filter.b1;
            b2[k] = j.filter.b2;
            a1[k] = j.filter.a1;
            a2[k] = j.filter.a2;
        }
        b0_ = L::perPair(b0);
        b1_ = L::perPair(b1);
        b2_ = L::perPair(b2);
        a1_ = L::perPair(a1);
        a2_ = L::perPair(a2);
        x1_ = L::gather(states, 0);
        x2_ = L::gather(states, 2);
        y1_ = L::gather(states, 4);
        y2_ = L::gather(states, 6);
    }
    // Leaves the recursion's state for the next stretch.
    void save() const {
        double* at[P];
        for (int k = 0; k < P; ++k) at[k] = state_[k];
        x1_.scatter(at);
        for (int k = 0; k < P; ++k) at[k] = state_[k] + 2;
        x2_.scatter(at);
        for (int k = 0; k < P; ++k) at[k] = state_[k] + 4;
        y1_.scatter(at);
        for (int k = 0; k < P; ++k) at[k] = state_[k] + 6;
        y2_.scatter(at);
    }

    // A sample with the state as it stands, and the sample after it with
    // the roles of the state's registers swapped back: taken in turns, the
    // recursion moves no register. Where the lane type loads two samples'
    // window values at once, the first takes both.
    template <bool SharedWindow>
    SPRINZ_IN_LOOP void stepFirst(int i) {
        L w;
        if constexpr (!SharedWindow && HasEachPairTwo<L>::value) {
            const double* values[P];
            for (int k = 0; k < P; ++k) values[k] = window_[k] + i;
            L::eachPairTwo(values, w, nextWindow_);
        } else {
            w = windowAt<SharedWindow>(i);
        }
        step(i, w, x1_, x2_, y1_, y2_);
    }
    template <bool SharedWindow>
    SPRINZ_IN_LOOP void stepSecond(int i) {
        L w;
        if constexpr (!SharedWindow && HasEachPairTwo<L>::value)
            w = nextWindow_;
        else
            w = windowAt<SharedWindow>(i + 1);
        step<1>(i, w, x2_, x1_, y2_, y1_);
    }
    // Sample i alone.
    template <bool SharedWindow>
    SPRINZ_IN_LOOP void stepOne(int i) {
        step(i, windowAt<SharedWindow>(i), x1_, x2_, y1_, y2_);
        const L x = x1_, y = y1_;
        x1_ = x2_;
        x2_ = x;
        y1_ = y2_;
        y2_ = y;
    }

private:
    // Sample i's window values, pair k's in pair k's lanes.
    template <bool SharedWindow>
    SPRINZ_IN_LOOP L windowAt(int i) const {
        if (SharedWindow) return L::set1(window_[0][i]);
        const double* values[P];
        for (int k = 0; k < P; ++k) values[k] = window_[k] + i;
        return L::eachPair(values);
    }
    // Sample i + Ahead from the state x1, x2, y1, y2, windowed with w;
    // leaves the next sample's x1 in x2's register and its x2 in x1's, its
    // y1 in y2's and its y2 in y1's.
    template <int Ahead = 0>
    SPRINZ_IN_LOOP void step(int i, L w, L& x1, L& x2, L& y1, L& y2) const {
        const double* from[P];
        double* at[P];
        for (int k = 0; k < P; ++k) {
            from[k] = in_[k] + 2 * i + 2 * Ahead;
            at[k] = at_[k] + 2 * i + 2 * Ahead;
        }
        // x2's product comes first, so that the new sample can take its
        // register; the sums keep their order.
        const L p2 = b2_ * x2;
        const L x = L::gather(from, 0);
        L y = b0_ * x + b1_ * x1;
        y = y + p2;
        y = y - a1_ * y1;
        y = y - a2_ * y2;
        (y * w).scatter(at);
        x2 = x;
        y1 = y1 + L::set1(kDenormalOffset);
        y2 = y;
    }

    const double* in_[P];
    double* at_[P];
    const double* window_[P];
    double* state_[P];
    L b0_, b1_, b2_, a1_, a2_;
    L x1_, x2_, y1_, y2_;
    L nextWindow_;
};

// Wide registers of L and Narrow one-pair registers side by side over
// samples from .. to-1, their state taken from the stretches' and left
// there: the chains are locals of this loop alone, so that the recursions
// live in registers.
template <class L, int Wide, int Narrow, bool SharedWindow>
void lockstep(const LaneJobs<L>* wide, const LaneJobs<typename L::Pair>* narrow, int from, int to) {
    FilterChain<L> chains[Wide > 0 ? Wide : 1];
    FilterChain<typename L::Pair> singles[Narrow > 0 ? Narrow : 1];
    for (int c = 0; c < Wide; ++c) chains[c].start(wide[c]);
    for (int c = 0; c < Narrow; ++c) singles[c].start(narrow[c]);
    const int twos = from + ((to - from) & ~1);
    int i = from;
    for (; i < twos; i += 2) {
        for (int c = 0; c < Narrow; ++c) singles[c].template stepFirst<SharedWindow>(i);
        for (int c = 0; c < Wide; ++c) chains[c].template stepFirst<SharedWindow>(i);
        for (int c = 0; c < Narrow; ++c) singles[c].template stepSecond<SharedWindow>(i);
        for (int c = 0; c < Wide; ++c) chains[c].template stepSecond<SharedWindow>(i);
    }
    if (i < to) {
        for (int c = 0; c < Wide; ++c) chains[c].template stepOne<SharedWindow>(i);
        for (int c = 0; c < Narrow; ++c) singles[c].template stepOne<SharedWindow>(i);
    }
    for (int c = 0; c < Wide; ++c) chains[c].save();
    for (int c = 0; c < Narrow; ++c) singles[c].save();
}

constexpr int kMaxChains = 3;

// The chains, shortest first in each kind, side by side; each drops out
// where its recordings end. Chains of one length run as one loop. At most
// kMaxChains in all.
template <class L, bool SharedWindow>
void runChains(const LaneJobs<L>* wide, int wides, const LaneJobs<typename L::Pair>* narrow, int narrows) {
    int from = 0;
    while (wides > 0 || narrows > 0) {
        const int to = narrows == 0 || (wides > 0 && wide->n <= narrow->n) ? wide->n : narrow->n;
        if (to > from) {
            switch (wides * 4 + narrows) {
            case 3 * 4: lockstep<L, 3, 0, SharedWindow>(wide, narrow, from, to); break;
            case 2 * 4: lockstep<L, 2, 0, SharedWindow>(wide, narrow, from, to); break;
            case 1 * 4: lockstep<L, 1, 0, SharedWindow>(wide, narrow, from, to); break;
            default:
                if constexpr (L::kPairs > 1) {
                    switch (wides * 4 + narrows) {
                    case 2 * 4 + 1: lockstep<L, 2, 1, SharedWindow>(wide, narrow, from, to); break;
                    case 1 * 4 + 2: lockstep<L, 1, 2, SharedWindow>(wide, narrow, from, to); break;
                    case 1 * 4 + 1: lockstep<L, 1, 1, SharedWindow>(wide, narrow, from, to); break;
                    case 3: lockstep<L, 0, 3, SharedWindow>(wide, narrow, from, to); break;
                    case 2: lockstep<L, 0, 2, SharedWindow>(wide, narrow, from, to); break;
                    default: lockstep<L, 0, 1, SharedWindow>(wide, narrow, from, to); break;
                    }
                }
                break;
            }
            from = to;
        }
        while (wides > 0 && wide->n <= to) {
            ++wide;
            --wides;
        }
        while (narrows > 0 && narrow->n <= to) {
            ++narrow;
            --narrows;
        }
    }
}

template <class L>
void filterAndWindow(ShapeJob* jobs, int count) {
    using Pair = typename L::Pair;
    constexpr int P = L::kPairs;
    constexpr int kMax = grain_kernels::kMaxShapedTogether;
    if (count > kMax) count = kMax;
    if (count == 1) {
        // One stretch: one one-pair register.
        LaneJobs<Pair> one;
        one.job[0] = jobs;
        one.n = jobs->n;
        if (one.n > 0) lockstep<L, 0, 1, true>(nullptr, &one, 0, one.n);
        return;
    }
    // Shortest first, so that recordings of one length share registers and
    // each register drops out of the loop in turn.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && jobs[j].n < jobs[j - 1].n; --j) {
            const ShapeJob t = jobs[j];
            jobs[j] = jobs[j - 1];
            jobs[j - 1] = t;
        }
    // Lanes of one register run the same number of steps: stretches of one
    // length share registers. Where one is left over it takes a one-pair
    // register of its own; where more are (AVX-512), the lanes left over in
    // their register repeat its first stretch (they compute and store the
    // same values).
    LaneJobs<L> wide[kMax];
    LaneJobs<Pair> narrow[kMax];
    bool isWide[kMax];
    int chains = 0, wides = 0, narrows = 0;
    for (int first = 0; first < count;) {
        int n = 1;
        while (n < P && first + n < count && jobs[first + n].n == jobs[first].n) ++n;
        if (P > 1 && n == 1) {
            narrow[narrows].job[0] = jobs + first;
            narrow[narrows++].n = jobs[first].n;
            isWide[chains++] = false;
        } else {
            LaneJobs<L>& r = wide[wides++];
            for (int k = 0; k < P; ++k) r.job[k] = jobs + first + (k < n ? k : 0);
            r.n = jobs[first].n;
            isWide[chains++] = true;
        }
        first += n;
    }
    bool shared = true;
    for (int i = 1; i < count; ++i) shared = shared && jobs[i].window == jobs[0].window;
    // At most kMaxChains registers in one loop: more spill their
    // recursions' state to the stack at every step, and three already hide
    // each one's latency. The registers, in order of length, are spread
    // evenly over the loops (four as two and two, not three and one), so
    // that no loop runs one recursion alone and waits on its latency.
    const int groups = (chains + kMaxChains - 1) / kMaxChains;
    for (int g = 0, first = 0, w = 0, v = 0; g < groups; ++g) {
        const int group = (chains - first) / (groups - g);
        int groupWides = 0;
        for (int c = first; c < first + group; ++c) groupWides += isWide[c];
        const int groupNarrows = group - groupWides;
        if (shared)
            runChains<L, true>(wide + w, groupWides, narrow + v, groupNarrows);
        else
            runChains<L, false>(wide + w, groupWides, narrow + v, groupNarrows);
        first += group;
        w += groupWides;
        v += groupNarrows;
    }
}

template <class L>
constexpr GrainKernels kernelsOf(KernelForm form, const char* name) {
    return {form,
            name,
            &playRuns<L, false>,
            &playRuns<L, true>,
            &filterAndWindow<L>};
}

#undef SPRINZ_IN_LOOP

}  // namespace
}  // namespace sprinz
