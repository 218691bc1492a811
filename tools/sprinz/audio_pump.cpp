#include "audio_pump.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "options.h"
#include "platform/host_services.h"

namespace sprinz::tool {

namespace {

// Samples left as the allocator hands them out, not cleared: the pages are
// first touched, and faulted in, by the file thread's first job on the
// span, which writes every sample that is read later.
template <typename T>
struct Samples {
    explicit Samples(std::size_t n) : values(new T[n]) {}
    T* data() const { return values.get(); }
    T& operator[](std::size_t i) const { return values[i]; }
    std::unique_ptr<T[]> values;
};

// A float as it reaches the file through a double: a NaN made quiet.
inline float asWritten(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if ((bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0) bits |= 0x00400000u;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// One span of the file: as the file holds it and as the effect's pins do.
template <typename Sample>
struct Span {
    // With `as16`, the file comes as 16-bit values (AudioReader::reads16);
    // with `as32`, it goes as floats (AudioWriter::writes32).
    Span(int frames, int channels, PumpPins pins, bool as16, bool as32)
        : interleaved(as16 && as32 ? 0 : static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels)),
          interleaved16(as16 ? static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) : 0),
          interleaved32(as32 ? static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) : 0),
          as16(as16), as32(as32), length(frames) {
        for (int p = 0; p < std::max(pins.inputs, 1); ++p) inputs.emplace_back(static_cast<std::size_t>(frames));
        for (int p = 0; p < pins.outputs; ++p) outputs.emplace_back(static_cast<std::size_t>(frames));
    }

    Samples<double> interleaved;          // the file's frames as doubles, unless both below
    Samples<std::int16_t> interleaved16;  // the input, when it comes as 16-bit values
    Samples<float> interleaved32;         // the output, when it goes as floats
    std::vector<Samples<Sample>> inputs, outputs;
    bool as16, as32;
    std::size_t length;  // frames each buffer holds
    std::int64_t frames = 0;
    int jobs = 0;  // reads and writes posted and not yet done
};

// The thread that reads, converts and writes, one job at a time in the
// order posted. After the first failure it does nothing more.
template <typename Sample>
class FileWorker {
public:
    // Inline, the jobs run as they are posted, on the caller's thread.
    FileWorker(AudioReader& reader, AudioWriter& writer, int span, const std::string& inputName,
               const std::string& outputName, bool runInline)
        : reader_(reader), writer_(writer), span_(span), inputName_(inputName), outputName_(outputName),
          inline_(runInline) {
        if (!inline_) thread_ = std::thread([this] { work(); });
    }

    ~FileWorker() {
        if (inline_) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        posted_.notify_one();
        thread_.join();
    }

    void read(Span<Sample>& s) { post(s, Job::Read); }
    // Writes the span, then refills it with the input after it: one post,
    // so the worker is woken once and finds both jobs.
    void writeThenRead(Span<Sample>& s) { post(s, Job::Write, Job::Read); }

    // Waits until every job on `s` is done; false once anything failed.
    bool wait(Span<Sample>& s) {
        return waitFor([&] { return s.jobs == 0; });
    }

    // Waits until every job is done; false once anything failed.
    bool drain() {
        return waitFor([&] { return queue_.empty() && !working_; });
    }

    // The failure's text, once wait or drain said false.
    std::string error() {
        std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }

private:
    enum class Job { Read, Write };
    struct Posted {
        Job job;
        Span<Sample>* span;
    };

    // Waking a thread costs more than a short job; each side is woken only
    // when it sleeps.
    template <typename Done>
    bool waitFor(Done done) {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_ = true;
        done_.wait(lock, [&] { return done() || failed_; });
        waiting_ = false;
        return !failed_;
    }

    template <typename... Jobs>
    void post(Span<Sample>& s, Jobs... jobs) {
        if (inline_) {
            for (Job job : {jobs...}) {
                if (failed_) return;
                std::string why;
                if (!run({job, &s}, why)) fail(job, why);
            }
            return;
        }
        bool wake;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (Job job : {jobs...}) {
                ++s.jobs;
                queue_.push_back({job, &s});
            }
            wake = idle_;
        }
        if (wake) posted_.notify_one();
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            idle_ = true;
            posted_.wait(lock, [&] { return stopping_ || (!queue_.empty() && !failed_); });
            idle_ = false;
            if (stopping_) return;
            const Posted next = queue_.front();
            queue_.pop_front();
            working_ = true;
            lock.unlock();
            std::string why;
            const bool ok = run(next, why);
            lock.lock();
            working_ = false;
            --next.span->jobs;
            if (!ok) fail(next.job, why);
            if (waiting_) done_.notify_one();
        }
    }

    void fail(Job job, const std::string& why) {
        failed_ = true;
        error_ = job == Job::Read ? "cannot read " + inputName_ + ": " + why : "cannot write " + outputName_ + ": " + why;
    }

    // Runs outside the lock: the span is the worker's until its count drops.
    bool run(const Posted& p, std::string& why) {
        Span<Sample>& s = *p.span;
        const int channels = reader_.info().channels;
        if (p.job == Job::Write) {
            if (s.frames == 0) return true;
            const auto frames = static_cast<std::size_t>(s.frames);
            const auto step = static_cast<std::size_t>(channels);
            const int outputs = static_cast<int>(s.outputs.size());
            for (int c = 0; c < channels; ++c) {
                const Sample* const out = s.outputs[static_cast<std::size_t>(std::min(c, outputs - 1))].data();
                const auto at = static_cast<std::size_t>(c);
                if constexpr (std::is_same<Sample, float>::value) {
                    if (s.as32) {
                        for (std::size_t f = 0; f < frames; ++f) s.interleaved32[f * step + at] = asWritten(out[f]);
                        continue;
                    }
                }
                for (std::size_t f = 0; f < frames; ++f) s.interleaved[f * step + at] = out[f];
            }
            if (s.as32 ? !writer_.write32(s.interleaved32.data(), s.frames, why)
                       : !writer_.write(s.interleaved.data(), s.frames, why))
                return false;
            // On a thread of its own, the file's blocks find their place on
            // disk here, beside the effect, rather than all at once at the
            // end; inline that would only move the wait.
            if (!inline_) writer_.startWriteBack();
            return true;
        }
        const bool as16 = s.as16;
        s.frames = ended_ ? 0
                   : as16 ? reader_.read16(s.interleaved16.data(), span_, why)
                          : reader_.read(s.interleaved.data(), span_, why);
        if (s.frames < 0) {
            s.frames = 0;
            return false;
        }
        ended_ = s.frames == 0;
        const auto frames = static_cast<std::size_t>(s.frames);
        const auto step = static_cast<std::size_t>(channels);
        for (std::size_t pin = 0; pin < s.inputs.size(); ++pin) {
            Sample* const in = s.inputs[pin].data();
            if (pin >= step) {
                std::fill(in, in + frames, Sample(0));
            } else if (as16) {
                // v / 32768 is exact in either type, so this is the value
                // read() gives, rounded once.
                const std::int16_t* const from = s.interleaved16.data() + pin;
                for (std::size_t f = 0; f < frames; ++f) in[f] = static_cast<Sample>(from[f * step]) * Sample(1.0 / 32768.0);
            } else {
                const double* const from = s.interleaved.data() + pin;
                for (std::size_t f = 0; f < frames; ++f) in[f] = static_cast<Sample>(from[f * step]);
            }
        }
        for (Samples<Sample>& out : s.outputs) std::fill(out.data(), out.data() + s.length, Sample(0));
        return true;
    }

    AudioReader& reader_;
    AudioWriter& writer_;
    const int span_;
    const std::string& inputName_;
    const std::string& outputName_;
    const bool inline_;
    bool ended_ = false;  // the worker's own

    std::mutex mutex_;
    std::condition_variable posted_;  // the worker waits on it
    std::condition_variable done_;    // the caller waits on it
    std::deque<Posted> queue_;
    bool idle_ = false;
    bool waiting_ = false;
    bool working_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace

int pumpSpan(int block, int frames) { return block >= frames ? block : frames / block * block; }

template <typename Sample>
int pumpAudio(AudioReader& reader, AudioWriter& writer, PumpPins pins, int block, const ProcessBlock<Sample>& process,
              const std::string& inputName, const std::string& outputName, std::string& error, FileThread thread) {
    const bool runInline = thread == FileThread::Never || platform::processorsAvailable() < 2;
    const int span = pumpSpan(block, runInline ? kPumpFrames : kThreadPumpFrames);
    const int channels = reader.info().channels;
    const bool as16 = reader.reads16();
    const bool as32 = std::is_same<Sample, float>::value && writer.writes32();
    Span<Sample> spans[2] = {{span, channels, pins, as16, as32}, {span, channels, pins, as16, as32}};
    FileWorker<Sample> worker(reader, writer, span, inputName, outputName, runInline);
    std::vector<Sample*> in(spans[0].inputs.size()), out(spans[0].outputs.size());
    // Two spans take turns: while one is processed here, the other is
    // written and then refilled with the input after it.
    worker.read(spans[0]);
    worker.read(spans[1]);
    for (int turn = 0;; turn ^= 1) {
        Span<Sample>& s = spans[turn];
        if (!worker.wait(s)) {
            error = worker.error();
            return kExitFailed;
        }
        if (s.frames == 0) break;
        for (std::int64_t at = 0; at < s.frames; at += block) {
            const auto offset = static_cast<std::size_t>(at);
            for (std::size_t p = 0; p < in.size(); ++p) in[p] = s.inputs[p].data() + offset;
            for (std::size_t p = 0; p < out.size(); ++p) out[p] = s.outputs[p].data() + offset;
            const int frames = static_cast<int>(s.frames - at < block ? s.frames - at : block);
            if (!process(in.data(), out.data(), frames, error)) return kExitFailed;
        }
        worker.writeThenRead(s);
    }
    if (!worker.drain()) {
        error = worker.error();
        return kExitFailed;
    }
    return kExitOk;
}

template int pumpAudio<float>(AudioReader&, AudioWriter&, PumpPins, int, const ProcessBlock<float>&,
                              const std::string&, const std::string&, std::string&, FileThread);
template int pumpAudio<double>(AudioReader&, AudioWriter&, PumpPins, int, const ProcessBlock<double>&,
                               const std::string&, const std::string&, std::string&, FileThread);

}  // namespace sprinz::tool
