#include "engine/shaping.h"

namespace sprinz {

namespace {

// The window's values in order, for one channel or two.
class TriangleWindow {
public:
    explicit TriangleWindow(int n) : step_(2.0 / n) {}
    double next() {
        const double value = c_;
        c_ += step_;
        if (c_ > 1.0) {
            c_ = 2.0 - c_;
            step_ = -step_;
        }
        return value;
    }

private:
    double c_ = 0.0;
    double step_;
};

template <typename Window>
void applyWindow(double* samples, int n) {
    Window w(n);
    for (int i = 0; i < n; ++i) samples[i] *= w.next();
}

template <typename Window>
void applyWindow(double* left, double* right, int n) {
    Window w(n);
    for (int i = 0; i < n; ++i) {
        const double v = w.next();
        left[i] *= v;
        right[i] *= v;
    }
}

}  // namespace

void applyTriangleWindow(double* samples, int n) { applyWindow<TriangleWindow>(samples, n); }
void applySineSquaredWindow(double* samples, int n) { applyWindow<SineSquaredWindow>(samples, n); }
void applyTriangleWindow(double* left, double* right, int n) { applyWindow<TriangleWindow>(left, right, n); }

}  // namespace sprinz
