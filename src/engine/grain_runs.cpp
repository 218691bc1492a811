#include "engine/grain_runs.h"

#include <emmintrin.h>

#include <atomic>
#if defined(__x86_64__)
#include <immintrin.h>
#define SPRINZ_HAVE_AVX2_RUNS 1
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

SPRINZ_AVX2 inline __m256d cubicAt2(const double* a, const double* b, __m256d t) {
    const __m256d half = _mm256_set1_pd(0.5), oneAndHalf = _mm256_set1_pd(1.5);
    const __m256d xm1 = pairsAt(a - 2, b - 2);
    const __m256d x0 = pairsAt(a, b);
    const __m256d x1 = pairsAt(a + 2, b + 2);
    const __m256d x2 = pairsAt(a + 4, b + 4);
    const __m256d c1 = _mm256_mul_pd(_mm256_sub_pd(x1, xm1), half);
    const __m256d c3 = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(x0, x1), oneAndHalf),
                                     _mm256_mul_pd(_mm256_sub_pd(x2, xm1), half));
    const __m256d c2 = _mm256_sub_pd(_mm256_add_pd(c1, _mm256_sub_pd(xm1, x0)), c3);
    return _mm256_add_pd(
        x0, _mm256_mul_pd(t, _mm256_add_pd(c1, _mm256_mul_pd(t, _mm256_add_pd(c2, _mm256_mul_pd(t, c3))))));
}

template <bool HighQuality>
SPRINZ_AVX2 double playRunAvx2(const double* pairs, int n, double phase, double step, double gain, double* sum,
                               int count, double* last) {
    const double size = n;
    const int lastIndex = n - 1;
    const __m256d g = _mm256_set1_pd(gain);
    __m256d v = _mm256_setzero_pd();
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        double t0, t1;
        const int i0 = split(size, lastIndex, phase, t0);
        phase += step;
        const int i1 = split(size, lastIndex, phase, t1);
        phase += step;
        const double* a = pairs + 2 * i0;
        const double* b = pairs + 2 * i1;
        const __m256d t = _mm256_set_pd(t1, t1, t0, t0);
        v = _mm256_mul_pd(HighQuality ? cubicAt2(a, b, t) : linearAt2(a, b, t), g);
        _mm256_storeu_pd(sum + 2 * k, _mm256_add_pd(_mm256_loadu_pd(sum + 2 * k), v));
    }
    _mm_storeu_pd(last, _mm256_extractf128_pd(v, 1));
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

void filterAndWindow(double* a, int na, const LowPass& fa, const double* wa, double* b, int nb, const LowPass& fb,
                     const double* wb) {
    FilterChain first(a, na, fa, wa), second(b, nb, fb, wb);
    const int both = na < nb ? na : nb;
    int i = 0;
    for (; i < both; ++i) {
        first.step<true>(i);
        second.step<true>(i);
    }
    for (int j = i; j < na; ++j) first.step<true>(j);
    for (int j = i; j < nb; ++j) second.step<true>(j);
}

namespace {
std::atomic<bool> avx2Allowed{true};
}  // namespace

void allowAvx2(bool allowed) { avx2Allowed.store(allowed); }

bool avx2Available() {
#if defined(SPRINZ_HAVE_AVX2_RUNS)
    __builtin_cpu_init();
    return avx2Allowed.load() && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

double play(const double* pairs, int n, bool highQuality, double phase, double step, double gain, double* sum,
            int count, double* last, bool avx2) {
#if defined(SPRINZ_HAVE_AVX2_RUNS)
    if (avx2)
        return highQuality ? playRunAvx2<true>(pairs, n, phase, step, gain, sum, count, last)
                           : playRunAvx2<false>(pairs, n, phase, step, gain, sum, count, last);
#else
    (void)avx2;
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
