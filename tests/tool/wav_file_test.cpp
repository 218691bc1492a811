// The WAV reader and writer of builds without libsndfile: round trips for
// each sample format, the header they write, conversion at the edges, and
// a table of broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "audio_file.h"

using namespace sprinz::tool;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readBytes(const std::string& path) {
    Bytes bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

std::uint32_t le(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

void put(Bytes& b, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
}

AudioInfo infoOf(int channels, int rate, SampleFormat format) {
    AudioInfo info;
    info.channels = channels;
    info.sampleRate = rate;
    info.format = format;
    return info;
}

bool writeFile(const std::string& path, const AudioInfo& info, std::optional<SampleFormat> format,
               const std::vector<double>& samples) {
    std::string error;
    auto writer = createAudioWriter(path, path, info, format, error);
    if (!writer) return false;
    const auto frames = static_cast<std::int64_t>(samples.size()) / info.channels;
    return writer->write(samples.data(), frames, error) && writer->finish(error);
}

std::vector<double> readAll(AudioReader& reader) {
    std::vector<double> all;
    std::vector<double> block(7 * static_cast<std::size_t>(reader.info().channels));
    std::string error;
    for (;;) {
        const std::int64_t got = reader.read(block.data(), 7, error);
        EXPECT_GE(got, 0) << error;
        if (got <= 0) break;
        all.insert(all.end(), block.begin(), block.begin() + got * reader.info().channels);
    }
    return all;
}

TEST(WavFileTest, RoundTripEveryFormat) {
    const struct {
        SampleFormat format;
        int channels;
        double step;  // the format's resolution near full scale, so every sample survives exactly
        std::uint32_t tag;
        std::uint32_t bits;
        std::uint32_t dataOffset;
    } table[] = {
        {SampleFormat::Pcm16, 2, 1.0 / 32768, 1, 16, 44},
        {SampleFormat::Pcm24, 1, 1.0 / 8388608, 1, 24, 44},
        {SampleFormat::Float, 2, 1.0 / 16777216, 3, 32, 58},
        {SampleFormat::Double, 1, 1.0 / 9007199254740992, 3, 64, 58},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(sampleFormatName(row.format));
        const std::string path = std::string("roundtrip_") + sampleFormatName(row.format) + ".wav";
        // 101 frames: an odd data size for 24-bit mono, which needs a pad byte.
        std::vector<double> samples;
        for (int i = 0; i < 101 * row.channels; ++i)
            samples.push_back((i * 7919 % 2001 - 1000) / 1024.0 + (i % 7) * row.step);
        samples[0] = -1.0;
        samples[1] = 1.0 - row.step;
        ASSERT_TRUE(writeFile(path, infoOf(row.channels, 48000, row.format), std::nullopt, samples));

        const Bytes b = readBytes(path);
        const std::uint32_t dataBytes = 101 * static_cast<std::uint32_t>(row.channels) * row.bits / 8;
        ASSERT_EQ(b.size(), row.dataOffset + dataBytes + (dataBytes & 1));
        EXPECT_EQ(le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(le(b, 20, 2), row.tag);
        EXPECT_EQ(le(b, 22, 2), static_cast<std::uint32_t>(row.channels));
        EXPECT_EQ(le(b, 24, 4), 48000u);
        EXPECT_EQ(le(b, 28, 4), 48000u * static_cast<std::uint32_t>(row.channels) * row.bits / 8);
        EXPECT_EQ(le(b, 34, 2), row.bits);
        EXPECT_EQ(le(b, row.dataOffset - 4, 4), dataBytes);
        if (row.tag == 3) {
            EXPECT_EQ(le(b, 46, 4), 101u);  // frames in the fact chunk
        }

        std::string error;
        auto reader = openAudioReader(path, error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->info().channels, row.channels);
        EXPECT_EQ(reader->info().sampleRate, 48000);
        EXPECT_EQ(reader->info().frames, 101);
        EXPECT_EQ(reader->info().format, row.format);
        EXPECT_EQ(readAll(*reader), samples);
        EXPECT_EQ(reader->reads16(), row.format == SampleFormat::Pcm16);
        if (reader->reads16()) {
            reader = openAudioReader(path, error);
            ASSERT_TRUE(reader) << error;
            std::vector<std::int16_t> values(samples.size());
            EXPECT_EQ(reader->read16(values.data(), 101, error), 101) << error;
            for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(values[i] / 32768.0, samples[i]) << i;
        }
        std::remove(path.c_str());
    }
}

TEST(WavFileTest, PcmSaturatesAndRounds) {
    const double nan = std::nan("");
    const std::vector<double> in = {1.5, -1.5, 1.0, -1.0, nan, 2.5 / 32768, -2.5 / 32768, 0.6 / 8388608};
    // Rounding works on the 32-bit value; the lower bytes are dropped.
    const std::vector<double> pcm16 = {32767.0 / 32768, -1.0, 32767.0 / 32768, -1.0, 0.0,
                                       2.0 / 32768, -3.0 / 32768, 0.0};
    const std::vector<double> pcm24 = {8388607.0 / 8388608, -1.0, 8388607.0 / 8388608, -1.0, 0.0,
                                       640.0 / 8388608, -640.0 / 8388608, 0.0};
    for (const auto& [format, expected] :
         {std::pair{SampleFormat::Pcm16, pcm16}, std::pair{SampleFormat::Pcm24, pcm24}}) {
        SCOPED_TRACE(sampleFormatName(format));
        ASSERT_TRUE(writeFile("clip.wav", infoOf(1, 44100, SampleFormat::Float), format, in));
        std::string error;
        auto reader = openAudioReader("clip.wav", error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(readAll(*reader), expected);
    }
    std::remove("clip.wav");
}

TEST(WavFileTest, WritesOnlyWavNames) {
    std::string error;
    EXPECT_FALSE(
        createAudioWriter("x.tmp", "out.flac", infoOf(1, 44100, SampleFormat::Pcm16), std::nullopt, error));
    EXPECT_NE(error.find(".wav"), std::string::npos);
    EXPECT_TRUE(
        createAudioWriter("x.tmp", "OUT.WAV", infoOf(1, 44100, SampleFormat::Pcm16), std::nullopt, error));
    std::remove("x.tmp");
}

// A header with the fields a test changes; `build` lays it out.
struct Header {
    std::uint32_t formatTag = 1;
    std::uint32_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint32_t bits = 16;
    std::uint32_t blockAlign = 4;
    bool extensible = false;
    std::uint32_t subTag = 1;
    std::uint32_t cbSize = 22;
    std::uint32_t validBits = 16;
    bool goodGuid = true;
    std::uint32_t dataFrames = 3;  // claimed
    std::uint32_t framesPresent = 3;
    bool junkFirst = true;  // an odd-sized chunk before fmt, to be skipped

    Bytes build() const {
        Bytes b;
        tag(b, "RIFF");
        put(b, 0, 4);
        tag(b, "WAVE");
        if (junkFirst) {
            tag(b, "LIST");
            put(b, 3, 4);
            for (unsigned char c : {'a', 'b', 'c', '\0'}) b.push_back(c);  // three bytes and the pad
        }
        tag(b, "fmt ");
        put(b, extensible ? 40 : 16, 4);
        put(b, extensible ? 0xFFFE : formatTag, 2);
        put(b, channels, 2);
        put(b, rate, 4);
        put(b, rate * blockAlign, 4);
        put(b, blockAlign, 2);
        put(b, bits, 2);
        if (extensible) {
            put(b, cbSize, 2);
            put(b, validBits, 2);
            put(b, 3, 4);  // channel mask
            put(b, subTag, 2);
            const unsigned char tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
            for (unsigned char c : tail) b.push_back(c);
            if (!goodGuid) b.back() ^= 1;
        }
        tag(b, "data");
        put(b, dataFrames * blockAlign, 4);
        for (std::uint32_t i = 0; i < framesPresent * blockAlign; ++i)
            b.push_back(static_cast<unsigned char>(i * 37));
        const auto riff = static_cast<std::uint32_t>(b.size() - 8);
        for (int i = 0; i < 4; ++i)
            b[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(riff >> (8 * i));
        return b;
    }
};

TEST(WavFileTest, ReadsExtensibleAndTruncatedData) {
    const struct {
        const char* what;
        std::function<void(Header&)> change;
        SampleFormat format;
        std::int64_t framesRead;
    } table[] = {
        {"extensible PCM", [](Header& h) { h.extensible = true; }, SampleFormat::Pcm16, 3},
        {"extensible 20 of 24 bits",
         [](Header& h) {
             h.extensible = true;
             h.bits = 24;
             h.validBits = 20;
             h.blockAlign = 6;
         },
         SampleFormat::Pcm24, 3},
        {"extensible float",
         [](Header& h) {
             h.extensible = true;
             h.subTag = 3;
             h.bits = h.validBits = 32;
             h.blockAlign = 8;
         },
         SampleFormat::Float, 3},
        {"data shorter than claimed", [](Header& h) { h.dataFrames = 1000; }, SampleFormat::Pcm16, 3},
        {"a partial last frame",
         [](Header& h) {
             h.dataFrames = 1000;
             h.framesPresent = 3;
         },
         SampleFormat::Pcm16, 3},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        Header h;
        row.change(h);
        Bytes bytes = h.build();
        if (std::string(row.what) == "a partial last frame") bytes.push_back(1);
        writeBytes("good.wav", bytes);
        std::string error;
        auto reader = openAudioReader("good.wav", error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->info().format, row.format);
        EXPECT_EQ(static_cast<std::int64_t>(readAll(*reader).size()), row.framesRead * 2);
    }
    std::remove("good.wav");
}

// The good header with one change.
Bytes header(const std::function<void(Header&)>& change) {
    Header h;
    change(h);
    return h.build();
}

Bytes extensible(const std::function<void(Header&)>& change) {
    return header([&](Header& h) {
        h.extensible = true;
        change(h);
    });
}

Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

Bytes patched(Bytes b, std::size_t at, unsigned char value) {
    b[at] = value;
    return b;
}

// "RIFF", a size and "WAVE", then one chunk header.
Bytes riffWith(const char* chunk, std::uint32_t size) {
    Bytes b;
    tag(b, "RIFF");
    put(b, 12, 4);
    tag(b, "WAVE");
    tag(b, chunk);
    put(b, size, 4);
    return b;
}

TEST(WavFileTest, BrokenFiles) {
    const Bytes good = Header().build();
    const Bytes noJunk = header([](Header& h) { h.junkFirst = false; });
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } table[] = {
        {"empty", Bytes(), "not a WAV file"},
        {"not RIFF", patched(good, 3, 'X'), "not a WAV file"},
        {"not WAVE", patched(good, 8, 'A'), "not a WAV file"},
        {"no chunks", cut(good, 12), "no fmt chunk"},
        {"fmt but no data", cut(noJunk, 36), "no data chunk"},
        {"data before fmt", riffWith("data", 0), "data chunk before the fmt chunk"},
        {"fmt too short", cut(riffWith("fmt ", 14), 34), "fmt chunk too short"},
        {"fmt too long", riffWith("fmt ", 100000), "fmt chunk too long"},
        {"fmt cut off", cut(noJunk, 30), "truncated fmt chunk"},
        {"skipped chunk runs past the end", riffWith("LIST", 0xFFFFFFF0u), "no fmt chunk"},
        {"ADPCM", header([](Header& h) { h.formatTag = 2; }),
         "unsupported sample format (tag 0x0002, 16 bits)"},
        {"8-bit PCM", header([](Header& h) { h.bits = 8, h.blockAlign = 2; }), "unsupported sample format"},
        {"32-bit PCM", header([](Header& h) { h.bits = 32, h.blockAlign = 8; }), "unsupported sample format"},
        {"16-bit float", header([](Header& h) { h.formatTag = 3; }), "unsupported sample format"},
        {"no channels", header([](Header& h) { h.channels = 0, h.blockAlign = 0; }), "no channels"},
        {"rate 0", header([](Header& h) { h.rate = 0; }), "bad sample rate"},
        {"rate over 2^31", header([](Header& h) { h.rate = 0x80000000u; }), "bad sample rate"},
        {"block align", header([](Header& h) { h.blockAlign = 3; }), "block size does not match"},
        {"extensible too short", extensible([](Header& h) { h.cbSize = 0; }),
         "extensible fmt chunk too short"},
        {"extensible GUID", extensible([](Header& h) { h.goodGuid = false; }),
         "unknown extensible sub-format"},
        {"extensible valid bits", extensible([](Header& h) { h.validBits = 17; }), "more valid bits"},
        {"extensible ADPCM", extensible([](Header& h) { h.subTag = 2; }), "unsupported sample format"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        writeBytes("broken.wav", row.bytes);
        std::string error;
        EXPECT_FALSE(openAudioReader("broken.wav", error));
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }
    std::remove("broken.wav");

    std::string error;
    EXPECT_FALSE(openAudioReader("no/such/file.wav", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
