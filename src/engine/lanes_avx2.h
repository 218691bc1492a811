// Two (left, right) pairs in an AVX register: lanes (left a, right a,
// left b, right b). Included only by the kernel files compiled for AVX2.
#pragma once

#include <immintrin.h>

#include "engine/lanes_sse2.h"

namespace sprinz {
namespace {

struct Avx2Lanes {
    static constexpr int kPairs = 2;
    using Pair = Sse2Lanes;

    __m256d v = _mm256_setzero_pd();

    static Avx2Lanes of(__m256d x) {
        Avx2Lanes a;
        a.v = x;
        return a;
    }
    static __m256d join(__m128d low, __m128d high) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
    }
    static Avx2Lanes set1(double x) { return of(_mm256_set1_pd(x)); }
    static Avx2Lanes load(const double* p) { return of(_mm256_loadu_pd(p)); }
    void store(double* p) const { _mm256_storeu_pd(p, v); }
    static Avx2Lanes gather(const double* const* at, int offset) {
        return of(join(_mm_load_pd(at[0] + offset), _mm_load_pd(at[1] + offset)));
    }
    void scatter(double* const* at) const {
        _mm_store_pd(at[0], _mm256_castpd256_pd128(v));
        _mm_store_pd(at[1], _mm256_extractf128_pd(v, 1));
    }
    static Avx2Lanes perPair(const double* x) { return of(_mm256_setr_pd(x[0], x[0], x[1], x[1])); }
    // *at[k] over both lanes of pair k.
    static Avx2Lanes eachPair(const double* const* at) {
        return of(_mm256_blend_pd(_mm256_broadcast_sd(at[0]), _mm256_broadcast_sd(at[1]), 0xc));
    }
    // at[k][0] over both lanes of pair k in first, at[k][1] in second.
    static void eachPairTwo(const double* const* at, Avx2Lanes& first, Avx2Lanes& second) {
        const __m256d both = join(_mm_loadu_pd(at[0]), _mm_loadu_pd(at[1]));
        first = of(_mm256_movedup_pd(both));
        second = of(_mm256_permute_pd(both, 0xf));
    }
    void storeLastPair(double* out) const { _mm_storeu_pd(out, _mm256_extractf128_pd(v, 1)); }

    // Four samples' positions n * ph[k] at once, the phases one to a lane:
    // indices (clamped to lastIndex) and fractions, the fractions of samples
    // 0, 1 in t[0] and of 2, 3 in t[1]. Answers whether the four read at
    // successive pairs.
    static bool split(Avx2Lanes ph, double n, int lastIndex, int* index, Avx2Lanes* t) {
        const __m256d pos = _mm256_mul_pd(_mm256_set1_pd(n), ph.v);
        const __m128i truncated = _mm256_cvttpd_epi32(pos);
        const __m256d f = _mm256_sub_pd(pos, _mm256_cvtepi32_pd(truncated));
        const __m128i clamped = _mm_min_epi32(truncated, _mm_set1_epi32(lastIndex));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index), clamped);
        t[0] = of(_mm256_permute4x64_pd(f, 0x50));
        t[1] = of(_mm256_permute4x64_pd(f, 0xfa));
        const __m128i successive =
            _mm_add_epi32(_mm_set1_epi32(_mm_cvtsi128_si32(clamped)), _mm_setr_epi32(0, 1, 2, 3));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(clamped, successive)) == 0xffff;
    }

    friend Avx2Lanes operator+(Avx2Lanes a, Avx2Lanes b) { return of(_mm256_add_pd(a.v, b.v)); }
    friend Avx2Lanes operator-(Avx2Lanes a, Avx2Lanes b) { return of(_mm256_sub_pd(a.v, b.v)); }
    friend Avx2Lanes operator*(Avx2Lanes a, Avx2Lanes b) { return of(_mm256_mul_pd(a.v, b.v)); }
};

}  // namespace
}  // namespace sprinz
