// One (left, right) pair in two plain doubles: the lane type of the form
// that runs on any processor. Included only by the kernel file of its form.
#pragma once

namespace sprinz {
namespace {

struct ScalarLanes {
    static constexpr int kPairs = 1;
    using Pair = ScalarLanes;

    double l = 0.0, r = 0.0;

    static ScalarLanes set1(double v) { return {v, v}; }
    static ScalarLanes load(const double* p) { return {p[0], p[1]}; }
    void store(double* p) const {
        p[0] = l;
        p[1] = r;
    }
    static ScalarLanes gather(const double* const* at, int offset) { return load(at[0] + offset); }
    void scatter(double* const* at) const { store(at[0]); }
    static ScalarLanes perPair(const double* v) { return set1(v[0]); }
    static ScalarLanes eachPair(const double* const* at) { return set1(*at[0]); }
    void storeLastPair(double* out) const { store(out); }

    friend ScalarLanes operator+(ScalarLanes a, ScalarLanes b) { return {a.l + b.l, a.r + b.r}; }
    friend ScalarLanes operator-(ScalarLanes a, ScalarLanes b) { return {a.l - b.l, a.r - b.r}; }
    friend ScalarLanes operator*(ScalarLanes a, ScalarLanes b) { return {a.l * b.l, a.r * b.r}; }
};

}  // namespace
}  // namespace sprinz
