// Reading and writing audio files. One backend is built per target:
// audio_file_sndfile.cpp (libsndfile, every type it knows) or
// audio_file_wav.cpp (WAV only, for builds without libsndfile).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sprinz::tool {

// Sample formats a user can ask for; Other is any the backend keeps but
// cannot name (compressed or companded data, 8-bit PCM, ...).
enum class SampleFormat { Pcm16, Pcm24, Float, Double, Other };

inline const char* sampleFormatName(SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16: return "pcm16";
    case SampleFormat::Pcm24: return "pcm24";
    case SampleFormat::Float: return "float";
    case SampleFormat::Double: return "double";
    case SampleFormat::Other: break;
    }
    return "other";
}

struct AudioInfo {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;  // as the header declares it
    SampleFormat format = SampleFormat::Other;
    int backendFormat = 0;  // the backend's own code, so an output can keep it
};

class AudioReader {
public:
    virtual ~AudioReader() = default;
    virtual const AudioInfo& info() const = 0;
    // Reads up to `frames` interleaved frames, PCM scaled to -1..1. Answers
    // the frames read (0 at the end) or -1 with `error` set.
    virtual std::int64_t read(double* interleaved, std::int64_t frames, std::string& error) = 0;
    // Whether read16 may be called: 16-bit PCM whose stored values the
    // backend hands out as they are, each value v meaning exactly the
    // v / 32768 that read answers. Either read may follow the other.
    virtual bool reads16() const { return false; }
    // As read, the 16-bit values themselves.
    virtual std::int64_t read16(std::int16_t* /*interleaved*/, std::int64_t /*frames*/, std::string& error) {
        error = "no 16-bit reads";
        return -1;
    }
};

class AudioWriter {
public:
    virtual ~AudioWriter() = default;
    virtual SampleFormat format() const = 0;
    // Writes interleaved frames; PCM is clipped to its range.
    virtual bool write(const double* interleaved, std::int64_t frames, std::string& error) = 0;
    // Whether write32 may be called: 32-bit float samples that the backend
    // stores as given, so that a float written there gives the bytes that
    // the same value gives through write. Either write may follow the other.
    virtual bool writes32() const { return false; }
    // As write, from floats; a NaN must come quiet, as it would through a
    // double.
    virtual bool write32(const float* /*interleaved*/, std::int64_t /*frames*/, std::string& error) {
        error = "no 32-bit writes";
        return false;
    }
    // Asks the system to start writing out what is written so far, so that
    // finishing and moving the file has less to do; an error shows later.
    virtual void startWriteBack() {}
    // Completes the headers and closes the file.
    virtual bool finish(std::string& error) = 0;
};

std::unique_ptr<AudioReader> openAudioReader(const std::string& path, std::string& error);

// Creates `path` with the type that `typeName`'s extension names (the two
// differ when writing under a temporary name), the channels and rate of
// `like`, and `format`, or the format of `like` where the type allows it.
std::unique_ptr<AudioWriter> createAudioWriter(const std::string& path, const std::string& typeName,
                                               const AudioInfo& like,
                                               std::optional<SampleFormat> format,
                                               std::string& error);

// One help paragraph on the file types this build reads and writes.
const char* audioFileHelp();

}  // namespace sprinz::tool
