// One (left, right) pair in an SSE2 register. Included only by the kernel
// files of the x86 forms.
#pragma once

#include <emmintrin.h>

namespace sprinz {
namespace {

struct Sse2Lanes {
    static constexpr int kPairs = 1;
    using Pair = Sse2Lanes;

    __m128d v = _mm_setzero_pd();

    static Sse2Lanes of(__m128d x) {
        Sse2Lanes a;
        a.v = x;
        return a;
    }
    static Sse2Lanes set1(double x) { return of(_mm_set1_pd(x)); }
    static Sse2Lanes load(const double* p) { return of(_mm_loadu_pd(p)); }
    void store(double* p) const { _mm_storeu_pd(p, v); }
    // Pairs of a recording sit on 16-byte boundaries.
    static Sse2Lanes gather(const double* const* at, int offset) { return of(_mm_load_pd(at[0] + offset)); }
    void scatter(double* const* at) const { _mm_store_pd(at[0], v); }
    static Sse2Lanes perPair(const double* x) { return set1(x[0]); }
    // *at[k] over both lanes of pair k.
    static Sse2Lanes eachPair(const double* const* at) { return of(_mm_load1_pd(at[0])); }
    void storeLastPair(double* out) const { store(out); }

    friend Sse2Lanes operator+(Sse2Lanes a, Sse2Lanes b) { return of(_mm_add_pd(a.v, b.v)); }
    friend Sse2Lanes operator-(Sse2Lanes a, Sse2Lanes b) { return of(_mm_sub_pd(a.v, b.v)); }
    friend Sse2Lanes operator*(Sse2Lanes a, Sse2Lanes b) { return of(_mm_mul_pd(a.v, b.v)); }
};

}  // namespace
}  // namespace sprinz
