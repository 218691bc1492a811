#include "engine/grain_runs.h"

#include <emmintrin.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__x86_64__)
#include <immintrin.h>
#define SPRINZ_HAVE_AVX2_RUNS 1
#if !defined(_WIN32)
// Not on Windows: MinGW-w64's GCC does not realign the stack for the
// 64-byte spills these registers may need.
#define SPRINZ_HAVE_AVX512_RUNS 1
#endif
#endif

#include "engine/shaping.h"

namespace sprinz {

namespace grain_runs {

namespace {

// n * phase split into index and fraction, the index kept inside the
// recording if rounding carries the product up to n.
inline int split(double n, int last, double phase, double& t) {
    const double pos = n * phase;
    int i = static_cast<int>(pos);
    t = pos - i;
    return i > last ? last : i;
}

inline __m128d linearAt(const double* p, __m128d t) {
    const __m128d s0 = _mm_load_pd(p);
    const __m128d s1 = _mm_load_pd(p + 2);
    return _mm_add_pd(s0, _mm_mul_pd(t, _mm_sub_pd(s1, s0)));
}

inline __m128d cubicAt(const double* p, __m128d t) {
    const __m128d half = _mm_set1_pd(0.5), oneAndHalf = _mm_set1_pd(1.5);
    const __m128d xm1 = _mm_load_pd(p - 2);
    const __m128d x0 = _mm_load_pd(p);
    const __m128d x1 = _mm_load_pd(p + 2);
    const __m128d x2 = _mm_load_pd(p + 4);
    const __m128d c1 = _mm_mul_pd(_mm_sub_pd(x1, xm1), half);
    const __m128d c3 =
        _mm_add_pd(_mm_mul_pd(_mm_sub_pd(x0, x1), oneAndHalf), _mm_mul_pd(_mm_sub_pd(x2, xm1), half));
    const __m128d c2 = _mm_sub_pd(_mm_add_pd(c1, _mm_sub_pd(xm1, x0)), c3);
    return _mm_add_pd(x0, _mm_mul_pd(t, _mm_add_pd(c1, _mm_mul_pd(t, _mm_add_pd(c2, _mm_mul_pd(t, c3))))));
}

template <bool HighQuality>
double playRun(const double* pairs, int n, double phase, double step, double gain, double* sum, int count,
               double* last) {
    const double size = n;
    const int lastIndex = n - 1;
    const __m128d g = _mm_set1_pd(gain);
    __m128d v = _mm_setzero_pd();
    for (int k = 0; k < count; ++k) {
        double t;
        const int i = split(size, lastIndex, phase, t);
        const double* p = pairs + 2 * i;
        v = _mm_mul_pd(HighQuality ? cubicAt(p, _mm_set1_pd(t)) : linearAt(p, _mm_set1_pd(t)), g);
        _mm_store_pd(sum + 2 * k, _mm_add_pd(_mm_load_pd(sum + 2 * k), v));
        phase += step;
    }
    _mm_storeu_pd(last, v);
    return phase;
}

#if defined(SPRINZ_HAVE_AVX2_RUNS)

// Two samples at once: lanes (left k, right k, left k+1, right k+1), each
// lane computed as the two-lane form computes it.
#define SPRINZ_AVX2 __attribute__((target("avx2")))

SPRINZ_AVX2 inline __m256d pairsAt(const double* a, const double* b) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(a)), _mm_load_pd(b), 1);
}

SPRINZ_AVX2 inline __m256d linearAt2(const double* a, const double* b, __m256d t) {
    const __m256d s0 = pairsAt(a, b);
    const __m256d s1 = pairsAt(a + 2, b + 2);
    return _mm256_add_pd(s0, _mm256_mul_pd(t, _mm256_sub_pd(s1, s0)));
}

SPRINZ_AVX2 inline __m256d cubicOf(__m256d xm1, __m256d x0, __m256d x1, __m256d x2, __m256d t) {
    const __m256d half = _mm256_set1_pd(0.5), oneAndHalf = _mm256_set1_pd(1.5);
    const __m256d c1 = _mm256_mul_pd(_mm256_sub_pd(x1, xm1), half);
    const __m256d c3 = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(x0, x1), oneAndHalf),
                                     _mm256_mul_pd(_mm256_sub_pd(x2, xm1), half));
    const __m256d c2 = _mm256_sub_pd(_mm256_add_pd(c1, _mm256_sub_pd(xm1, x0)), c3);
    return _mm256_add_pd(
        x0, _mm256_mul_pd(t, _mm256_add_pd(c1, _mm256_mul_pd(t, _mm256_add_pd(c2, _mm256_mul_pd(t, c3))))));
}

SPRINZ_AVX2 inline __m256d cubicAt2(const double* a, const double* b, __m256d t) {
    return cubicOf(pairsAt(a - 2, b - 2), pairsAt(a, b), pairsAt(a + 2, b + 2), pairsAt(a + 4, b + 4), t);
}

SPRINZ_AVX2 inline __m256d linearOf(__m256d s0, __m256d s1, __m256d t) {
    return _mm256_add_pd(s0, _mm256_mul_pd(t, _mm256_sub_pd(s1, s0)));
}

// How many of the next additions of `step` to `phase` each add exactly the
// same d, so that those phases are phase + j * d, with no addition chain.
// Inside one power of two [2^(e-1), 2^e) every phase lies on the grid of
// u = 2^(e-53); an addition rounds phase + step to that grid, and the
// rounding depends only on the parity of the phase's last bit (ties go to
// even), so when two successive additions add the same d, every addition
// does until the top of the power of two. Answers 0 where that is not so.
inline int uniformAdditions(double phase, double step, double& d) {
    if (!(phase > 0.0)) return 0;
    std::uint64_t bits;
    std::memcpy(&bits, &phase, sizeof bits);
    const std::uint64_t exponent = bits >> 52;  // positive: no sign bit
    if (exponent <= 53 || exponent >= 0x7fe) return 0;
    const std::uint64_t topBits = (exponent + 1) << 52, gridBits = (exponent - 52) << 52;
    double top, u;
    std::memcpy(&top, &topBits, sizeof top);
    std::memcpy(&u, &gridBits, sizeof u);
    const double next = phase + step;
    d = next - phase;
    const double next2 = next + step;
    if (!(next2 < top) || next2 - next != d) return 0;
    const std::int64_t room = static_cast<std::int64_t>((top - phase) / u);
    const std::int64_t move = static_cast<std::int64_t>(d / u);
    const std::int64_t steps = (room - 1) / move;
    return steps > 0x40000000 ? 0x40000000 : static_cast<int>(steps);
}

// Four samples at once within a stretch of uniform additions: positions,
// indices and fractions side by side, then two samples to a register, lanes
// (left k, right k, left k+1, right k+1), each lane computed as the
// two-lane form computes it.
template <bool HighQuality>
SPRINZ_AVX2 inline void playFour(const double* pairs, __m256d phases, __m256d size, __m128i lastIndex, __m256d g,
                                 double* sum, __m256d& v) {
    const __m256d pos = _mm256_mul_pd(size, phases);
    const __m128i truncated = _mm256_cvttpd_epi32(pos);
    const __m256d t = _mm256_sub_pd(pos, _mm256_cvtepi32_pd(truncated));
    const __m128i clamped = _mm_min_epi32(truncated, lastIndex);
    const __m256d t01 = _mm256_permute4x64_pd(t, 0x50);
    const __m256d t23 = _mm256_permute4x64_pd(t, 0xfa);
    // At about the recorded speed the four read at successive pairs: the
    // same values come in whole registers, without assembling halves.
    const int first = _mm_cvtsi128_si32(clamped);
    const __m128i successive = _mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 2, 3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(clamped, successive)) == 0xffff) {
        const double* p = pairs + 2 * first;
        const __m256d x0 = _mm256_loadu_pd(p), x1 = _mm256_loadu_pd(p + 2), x2 = _mm256_loadu_pd(p + 4);
        __m256d v01;
        if (HighQuality) {
            const __m256d xm1 = _mm256_loadu_pd(p - 2);
            v01 = _mm256_mul_pd(cubicOf(xm1, x0, x1, x2, t01), g);
            v = _mm256_mul_pd(cubicOf(x1, x2, _mm256_loadu_pd(p + 6), _mm256_loadu_pd(p + 8), t23), g);
        } else {
            v01 = _mm256_mul_pd(linearOf(x0, x1, t01), g);
            v = _mm256_mul_pd(linearOf(x2, _mm256_loadu_pd(p + 6), t23), g);
        }
        _mm256_storeu_pd(sum, _mm256_add_pd(_mm256_loadu_pd(sum), v01));
        _mm256_storeu_pd(sum + 4, _mm256_add_pd(_mm256_loadu_pd(sum + 4), v));
        return;
    }
    alignas(16) int index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), clamped);
    const double* a = pairs + 2 * index[0];
    const double* b = pairs + 2 * index[1];
    const double* c = pairs + 2 * index[2];
    const double* e = pairs + 2 * index[3];
    const __m256d v01 = _mm256_mul_pd(HighQuality ? cubicAt2(a, b, t01) : linearAt2(a, b, t01), g);
    v = _mm256_mul_pd(HighQuality ? cubicAt2(c, e, t23) : linearAt2(c, e, t23), g);
    _mm256_storeu_pd(sum, _mm256_add_pd(_mm256_loadu_pd(sum), v01));
    _mm256_storeu_pd(sum + 4, _mm256_add_pd(_mm256_loadu_pd(sum + 4), v));
}

#if defined(SPRINZ_HAVE_AVX512_RUNS)

#define SPRINZ_AVX512 __attribute__((target("avx512f")))
// The zero-masked forms below with every lane set: the plain ones start
// from an undefined register, which this compiler warns about.

// Four samples to a register, lanes (left k, right k, ... left k+3,
// right k+3), each lane computed as the two-lane form computes it.
SPRINZ_AVX512 inline __m512d cubicOf4(__m512d xm1, __m512d x0, __m512d x1, __m512d x2, __m512d t) {
    const __m512d half = _mm512_set1_pd(0.5), oneAndHalf = _mm512_set1_pd(1.5);
    const __m512d c1 = _mm512_mul_pd(_mm512_sub_pd(x1, xm1), half);
    const __m512d c3 = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(x0, x1), oneAndHalf),
                                     _mm512_mul_pd(_mm512_sub_pd(x2, xm1), half));
    const __m512d c2 = _mm512_sub_pd(_mm512_add_pd(c1, _mm512_sub_pd(xm1, x0)), c3);
    return _mm512_add_pd(
        x0, _mm512_mul_pd(t, _mm512_add_pd(c1, _mm512_mul_pd(t, _mm512_add_pd(c2, _mm512_mul_pd(t, c3))))));
}

SPRINZ_AVX512 inline __m512d linearOf4(__m512d s0, __m512d s1, __m512d t) {
    return _mm512_add_pd(s0, _mm512_mul_pd(t, _mm512_sub_pd(s1, s0)));
}

// Operand m of four samples reading at pairs base + rel[k] + m, rel[k]
// from 0 to 7: the eight pairs from base + m on, in two registers, and one
// permute picking each sample's pair (lanes 2 rel[k], 2 rel[k] + 1).
SPRINZ_AVX512 inline __m512d nearPairs(const double* pairs, int base, int m, __m512i lanes) {
    const double* p = pairs + 2 * (base + m);
    return _mm512_permutex2var_pd(_mm512_loadu_pd(p), lanes, _mm512_loadu_pd(p + 8));
}

template <bool HighQuality>
SPRINZ_AVX512 inline __m512d readFour(const double* pairs, int base, __m512i lanes, __m512d t) {
    if (HighQuality)
        return cubicOf4(nearPairs(pairs, base, -1, lanes), nearPairs(pairs, base, 0, lanes),
                        nearPairs(pairs, base, 1, lanes), nearPairs(pairs, base, 2, lanes), t);
    return linearOf4(nearPairs(pairs, base, 0, lanes), nearPairs(pairs, base, 1, lanes), t);
}

// The permute lanes of four samples from their offsets in rel.
SPRINZ_AVX512 inline __m512i lanesOf(__m256i rel, __m256i pick) {
    const __m256i twice = _mm256_slli_epi32(_mm256_permutevar8x32_epi32(rel, pick), 1);
    return _mm512_maskz_cvtepi32_epi64(0xff, _mm256_add_epi32(twice, _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1)));
}

// Eight samples within a stretch of uniform additions. Where they read at
// eight successive pairs the values come in whole registers; where each
// four read within eight pairs, by permutes from whole registers; elsewhere
// the four-sample form does them.
template <bool HighQuality>
SPRINZ_AVX512 inline void playEight(const double* pairs, int n, __m512d phases, __m512d size, __m256i lastIndex,
                                    __m256d size4, __m128i lastIndex4, __m256d g4, __m512d g, double* sum,
                                    __m256d& v) {
    const __m512d pos = _mm512_mul_pd(size, phases);
    const __m256i truncated = _mm512_maskz_cvttpd_epi32(0xff, pos);
    const __m256i clamped = _mm256_min_epi32(truncated, lastIndex);
    const int first = _mm256_cvtsi256_si32(clamped);
    const __m256i successive = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const bool inLine = _mm256_movemask_epi8(_mm256_cmpeq_epi32(clamped, successive)) == -1;
    int middle = first;
    __m256i rel = _mm256_setzero_si256();
    if (!inLine) {
        middle = _mm256_extract_epi32(clamped, 4);
        rel = _mm256_sub_epi32(clamped,
                               _mm256_setr_epi32(first, first, first, first, middle, middle, middle, middle));
        // Offsets from 0 to 7, and the last permute's pairs inside the padding.
        const __m256i within = _mm256_cmpeq_epi32(_mm256_min_epu32(rel, _mm256_set1_epi32(7)), rel);
        if (!(middle <= n - 8 && _mm256_movemask_epi8(within) == -1)) {
            playFour<HighQuality>(pairs, _mm512_maskz_extractf64x4_pd(0xf, phases, 0), size4, lastIndex4, g4, sum,
                                  v);
            playFour<HighQuality>(pairs, _mm512_maskz_extractf64x4_pd(0xf, phases, 1), size4, lastIndex4, g4,
                                  sum + 8, v);
            return;
        }
    }
    const __m512d t = _mm512_sub_pd(pos, _mm512_maskz_cvtepi32_pd(0xff, truncated));
    const __m512d tLow = _mm512_maskz_permutexvar_pd(0xff, _mm512_setr_epi64(0, 0, 1, 1, 2, 2, 3, 3), t);
    const __m512d tHigh = _mm512_maskz_permutexvar_pd(0xff, _mm512_setr_epi64(4, 4, 5, 5, 6, 6, 7, 7), t);
    __m512d low, high;
    if (!inLine) {
        low = _mm512_mul_pd(
            readFour<HighQuality>(pairs, first, lanesOf(rel, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)), tLow), g);
        high = _mm512_mul_pd(
            readFour<HighQuality>(pairs, middle, lanesOf(rel, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7)), tHigh),
            g);
    } else {
        const double* p = pairs + 2 * first;
        const __m512d x0 = _mm512_loadu_pd(p), x1 = _mm512_loadu_pd(p + 2), x2 = _mm512_loadu_pd(p + 4);
        if (HighQuality) {
            low = _mm512_mul_pd(cubicOf4(_mm512_loadu_pd(p - 2), x0, x1, x2, tLow), g);
            high = _mm512_mul_pd(cubicOf4(_mm512_loadu_pd(p + 6), _mm512_loadu_pd(p + 8), _mm512_loadu_pd(p + 10),
                                          _mm512_loadu_pd(p + 12), tHigh),
                                 g);
        } else {
            low = _mm512_mul_pd(linearOf4(x0, x1, tLow), g);
            high = _mm512_mul_pd(linearOf4(_mm512_loadu_pd(p + 8), _mm512_loadu_pd(p + 10), tHigh), g);
        }
    }
    _mm512_storeu_pd(sum, _mm512_add_pd(_mm512_loadu_pd(sum), low));
    _mm512_storeu_pd(sum + 8, _mm512_add_pd(_mm512_loadu_pd(sum + 8), high));
    v = _mm512_maskz_extractf64x4_pd(0xf, high, 1);
}

#endif

#if defined(SPRINZ_HAVE_AVX512_RUNS)
// The first samples of a stretch, eight at a time: samples j sit at
// phase + j * d. Answers how many it did, a multiple of eight.
template <bool HighQuality>
SPRINZ_AVX512 int playStretchAvx512(const double* pairs, int n, double phase, double d, double gain, double* sum,
                                    int length, __m256d& v) {
    const __m512d size = _mm512_set1_pd(n);
    const __m256i lastIndex = _mm256_set1_epi32(n - 1);
    const __m256d size4 = _mm256_set1_pd(n);
    const __m128i lastIndex4 = _mm_set1_epi32(n - 1);
    const __m256d g4 = _mm256_set1_pd(gain);
    const __m512d g = _mm512_set1_pd(gain);
    const __m512d base = _mm512_set1_pd(phase);
    const __m512d dv = _mm512_set1_pd(d);
    const __m512d eight = _mm512_set1_pd(8.0);
    __m512d j = _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0);
    const int wide = length & ~7;
    for (int done = 0; done < wide; done += 8) {
        playEight<HighQuality>(pairs, n, _mm512_add_pd(base, _mm512_mul_pd(j, dv)), size, lastIndex, size4,
                               lastIndex4, g4, g, sum + 2 * done, v);
        j = _mm512_add_pd(j, eight);
    }
    return wide;
}
#endif

template <bool HighQuality, bool Wide>
SPRINZ_AVX2 double playRunAvx2(const double* pairs, int n, double phase, double step, double gain, double* sum,
                               int count, double* last) {
    const __m256d size = _mm256_set1_pd(n);
    const __m128i lastIndex = _mm_set1_epi32(n - 1);
    const __m256d g = _mm256_set1_pd(gain);
    const __m256d four = _mm256_set1_pd(4.0);
    int k = 0;
    while (count - k >= 4) {
        double d;
        const int uniform = uniformAdditions(phase, step, d);
        if (uniform < 4) {
            // Where the phase crosses into the next power of two: four
            // phases by the plain chain of additions, read side by side.
            const double p1 = phase + step, p2 = p1 + step, p3 = p2 + step;
            __m256d v;
            playFour<HighQuality>(pairs, _mm256_setr_pd(phase, p1, p2, p3), size, lastIndex, g, sum + 2 * k, v);
            _mm_storeu_pd(last, _mm256_extractf128_pd(v, 1));
            phase = p3 + step;
            k += 4;
            continue;
        }
        // Samples j = 0 .. length-1 of this stretch sit at phase + j * d.
        int length = uniform < count - k ? uniform : count - k;
        length &= ~3;
        const __m256d base = _mm256_set1_pd(phase);
        const __m256d dv = _mm256_set1_pd(d);
        __m256d j = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
        __m256d v = _mm256_setzero_pd();
        int done = 0;
#if defined(SPRINZ_HAVE_AVX512_RUNS)
        if (Wide) done = playStretchAvx512<HighQuality>(pairs, n, phase, d, gain, sum + 2 * k, length, v);
        j = _mm256_add_pd(j, _mm256_set1_pd(static_cast<double>(done)));
#endif
        for (; done < length; done += 4) {
            playFour<HighQuality>(pairs, _mm256_add_pd(base, _mm256_mul_pd(j, dv)), size, lastIndex, g,
                                  sum + 2 * (k + done), v);
            j = _mm256_add_pd(j, four);
        }
        _mm_storeu_pd(last, _mm256_extractf128_pd(v, 1));
        phase += static_cast<double>(length) * d;
        k += length;
    }
    if (k < count) return playRun<HighQuality>(pairs, n, phase, step, gain, sum + 2 * k, count - k, last);
    return phase;
}

#endif

}  // namespace

void triangleWindow(double* pairs, int n) {
    TriangleWindow w(n);
    for (int i = 0; i < n; ++i) {
        double* p = pairs + 2 * i;
        _mm_store_pd(p, _mm_mul_pd(_mm_load_pd(p), _mm_set1_pd(w.next())));
    }
}

namespace {

// One recording on its way through the filter and the window, a sample at a
// time, both channels in the two lanes.
// The window's values come from a table when one is given.
class FilterChain {
public:
    FilterChain(double* pairs, int n, const LowPass& f, const double* window = nullptr)
        : p_(pairs),
          table_(window),
          b0_(_mm_set1_pd(f.b0())),
          b1_(_mm_set1_pd(f.b1())),
          b2_(_mm_set1_pd(f.b2())),
          a1_(_mm_set1_pd(f.a1())),
          a2_(_mm_set1_pd(f.a2())),
          window_(n) {}

    template <bool FromTable>
    void step(int i) {
        double* p = p_ + 2 * i;
        const __m128d x = _mm_load_pd(p);
        __m128d y = _mm_add_pd(_mm_mul_pd(b0_, x), _mm_mul_pd(b1_, x1_));
        y = _mm_add_pd(y, _mm_mul_pd(b2_, x2_));
        y = _mm_sub_pd(y, _mm_mul_pd(a1_, y1_));
        y = _mm_sub_pd(y, _mm_mul_pd(a2_, y2_));
        _mm_store_pd(p, _mm_mul_pd(y, _mm_set1_pd(FromTable ? table_[i] : window_.next())));
        x2_ = x1_;
        x1_ = x;
        y2_ = _mm_add_pd(y1_, _mm_set1_pd(LowPass::kDenormalOffset));
        y1_ = y;
    }

private:
    double* p_;
    const double* table_;
    __m128d b0_, b1_, b2_, a1_, a2_;
    __m128d x1_ = _mm_setzero_pd(), x2_ = _mm_setzero_pd(), y1_ = _mm_setzero_pd(), y2_ = _mm_setzero_pd();
    SineSquaredWindow window_;
};

#if defined(SPRINZ_HAVE_AVX2_RUNS)

// Two recordings in one register: lanes (left a, right a, left b, right b),
// each lane filtered and windowed as FilterChain does it.
class FilterChain2 {
public:
    SPRINZ_AVX2 FilterChain2(const Recording& a, const Recording& b)
        : a_(a.pairs),
          b_(b.pairs),
          wa_(a.window),
          wb_(b.window),
          b0_(both(a.filter->b0(), b.filter->b0())),
          b1_(both(a.filter->b1(), b.filter->b1())),
          b2_(both(a.filter->b2(), b.filter->b2())),
          a1_(both(a.filter->a1(), b.filter->a1())),
          a2_(both(a.filter->a2(), b.filter->a2())),
          x1_(_mm256_setzero_pd()),
          x2_(_mm256_setzero_pd()),
          y1_(_mm256_setzero_pd()),
          y2_(_mm256_setzero_pd()) {}

    SPRINZ_AVX2 void step(int i) {
        double* pa = a_ + 2 * i;
        double* pb = b_ + 2 * i;
        const __m256d x = pairsAt(pa, pb);
        __m256d y = _mm256_add_pd(_mm256_mul_pd(b0_, x), _mm256_mul_pd(b1_, x1_));
        y = _mm256_add_pd(y, _mm256_mul_pd(b2_, x2_));
        y = _mm256_sub_pd(y, _mm256_mul_pd(a1_, y1_));
        y = _mm256_sub_pd(y, _mm256_mul_pd(a2_, y2_));
        // Recordings of one length share their window's table.
        const __m256d w = wa_ == wb_ ? _mm256_broadcast_sd(wa_ + i)
                                     : _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loaddup_pd(wa_ + i)),
                                                            _mm_loaddup_pd(wb_ + i), 1);
        const __m256d out = _mm256_mul_pd(y, w);
        _mm_store_pd(pa, _mm256_castpd256_pd128(out));
        _mm_store_pd(pb, _mm256_extractf128_pd(out, 1));
        x2_ = x1_;
        x1_ = x;
        y2_ = _mm256_add_pd(y1_, _mm256_set1_pd(LowPass::kDenormalOffset));
        y1_ = y;
    }

private:
    SPRINZ_AVX2 static __m256d both(double a, double b) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_set1_pd(a)), _mm_set1_pd(b), 1);
    }
    double* a_;
    double* b_;
    const double* wa_;
    const double* wb_;
    __m256d b0_, b1_, b2_, a1_, a2_;
    __m256d x1_, x2_, y1_, y2_;
};

#if defined(SPRINZ_HAVE_AVX512_RUNS)

// Four recordings of one length in one register: lanes (left a, right a,
// ... left d, right d), each lane filtered and windowed as FilterChain does
// it. The zero-masked forms with every lane set: the plain ones start from
// an undefined register, which this compiler warns about.
class FilterChain4 {
public:
    SPRINZ_AVX512 explicit FilterChain4(const Recording* r)
        : a_(r[0].pairs),
          b_(r[1].pairs),
          c_(r[2].pairs),
          d_(r[3].pairs),
          window_(r[0].window),
          b0_(four(r[0].filter->b0(), r[1].filter->b0(), r[2].filter->b0(), r[3].filter->b0())),
          b1_(four(r[0].filter->b1(), r[1].filter->b1(), r[2].filter->b1(), r[3].filter->b1())),
          b2_(four(r[0].filter->b2(), r[1].filter->b2(), r[2].filter->b2(), r[3].filter->b2())),
          a1_(four(r[0].filter->a1(), r[1].filter->a1(), r[2].filter->a1(), r[3].filter->a1())),
          a2_(four(r[0].filter->a2(), r[1].filter->a2(), r[2].filter->a2(), r[3].filter->a2())),
          x1_(_mm512_setzero_pd()),
          x2_(_mm512_setzero_pd()),
          y1_(_mm512_setzero_pd()),
          y2_(_mm512_setzero_pd()) {}

    SPRINZ_AVX512 void step(int i) {
        const int at = 2 * i;
        const __m512d x = join(pairsAt(a_ + at, b_ + at), pairsAt(c_ + at, d_ + at));
        __m512d y = _mm512_add_pd(_mm512_mul_pd(b0_, x), _mm512_mul_pd(b1_, x1_));
        y = _mm512_add_pd(y, _mm512_mul_pd(b2_, x2_));
        y = _mm512_sub_pd(y, _mm512_mul_pd(a1_, y1_));
        y = _mm512_sub_pd(y, _mm512_mul_pd(a2_, y2_));
        const __m512d out = _mm512_mul_pd(y, _mm512_set1_pd(window_[i]));
        const __m256d ab = _mm512_maskz_extractf64x4_pd(0xf, out, 0);
        const __m256d cd = _mm512_maskz_extractf64x4_pd(0xf, out, 1);
        _mm_store_pd(a_ + at, _mm256_castpd256_pd128(ab));
        _mm_store_pd(b_ + at, _mm256_extractf128_pd(ab, 1));
        _mm_store_pd(c_ + at, _mm256_castpd256_pd128(cd));
        _mm_store_pd(d_ + at, _mm256_extractf128_pd(cd, 1));
        x2_ = x1_;
        x1_ = x;
        y2_ = _mm512_add_pd(y1_, _mm512_set1_pd(LowPass::kDenormalOffset));
        y1_ = y;
    }

private:
    SPRINZ_AVX512 static __m512d join(__m256d low, __m256d high) {
        const __m512d widened = _mm512_maskz_insertf64x4(0xff, _mm512_setzero_pd(), low, 0);
        return _mm512_maskz_insertf64x4(0xff, widened, high, 1);
    }
    SPRINZ_AVX512 static __m512d four(double a, double b, double c, double d) {
        return _mm512_setr_pd(a, a, b, b, c, c, d, d);
    }
    double* a_;
    double* b_;
    double* c_;
    double* d_;
    const double* window_;
    __m512d b0_, b1_, b2_, a1_, a2_;
    __m512d x1_, x2_, y1_, y2_;
};

// Four to eight recordings of one length and one window: Quads registers
// of four, the rest two to a register and one on its own.
template <int Quads, int Rest>
SPRINZ_AVX512 void filterLockstepAvx512(const Recording* r) {
    const int n = r[0].n;
    FilterChain4 a(r);
    FilterChain4 b(r + (Quads > 1 ? 4 : 0));
    const Recording* rest = r + 4 * Quads;
    FilterChain2 pair(Rest >= 2 ? rest[0] : r[0], Rest >= 2 ? rest[1] : r[1]);
    const Recording& last = Rest % 2 == 1 ? rest[Rest - 1] : r[0];
    FilterChain odd(last.pairs, n, *last.filter, last.window);
    for (int i = 0; i < n; ++i) {
        a.step(i);
        if (Quads > 1) b.step(i);
        if (Rest >= 2) pair.step(i);
        if (Rest % 2 == 1) odd.step<true>(i);
    }
}

// Answers false where the recordings do not share one window.
SPRINZ_AVX512 bool filterTogetherAvx512(const Recording* r, int count) {
    for (int i = 1; i < count; ++i)
        if (r[i].window != r[0].window) return false;
    switch (count) {
    case 4: filterLockstepAvx512<1, 0>(r); return true;
    case 5: filterLockstepAvx512<1, 1>(r); return true;
    case 6: filterLockstepAvx512<1, 2>(r); return true;
    case 7: filterLockstepAvx512<1, 3>(r); return true;
    case 8: filterLockstepAvx512<2, 0>(r); return true;
    default: return false;
    }
}

#endif

// Two to eight recordings of one length, two to a register, the odd one
// out on its own: Pairs registers side by side.
template <int Pairs, bool Odd>
SPRINZ_AVX2 void filterLockstep(const Recording* r) {
    const int n = r[0].n;
    FilterChain2 a(r[0], r[1]);
    FilterChain2 b(r[Pairs > 1 ? 2 : 0], r[Pairs > 1 ? 3 : 1]);
    FilterChain2 c(r[Pairs > 2 ? 4 : 0], r[Pairs > 2 ? 5 : 1]);
    FilterChain2 d(r[Pairs > 3 ? 6 : 0], r[Pairs > 3 ? 7 : 1]);
    const Recording& last = r[Odd ? 2 * Pairs : 0];
    FilterChain odd(last.pairs, n, *last.filter, last.window);
    for (int i = 0; i < n; ++i) {
        a.step(i);
        if (Pairs > 1) b.step(i);
        if (Pairs > 2) c.step(i);
        if (Pairs > 3) d.step(i);
        if (Odd) odd.step<true>(i);
    }
}

SPRINZ_AVX2 void filterTogetherAvx2(const Recording* r, int count, bool avx512) {
#if defined(SPRINZ_HAVE_AVX512_RUNS)
    if (avx512 && filterTogetherAvx512(r, count)) return;
#else
    (void)avx512;
#endif
    switch (count) {
    case 2: filterLockstep<1, false>(r); break;
    case 3: filterLockstep<1, true>(r); break;
    case 4: filterLockstep<2, false>(r); break;
    case 5: filterLockstep<2, true>(r); break;
    case 6: filterLockstep<3, false>(r); break;
    case 7: filterLockstep<3, true>(r); break;
    default: filterLockstep<4, false>(r); break;
    }
}

#endif

}  // namespace

void sineSquaredTable(double* table, int n) {
    SineSquaredWindow w(n);
    for (int i = 0; i < n; ++i) table[i] = w.next();
}

void filterAndSineSquaredWindow(double* pairs, int n, const LowPass& filter) {
    FilterChain chain(pairs, n, filter);
    for (int i = 0; i < n; ++i) chain.step<false>(i);
}

void filterAndWindow(double* pairs, int n, const LowPass& filter, const double* window) {
    FilterChain chain(pairs, n, filter, window);
    for (int i = 0; i < n; ++i) chain.step<true>(i);
}

namespace {

constexpr int kMaxPlain = 4;

// Steps the first `count` chains side by side over samples [from, to).
template <int Count>
void lockstep(FilterChain* chains, int from, int to) {
    for (int i = from; i < to; ++i)
        for (int c = 0; c < Count; ++c) chains[c].step<true>(i);
}

}  // namespace

void filterAndWindow(Recording* recordings, int count, bool avx2, bool avx512) {
#if defined(SPRINZ_HAVE_AVX2_RUNS)
    bool oneLength = count >= 2;
    for (int i = 1; i < count; ++i) oneLength = oneLength && recordings[i].n == recordings[0].n;
    if (avx2 && oneLength) {
        filterTogetherAvx2(recordings, count, avx512);
        return;
    }
#else
    (void)avx2;
    (void)avx512;
#endif
    // Shortest first, so that each chain drops out of the group in turn;
    // four at a time, as many as two-lane registers hold side by side.
    if (count > kMaxPlain) {
        filterAndWindow(recordings, kMaxPlain, false);
        filterAndWindow(recordings + kMaxPlain, count - kMaxPlain, false);
        return;
    }
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && recordings[j].n < recordings[j - 1].n; --j) {
            const Recording t = recordings[j];
            recordings[j] = recordings[j - 1];
            recordings[j - 1] = t;
        }
    alignas(16) unsigned char storage[kMaxPlain * sizeof(FilterChain)];
    FilterChain* chains = reinterpret_cast<FilterChain*>(storage);
    for (int i = 0; i < count; ++i) {
        const Recording& r = recordings[i];
        new (&chains[i]) FilterChain(r.pairs, r.n, *r.filter, r.window);
    }
    int from = 0;
    for (int first = 0; first < count; ++first) {
        const int to = recordings[first].n;
        switch (count - first) {
        case 4: lockstep<4>(chains + first, from, to); break;
        case 3: lockstep<3>(chains + first, from, to); break;
        case 2: lockstep<2>(chains + first, from, to); break;
        default: lockstep<1>(chains + first, from, to); break;
        }
        if (to > from) from = to;
    }
}

namespace {
std::atomic<bool> avx2Allowed{true};
}  // namespace

void allowAvx2(bool allowed) { avx2Allowed.store(allowed); }

namespace {
std::atomic<bool> avx512Allowed{true};
}  // namespace

void allowAvx512(bool allowed) { avx512Allowed.store(allowed); }

bool avx512Available() {
#if defined(SPRINZ_HAVE_AVX512_RUNS)
    __builtin_cpu_init();
    return avx512Allowed.load() && avx2Available() && __builtin_cpu_supports("avx512f");
#else
    return false;
#endif
}

bool avx2Available() {
#if defined(SPRINZ_HAVE_AVX2_RUNS)
    __builtin_cpu_init();
    return avx2Allowed.load() && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

double play(const double* pairs, int n, bool highQuality, double phase, double step, double gain, double* sum,
            int count, double* last, bool avx2, bool avx512) {
#if defined(SPRINZ_HAVE_AVX2_RUNS)
    if (avx2 && avx512)
        return highQuality ? playRunAvx2<true, true>(pairs, n, phase, step, gain, sum, count, last)
                           : playRunAvx2<false, true>(pairs, n, phase, step, gain, sum, count, last);
    if (avx2)
        return highQuality ? playRunAvx2<true, false>(pairs, n, phase, step, gain, sum, count, last)
                           : playRunAvx2<false, false>(pairs, n, phase, step, gain, sum, count, last);
#else
    (void)avx2;
    (void)avx512;
#endif
    return highQuality ? playRun<true>(pairs, n, phase, step, gain, sum, count, last)
                       : playRun<false>(pairs, n, phase, step, gain, sum, count, last);
}

void readBack(const double* pairs, int n, bool highQuality, double phase, double gain, double* out) {
    double t;
    const int i = split(n, n - 1, phase, t);
    const double* p = pairs + 2 * i;
    const __m128d v = highQuality ? cubicAt(p, _mm_set1_pd(t)) : linearAt(p, _mm_set1_pd(t));
    _mm_storeu_pd(out, _mm_mul_pd(v, _mm_set1_pd(gain)));
}

}  // namespace grain_runs

}  // namespace sprinz
