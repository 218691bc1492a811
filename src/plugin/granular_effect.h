// The Sprinz effect: nine parameters, ten programs and a pool of 50 grains
// that record the input and play it back windowed at random pitch and gain.
#pragma once

#include <atomic>

#include <sprinz_version.h>

#include "engine/block_processor.h"
#include "engine/engine_settings.h"
#include "engine/grain_pool.h"
#include "plugin/plugin_base.h"

namespace sprinz {

enum ParameterIndex {
    kGrains = 0,
    kSize,
    kSizeVar,
    kPitch,
    kPitchVar,
    kGain,
    kGainVar,
    kHiQual,
    kMix,
    kParameterCount
};

constexpr int kProgramCount = 10;

class GranularEffect : public PluginBase {
public:
    explicit GranularEffect(vst::HostCallback host);
    ~GranularEffect() override;

    const char* effectName() const override { return "Sprinz"; }
    const char* vendorName() const override { return "ORVA"; }
    const char* productName() const override { return "Sprinz"; }
    void resetEngine() override;
    void applyParameters(bool fromReset) override;

    void setSampleRate(float rate) override;
    void processReplacing(float** inputs, float** outputs, vst::Int32 frames) override;
    void processDoubleReplacing(double** inputs, double** outputs, vst::Int32 frames) override;
    void process(float** inputs, float** outputs, vst::Int32 frames) override;
    bool setBypass(bool on) override;
    vst::Int32 getVendorVersion() override { return SPRINZ_VERSION_VST2; }
    vst::Int32 canDo(char* text) override;
    vst::Int32 getPlugCategory() override { return vst::kPlugCategEffect; }

    const EngineSettings& settings() const { return settings_; }
    // The set the last block ran with; the audio thread's, read it there.
    const EngineSettingValues& blockSettings() const { return block_; }
    const Grain& grain(int i) const { return pool_.grain(i); }
    const GrainPool& pool() const { return pool_; }
    bool bypassed() const { return bypass_.load(std::memory_order_relaxed); }
    bool stereoIn() const { return stereoIn_; }
    bool stereoOut() const { return stereoOut_; }

private:
    void createParameters();
    void writeFactoryPrograms();
    template <OutputMode Mode, typename Sample>
    void run(Sample** inputs, Sample** outputs, vst::Int32 frames);

    EngineSettings settings_;
    EngineSettingValues block_;  // the audio thread's: the set its blocks use
    std::uint32_t seenSettings_ = EngineSettings::kNoneSeen;  // the mark of block_'s set
    GrainPool pool_;
    std::atomic<bool> bypass_{false};
    bool stereoIn_ = true;
    bool stereoOut_ = true;
};

}  // namespace sprinz
