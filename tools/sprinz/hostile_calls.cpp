#include "hostile_calls.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace sprinz::tool {

namespace {

constexpr char kFill = static_cast<char>(0xA5);
constexpr int kMaxChannels = 64;
constexpr int kMaxFrames = 65536;
// A chunk larger than this is taken as a wrong size, not a state.
constexpr vst::IntPtr kMaxChunkBytes = 256 * 1024 * 1024;

std::uint32_t nextNoise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

float noiseSample(std::uint32_t& state) {
    return static_cast<float>(nextNoise(state) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

std::string describe(vst::Int32 opcode, vst::Int32 index) {
    return std::string(opcodeName(opcode)) + " (index " + std::to_string(index) + ")";
}

const char* const kCanDoTexts[] = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
    "offline", "plugAsChannelInsert", "plugAsSend", "mixDryWet", "noRealTime", "multipass", "metapass",
    "1in1out", "1in2out", "2in1out", "2in2out", "2in4out", "4in2out", "4in4out", "4in8out", "8in4out",
    "8in8out", "midiProgramNames", "conformsToWindowRules", "bypass", "Bypass", "bypas", "bypassX", "",
    "hasCockosExtensions", "supportsViewDpiScaling",
};

std::string randomText(Choices& choices, std::size_t length) {
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(1 + choices.below(255));
    return text;
}

}  // namespace

std::uint64_t SeededChoices::next64() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t SeededChoices::below(std::uint32_t bound) {
    return bound == 0 ? 0 : static_cast<std::uint32_t>(next64() % bound);
}

std::uint32_t ByteChoices::below(std::uint32_t bound) {
    if (bound == 0) return 0;
    std::uint32_t v = 0;
    const int bytes = bound <= 256 ? 1 : 4;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | (at_ < size_ ? data_[at_++] : 0u);
    return v % bound;
}

GuardedBuffer::GuardedBuffer(int limit)
    : limit_(limit), bytes_(static_cast<std::size_t>(kGuard + limit + kRoom), kFill) {}

bool GuardedBuffer::touched() const {
    for (int i = 0; i < limit_ + kRoom; ++i)
        if (bytes_[static_cast<std::size_t>(kGuard + i)] != kFill) return true;
    return false;
}

std::string GuardedBuffer::fault() const {
    for (int i = 0; i < kGuard; ++i)
        if (bytes_[static_cast<std::size_t>(i)] != kFill) return "wrote before the buffer";
    for (int i = limit_; i < limit_ + kRoom; ++i)
        if (bytes_[static_cast<std::size_t>(kGuard + i)] != kFill)
            return "wrote past " + std::to_string(limit_) + " bytes";
    if (!touched()) return "";
    for (int i = 0; i < limit_; ++i)
        if (bytes_[static_cast<std::size_t>(kGuard + i)] == '\0') return "";
    return "left the text unterminated within " + std::to_string(limit_) + " bytes";
}

std::string GuardedBuffer::text() const {
    std::string t;
    if (!touched()) return t;
    for (int i = 0; i < limit_; ++i) {
        const char c = bytes_[static_cast<std::size_t>(kGuard + i)];
        if (c == '\0') break;
        t += c;
    }
    return t;
}

const char* opcodeName(vst::Int32 opcode) {
    switch (opcode) {
    case vst::effOpen: return "effOpen";
    case vst::effClose: return "effClose";
    case vst::effSetProgram: return "effSetProgram";
    case vst::effGetProgram: return "effGetProgram";
    case vst::effSetProgramName: return "effSetProgramName";
    case vst::effGetProgramName: return "effGetProgramName";
    case vst::effGetParamLabel: return "effGetParamLabel";
    case vst::effGetParamDisplay: return "effGetParamDisplay";
    case vst::effGetParamName: return "effGetParamName";
    case vst::effSetSampleRate: return "effSetSampleRate";
    case vst::effSetBlockSize: return "effSetBlockSize";
    case vst::effMainsChanged: return "effMainsChanged";
    case vst::effEditGetRect: return "effEditGetRect";
    case vst::effEditOpen: return "effEditOpen";
    case vst::effEditClose: return "effEditClose";
    case vst::effEditIdle: return "effEditIdle";
    case vst::effGetChunk: return "effGetChunk";
    case vst::effSetChunk: return "effSetChunk";
    case vst::effCanBeAutomated: return "effCanBeAutomated";
    case vst::effString2Parameter: return "effString2Parameter";
    case vst::effGetProgramNameIndexed: return "effGetProgramNameIndexed";
    case vst::effGetInputProperties: return "effGetInputProperties";
    case vst::effGetOutputProperties: return "effGetOutputProperties";
    case vst::effGetPlugCategory: return "effGetPlugCategory";
    case vst::effSetBypass: return "effSetBypass";
    case vst::effGetEffectName: return "effGetEffectName";
    case vst::effGetVendorString: return "effGetVendorString";
    case vst::effGetProductString: return "effGetProductString";
    case vst::effGetVendorVersion: return "effGetVendorVersion";
    case vst::effCanDo: return "effCanDo";
    case vst::effGetTailSize: return "effGetTailSize";
    case vst::effGetVstVersion: return "effGetVstVersion";
    case vst::effStartProcess: return "effStartProcess";
    case vst::effStopProcess: return "effStopProcess";
    default: return "opcode";
    }
}

std::string askText(vst::AEffect& effect, vst::Int32 opcode, vst::Int32 index, int limit, std::string& fault,
                    vst::IntPtr value) {
    GuardedBuffer buffer(limit);
    effect.dispatcher(&effect, opcode, index, value, buffer.data(), 0.0f);
    const std::string why = buffer.fault();
    if (!why.empty() && fault.empty()) fault = describe(opcode, index) + " " + why;
    return buffer.text();
}

int channelCount(vst::Int32 announced) {
    if (announced < 0) return 0;
    return announced > kMaxChannels ? kMaxChannels : static_cast<int>(announced);
}

void AudioBuffers::prepare(int inputs, int outputs, int frames) {
    inputs_ = inputs;
    outputs_ = outputs;
    frames_ = frames;
    const auto size = static_cast<std::size_t>(frames > 0 ? frames : 1);
    auto grow = [size](auto& channels, int count) {
        if (channels.size() < static_cast<std::size_t>(count)) channels.resize(static_cast<std::size_t>(count));
        for (int c = 0; c < count; ++c)
            if (channels[static_cast<std::size_t>(c)].size() < size) channels[static_cast<std::size_t>(c)].resize(size);
    };
    grow(inputs32_, inputs);
    grow(outputs32_, outputs);
    grow(inputs64_, inputs);
    grow(outputs64_, outputs);
    // Never a null table, even for an effect without inputs or outputs.
    inPointers_.assign(static_cast<std::size_t>(inputs + 1), nullptr);
    outPointers_.assign(static_cast<std::size_t>(outputs + 1), nullptr);
    inDoublePointers_.assign(static_cast<std::size_t>(inputs + 1), nullptr);
    outDoublePointers_.assign(static_cast<std::size_t>(outputs + 1), nullptr);
    for (int c = 0; c < inputs; ++c) {
        inPointers_[static_cast<std::size_t>(c)] = inputs32_[static_cast<std::size_t>(c)].data();
        inDoublePointers_[static_cast<std::size_t>(c)] = inputs64_[static_cast<std::size_t>(c)].data();
    }
    for (int c = 0; c < outputs; ++c) {
        outPointers_[static_cast<std::size_t>(c)] = outputs32_[static_cast<std::size_t>(c)].data();
        outDoublePointers_[static_cast<std::size_t>(c)] = outputs64_[static_cast<std::size_t>(c)].data();
    }
}

void AudioBuffers::fillNoise(std::uint32_t& state, int frames, float outputFill) {
    for (int c = 0; c < inputs_; ++c)
        for (int k = 0; k < frames; ++k) {
            const float v = noiseSample(state);
            inPointers_[static_cast<std::size_t>(c)][k] = v;
            inDoublePointers_[static_cast<std::size_t>(c)][k] = v;
        }
    for (int c = 0; c < outputs_; ++c)
        for (int k = 0; k < frames; ++k) {
            outPointers_[static_cast<std::size_t>(c)][k] = outputFill;
            outDoublePointers_[static_cast<std::size_t>(c)][k] = outputFill;
        }
}

std::string AudioBuffers::firstNonFinite(int frames, bool doubles) const {
    for (int c = 0; c < outputs_; ++c)
        for (int k = 0; k < frames; ++k) {
            const double v = doubles ? outDoublePointers_[static_cast<std::size_t>(c)][k]
                                     : static_cast<double>(outPointers_[static_cast<std::size_t>(c)][k]);
            if (!std::isfinite(v))
                return "channel " + std::to_string(c) + " frame " + std::to_string(k);
        }
    return "";
}

vst::Int32 pickIndex(Choices& choices, vst::Int32 count) {
    const vst::Int32 table[] = {-1, -2, INT_MIN, INT_MAX, count, count + 1, 1000000, -1000000};
    if (count > 0 && choices.chance(70)) return static_cast<vst::Int32>(choices.below(static_cast<std::uint32_t>(count)));
    return table[choices.below(sizeof table / sizeof table[0])];
}

float pickValue(Choices& choices) {
    const float inf = std::numeric_limits<float>::infinity();
    const float table[] = {0.0f, 1.0f, 0.5f, -0.0f, -1.0f, 2.0f, 1e30f, -1e30f,
                           std::numeric_limits<float>::quiet_NaN(), inf, -inf, FLT_MIN / 4.0f, FLT_MAX,
                           -FLT_MAX, 0.9999999f, 1e-7f};
    if (choices.chance(50)) return static_cast<float>(choices.below(1000001)) / 1000000.0f;
    return table[choices.below(sizeof table / sizeof table[0])];
}

float pickSampleRate(Choices& choices) {
    const float table[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f, 22050.0f, 8000.0f, 384000.0f, 1.0f, 0.0f,
                           -1.0f, -44100.0f, 1e9f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), FLT_MIN / 4.0f, 11025.5f};
    return table[choices.below(sizeof table / sizeof table[0])];
}

HostileCaller::HostileCaller(vst::AEffect& effect) : effect_(effect) {}

vst::IntPtr HostileCaller::dispatch(vst::Int32 opcode, vst::Int32 index, vst::IntPtr value, void* ptr, float opt) {
    return effect_.dispatcher(&effect_, opcode, index, value, ptr, opt);
}

void HostileCaller::setMains(bool on) {
    if (on == mainsOn_) return;
    dispatch(vst::effMainsChanged, 0, on ? 1 : 0);
    mainsOn_ = on;
}

void HostileCaller::settle() {
    setMains(false);
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(vst::effSetBlockSize, 0, 512);
    blockSize_ = 512;
    setMains(true);
}

bool HostileCaller::textCall(Choices& choices, std::string& fault) {
    struct Request {
        vst::Int32 opcode;
        int limit;
        bool indexed;  // by parameter (or program, or pin)
    };
    const Request requests[] = {
        {vst::effGetParamName, kParamNameBytes, true},
        {vst::effGetParamLabel, kParamLabelBytes, true},
        {vst::effGetParamDisplay, kParamDisplayBytes, true},
        {vst::effGetProgramName, kProgramNameBytes, false},
        {vst::effGetProgramNameIndexed, kProgramNameBytes, true},
        {vst::effGetEffectName, kEffectNameBytes, false},
        {vst::effGetVendorString, kVendorBytes, false},
        {vst::effGetProductString, kProductBytes, false},
        {vst::effGetInputProperties, kPinPropertiesBytes, true},
        {vst::effGetOutputProperties, kPinPropertiesBytes, true},
    };
    const Request& r = requests[choices.below(sizeof requests / sizeof requests[0])];
    vst::Int32 count = effect_.numParams;
    if (r.opcode == vst::effGetProgramNameIndexed) count = effect_.numPrograms;
    if (r.opcode == vst::effGetInputProperties) count = effect_.numInputs;
    if (r.opcode == vst::effGetOutputProperties) count = effect_.numOutputs;
    const vst::Int32 index = r.indexed ? pickIndex(choices, count) : 0;
    // The category of an indexed program name: -1 means all.
    const vst::IntPtr value = r.opcode == vst::effGetProgramNameIndexed ? pickIndex(choices, 4) : 0;
    askText(effect_, r.opcode, index, r.limit, fault, value);
    return fault.empty();
}

bool HostileCaller::chunkCall(Choices& choices, std::string& fault) {
    const bool preset = choices.chance(50);
    if (choices.chance(40)) {
        void* data = nullptr;
        const vst::IntPtr size = dispatch(vst::effGetChunk, preset ? 1 : 0, 0, &data);
        if (size < 0 || size > kMaxChunkBytes) {
            fault = "effGetChunk answered the size " + std::to_string(static_cast<long long>(size));
            return false;
        }
        if (size > 0 && data == nullptr) {
            fault = "effGetChunk answered " + std::to_string(static_cast<long long>(size)) + " bytes but no data";
            return false;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        lastChunk_.assign(bytes, bytes + size);
        return true;
    }
    const std::size_t sizes[] = {0, 1, 24, 96, 97, 98, 969, 970, 971, 4096};
    std::vector<std::uint8_t> chunk;
    const std::uint32_t kind = choices.below(4);
    if (kind == 0 && !lastChunk_.empty()) {
        chunk = lastChunk_;
    } else if (kind == 1 && !lastChunk_.empty()) {
        chunk = lastChunk_;
        for (std::uint32_t n = 1 + choices.below(8); n > 0; --n)
            chunk[choices.below(static_cast<std::uint32_t>(chunk.size()))] = static_cast<std::uint8_t>(choices.below(256));
        if (choices.chance(30)) chunk.resize(choices.below(static_cast<std::uint32_t>(chunk.size()) + 1));
    } else {
        const std::size_t size = choices.chance(80) ? sizes[choices.below(sizeof sizes / sizeof sizes[0])]
                                                    : choices.below(100000);
        chunk.resize(size);
        // Long chunks from a generator seeded by the choices, so that a fuzz
        // input need not spell out every byte.
        std::uint32_t state = choices.below(0xFFFFFFFFu);
        const bool spelled = size <= 16;
        for (std::uint8_t& b : chunk)
            b = static_cast<std::uint8_t>(spelled ? choices.below(256) : nextNoise(state) >> 24);
    }
    void* data = chunk.empty() && choices.chance(50) ? nullptr : chunk.data();
    dispatch(vst::effSetChunk, preset ? 1 : 0, static_cast<vst::IntPtr>(chunk.size()), data);
    return true;
}

bool HostileCaller::process(Choices& choices, std::string& fault) {
    if (!mainsOn_ || blockSize_ < 1) return true;
    const int candidates[] = {0, 1, 2, 3, 17, 64, 256, 512, blockSize_};
    int frames = candidates[choices.below(sizeof candidates / sizeof candidates[0])];
    if (frames > blockSize_) frames = blockSize_;
    if (frames > kMaxFrames) frames = kMaxFrames;
    const int inputs = channelCount(effect_.numInputs);
    const int outputs = channelCount(effect_.numOutputs);
    buffers_.prepare(inputs, outputs, frames);
    const bool canDouble =
        (effect_.flags & vst::effFlagsCanDoubleReplacing) != 0 && effect_.processDoubleReplacing != nullptr;
    const bool canReplace = effect_.processReplacing != nullptr;
    const std::uint32_t variant = choices.below(3);
    bool doubles = false;
    const char* entry = "processReplacing";
    if (variant == 1 && canDouble) {
        buffers_.fillNoise(noise_, frames);
        effect_.processDoubleReplacing(&effect_, buffers_.inDouble(), buffers_.outDouble(), frames);
        doubles = true;
        entry = "processDoubleReplacing";
    } else if ((variant == 2 || !canReplace) && effect_.process != nullptr) {
        buffers_.fillNoise(noise_, frames, 0.25f);
        effect_.process(&effect_, buffers_.in(), buffers_.out(), frames);
        entry = "process";
    } else if (canReplace) {
        buffers_.fillNoise(noise_, frames);
        effect_.processReplacing(&effect_, buffers_.in(), buffers_.out(), frames);
    } else {
        return true;
    }
    const std::string where = buffers_.firstNonFinite(frames, doubles);
    if (!where.empty()) {
        fault = std::string(entry) + " of " + std::to_string(frames) + " frames turned finite input into NaN or infinity (" +
                where + ")";
        return false;
    }
    return true;
}

bool HostileCaller::step(Choices& choices, std::string& fault) {
    ++calls_;
    fault.clear();
    switch (choices.below(18)) {
    case 0:
    case 1:
        if (effect_.setParameter != nullptr)
            effect_.setParameter(&effect_, pickIndex(choices, effect_.numParams), pickValue(choices));
        return true;
    case 2:
        if (effect_.getParameter != nullptr) effect_.getParameter(&effect_, pickIndex(choices, effect_.numParams));
        return true;
    case 3:
    case 4:
        return textCall(choices, fault);
    case 5: {
        dispatch(vst::effSetProgram, 0, pickIndex(choices, effect_.numPrograms));
        const vst::IntPtr current = dispatch(vst::effGetProgram);
        if (effect_.numPrograms > 0 && (current < 0 || current >= effect_.numPrograms)) {
            fault = "effGetProgram answered " + std::to_string(static_cast<long long>(current)) +
                    " after effSetProgram, outside 0 to " + std::to_string(effect_.numPrograms - 1);
            return false;
        }
        return true;
    }
    case 6: {
        const std::size_t lengths[] = {0, 1, 24, 25, 31, 255, 1000};
        std::string name = randomText(choices, lengths[choices.below(7)]);
        dispatch(vst::effSetProgramName, 0, 0, &name[0]);
        askText(effect_, vst::effGetProgramName, 0, kProgramNameBytes, fault);
        return fault.empty();
    }
    case 7:
        // Hosts change the rate and the block size only while the effect is off.
        setMains(false);
        dispatch(vst::effSetSampleRate, 0, 0, nullptr, pickSampleRate(choices));
        return true;
    case 8: {
        const vst::IntPtr sizes[] = {0, 1, 2, 64, 512, 4096, 65536, -1};
        setMains(false);
        const vst::IntPtr size = choices.chance(80) ? sizes[choices.below(8)] : 1 + choices.below(65536);
        dispatch(vst::effSetBlockSize, 0, size);
        blockSize_ = static_cast<int>(size);
        return true;
    }
    case 9:
        setMains(choices.chance(70));
        return true;
    case 10:
    case 11:
        return chunkCall(choices, fault);
    case 12: {
        const char* const texts[] = {"0", "1", "0.5", "-1", "1e308", "-1e308", "nan", "inf", "-Inf", "Inf",
                                     "on", "OFF", "", "45", "1000", " 3", "abc", "-6.0 dB"};
        std::string text = choices.chance(80) ? texts[choices.below(sizeof texts / sizeof texts[0])]
                                              : randomText(choices, choices.below(300));
        dispatch(vst::effString2Parameter, pickIndex(choices, effect_.numParams), 0, &text[0]);
        return true;
    }
    case 13:
        dispatch(vst::effCanBeAutomated, pickIndex(choices, effect_.numParams));
        return true;
    case 14: {
        std::string text = choices.chance(80) ? kCanDoTexts[choices.below(sizeof kCanDoTexts / sizeof kCanDoTexts[0])]
                                              : randomText(choices, choices.below(80));
        const vst::IntPtr answer = dispatch(vst::effCanDo, 0, 0, &text[0]);
        if (answer < -1 || answer > 1) {
            fault = "effCanDo answered " + std::to_string(static_cast<long long>(answer)) + ", not -1, 0 or 1";
            return false;
        }
        return true;
    }
    case 15: {
        const vst::Int32 opcodes[] = {vst::effGetTailSize, vst::effGetVstVersion, vst::effGetPlugCategory,
                                      vst::effGetVendorVersion, vst::effGetProgram, vst::effSetBypass,
                                      vst::effStartProcess, vst::effStopProcess};
        const vst::Int32 opcode = opcodes[choices.below(8)];
        dispatch(opcode, 0, opcode == vst::effSetBypass ? static_cast<vst::IntPtr>(choices.below(2)) : 0);
        return true;
    }
    default:
        return process(choices, fault);
    }
}

}  // namespace sprinz::tool
