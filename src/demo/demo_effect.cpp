#include "demo/demo_effect.h"

#include <cmath>
#include <memory>

#include "controls/control_types.h"
#include "editor/plugin_editor.h"
#include "platform/platform.h"
#include "plugin/feature_access.h"
#include "skin/byte_source.h"
#include "skin/skin_interpreter.h"

namespace sprinz {

using namespace demo;

namespace {

constexpr RangeDescription kRanges[] = {
    {"Gain", "dB", -24, 12, 360, 0, 1}, {"Pan", "%", -100, 100, 200, 0, 0}, {"Drive", "%", 0, 100, 100, 0, 0},
    {nullptr, nullptr, 0, 0, 0, 0, 0},  {"Shape", "", 0, 3, 3, 0, 0},      {nullptr, nullptr, 0, 0, 0, 0, 0},
};

constexpr const char* kProgramNames[kProgramCount] = {"Clean", "Warm", "Hot", "Wide"};

// Below -60 dB the level meter shows nothing; each segment is 3 dB.
std::int32_t segmentsFor(double amplitude) {
    if (!(amplitude > 0.001)) return 0;
    const double segments = (20.0 * std::log10(amplitude) + 60.0) / 3.0;
    if (segments >= kLevelSegments) return kLevelSegments;
    return static_cast<std::int32_t>(segments);
}

double shaped(int shape, double x) {
    switch (shape) {
        case 1: return x > 1.0 ? 1.0 : x < -1.0 ? -1.0 : x;
        case 2: {
            const double c = x > 1.5 ? 1.5 : x < -1.5 ? -1.5 : x;
            return c - c * c * c * (4.0 / 27.0);
        }
        case 3: return std::sin(x);
        default: return std::tanh(x);
    }
}

}  // namespace

DemoEffect::DemoEffect(vst::HostCallback host) : PluginBase(host, kProgramCount, kParameterCount) {
    canProcessReplacing();
    setUniqueID(vst::fourCharCode("kzDm"));
    setNumInputs(2);
    setNumOutputs(2);
    createParameters();
    bank_.build(kProgramCount);
    for (int program = 0; program < kProgramCount; ++program) bank_.setName(program, kProgramNames[program]);
    addFeature("Peak", "double", &peak_);
    addFeature("Level", "long", &level_);
    addFeature("Status", "char*", &status_);
    addFeature("History", "ZHistory", &history_);
    addCommand("Reset");
    addCommand("Randomise");
    setSampleRate(44100.0f);
    resetEngine();
}

void DemoEffect::createParameters() {
    for (int i = 0; i < kParameterCount; ++i) {
        if (i == kMode)
            parameters_[i] = makeSwitchParameter("Mode", "Drive on");
        else if (i == kHold)
            parameters_[i] = makeSwitchParameter("Hold", "Hold meters");
        else
            parameters_[i] = makeRangeParameter(kRanges[i]);
    }
}

void DemoEffect::resetEngine() {
    storeFeature<double>(&peak_, 0.0);
    storeFeature<std::int32_t>(&level_, 0);
    storeFeature<const char*>(&status_, "Silent");
    spanFrames_ = 0;
    spanMax_ = -1.0;
    spanMin_ = 1.0;
    spanSquares_ = 0.0;
    publishParameters();
}

void DemoEffect::applyParameters(bool /*fromReset*/) {
    const double gain = std::pow(10.0, realValue(kGain) / 20.0);
    const double pan = realValue(kPan) / 100.0;
    // A balance law: the centre leaves both sides untouched.
    constexpr auto relaxed = std::memory_order_relaxed;
    leftGain_.store(gain * (pan > 0.0 ? 1.0 - pan : 1.0), relaxed);
    rightGain_.store(gain * (pan < 0.0 ? 1.0 + pan : 1.0), relaxed);
    drive_.store(1.0 + realValue(kDrive) / 10.0, relaxed);
    driven_.store(realValue(kMode) >= 0.5, relaxed);
    shape_.store(static_cast<int>(realValue(kShape) + 0.5), relaxed);
    held_.store(realValue(kHold) >= 0.5, relaxed);
    if (editor_ != nullptr) static_cast<PluginEditor*>(editor_)->update();
}

void DemoEffect::command(int index, bool /*shift*/, bool /*ctrl*/) {
    if (index == kReset) {
        for (int i = 0; i < kParameterCount; ++i) writeParameter(i, parameters_[i]->defaultNormalised());
        // The window thread runs commands: only the features, which are
        // atomic, are cleared; the audio side's running span carries on.
        storeFeature<double>(&peak_, 0.0);
        storeFeature<std::int32_t>(&level_, 0);
        storeFeature<const char*>(&status_, "Silent");
    } else if (index == kRandomise) {
        // Gain, Pan, Drive and Shape only: the switches keep their state.
        for (int i : {kGain, kPan, kDrive, kShape}) {
            random_ = random_ * 1664525u + 1013904223u;
            writeParameter(i, static_cast<double>(random_ >> 8) / 16777216.0);
        }
    }
    for (int i = 0; i < kParameterCount; ++i) reportAutomation(i);
}

void DemoEffect::processReplacing(float** inputs, float** outputs, vst::Int32 frames) {
    constexpr auto relaxed = std::memory_order_relaxed;
    const double leftGain = leftGain_.load(relaxed), rightGain = rightGain_.load(relaxed);
    const double drive = drive_.load(relaxed);
    const bool driven = driven_.load(relaxed), held = held_.load(relaxed);
    const int shape = shape_.load(relaxed);
    double blockPeak = 0.0;
    for (vst::Int32 n = 0; n < frames; ++n) {
        const double left = inputs[0][n];
        const double right = inputs[1][n];
        const double a = std::fabs(left) > std::fabs(right) ? std::fabs(left) : std::fabs(right);
        if (a > blockPeak) blockPeak = a;
        double outLeft = left * leftGain;
        double outRight = right * rightGain;
        if (driven) {
            outLeft = shaped(shape, outLeft * drive) / drive;
            outRight = shaped(shape, outRight * drive) / drive;
        }
        outputs[0][n] = static_cast<float>(outLeft);
        outputs[1][n] = static_cast<float>(outRight);
        if (!held) addHistory(0.5 * (left + right));
    }
    if (!held) publish(blockPeak);
}

void DemoEffect::publish(double blockPeak) {
    // The peak falls by about 1.5 dB a block unless the input renews it.
    const double held = loadFeature<double>(&peak_) * 0.84;
    const double peak = blockPeak > held ? blockPeak : held;
    storeFeature<double>(&peak_, peak);
    storeFeature<std::int32_t>(&level_, segmentsFor(peak));
    storeFeature<const char*>(&status_, peak >= 1.0 ? "Over" : peak > 0.001 ? "Signal" : "Silent");
}

void DemoEffect::addHistory(double sample) {
    if (sample > spanMax_) spanMax_ = sample;
    if (sample < spanMin_) spanMin_ = sample;
    spanSquares_ += sample * sample;
    if (++spanFrames_ < kHistorySpan) return;
    const double rms = std::sqrt(spanSquares_ / kHistorySpan);
    history_.add(ZHistory::Entry{spanMax_, spanMin_, rms, -rms});
    spanFrames_ = 0;
    spanMax_ = -1.0;
    spanMin_ = 1.0;
    spanSquares_ = 0.0;
}

double DemoEffect::peak() const { return loadFeature<double>(&peak_); }
std::int32_t DemoEffect::level() const { return loadFeature<std::int32_t>(&level_); }
const char* DemoEffect::status() const { return loadFeature<const char*>(&status_); }

DemoEffect* createDemoInstance(vst::HostCallback host, bool withEditor) {
    platform::setModuleHandle(platform::savedInstanceHandle());
    try {
        std::unique_ptr<DemoEffect> effect(new DemoEffect(host));
        if (withEditor) {
            SkinFactory factory(effect.get(), builtInControls());
            ResourceByteSource source;
            if (!source.open(kSkinResourceType, "DEMO_SKIN")) source.open(kSkinResourceType, kSkinResourceName);
            attachSkinEditor(effect.get(), interpretSkin(&source, factory));
        }
        return effect.release();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace sprinz

extern "C" vst::AEffect* VST_CALL DemoPluginMain(vst::HostCallback host) {
    if (host == nullptr) return nullptr;
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    sprinz::DemoEffect* effect = sprinz::createDemoInstance(host);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}
