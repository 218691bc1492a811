// Our WAV code against libsndfile, where it exists: files either one writes
// must read back the same through the other, so the Windows build writes
// the samples the Linux build writes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "audio_file.h"

using namespace sprinz::tool;

namespace {

const struct {
    SampleFormat format;
    int major;
    int subtype;
} kFormats[] = {
    {SampleFormat::Pcm16, SF_FORMAT_WAV, SF_FORMAT_PCM_16},
    {SampleFormat::Pcm24, SF_FORMAT_WAV, SF_FORMAT_PCM_24},
    {SampleFormat::Float, SF_FORMAT_WAV, SF_FORMAT_FLOAT},
    {SampleFormat::Double, SF_FORMAT_WAV, SF_FORMAT_DOUBLE},
    // Extensible headers, which only our reader has to understand.
    {SampleFormat::Pcm24, SF_FORMAT_WAVEX, SF_FORMAT_PCM_24},
    {SampleFormat::Float, SF_FORMAT_WAVEX, SF_FORMAT_FLOAT},
};

constexpr int kChannels = 2;

// Noise past full scale, and the values where rounding and clipping turn.
std::vector<double> testSignal() {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(-1.25, 1.25);
    std::vector<double> s;
    for (int i = 0; i < 4000; ++i) s.push_back(uniform(random));
    for (double edge : {1.0, -1.0, 0.5 / 32768, -0.5 / 32768, 1.5 / 32768, -1.5 / 32768, 0.5 / 8388608,
                        -0.5 / 8388608, 32767.5 / 32768, -32768.5 / 32768, 0.0})
        s.push_back(edge);
    if (s.size() % kChannels != 0) s.push_back(0.0);
    return s;
}

std::vector<double> readWithSndfile(const char* path) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* f = sf_open(path, SFM_READ, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (f == nullptr) return {};
    std::vector<double> s(static_cast<std::size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_double(f, s.data(), info.frames), info.frames);
    sf_close(f);
    return s;
}

void writeWithSndfile(const char* path, int format, const std::vector<double>& s) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.channels = kChannels;
    info.samplerate = 44100;
    info.format = format;
    SNDFILE* f = sf_open(path, SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    EXPECT_EQ(sf_writef_double(f, s.data(), static_cast<sf_count_t>(s.size() / kChannels)),
              static_cast<sf_count_t>(s.size() / kChannels));
    sf_close(f);
}

TEST(WavVsSndfileTest, SameSamplesBothWays) {
    const std::vector<double> signal = testSignal();
    for (const auto& row : kFormats) {
        SCOPED_TRACE(std::string(sampleFormatName(row.format)) +
                     (row.major == SF_FORMAT_WAVEX ? " extensible" : ""));
        writeWithSndfile("theirs.wav", row.major | row.subtype, signal);
        const std::vector<double> theirs = readWithSndfile("theirs.wav");

        // Ours reads what libsndfile wrote as libsndfile does.
        std::string error;
        auto reader = openAudioReader("theirs.wav", error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->info().format, row.format);
        std::vector<double> read(signal.size());
        EXPECT_EQ(reader->read(read.data(), static_cast<std::int64_t>(signal.size() / kChannels), error),
                  static_cast<std::int64_t>(signal.size() / kChannels));
        EXPECT_EQ(read, theirs);

        // libsndfile reads what ours wrote as what it wrote itself.
        if (row.major != SF_FORMAT_WAV) continue;
        AudioInfo info;
        info.channels = kChannels;
        info.sampleRate = 44100;
        info.format = row.format;
        auto writer = createAudioWriter("ours.wav", "ours.wav", info, std::nullopt, error);
        ASSERT_TRUE(writer) << error;
        ASSERT_TRUE(
            writer->write(signal.data(), static_cast<std::int64_t>(signal.size() / kChannels), error));
        ASSERT_TRUE(writer->finish(error)) << error;
        EXPECT_EQ(readWithSndfile("ours.wav"), theirs);
    }
    std::remove("theirs.wav");
    std::remove("ours.wav");
}

}  // namespace
