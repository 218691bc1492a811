// The fade windows applied to a finished recording, and the interpolating
// read-back used while a grain plays.
#pragma once

namespace sprinz {

// Triangle: rises from 0 in steps of 2/n, reflects at 1 and falls again.
void applyTriangleWindow(double* samples, int n);

// Squared sine by a polynomial, close to a Hann window, starting at 0.
void applySineSquaredWindow(double* samples, int n);

// The same windows over both recordings of a grain in one pass; each
// channel gets exactly what the single-channel form gives it.
void applyTriangleWindow(double* left, double* right, int n);
void applySineSquaredWindow(double* left, double* right, int n);

// The recording x[0..n-1] at position phase (0 <= phase < 1), with silence
// beyond both ends; linear or four-point cubic interpolation.
double readLinear(const double* x, int n, double phase);
double readCubic(const double* x, int n, double phase);

// Both recordings at one position, which is worked out once.
struct StereoSample {
    double left, right;
};
StereoSample readLinear(const double* left, const double* right, int n, double phase);
StereoSample readCubic(const double* left, const double* right, int n, double phase);

}  // namespace sprinz
