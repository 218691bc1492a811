// Hostile but legal host calls: indices out of range both ways, huge,
// negative, NaN and infinite values, odd sample rates and block sizes,
// chunks of random bytes and sizes, long names, and processing blocks in
// between. `sprinz validate` draws the choices from a seed, the host-call
// fuzz target from its input; both check every answer the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vst/aeffect.h"

namespace sprinz::tool {

// Where each call's choices come from.
class Choices {
public:
    virtual ~Choices() = default;
    // A number below `bound` (0 when bound is 0).
    virtual std::uint32_t below(std::uint32_t bound) = 0;
    // True when a fuzz input has run out; a seeded source never does.
    virtual bool exhausted() const { return false; }
    bool chance(std::uint32_t percent) { return below(100) < percent; }
};

// splitmix64 from a seed: the same seed gives the same calls everywhere.
class SeededChoices : public Choices {
public:
    explicit SeededChoices(std::uint64_t seed) : state_(seed) {}
    std::uint32_t below(std::uint32_t bound) override;
    std::uint64_t next64();

private:
    std::uint64_t state_;
};

// The bytes of a fuzz input: one byte for a choice below 256, four above.
class ByteChoices : public Choices {
public:
    ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t below(std::uint32_t bound) override;
    bool exhausted() const override { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Text limits including the terminator. Display texts get what hosts
// commonly give; the interface's own 8 characters are too few for most.
constexpr int kParamNameBytes = vst::kMaxParamStrLen + 1;
constexpr int kParamLabelBytes = vst::kMaxParamStrLen + 1;
constexpr int kParamDisplayBytes = 33;
constexpr int kProgramNameBytes = vst::kMaxProgNameLen + 1;
constexpr int kEffectNameBytes = vst::kMaxEffectNameLen + 1;
constexpr int kVendorBytes = vst::kMaxVendorStrLen + 1;
constexpr int kProductBytes = vst::kMaxProductStrLen + 1;
constexpr int kPinPropertiesBytes = 128;  // label[64], flags, arrangement, shortLabel[8], future[48]

// A text buffer of `limit` bytes with guard bytes on both sides and room
// behind it, so that an effect that writes too far is caught, not fatal.
class GuardedBuffer {
public:
    explicit GuardedBuffer(int limit);
    char* data() { return bytes_.data() + kGuard; }
    // "" when the effect kept to the buffer and, if it wrote anything, left
    // a terminator inside it; otherwise what went wrong ("wrote past 33
    // bytes", "wrote before the buffer", "left the text unterminated
    // within 9 bytes").
    std::string fault() const;
    bool touched() const;
    // The text up to the terminator or the limit.
    std::string text() const;

private:
    static constexpr int kGuard = 32;
    static constexpr int kRoom = 1024;
    int limit_;
    std::vector<char> bytes_;
};

// One instance's name for a request, for fault texts.
const char* opcodeName(vst::Int32 opcode);

// Asks for a text through the dispatcher into a guarded buffer; `fault`
// gets "OPCODE (index N) ..." when the effect broke the limit.
std::string askText(vst::AEffect& effect, vst::Int32 opcode, vst::Int32 index, int limit, std::string& fault,
                    vst::IntPtr value = 0);

// Channel buffers for one processing call, sized on demand.
class AudioBuffers {
public:
    void prepare(int inputs, int outputs, int frames);
    float** in() { return inPointers_.data(); }
    float** out() { return outPointers_.data(); }
    double** inDouble() { return inDoublePointers_.data(); }
    double** outDouble() { return outDoublePointers_.data(); }
    int inputs() const { return inputs_; }
    int outputs() const { return outputs_; }
    // Fills every input with noise in -1..1 from `state`, the outputs with
    // `outputFill` (what an accumulating entry adds to).
    void fillNoise(std::uint32_t& state, int frames, float outputFill = 0.0f);
    // The first output sample that is NaN or infinite, as "channel C frame
    // F"; "" when all are finite.
    std::string firstNonFinite(int frames, bool doubles) const;

private:
    int inputs_ = 0, outputs_ = 0, frames_ = 0;
    std::vector<std::vector<float>> inputs32_, outputs32_;
    std::vector<std::vector<double>> inputs64_, outputs64_;
    std::vector<float*> inPointers_, outPointers_;
    std::vector<double*> inDoublePointers_, outDoublePointers_;
};

// Channels the host gives an effect: what it announces, kept within reason.
int channelCount(vst::Int32 announced);

class HostileCaller {
public:
    explicit HostileCaller(vst::AEffect& effect);

    // Makes one call chosen from `choices` and checks the answer; false,
    // with `fault` saying what the effect did, when it misbehaved.
    bool step(Choices& choices, std::string& fault);
    // The calls made so far.
    int calls() const { return calls_; }
    // Back to a host's ordinary state: 44100 Hz, 512 frames, on.
    void settle();

private:
    vst::IntPtr dispatch(vst::Int32 opcode, vst::Int32 index = 0, vst::IntPtr value = 0, void* ptr = nullptr,
                         float opt = 0.0f);
    void setMains(bool on);
    bool process(Choices& choices, std::string& fault);
    bool chunkCall(Choices& choices, std::string& fault);
    bool textCall(Choices& choices, std::string& fault);

    vst::AEffect& effect_;
    int calls_ = 0;
    bool mainsOn_ = false;
    int blockSize_ = 512;
    std::uint32_t noise_ = 1;
    std::vector<std::uint8_t> lastChunk_;
    AudioBuffers buffers_;
};

// A choice among table entries, or a random number in range.
vst::Int32 pickIndex(Choices& choices, vst::Int32 count);
float pickValue(Choices& choices);
float pickSampleRate(Choices& choices);

}  // namespace sprinz::tool
