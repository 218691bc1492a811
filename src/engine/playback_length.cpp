#include "engine/playback_length.h"

#include <cmath>
#include <cstdint>

namespace sprinz {

// Inside one power of two [2^(e-1), 2^e) every phase lies on a grid of
// spacing u = 2^(e-53), so adding `step` moves it by step rounded to that
// grid. The rounding depends only on the parity of the phase's last bit
// (ties go to even); when two successive additions move the phase by the
// same d, every addition up to the top of the power of two does, and those
// additions can be counted instead of made. Where the phase leaves the
// power of two, one addition is made as the accumulation makes it.
int playbackLength(double step) {
    if (!(step > 0.0)) return 1;
    double phase = step;  // after the first played sample: 0 + step, exactly
    std::int64_t k = 1;
    while (phase < 1.0) {
        int e = 0;
        std::frexp(phase, &e);
        const double top = std::ldexp(1.0, e);
        const double u = std::ldexp(1.0, e - 53);
        const double next = phase + step;
        const double d = next - phase;
        if (next < top) {
            const double next2 = next + step;
            if (next2 < top && next2 - next == d) {
                const std::int64_t room = static_cast<std::int64_t>((top - phase) / u);
                const std::int64_t move = static_cast<std::int64_t>(d / u);
                const std::int64_t steps = (room - 1) / move;
                phase += static_cast<double>(steps * move) * u;
                k += steps;
            }
        }
        phase += step;
        ++k;
    }
    return k > 0x7fffffff ? 0x7fffffff : static_cast<int>(k);
}

}  // namespace sprinz
