// The fade windows applied to a finished recording, and the interpolating
// read-back used while a grain plays.
#pragma once

namespace sprinz {

// Triangle: rises from 0 in steps of 2/n, reflects at 1 and falls again.
void applyTriangleWindow(double* samples, int n);

// Squared sine by a polynomial, close to a Hann window, starting at 0.
void applySineSquaredWindow(double* samples, int n);

// The recording x[0..n-1] at position phase (0 <= phase < 1), with silence
// beyond both ends; linear or four-point cubic interpolation.
double readLinear(const double* x, int n, double phase);
double readCubic(const double* x, int n, double phase);

}  // namespace sprinz
