// make_tone OUT CHANNELS SECONDS: writes a 44.1 kHz 16-bit WAV of two
// swelling tones, a test input for the command-line checks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio_file.h"

int main(int argc, char** argv) {
    using namespace sprinz::tool;
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_tone OUT CHANNELS SECONDS\n");
        return 2;
    }
    AudioInfo info;
    info.channels = std::atoi(argv[2]);
    info.sampleRate = 44100;
    info.format = SampleFormat::Pcm16;
    const int frames = static_cast<int>(std::atof(argv[3]) * info.sampleRate);
    std::vector<double> s;
    const double pi = 3.14159265358979323846;
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / info.sampleRate;
        const double swell = 0.5 - 0.4 * std::cos(2 * pi * 1.5 * t);
        for (int c = 0; c < info.channels; ++c)
            s.push_back(swell * std::sin(2 * pi * (220.0 + 110.0 * c) * t));
    }
    std::string error;
    auto writer = createAudioWriter(argv[1], argv[1], info, std::nullopt, error);
    if (!writer || !writer->write(s.data(), frames, error) || !writer->finish(error)) {
        std::fprintf(stderr, "make_tone: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
