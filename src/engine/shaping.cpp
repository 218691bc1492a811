#include "engine/shaping.h"

namespace sprinz {

namespace {

template <typename Window>
void applyWindow(double* samples, int n) {
    Window w(n);
    for (int i = 0; i < n; ++i) samples[i] *= w.next();
}

}  // namespace

void applyTriangleWindow(double* samples, int n) { applyWindow<TriangleWindow>(samples, n); }
void applySineSquaredWindow(double* samples, int n) { applyWindow<SineSquaredWindow>(samples, n); }

}  // namespace sprinz
