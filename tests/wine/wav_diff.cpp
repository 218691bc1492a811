// wav_diff A B [--tolerance T]
//
// Reads two audio files and prints the largest absolute sample difference.
// Exit status: 0 when the files agree in rate, channels and length and no
// sample differs by more than T (default 1e-12), 1 when they do not, 2 when
// a file cannot be read or the arguments are wrong.

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Audio {
    int rate = 0;
    int channels = 0;
    std::vector<double> samples;  // interleaved
};

bool readAudio(const char* path, Audio& audio) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "wav_diff: %s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // Read as doubles without rescaling, so double files compare bit for bit.
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    const sf_count_t got = sf_readf_double(file, audio.samples.data(), info.frames);
    sf_close(file);
    if (got != info.frames) {
        std::fprintf(stderr, "wav_diff: %s: short read\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double tolerance = 1e-12;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc) {
            char* end = nullptr;
            tolerance = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(tolerance >= 0)) {
                std::fprintf(stderr, "wav_diff: bad tolerance: %s\n", argv[i]);
                return 2;
            }
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: wav_diff A B [--tolerance T]\n");
        return 2;
    }

    Audio a, b;
    if (!readAudio(paths[0], a) || !readAudio(paths[1], b)) return 2;
    if (a.rate != b.rate || a.channels != b.channels || a.samples.size() != b.samples.size()) {
        std::printf("shape differs: %d Hz %d ch %zu samples vs %d Hz %d ch %zu samples\n",
                    a.rate, a.channels, a.samples.size(), b.rate, b.channels, b.samples.size());
        return 1;
    }

    double maxDiff = 0;
    size_t differing = 0;
    bool nonFinite = false;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        const double x = a.samples[i], y = b.samples[i];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            nonFinite = true;
            continue;
        }
        const double d = std::fabs(x - y);
        if (d != 0) ++differing;
        if (d > maxDiff) maxDiff = d;
    }
    std::printf("max difference %.3g over %zu samples (%zu differ)%s\n", maxDiff,
                a.samples.size(), differing, nonFinite ? ", non-finite samples found" : "");
    return (nonFinite || maxDiff > tolerance) ? 1 : 0;
}
