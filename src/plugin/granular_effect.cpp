#include "plugin/granular_effect.h"

#include <cstring>

#include "editor/plugin_editor.h"
#include "engine/denormal_guard.h"

namespace sprinz {

namespace {

// Index order; Hi Qual (index 7) is the one switch.
constexpr RangeDescription kRanges[] = {
    {"Grains", "", 10, 50, 40, 30, 0},   {"Size", "ms", 10, 60, 50, 35, 0},
    {"SizeVar", "ms", 0, 25, 25, 0, 0},  {"Pitch", "", -12, 12, 240, 0, 1},
    {"PitchVar", "", 0, 12, 120, 0, 1},  {"Gain", "dB", -12, 12, 240, 0, 1},
    {"GainVar", "dB", 0, 12, 120, 0, 1}, {nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Mix", "%", 0, 100, 100, 50, 0},
};

struct FactoryProgram {
    const char* name;
    double values[kParameterCount];
};

constexpr FactoryProgram kFactory[] = {
    {"Devilish", {25, 50, 5, -6, 3, -7, 2, 0, 100}},
    {"Helium", {40, 60, 0, 8, 0, -8, 0, 1, 100}},
};

struct CanDoAnswer {
    const char* text;
    vst::Int32 answer;
};

constexpr CanDoAnswer kCanDo[] = {
    {"sendVstEvents", -1},     {"sendVstMidiEvent", -1},   {"sendVstTimeInfo", -1},
    {"receiveVstEvents", -1},  {"receiveVstMidiEvent", -1}, {"receiveVstTimeInfo", -1},
    {"offline", -1},           {"plugAsChannelInsert", 1}, {"plugAsSend", -1},
    {"mixDryWet", -1},         {"noRealTime", 0},          {"multipass", 0},
    {"metapass", 0},           {"1in1out", 1},             {"1in2out", 1},
    {"2in1out", 1},            {"2in2out", 1},             {"2in4out", -1},
    {"4in2out", -1},           {"4in4out", -1},            {"4in8out", -1},
    {"8in4out", -1},           {"8in8out", -1},            {"midiProgramNames", -1},
    {"conformsToWindowRules", 0}, {"bypass", 1},
};

}  // namespace

GranularEffect::GranularEffect(vst::HostCallback host) : PluginBase(host, kProgramCount, kParameterCount) {
    canProcessReplacing();
    canDoubleReplacing();
    setUniqueID(vst::fourCharCode("kzUm"));
    setNumInputs(2);
    setNumOutputs(2);
    bypass_.store(false);
    createParameters();
    bank_.build(kProgramCount);
    writeFactoryPrograms();
    setSampleRate(44100.0f);
}

GranularEffect::~GranularEffect() = default;

void GranularEffect::createParameters() {
    for (int i = 0; i < kParameterCount; ++i) {
        if (i == kHiQual)
            parameters_[i] = makeSwitchParameter("Hi Qual", "High Quality");
        else
            parameters_[i] = makeRangeParameter(kRanges[i]);
    }
}

void GranularEffect::writeFactoryPrograms() {
    const int count = static_cast<int>(sizeof kFactory / sizeof kFactory[0]);
    for (int program = 0; program < count && program < bank_.programCount(); ++program) {
        bank_.setName(program, kFactory[program].name);
        for (int i = 0; i < kParameterCount; ++i) {
            parameters_[i]->storeReal(bank_.cell(program, i), kFactory[program].values[i]);
        }
    }
}

void GranularEffect::setSampleRate(float rate) {
    PluginBase::setSampleRate(rate);
    pool_.initialise(rate);
    resetEngine();
}

void GranularEffect::resetEngine() {
    stereoIn_ = isInputConnected(1);
    stereoOut_ = isOutputConnected(1);
    pool_.reset();
    publishParameters();
    // No block runs now, so the audio thread's copy can be set from here
    // (mixed only if another thread publishes right now, and then whole
    // again from the first block).
    seenSettings_ = EngineSettings::kNoneSeen;
    if (!settings_.readChanged(block_, seenSettings_)) block_ = settings_.snapshot();
}

void GranularEffect::applyParameters(bool /*fromReset*/) {
    settings_.apply(realValue(kGrains), realValue(kSize), realValue(kSizeVar), realValue(kPitch),
                    realValue(kPitchVar), realValue(kGain), realValue(kGainVar), realValue(kHiQual),
                    realValue(kMix));
    // Host automation and program changes reach the screen this way.
    if (editor_ != nullptr) static_cast<PluginEditor*>(editor_)->update();
}

bool GranularEffect::setBypass(bool on) {
    bypass_.store(on, std::memory_order_relaxed);
    return true;
}

vst::Int32 GranularEffect::canDo(char* text) {
    if (text == nullptr) return 0;
    for (const CanDoAnswer& entry : kCanDo)
        if (std::strcmp(text, entry.text) == 0) return entry.answer;
    return 0;
}

template <OutputMode Mode, typename Sample>
void GranularEffect::run(Sample** inputs, Sample** outputs, vst::Int32 frames) {
    DenormalGuard guard;
    // A whole set or none: while another thread applies a set, this block
    // keeps the last block's; while none has been applied since, the set
    // is not read at all.
    settings_.readChanged(block_, seenSettings_);
    processGrainBlock<Mode>(pool_, block_, bypass_.load(std::memory_order_relaxed),
                            ChannelLayout{stereoIn_, stereoOut_}, inputs, outputs, frames);
}

void GranularEffect::processReplacing(float** inputs, float** outputs, vst::Int32 frames) {
    run<OutputMode::Replace>(inputs, outputs, frames);
}

void GranularEffect::processDoubleReplacing(double** inputs, double** outputs, vst::Int32 frames) {
    run<OutputMode::Replace>(inputs, outputs, frames);
}

void GranularEffect::process(float** inputs, float** outputs, vst::Int32 frames) {
    run<OutputMode::Accumulate>(inputs, outputs, frames);
}

}  // namespace sprinz
