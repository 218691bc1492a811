// One (left, right) pair in a NEON register. Included only by the kernel
// file of the ARM64 form.
#pragma once

#include <arm_neon.h>

namespace sprinz {
namespace {

struct NeonLanes {
    static constexpr int kPairs = 1;
    using Pair = NeonLanes;

    float64x2_t v = vdupq_n_f64(0.0);

    static NeonLanes of(float64x2_t x) {
        NeonLanes a;
        a.v = x;
        return a;
    }
    static NeonLanes set1(double x) { return of(vdupq_n_f64(x)); }
    static NeonLanes load(const double* p) { return of(vld1q_f64(p)); }
    void store(double* p) const { vst1q_f64(p, v); }
    static NeonLanes gather(const double* const* at, int offset) { return load(at[0] + offset); }
    void scatter(double* const* at) const { store(at[0]); }
    static NeonLanes perPair(const double* x) { return set1(x[0]); }
    static NeonLanes eachPair(const double* const* at) { return of(vld1q_dup_f64(at[0])); }
    void storeLastPair(double* out) const { store(out); }

    friend NeonLanes operator+(NeonLanes a, NeonLanes b) { return of(vaddq_f64(a.v, b.v)); }
    friend NeonLanes operator-(NeonLanes a, NeonLanes b) { return of(vsubq_f64(a.v, b.v)); }
    friend NeonLanes operator*(NeonLanes a, NeonLanes b) { return of(vmulq_f64(a.v, b.v)); }
};

}  // namespace
}  // namespace sprinz
