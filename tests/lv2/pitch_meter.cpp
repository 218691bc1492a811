// Prints the strongest frequency (Hz) in the first channel of a sound file,
// from `skip` seconds in to the end, to a tenth of a hertz:
//   pitch_meter FILE [SKIP_SECONDS]
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The power at `hz` (Goertzel).
double power(const std::vector<double>& x, double rate, double hz) {
    const double k = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (double v : x) {
        const double s = v + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pitch_meter FILE [SKIP_SECONDS]\n");
        return 2;
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(argv[1], SFM_READ, &info);
    if (f == nullptr) {
        std::fprintf(stderr, "pitch_meter: %s\n", sf_strerror(nullptr));
        return 1;
    }
    const double rate = info.samplerate;
    const sf_count_t skip = static_cast<sf_count_t>((argc > 2 ? std::atof(argv[2]) : 0.5) * rate);
    const sf_count_t count = info.frames - skip;
    if (count < static_cast<sf_count_t>(rate / 4)) {
        std::fprintf(stderr, "pitch_meter: too short\n");
        return 1;
    }
    std::vector<double> frames(static_cast<std::size_t>(count * info.channels));
    sf_seek(f, skip, SEEK_SET);
    const sf_count_t got = sf_readf_double(f, frames.data(), count);
    sf_close(f);
    std::vector<double> x(static_cast<std::size_t>(got));
    for (sf_count_t i = 0; i < got; ++i) {  // Hann window against leakage
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (got - 1));
        x[i] = frames[static_cast<std::size_t>(i * info.channels)] * w;
    }
    // Whole hertz from 20 Hz to 5 kHz, then tenths around the best.
    double best = 20.0, bestPower = -1.0;
    for (double hz = 20.0; hz <= 5000.0; hz += 1.0) {
        const double p = power(x, rate, hz);
        if (p > bestPower) bestPower = p, best = hz;
    }
    const double centre = best;
    for (double hz = centre - 1.0; hz <= centre + 1.0; hz += 0.1) {
        const double p = power(x, rate, hz);
        if (p > bestPower) bestPower = p, best = hz;
    }
    std::printf("%.1f\n", best);
    return 0;
}
