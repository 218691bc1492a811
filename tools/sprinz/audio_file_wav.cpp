// WAV files for builds without libsndfile: 16- and 24-bit PCM, 32- and
// 64-bit IEEE float, with plain or WAVE_FORMAT_EXTENSIBLE headers on input.
// PCM is scaled and clipped the way libsndfile does it, so the Windows and
// Linux builds write the same samples.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio_file.h"

namespace sprinz::tool {

namespace {

constexpr std::uint16_t kTagPcm = 0x0001;
constexpr std::uint16_t kTagFloat = 0x0003;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// The fourteen bytes after the format tag in an extensible sub-format GUID.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint32_t kMaxFmtSize = 4096;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

constexpr int bytesPerSample(SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16: return 2;
    case SampleFormat::Pcm24: return 3;
    case SampleFormat::Float: return 4;
    case SampleFormat::Double: return 8;
    case SampleFormat::Other: break;
    }
    return 0;
}

std::string systemError() { return std::strerror(errno); }

// Seeks in steps, since a chunk may be longer than a `long` on Windows.
bool skip(std::FILE* f, std::uint64_t bytes) {
    while (bytes > 0) {
        const long step = static_cast<long>(bytes < (1u << 30) ? bytes : (1u << 30));
        if (std::fseek(f, step, SEEK_CUR) != 0) return false;
        bytes -= static_cast<std::uint64_t>(step);
    }
    return true;
}

inline double decode(const unsigned char* p, SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16:
        return static_cast<std::int16_t>(le16(p)) * (1.0 / 32768.0);
    case SampleFormat::Pcm24: {
        // Assembled in the top three bytes so the sign comes for free.
        const auto v = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                                 (static_cast<std::uint32_t>(p[1]) << 16) |
                                                 (static_cast<std::uint32_t>(p[2]) << 24));
        return v * (1.0 / 2147483648.0);
    }
    case SampleFormat::Float: {
        const std::uint32_t bits = le32(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    case SampleFormat::Double: {
        const std::uint64_t bits = le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    case SampleFormat::Other: break;
    }
    return 0.0;
}

// libsndfile's clipping conversion, for every PCM width: scale to the full
// 32-bit range, saturate, round to nearest even, then keep the top bytes.
std::int32_t toInt32(double x) {
    const double v = x * 2147483648.0;
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(std::llrint(v));
}

inline void encode(double x, SampleFormat format, unsigned char* p) {
    switch (format) {
    case SampleFormat::Pcm16: {
        const auto v = static_cast<std::uint32_t>(toInt32(x));
        p[0] = static_cast<unsigned char>(v >> 16);
        p[1] = static_cast<unsigned char>(v >> 24);
        return;
    }
    case SampleFormat::Pcm24: {
        const auto v = static_cast<std::uint32_t>(toInt32(x));
        p[0] = static_cast<unsigned char>(v >> 8);
        p[1] = static_cast<unsigned char>(v >> 16);
        p[2] = static_cast<unsigned char>(v >> 24);
        return;
    }
    case SampleFormat::Float: {
        const float f = static_cast<float>(x);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
        return;
    }
    case SampleFormat::Double: {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
        return;
    }
    case SampleFormat::Other: return;
    }
}

// Whole buffers, the format chosen once and not per sample.
template <SampleFormat Format>
void decodeRun(const unsigned char* raw, double* out, std::size_t samples) {
    constexpr std::size_t step = static_cast<std::size_t>(bytesPerSample(Format));
    for (std::size_t i = 0; i < samples; ++i) out[i] = decode(raw + i * step, Format);
}

void decodeAll(const unsigned char* raw, double* out, std::size_t samples, SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16: return decodeRun<SampleFormat::Pcm16>(raw, out, samples);
    case SampleFormat::Pcm24: return decodeRun<SampleFormat::Pcm24>(raw, out, samples);
    case SampleFormat::Float: return decodeRun<SampleFormat::Float>(raw, out, samples);
    case SampleFormat::Double: return decodeRun<SampleFormat::Double>(raw, out, samples);
    case SampleFormat::Other: return;
    }
}

template <SampleFormat Format>
void encodeRun(const double* in, unsigned char* raw, std::size_t samples) {
    constexpr std::size_t step = static_cast<std::size_t>(bytesPerSample(Format));
    for (std::size_t i = 0; i < samples; ++i) encode(in[i], Format, raw + i * step);
}

void encodeAll(const double* in, unsigned char* raw, std::size_t samples, SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16: return encodeRun<SampleFormat::Pcm16>(in, raw, samples);
    case SampleFormat::Pcm24: return encodeRun<SampleFormat::Pcm24>(in, raw, samples);
    case SampleFormat::Float: return encodeRun<SampleFormat::Float>(in, raw, samples);
    case SampleFormat::Double: return encodeRun<SampleFormat::Double>(in, raw, samples);
    case SampleFormat::Other: return;
    }
}

// Reads the fields of a fmt chunk into `info`; answers an error text or "".
std::string parseFmt(const unsigned char* p, std::uint32_t size, AudioInfo& info) {
    if (size < 16) return "fmt chunk too short";
    std::uint16_t tag = le16(p);
    const std::uint16_t channels = le16(p + 2);
    const std::uint32_t rate = le32(p + 4);
    const std::uint16_t blockAlign = le16(p + 12);
    const std::uint16_t bits = le16(p + 14);
    if (tag == kTagExtensible) {
        if (size < 40 || le16(p + 16) < 22) return "extensible fmt chunk too short";
        if (le16(p + 18) > bits) return "more valid bits than the container holds";
        if (std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0) return "unknown extensible sub-format";
        tag = le16(p + 24);
    }
    if (tag == kTagPcm && bits == 16) {
        info.format = SampleFormat::Pcm16;
    } else if (tag == kTagPcm && bits == 24) {
        info.format = SampleFormat::Pcm24;
    } else if (tag == kTagFloat && bits == 32) {
        info.format = SampleFormat::Float;
    } else if (tag == kTagFloat && bits == 64) {
        info.format = SampleFormat::Double;
    } else {
        char text[120];
        std::snprintf(text, sizeof text,
                      "unsupported sample format (tag 0x%04x, %u bits); this build reads 16- and "
                      "24-bit PCM, float and double",
                      tag, bits);
        return text;
    }
    if (channels == 0) return "no channels";
    if (rate == 0 || rate > 0x7FFFFFFFu) return "bad sample rate";
    if (blockAlign != channels * bytesPerSample(info.format)) return "block size does not match the format";
    info.channels = channels;
    info.sampleRate = static_cast<int>(rate);
    return "";
}

class WavReader : public AudioReader {
public:
    std::string open(const std::string& path) {
        file_.reset(std::fopen(path.c_str(), "rb"));
        if (!file_) return systemError();
        unsigned char head[12];
        if (std::fread(head, 1, sizeof head, file_.get()) != sizeof head ||
            std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
            return "not a WAV file";
        bool haveFmt = false;
        for (;;) {
            unsigned char chunk[8];
            if (std::fread(chunk, 1, sizeof chunk, file_.get()) != sizeof chunk)
                return haveFmt ? "no data chunk" : "no fmt chunk";
            const std::uint32_t size = le32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                if (size > kMaxFmtSize) return "fmt chunk too long";
                std::vector<unsigned char> fmt(size);
                if (std::fread(fmt.data(), 1, size, file_.get()) != size) return "truncated fmt chunk";
                const std::string why = parseFmt(fmt.data(), size, info_);
                if (!why.empty()) return why;
                if ((size & 1) != 0 && !skip(file_.get(), 1)) return "truncated fmt chunk";
                haveFmt = true;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (!haveFmt) return "data chunk before the fmt chunk";
                frameBytes_ = static_cast<std::size_t>(info_.channels) *
                              static_cast<std::size_t>(bytesPerSample(info_.format));
                framesLeft_ = size / frameBytes_;
                info_.frames = static_cast<std::int64_t>(framesLeft_);
                return "";
            } else if (!skip(file_.get(), size + (size & 1u))) {
                return "truncated chunk";
            }
        }
    }

    const AudioInfo& info() const override { return info_; }

    std::int64_t read(double* interleaved, std::int64_t frames, std::string& error) override {
        const std::int64_t whole = readRaw(frames, error);
        if (whole > 0)
            decodeAll(raw_.data(), interleaved, static_cast<std::size_t>(whole) * static_cast<std::size_t>(info_.channels),
                      info_.format);
        return whole;
    }

    bool reads16() const override { return info_.format == SampleFormat::Pcm16; }

    std::int64_t read16(std::int16_t* interleaved, std::int64_t frames, std::string& error) override {
        const std::int64_t whole = readRaw(frames, error);
        const std::size_t samples = whole > 0 ? static_cast<std::size_t>(whole) * static_cast<std::size_t>(info_.channels) : 0;
        for (std::size_t i = 0; i < samples; ++i) interleaved[i] = static_cast<std::int16_t>(le16(raw_.data() + 2 * i));
        return whole;
    }

private:
    // Reads up to `frames` frames' bytes into raw_; answers the whole frames
    // read or -1.
    std::int64_t readRaw(std::int64_t frames, std::string& error) {
        const std::uint64_t want =
            frames < 0 ? 0 : std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), framesLeft_);
        raw_.resize(want * frameBytes_);
        const std::size_t got = std::fread(raw_.data(), 1, raw_.size(), file_.get());
        if (got < raw_.size()) {
            if (std::ferror(file_.get())) {
                error = systemError();
                return -1;
            }
            framesLeft_ = 0;  // a truncated file ends where its data ends
        } else {
            framesLeft_ -= want;
        }
        return static_cast<std::int64_t>(got / frameBytes_);
    }

    File file_;
    AudioInfo info_;
    std::size_t frameBytes_ = 0;
    std::uint64_t framesLeft_ = 0;
    std::vector<unsigned char> raw_;
};

class WavWriter : public AudioWriter {
public:
    std::string open(const std::string& path, const AudioInfo& like, SampleFormat format) {
        format_ = format;
        channels_ = like.channels;
        sampleRate_ = like.sampleRate;
        frameBytes_ =
            static_cast<std::uint64_t>(channels_) * static_cast<std::uint64_t>(bytesPerSample(format));
        file_.reset(std::fopen(path.c_str(), "wb"));
        if (!file_) return systemError();
        const std::vector<unsigned char> head = header();
        if (std::fwrite(head.data(), 1, head.size(), file_.get()) != head.size()) return systemError();
        return "";
    }

    SampleFormat format() const override { return format_; }

    bool write(const double* interleaved, std::int64_t frames, std::string& error) override {
        if (frames <= 0) return true;
        const std::uint64_t bytes = static_cast<std::uint64_t>(frames) * frameBytes_;
        // Every size field is 32 bits wide.
        const std::uint64_t limit = 0xFFFFFFFFull - 64;
        if (bytes > limit - dataBytes_) {
            error = "the output passes the 4 GiB size limit of WAV files";
            return false;
        }
        raw_.resize(static_cast<std::size_t>(bytes));
        encodeAll(interleaved, raw_.data(), static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_),
                  format_);
        if (std::fwrite(raw_.data(), 1, raw_.size(), file_.get()) != raw_.size()) {
            error = systemError();
            return false;
        }
        dataBytes_ += bytes;
        return true;
    }

    bool finish(std::string& error) override {
        bool ok = true;
        if ((dataBytes_ & 1) != 0) ok = std::fputc(0, file_.get()) != EOF;
        const std::vector<unsigned char> head = header();
        ok = ok && std::fseek(file_.get(), 0, SEEK_SET) == 0 &&
             std::fwrite(head.data(), 1, head.size(), file_.get()) == head.size();
        ok = ok && std::fflush(file_.get()) == 0;
        if (!ok) error = systemError();
        if (std::fclose(file_.release()) != 0 && ok) {
            error = systemError();
            ok = false;
        }
        return ok;
    }

private:
    std::vector<unsigned char> header() const {
        const bool isFloat = format_ == SampleFormat::Float || format_ == SampleFormat::Double;
        const int bits = 8 * bytesPerSample(format_);
        const auto blockAlign = static_cast<std::uint32_t>(frameBytes_);
        const auto frames = static_cast<std::uint32_t>(frameBytes_ != 0 ? dataBytes_ / frameBytes_ : 0);
        std::vector<unsigned char> h;
        putTag(h, "RIFF");
        put32(h, 0);  // filled in below
        putTag(h, "WAVE");
        putTag(h, "fmt ");
        put32(h, isFloat ? 18 : 16);
        put16(h, isFloat ? kTagFloat : kTagPcm);
        put16(h, static_cast<std::uint32_t>(channels_));
        put32(h, static_cast<std::uint32_t>(sampleRate_));
        put32(h, static_cast<std::uint32_t>(sampleRate_) * blockAlign);
        put16(h, blockAlign);
        put16(h, static_cast<std::uint32_t>(bits));
        if (isFloat) {
            put16(h, 0);  // no extension
            putTag(h, "fact");
            put32(h, 4);
            put32(h, frames);
        }
        putTag(h, "data");
        put32(h, static_cast<std::uint32_t>(dataBytes_));
        const std::uint64_t riff = h.size() - 8 + dataBytes_ + (dataBytes_ & 1);
        for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
        return h;
    }

    File file_;
    SampleFormat format_ = SampleFormat::Pcm16;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::uint64_t frameBytes_ = 0;
    std::uint64_t dataBytes_ = 0;
    std::vector<unsigned char> raw_;
};

bool hasWavExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == "wav" || ext == "wave";
}

}  // namespace

std::unique_ptr<AudioReader> openAudioReader(const std::string& path, std::string& error) {
    auto reader = std::make_unique<WavReader>();
    error = reader->open(path);
    if (!error.empty()) return nullptr;
    return reader;
}

std::unique_ptr<AudioWriter> createAudioWriter(const std::string& path, const std::string& typeName,
                                               const AudioInfo& like,
                                               std::optional<SampleFormat> format,
                                               std::string& error) {
    if (!hasWavExtension(typeName)) {
        error = "this build writes WAV files only; give the output a .wav name";
        return nullptr;
    }
    SampleFormat chosen = format.value_or(like.format);
    if (bytesPerSample(chosen) == 0) chosen = SampleFormat::Pcm16;
    auto writer = std::make_unique<WavWriter>();
    error = writer->open(path, like, chosen);
    if (!error.empty()) return nullptr;
    return writer;
}

const char* audioFileHelp() {
    return "This build reads and writes WAV files: 16- and 24-bit PCM, 32-bit float and\n"
           "64-bit double samples (extensible headers too on input). OUT must end in .wav.\n";
}

}  // namespace sprinz::tool
