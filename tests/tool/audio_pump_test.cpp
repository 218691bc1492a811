// The pump that moves a file through an effect, with a reader and a
// writer in memory: every block reaches the writer processed and in order,
// and a failure anywhere stops the run with the right message.
#include "audio_pump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "options.h"

namespace sprinz::tool {
namespace {

class MemoryReader : public AudioReader {
public:
    MemoryReader(std::int64_t frames, std::int64_t failAt, int channels = 2) : failAt_(failAt) {
        info_.channels = channels;
        info_.sampleRate = 44100;
        info_.frames = frames;
    }
    const AudioInfo& info() const override { return info_; }
    std::int64_t read(double* interleaved, std::int64_t frames, std::string& error) override {
        if (failAt_ >= 0 && at_ >= failAt_) {
            error = "bad sector";
            return -1;
        }
        const std::int64_t n = frames < info_.frames - at_ ? frames : info_.frames - at_;
        const int c = info_.channels;
        for (std::int64_t i = 0; i < c * n; ++i) interleaved[i] = static_cast<double>(c * at_ + i);
        at_ += n;
        return n;
    }

private:
    AudioInfo info_;
    std::int64_t failAt_;
    std::int64_t at_ = 0;
};

class MemoryWriter : public AudioWriter {
public:
    explicit MemoryWriter(std::int64_t failAt, int channels = 2) : channels(channels), failAt_(failAt) {}
    SampleFormat format() const override { return SampleFormat::Double; }
    bool write(const double* interleaved, std::int64_t frames, std::string& error) override {
        if (failAt_ >= 0 && static_cast<std::int64_t>(samples.size()) / 2 >= failAt_) {
            error = "disk full";
            return false;
        }
        samples.insert(samples.end(), interleaved, interleaved + channels * frames);
        return true;
    }
    bool finish(std::string&) override { return true; }
    std::vector<double> samples;
    int channels;

private:
    std::int64_t failAt_;
};

struct PumpCase {
    const char* name;
    std::int64_t frames;
    int block;
    std::int64_t readFailsAt, writeFailsAt, processFailsAt;  // in frames; -1: never
    int status;
    const char* error;
};

// Each output pin gets its input pin negated, plus the block's first frame
// number times 1e6 so that a block cut or carried wrongly shows.
TEST(AudioPump, CarriesEveryBlockInOrderAndStopsAtTheFirstFailure) {
    for (const FileThread thread : {FileThread::WhenSpare, FileThread::Never}) {
        // The span a file thread takes; inline the same frames make more spans.
        const std::int64_t span = thread == FileThread::Never ? kPumpFrames : kThreadPumpFrames;
        const PumpCase cases[] = {
            {"empty input", 0, 64, -1, -1, -1, kExitOk, ""},
            {"one short block", 10, 64, -1, -1, -1, kExitOk, ""},
            {"spans of whole blocks and a short last one", 3 * span + 5, 500, -1, -1, -1, kExitOk, ""},
            {"read fails in the third span", 5 * span, 512, 2 * span, -1, -1, kExitFailed,
             "cannot read in.wav: bad sector"},
            {"write fails at the second span", 5 * span, 512, -1, span, -1, kExitFailed,
             "cannot write out.wav: disk full"},
            {"processing fails", 5 * span, 512, -1, -1, 3 * span, kExitFailed, "the effect gave up"},
        };
        for (const PumpCase& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(thread == FileThread::Never ? "inline" : "on a thread");
            MemoryReader reader(c.frames, c.readFailsAt);
            MemoryWriter writer(c.writeFailsAt);
            std::int64_t processed = 0;
            std::vector<int> sizes;
            const ProcessBlock<float> negate = [&](float** in, float** out, int frames, std::string& error) {
                if (c.processFailsAt >= 0 && processed >= c.processFailsAt) {
                    error = "the effect gave up";
                    return false;
                }
                for (int p = 0; p < 2; ++p)
                    for (int f = 0; f < frames; ++f) {
                        EXPECT_EQ(out[p][f], 0.0f);
                        out[p][f] = -in[p][f];
                    }
                processed += frames;
                sizes.push_back(frames);
                return true;
            };
            std::string error;
            EXPECT_EQ(pumpAudio<float>(reader, writer, {2, 2}, c.block, negate, "in.wav", "out.wav", error, thread),
                      c.status);
            EXPECT_EQ(error, c.error);
            if (c.status != kExitOk) continue;
            for (std::size_t k = 0; k + 1 < sizes.size(); ++k) ASSERT_EQ(sizes[k], c.block);
            ASSERT_EQ(writer.samples.size(), static_cast<std::size_t>(2 * c.frames));
            for (std::size_t i = 0; i < writer.samples.size(); ++i)
                ASSERT_EQ(writer.samples[i], -static_cast<double>(static_cast<float>(i))) << "sample " << i;
        }
    }
}

// A mono file into two input pins gives the second silence; one output
// pin into a stereo file fills both channels.
TEST(AudioPump, MapsPinsToChannels) {
    MemoryReader reader(100, -1, 1);
    MemoryWriter writer(-1, 1);
    const ProcessBlock<double> check = [&](double** in, double** out, int frames, std::string&) {
        for (int f = 0; f < frames; ++f) {
            EXPECT_EQ(in[1][f], 0.0);
            out[0][f] = in[0][f] + 0.5;
        }
        return true;
    };
    std::string error;
    ASSERT_EQ(pumpAudio<double>(reader, writer, {2, 1}, 32, check, "in.wav", "out.wav", error), kExitOk);
    ASSERT_EQ(writer.samples.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(writer.samples[i], static_cast<double>(i) + 0.5);

    MemoryReader stereo(100, -1, 2);
    MemoryWriter both(-1);
    ASSERT_EQ(pumpAudio<double>(stereo, both, {2, 1}, 32,
                                [](double** in, double** out, int frames, std::string&) {
                                    for (int f = 0; f < frames; ++f) out[0][f] = in[1][f];
                                    return true;
                                },
                                "in.wav", "out.wav", error),
              kExitOk);
    for (std::size_t f = 0; f < 100; ++f) {
        EXPECT_EQ(both.samples[2 * f], static_cast<double>(2 * f + 1));
        EXPECT_EQ(both.samples[2 * f + 1], static_cast<double>(2 * f + 1));
    }
}

std::vector<unsigned char> bytesOf(const char* path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

// Floats, signalling NaNs among them, reach a float file with the bytes
// they would have as doubles, whichever way the backend takes them.
TEST(AudioPump, FloatOutputGivesTheBytesOfItsDoubles) {
    const std::uint32_t patterns[] = {0x7F801234u, 0xFFA00001u, 0x7FC00000u, 0x7F800000u, 0x00000001u,
                                      0x80000000u, 0x7149F2CAu, 0x3F7FFFFFu, 0xBF800000u};
    AudioInfo like;
    like.channels = 2;
    like.sampleRate = 44100;
    like.format = SampleFormat::Float;
    std::string error;
    auto writer = createAudioWriter("pump_float.wav", "pump_float.wav", like, SampleFormat::Float, error);
    ASSERT_TRUE(writer) << error;
    MemoryReader reader(2 * kThreadPumpFrames + 77, -1);
    std::vector<double> written;  // as doubles, interleaved
    const ProcessBlock<float> special = [&](float**, float** out, int frames, std::string&) {
        for (int f = 0; f < frames; ++f) {
            for (int p = 0; p < 2; ++p) {
                const std::size_t k = (written.size() * 7 + static_cast<std::size_t>(f)) % 9;
                std::memcpy(&out[p][f], &patterns[k], sizeof(float));
            }
            for (int p = 0; p < 2; ++p) written.push_back(static_cast<double>(out[p][f]));
        }
        return true;
    };
    ASSERT_EQ(pumpAudio<float>(reader, *writer, {2, 2}, 512, special, "in.wav", "pump_float.wav", error), kExitOk)
        << error;
    ASSERT_TRUE(writer->finish(error)) << error;
    auto reference = createAudioWriter("pump_double.wav", "pump_double.wav", like, SampleFormat::Float, error);
    ASSERT_TRUE(reference) << error;
    ASSERT_TRUE(reference->write(written.data(), static_cast<std::int64_t>(written.size() / 2), error)) << error;
    ASSERT_TRUE(reference->finish(error)) << error;
    const std::vector<unsigned char> ours = bytesOf("pump_float.wav");
    EXPECT_GT(ours.size(), written.size() * 4);
    EXPECT_TRUE(ours == bytesOf("pump_double.wav"));
    std::remove("pump_float.wav");
    std::remove("pump_double.wav");
}

TEST(AudioPump, SpansHoldWholeBlocks) {
    EXPECT_EQ(pumpSpan(512), kPumpFrames);
    EXPECT_EQ(pumpSpan(1000), kPumpFrames / 1000 * 1000);
    EXPECT_EQ(pumpSpan(kPumpFrames * 2), kPumpFrames * 2);
    EXPECT_EQ(pumpSpan(1000, kThreadPumpFrames), kThreadPumpFrames / 1000 * 1000);
}

}  // namespace
}  // namespace sprinz::tool
