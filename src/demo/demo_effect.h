// A small effect that shows every control of the skin language: it passes
// audio through with gain, pan and an optional drive, and publishes what it
// hears as features for the meters and wave displays. Built for tests and
// documentation only.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/history.h"
#include "plugin/plugin_base.h"

namespace sprinz {

namespace demo {

enum ParameterIndex { kGain = 0, kPan, kDrive, kMode, kShape, kHold, kParameterCount };
enum CommandIndex { kReset = 0, kRandomise };

constexpr int kProgramCount = 4;
constexpr int kHistoryLength = 512;
// Input frames summed into one history entry.
constexpr int kHistorySpan = 256;
constexpr std::int32_t kLevelSegments = 20;

}  // namespace demo

class DemoEffect : public PluginBase {
public:
    explicit DemoEffect(vst::HostCallback host);

    const char* effectName() const override { return "Sprinz Demo"; }
    const char* vendorName() const override { return "ORVA"; }
    const char* productName() const override { return "Sprinz Demo"; }
    void resetEngine() override;
    void applyParameters(bool fromReset) override;
    void command(int index, bool shift, bool ctrl) override;

    void processReplacing(float** inputs, float** outputs, vst::Int32 frames) override;
    vst::Int32 getVendorVersion() override { return 1000; }
    vst::Int32 getPlugCategory() override { return vst::kPlugCategEffect; }

    // The feature values as the displays read them.
    double peak() const;
    std::int32_t level() const;
    const char* status() const;
    const ZHistory& history() const { return history_; }

private:
    void createParameters();
    void publish(double blockPeak);
    void addHistory(double sample);

    // Written by applyParameters on any thread, read by the audio thread.
    std::atomic<double> leftGain_{1.0}, rightGain_{1.0}, drive_{1.0};
    std::atomic<bool> driven_{false}, held_{false};
    std::atomic<int> shape_{0};

    double peak_ = 0.0;
    std::int32_t level_ = 0;
    const char* status_ = "Silent";
    ZHistory history_{demo::kHistoryLength};
    int spanFrames_ = 0;
    double spanMax_ = -1.0, spanMin_ = 1.0, spanSquares_ = 0.0;
    std::uint32_t random_ = 0x2545F491u;
};

// The demo with its editor when its skin loads. The skin is the resource
// "DEMO_SKIN" where a program carries it beside Sprinz's, else the module's
// own "ORVA_SKIN".
DemoEffect* createDemoInstance(vst::HostCallback host, bool withEditor = true);

}  // namespace sprinz

// The demo's entry point, for the demo module and programs that link it in.
extern "C" vst::AEffect* VST_CALL DemoPluginMain(vst::HostCallback host);
