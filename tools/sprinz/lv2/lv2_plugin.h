// An LV2 plug-in hosted the way LV2 hosts do it, through lilv: the URID map
// and the block length and sample rate options as features, control ports
// as parameters (the port's symbol is the id), audio ports as channels,
// state through the plug-in's state:interface, presets as programs and its
// X11 UI, where it has one, as the editor.
#pragma once

#include <lilv/lilv.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>

#include "hosted_plugin.h"
#include "lv2_editor.h"
#include "lv2_state.h"

namespace sprinz::tool::lv2 {


class Lv2Plugin : public HostedPlugin {
public:
    static std::unique_ptr<Lv2Plugin> open(const std::string& bundleOrUri, std::string& error);
    ~Lv2Plugin() override;

    std::string format() const override { return "LV2"; }
    std::string identifier() const override;
    std::string name() const override { return name_; }
    std::string vendor() const override { return vendor_; }
    std::string version() const override { return version_; }
    int inputChannels() const override { return static_cast<int>(audioIn_.size()); }
    int outputChannels() const override { return static_cast<int>(audioOut_.size()); }
    int latencyFrames() const override;

    int parameterCount() const override { return static_cast<int>(params_.size()); }
    HostedParameter parameter(int index) const override;
    double value(int index) const override;
    void setValue(int index, double value) override;
    std::optional<std::string> valueText(int index, double value) const override;
    std::optional<double> textValue(int index, const std::string& text) const override;

    int programCount() const override { return static_cast<int>(presets_.size()); }
    std::string programName(int program) const override;
    bool selectProgram(int program) override;

    std::optional<std::vector<std::uint8_t>> saveState() override;
    bool restoreState(const std::vector<std::uint8_t>& bytes) override;

    bool activate(double sampleRate, int maxFrames) override;
    void deactivate() override;
    bool process(const float* const* inputs, float* const* outputs, int frames,
                 const std::vector<ParameterEvent>& events = {}) override;

    bool hasEditor() const override;
    bool editorSize(int& width, int& height) override;
    bool openEditor(void* parent) override;
    void idleEditor() override;
    void closeEditor() override;

    ConcurrentCalls concurrentCalls() const override;
    std::vector<FormatCheck> formatChecks() const override;

    // For the LV2 checks: the state as the plug-in stored it, and a restore
    // of properties as given, answering the plug-in's status.
    bool hasStateInterface() const { return state_ != nullptr; }
    std::optional<SavedState> saveProperties();
    LV2_State_Status restoreProperties(const SavedState& state);
    // What the UI did while it was last open.
    Lv2Editor::Stats editorStats() const { return editorStats_; }

private:
    struct Port {
        enum class Kind { AudioIn, AudioOut, ControlIn, ControlOut, AtomIn, AtomOut, CvIn, CvOut, Other };
        Kind kind = Kind::Other;
        std::uint32_t index = 0;
        int slot = -1;  // its channel, parameter, or buffer
    };
    struct Parameter {
        HostedParameter info;
        std::uint32_t port = 0;
        std::vector<std::pair<float, std::string>> scalePoints;
    };

    explicit Lv2Plugin(const LilvPlugin* plugin) : plugin_(plugin) {}
    bool describe(std::string& error);
    bool instantiate(double rate, int maxFrames, std::string& error);
    void buildFeatures();
    void connectFixedPorts();
    void setPortBySymbol(const char* symbol, float value);
    static void setPortValue(const char* symbol, void* self, const void* value, std::uint32_t size,
                             std::uint32_t type);

    const LilvPlugin* plugin_;
    std::string name_, vendor_, version_;
    std::vector<Port> ports_;
    std::vector<int> audioIn_, audioOut_;  // port indices by channel
    std::vector<Parameter> params_;
    std::unique_ptr<std::atomic<float>[]> values_;  // what the host set, by parameter
    std::vector<float> controls_;                   // the control ports' memory, by port index
    // The control outputs as the last run left them, for other threads.
    std::unique_ptr<std::atomic<float>[]> reported_;
    int latencyPort_ = -1;
    bool inPlaceBroken_ = false;
    bool threadSafeRestore_ = false;
    std::vector<std::pair<std::string, std::string>> presets_;  // URI, label

    LilvInstance* instance_ = nullptr;
    const LV2_State_Interface* state_ = nullptr;
    double rate_ = 0.0;
    int maxFrames_ = 0;
    bool active_ = false;
    // The options and features, alive as long as the instance.
    std::int32_t minBlock_ = 1, maxBlock_ = 0, nominalBlock_ = 0;
    float rateOption_ = 0.0f;
    std::vector<LV2_Options_Option> options_;
    std::vector<LV2_Feature> featureRecords_;
    std::vector<const LV2_Feature*> features_;
    // Buffers: inputs copied for plug-ins that cannot work in place, silence
    // and a sink for channels left out, atom and CV ports.
    std::vector<std::vector<float>> inCopy_;
    std::vector<const float*> inPointers_;
    std::vector<float> silence_, sink_;
    std::vector<std::vector<std::uint64_t>> atoms_;  // by atom port slot, 8-byte aligned
    std::vector<std::vector<float>> cv_;

    std::unique_ptr<Lv2Editor> editor_;
    Lv2Editor::Stats editorStats_;
};

}  // namespace sprinz::tool::lv2
