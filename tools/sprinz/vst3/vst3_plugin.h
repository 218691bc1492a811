// The VST 3 backend's plug-in: the bundle's binary loaded, its first audio
// effect class made and driven as a host does. The format's own checks
// (vst3_checks.cpp) reach the interfaces underneath.
#pragma once

#include <string>
#include <vector>

#include "hosted_plugin.h"
#include "platform/host_services.h"
#include "vst3_host_objects.h"

namespace sprinz::tool {

class Vst3Plugin final : public HostedPlugin {
public:
    ~Vst3Plugin() override { close(); }

    bool open(const std::string& bundle, std::string& error);
    // The binary inside a bundle folder, or the path itself when it is a file.
    static std::string binaryOf(const std::string& bundle);

    std::string format() const override { return "VST 3"; }
    std::string identifier() const override;
    std::string name() const override { return name_; }
    std::string vendor() const override { return vendor_; }
    std::string version() const override { return version_; }
    int inputChannels() const override { return channels(vst3::kInput); }
    int outputChannels() const override { return channels(vst3::kOutput); }
    int latencyFrames() const override { return static_cast<int>(processor_->getLatencySamples()); }
    std::optional<int> tailFrames() const override { return static_cast<int>(processor_->getTailSamples()); }

    int parameterCount() const override { return static_cast<int>(parameters_.size()); }
    HostedParameter parameter(int index) const override;
    double value(int index) const override;
    void setValue(int index, double value) override;
    std::optional<std::string> valueText(int index, double value) const override;
    std::optional<double> textValue(int index, const std::string& text) const override;

    int programCount() const override { return programCount_; }
    std::string programName(int program) const override;
    bool selectProgram(int program) override;

    std::optional<std::vector<std::uint8_t>> saveState() override;
    bool restoreState(const std::vector<std::uint8_t>& bytes) override;

    bool activate(double sampleRate, int maxFrames) override;
    void deactivate() override;
    bool process(const float* const* inputs, float* const* outputs, int frames,
                 const std::vector<ParameterEvent>& events) override;

    bool hasEditor() const override { return view_ != nullptr; }
    bool editorSize(int& width, int& height) override;
    bool openEditor(void* parent) override;
    void idleEditor() override;
    void closeEditor() override;

    // The format's own checks (vst3_checks.cpp).
    std::vector<FormatCheck> formatChecks() const override;

    // For the format's own checks.
    vst3::IPluginFactory* factory() const { return factory_; }
    vst3::IComponent* component() const { return component_; }
    vst3::IAudioProcessor* processor() const { return processor_; }
    vst3::IEditController* controller() const { return controller_; }

private:
    struct Parameter {
        vst3::ParameterInfo info;
    };
    int channels(std::int32_t direction) const;
    double toNormalised(int index, double plain) const {
        return controller_->plainParamToNormalized(parameters_[index].info.id, plain);
    }
    void close();

    platform::DynamicLibrary* library_ = nullptr;
    vst3::IPluginFactory* factory_ = nullptr;
    vst3::IComponent* component_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    bool separateController_ = false;
    vst3host::HostApplication* application_ = nullptr;
    vst3host::ComponentHandler* handler_ = nullptr;
    vst3host::ParameterChanges* inputChanges_ = nullptr;
    vst3host::ParameterChanges* outputChanges_ = nullptr;
    vst3host::PlugFrame* frame_ = nullptr;
    vst3::IPlugView* view_ = nullptr;
    bool viewAttached_ = false;
    bool active_ = false;
    std::vector<Parameter> parameters_;
    std::vector<ParameterEvent> pending_;  // set between blocks, sent with the next
    vst3::ParamID programParameter_ = 0;
    bool hasProgramParameter_ = false;
    std::int32_t programList_ = -1;
    int programCount_ = 0;
    char classId_[16] = {};
    std::string name_, vendor_, version_;
};

}  // namespace sprinz::tool
