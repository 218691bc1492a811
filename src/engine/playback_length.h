// How many samples a grain plays: the count of k >= 0 for which the phase,
// accumulated in double precision from 0 by `step`, is still below 1.
#pragma once

namespace sprinz {

// `step` must be positive and finite. Exact: the answer is the one the
// accumulation itself reaches, found in a few steps per power of two.
int playbackLength(double step);

}  // namespace sprinz
