// Four (left, right) pairs in an AVX-512 register. Included only by the
// kernel file compiled for AVX-512F. The zero-masked forms with every lane
// set stand where the plain ones would start from an undefined register,
// which this compiler warns about.
#pragma once

#include <immintrin.h>

#include "engine/lanes_sse2.h"

namespace sprinz {
namespace {

struct Avx512Lanes {
    static constexpr int kPairs = 4;
    using Pair = Sse2Lanes;

    __m512d v = _mm512_setzero_pd();

    static Avx512Lanes of(__m512d x) {
        Avx512Lanes a;
        a.v = x;
        return a;
    }
    static __m256d join(__m128d low, __m128d high) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
    }
    static Avx512Lanes set1(double x) { return of(_mm512_set1_pd(x)); }
    static Avx512Lanes load(const double* p) { return of(_mm512_loadu_pd(p)); }
    void store(double* p) const { _mm512_storeu_pd(p, v); }
    static Avx512Lanes gather(const double* const* at, int offset) {
        const __m256d low = join(_mm_load_pd(at[0] + offset), _mm_load_pd(at[1] + offset));
        const __m256d high = join(_mm_load_pd(at[2] + offset), _mm_load_pd(at[3] + offset));
        return of(_mm512_maskz_insertf64x4(0xff, _mm512_maskz_insertf64x4(0xff, _mm512_setzero_pd(), low, 0), high,
                                           1));
    }
    void scatter(double* const* at) const {
        const __m256d low = _mm512_maskz_extractf64x4_pd(0xf, v, 0);
        const __m256d high = _mm512_maskz_extractf64x4_pd(0xf, v, 1);
        _mm_store_pd(at[0], _mm256_castpd256_pd128(low));
        _mm_store_pd(at[1], _mm256_extractf128_pd(low, 1));
        _mm_store_pd(at[2], _mm256_castpd256_pd128(high));
        _mm_store_pd(at[3], _mm256_extractf128_pd(high, 1));
    }
    static Avx512Lanes perPair(const double* x) {
        return of(_mm512_setr_pd(x[0], x[0], x[1], x[1], x[2], x[2], x[3], x[3]));
    }
    // *at[k] over both lanes of pair k.
    static Avx512Lanes eachPair(const double* const* at) {
        const __m256d low = _mm256_blend_pd(_mm256_broadcast_sd(at[0]), _mm256_broadcast_sd(at[1]), 0xc);
        const __m256d high = _mm256_blend_pd(_mm256_broadcast_sd(at[2]), _mm256_broadcast_sd(at[3]), 0xc);
        return of(_mm512_maskz_insertf64x4(0xff, _mm512_maskz_insertf64x4(0xff, _mm512_setzero_pd(), low, 0), high,
                                           1));
    }
    void storeLastPair(double* out) const {
        _mm_storeu_pd(out, _mm256_extractf128_pd(_mm512_maskz_extractf64x4_pd(0xf, v, 1), 1));
    }

    // Eight samples' positions n * ph[k] at once, the phases one to a lane:
    // indices (clamped to lastIndex) and fractions, samples 0 to 3 in t[0]
    // and 4 to 7 in t[1]. Answers whether the eight read at successive
    // pairs.
    static bool split(Avx512Lanes ph, double n, int lastIndex, int* index, Avx512Lanes* t) {
        const __m512d pos = _mm512_mul_pd(_mm512_set1_pd(n), ph.v);
        const __m256i truncated = _mm512_maskz_cvttpd_epi32(0xff, pos);
        const __m512d f = _mm512_sub_pd(pos, _mm512_maskz_cvtepi32_pd(0xff, truncated));
        const __m256i clamped = _mm256_min_epi32(truncated, _mm256_set1_epi32(lastIndex));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(index), clamped);
        t[0] = of(_mm512_maskz_permutexvar_pd(0xff, _mm512_setr_epi64(0, 0, 1, 1, 2, 2, 3, 3), f));
        t[1] = of(_mm512_maskz_permutexvar_pd(0xff, _mm512_setr_epi64(4, 4, 5, 5, 6, 6, 7, 7), f));
        const __m256i successive = _mm256_add_epi32(_mm256_set1_epi32(_mm256_cvtsi256_si32(clamped)),
                                                    _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(clamped, successive)) == -1;
    }

    friend Avx512Lanes operator+(Avx512Lanes a, Avx512Lanes b) { return of(_mm512_add_pd(a.v, b.v)); }
    friend Avx512Lanes operator-(Avx512Lanes a, Avx512Lanes b) { return of(_mm512_sub_pd(a.v, b.v)); }
    friend Avx512Lanes operator*(Avx512Lanes a, Avx512Lanes b) { return of(_mm512_mul_pd(a.v, b.v)); }
};

}  // namespace
}  // namespace sprinz
