// The validator's side of the interface: effects started through their
// entry point, any number side by side, and a callback that answers like a
// plain host and counts what it is asked.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostile_calls.h"
#include "vst/aeffect.h"

namespace sprinz::tool {

// The effect under test, as every check sees it.
struct ValidateTarget {
    vst::EntryProc entry = nullptr;
    // The built-in effect's random seed; null for a loaded binary.
    void (*seed)(std::uint64_t) = nullptr;
    std::string description;  // the path, or "built-in Sprinz"
    std::uint64_t seedValue = 1;
    int seconds = 2;
};

// What the callback has been asked, over all instances.
struct CallbackCounts {
    std::atomic<int> automate{0};
    std::atomic<int> beginEdit{0};
    std::atomic<int> endEdit{0};
    std::atomic<int> unbalancedEdits{0};
};
CallbackCounts& callbackCounts();

// The entry point of the library at `path`, kept loaded for the life of
// the process; null with `error` set when there is none.
vst::EntryProc loadEntry(const std::string& path, std::string& error);

class Instance {
public:
    // Calls the entry and sends effOpen; null with `error` set when the
    // entry answers no record or one with the wrong magic number.
    static std::unique_ptr<Instance> create(const ValidateTarget& target, std::string& error);
    ~Instance();  // switched off and closed
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    vst::AEffect& effect() { return effect_; }
    vst::IntPtr dispatch(vst::Int32 opcode, vst::Int32 index = 0, vst::IntPtr value = 0, void* ptr = nullptr,
                         float opt = 0.0f);
    void setParameter(vst::Int32 index, float value);
    float getParameter(vst::Int32 index);
    // A text request with guard bytes; a broken limit goes into `fault`.
    std::string text(vst::Int32 opcode, vst::Int32 index, int limit, std::string& fault);

    // Rate and block size, then on.
    void start(float sampleRate = 44100.0f, int blockSize = 512);
    void stop();

    bool hasDouble() const;
    bool hasReplacing() const { return effect_.processReplacing != nullptr; }
    int inputs() const { return channelCount(effect_.numInputs); }
    int outputs() const { return channelCount(effect_.numOutputs); }

    // The chunk the effect hands out, copied; empty when it has none.
    std::vector<std::uint8_t> chunk(bool preset);

private:
    explicit Instance(vst::AEffect& effect) : effect_(effect) {}
    vst::AEffect& effect_;
    bool on_ = false;
};

}  // namespace sprinz::tool
