// Audio files through libsndfile: any type it reads; the output type comes
// from the output name's extension.

#include <sndfile.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "audio_file.h"
#include "platform/host_services.h"

namespace sprinz::tool {

namespace {

SampleFormat fromSubtype(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16: return SampleFormat::Pcm16;
    case SF_FORMAT_PCM_24: return SampleFormat::Pcm24;
    case SF_FORMAT_FLOAT: return SampleFormat::Float;
    case SF_FORMAT_DOUBLE: return SampleFormat::Double;
    default: return SampleFormat::Other;
    }
}

int toSubtype(SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16: return SF_FORMAT_PCM_16;
    case SampleFormat::Pcm24: return SF_FORMAT_PCM_24;
    case SampleFormat::Float: return SF_FORMAT_FLOAT;
    case SampleFormat::Double: return SF_FORMAT_DOUBLE;
    case SampleFormat::Other: break;
    }
    return 0;
}

std::string lowerExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

struct TypeChoice {
    int major = 0;
    int preferredSubtype = 0;  // 0: none
};

// Extensions that several types share or that the library's list lacks come
// first; then the library's own list.
TypeChoice typeForName(const std::string& name) {
    struct Alias {
        const char* ext;
        int major;
        int subtype;
    };
    static const Alias aliases[] = {
        {"wav", SF_FORMAT_WAV, 0},   {"wave", SF_FORMAT_WAV, 0},
        {"aif", SF_FORMAT_AIFF, 0},  {"aiff", SF_FORMAT_AIFF, 0},
        {"aifc", SF_FORMAT_AIFF, 0}, {"ogg", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
        {"oga", SF_FORMAT_OGG, SF_FORMAT_VORBIS}, {"opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
        {"mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
    };
    const std::string ext = lowerExtension(name);
    if (ext.empty()) return {};
    for (const Alias& a : aliases)
        if (ext == a.ext) return {a.major, a.subtype};
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info;
        std::memset(&info, 0, sizeof info);
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) != 0) continue;
        if (info.extension != nullptr && ext == info.extension) return {info.format, 0};
    }
    return {};
}

bool fits(int major, int subtype, const AudioInfo& like) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.format = major | subtype;
    info.channels = like.channels;
    info.samplerate = like.sampleRate;
    return subtype != 0 && sf_format_check(&info) != 0;
}

// The input's subtype where the type holds it, else the first that fits of
// a short list of likely ones, else of every subtype the library knows.
int chooseSubtype(const TypeChoice& type, const AudioInfo& like) {
    std::vector<int> order = {like.backendFormat & SF_FORMAT_SUBMASK, type.preferredSubtype,
                              SF_FORMAT_FLOAT, SF_FORMAT_PCM_24, SF_FORMAT_PCM_16};
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info;
        std::memset(&info, 0, sizeof info);
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE, &info, sizeof info) == 0)
            order.push_back(info.format & SF_FORMAT_SUBMASK);
    }
    for (int subtype : order)
        if (fits(type.major, subtype, like)) return subtype;
    return 0;
}

// The file under the library, through a stdio stream with a large buffer:
// the library's own file layer reads and writes in 8 KiB pieces, one system
// call each, where this makes them 1 MiB.
class BufferedFile {
public:
    static constexpr std::size_t kBuffer = std::size_t(1) << 20;

    ~BufferedFile() { close(); }

    // Answers "" or the system's text for the failure.
    std::string open(const std::string& path, bool write) {
        file_ = std::fopen(path.c_str(), write ? "wb+" : "rb");
        if (file_ == nullptr) return std::strerror(errno);
        writing_ = write;
        buffer_.reset(new char[kBuffer]);
        std::setvbuf(file_, buffer_.get(), _IOFBF, kBuffer);
        // Only after a seek does the stream know where it is: then it tells
        // the position and seeks within its buffer without the system.
        if (fseeko(file_, 0, SEEK_SET) != 0) return std::strerror(errno);
        return "";
    }

    // Answers 0, or the errno of a failed flush or close.
    int close() {
        if (file_ == nullptr) return 0;
        int code = std::fflush(file_) == 0 ? 0 : errno;
        if (std::fclose(file_) != 0 && code == 0) code = errno != 0 ? errno : EIO;
        file_ = nullptr;
        return code;
    }

    void startWriteBack() { writtenBack_ = platform::startWriteBack(file_, writtenBack_); }

    static SF_VIRTUAL_IO& calls() {
        static SF_VIRTUAL_IO io = {&length, &seek, &read, &write, &tell};
        return io;
    }

private:
    static BufferedFile& of(void* self) { return *static_cast<BufferedFile*>(self); }
    static sf_count_t length(void* self) {
        std::FILE* f = of(self).file_;
        // A written file's size counts what is still in the buffer; flushing
        // a read one would drop its buffer.
        if (of(self).writing_) std::fflush(f);
        struct stat st;
        return fstat(fileno(f), &st) == 0 ? static_cast<sf_count_t>(st.st_size) : -1;
    }
    // A seek only says where the next read or write happens. The library
    // looks at the end of the file and comes back, or writes the header
    // and goes to the end to close; done at once, each of those seeks would
    // drop the buffer, and the next read would fill it again.
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        BufferedFile& b = of(self);
        sf_count_t base = 0;
        if (whence == SEEK_CUR) {
            base = tell(self);
        } else if (whence == SEEK_END) {
            base = length(self);
        } else if (whence != SEEK_SET) {
            return -1;
        }
        if (base < 0 || offset < -base) return -1;
        b.seekTo_ = base + offset;
        return b.seekTo_;
    }
    // Makes a seek asked for happen; false when it cannot.
    bool settle() {
        if (seekTo_ < 0) return true;
        const bool ok = fseeko(file_, static_cast<off_t>(seekTo_), SEEK_SET) == 0;
        seekTo_ = -1;
        return ok;
    }
    static sf_count_t read(void* ptr, sf_count_t count, void* self) {
        BufferedFile& b = of(self);
        if (count <= 0 || !b.settle()) return 0;
        return static_cast<sf_count_t>(std::fread(ptr, 1, static_cast<std::size_t>(count), b.file_));
    }
    static sf_count_t write(const void* ptr, sf_count_t count, void* self) {
        BufferedFile& b = of(self);
        if (count <= 0 || !b.settle()) return 0;
        return static_cast<sf_count_t>(std::fwrite(ptr, 1, static_cast<std::size_t>(count), b.file_));
    }
    static sf_count_t tell(void* self) {
        const BufferedFile& b = of(self);
        return b.seekTo_ >= 0 ? b.seekTo_ : static_cast<sf_count_t>(ftello(b.file_));
    }

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::int64_t writtenBack_ = 0;  // where the next write-back starts
    sf_count_t seekTo_ = -1;        // a seek not made yet, or -1
    bool writing_ = false;
};

// The types that store PCM and float samples as they are, where the
// library's 16-bit reads and float writes copy them, with its byte order.
bool plainPcm(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_AIFF || major == SF_FORMAT_W64 ||
           major == SF_FORMAT_RF64 || major == SF_FORMAT_CAF;
}

class SndReader : public AudioReader {
public:
    ~SndReader() override {
        if (file_ != nullptr) sf_close(file_);
    }

    std::string open(const std::string& path) {
        SF_INFO info;
        std::memset(&info, 0, sizeof info);
        // The library's text for a missing file is clumsy; the system's is not.
        const std::string why = stream_.open(path, false);
        if (!why.empty()) return why;
        file_ = sf_open_virtual(&BufferedFile::calls(), SFM_READ, &info, &stream_);
        if (file_ == nullptr) return sf_strerror(nullptr);
        info_.channels = info.channels;
        info_.sampleRate = info.samplerate;
        info_.frames = info.frames;
        info_.format = fromSubtype(info.format);
        info_.backendFormat = info.format;
        return "";
    }

    const AudioInfo& info() const override { return info_; }

    std::int64_t read(double* interleaved, std::int64_t frames, std::string& error) override {
        return checked(sf_readf_double(file_, interleaved, frames), frames, error);
    }

    // The plain PCM types, whose 16-bit reads copy the stored values and
    // whose double reads scale them by 1 / 32768.
    bool reads16() const override { return info_.format == SampleFormat::Pcm16 && plainPcm(info_.backendFormat); }

    std::int64_t read16(std::int16_t* interleaved, std::int64_t frames, std::string& error) override {
        return checked(sf_readf_short(file_, interleaved, frames), frames, error);
    }

private:
    std::int64_t checked(sf_count_t got, std::int64_t frames, std::string& error) {
        if (got < frames && sf_error(file_) != SF_ERR_NO_ERROR) {
            error = sf_strerror(file_);
            return -1;
        }
        return got;
    }

    BufferedFile stream_;  // outlives the library's handle on it
    SNDFILE* file_ = nullptr;
    AudioInfo info_;
};

class SndWriter : public AudioWriter {
public:
    ~SndWriter() override {
        if (file_ != nullptr) sf_close(file_);
    }

    std::string open(const std::string& path, int format, const AudioInfo& like) {
        SF_INFO info;
        std::memset(&info, 0, sizeof info);
        info.format = format;
        info.channels = like.channels;
        info.samplerate = like.sampleRate;
        const std::string why = stream_.open(path, true);
        if (!why.empty()) return why;
        file_ = sf_open_virtual(&BufferedFile::calls(), SFM_WRITE, &info, &stream_);
        if (file_ == nullptr) return sf_strerror(nullptr);
        format_ = fromSubtype(format);
        plain_ = plainPcm(format);
        // Saturate instead of wrapping around; and no PEAK chunk, whose time
        // stamp would make two identical renders differ.
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
        return "";
    }

    SampleFormat format() const override { return format_; }

    bool write(const double* interleaved, std::int64_t frames, std::string& error) override {
        if (sf_writef_double(file_, interleaved, frames) != frames) {
            error = sf_strerror(file_);
            return false;
        }
        return true;
    }

    bool writes32() const override { return format_ == SampleFormat::Float && plain_; }

    bool write32(const float* interleaved, std::int64_t frames, std::string& error) override {
        if (sf_writef_float(file_, interleaved, frames) != frames) {
            error = sf_strerror(file_);
            return false;
        }
        return true;
    }

    void startWriteBack() override { stream_.startWriteBack(); }

    bool finish(std::string& error) override {
        const int code = sf_close(file_);
        file_ = nullptr;
        if (code != 0) {
            error = sf_error_number(code);
            return false;
        }
        // What is still in the buffer reaches the file only now.
        if (const int failed = stream_.close()) {
            error = std::strerror(failed);
            return false;
        }
        return true;
    }

private:
    BufferedFile stream_;  // outlives the library's handle on it
    SNDFILE* file_ = nullptr;
    SampleFormat format_ = SampleFormat::Other;
    bool plain_ = false;
};

}  // namespace

std::unique_ptr<AudioReader> openAudioReader(const std::string& path, std::string& error) {
    auto reader = std::make_unique<SndReader>();
    error = reader->open(path);
    if (!error.empty()) return nullptr;
    return reader;
}

std::unique_ptr<AudioWriter> createAudioWriter(const std::string& path, const std::string& typeName,
                                               const AudioInfo& like,
                                               std::optional<SampleFormat> format,
                                               std::string& error) {
    const TypeChoice type = typeForName(typeName);
    if (type.major == 0) {
        error = "cannot tell the file type from the name; use an extension such as .wav, .aiff or .flac";
        return nullptr;
    }
    int subtype = 0;
    if (format) {
        subtype = toSubtype(*format);
        if (!fits(type.major, subtype, like)) {
            error = std::string("this file type cannot hold ") + sampleFormatName(*format) + " samples";
            return nullptr;
        }
    } else {
        subtype = chooseSubtype(type, like);
        if (subtype == 0) {
            error = "this file type cannot hold this audio";
            return nullptr;
        }
    }
    auto writer = std::make_unique<SndWriter>();
    error = writer->open(path, type.major | subtype, like);
    if (!error.empty()) return nullptr;
    return writer;
}

const char* audioFileHelp() {
    return "IN may be any file libsndfile reads. OUT's type follows its extension (.wav,\n"
           ".aiff, .flac, .ogg, .caf, .w64, .rf64, ...).\n";
}

}  // namespace sprinz::tool
