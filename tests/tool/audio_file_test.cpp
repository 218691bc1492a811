// The build's own audio files (libsndfile where it is linked in, else the
// WAV code) through the tool's stream: every type written in spans, with
// write-back asked for between them, reads back whole.
#include "audio_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sprinz::tool {
namespace {

TEST(AudioFile, EveryTypeWrittenInSpansReadsBackWhole) {
    const struct {
        const char* name;
        SampleFormat format;
        int channels;
    } table[] = {
        {"spans.wav", SampleFormat::Float, 2}, {"spans.aiff", SampleFormat::Pcm24, 1},
        {"spans.caf", SampleFormat::Double, 2}, {"spans.w64", SampleFormat::Pcm16, 2},
        {"spans.rf64", SampleFormat::Float, 1}, {"spans.flac", SampleFormat::Pcm16, 2},
        {"spans16.wav", SampleFormat::Pcm16, 1},
    };
    // Three spans, the last short, each more than a page and not a whole
    // number of them.
    const std::int64_t spans[] = {5000, 5000, 1234};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        AudioInfo like;
        like.channels = row.channels;
        like.sampleRate = 44100;
        like.format = row.format;
        std::string error;
        auto writer = createAudioWriter(row.name, row.name, like, row.format, error);
        if (!writer && error.find("WAV files only") != std::string::npos) continue;
        ASSERT_TRUE(writer) << error;
        std::vector<double> all;
        for (const std::int64_t frames : spans) {
            std::vector<double> span;
            for (std::int64_t i = 0; i < frames * row.channels; ++i) {
                const auto n = static_cast<std::int64_t>(all.size() + span.size());
                span.push_back(static_cast<double>(n % 30011 - 15000) / 16384.0);
            }
            ASSERT_TRUE(writer->write(span.data(), frames, error)) << error;
            writer->startWriteBack();
            all.insert(all.end(), span.begin(), span.end());
        }
        ASSERT_TRUE(writer->finish(error)) << error;
        writer.reset();

        auto reader = openAudioReader(row.name, error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->info().channels, row.channels);
        EXPECT_EQ(reader->info().sampleRate, 44100);
        EXPECT_EQ(reader->info().frames, 11234);
        EXPECT_EQ(reader->info().format, row.format);
        std::vector<double> back(all.size() + 997 * static_cast<std::size_t>(row.channels));
        std::int64_t got = 0;
        for (std::int64_t n; (n = reader->read(back.data() + got * row.channels, 997, error)) > 0;) got += n;
        EXPECT_EQ(got, 11234) << error;
        back.resize(all.size());
        EXPECT_EQ(back, all);
        reader.reset();

        // 16-bit values, where the backend gives them, mean what read gives.
        reader = openAudioReader(row.name, error);
        ASSERT_TRUE(reader) << error;
        if (reader->reads16()) {
            std::vector<std::int16_t> values(all.size());
            EXPECT_EQ(reader->read16(values.data(), 11234, error), 11234) << error;
            for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(values[i] / 32768.0, all[i]) << i;
        }
        reader.reset();
        std::remove(row.name);
    }
}

}  // namespace
}  // namespace sprinz::tool
