// The reusable layer between the VST base and an effect: it owns the
// parameters, features, commands and the program bank, answers every
// parameter, program and chunk request from them, and offers hooks that a
// concrete effect fills in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugin/parameter.h"
#include "plugin/program_bank.h"
#include "ui/window/text_entry_client.h"
#include "vst/audioeffectx.h"

namespace sprinz {

// A named, typed pointer to live plug-in data that display controls read.
struct Feature {
    std::string name;
    std::string type;  // "double", "long", "char*" or "ZHistory"
    void* data = nullptr;
};

class PluginBase : public vst::AudioEffectX, public TextEntryClient {
public:
    PluginBase(vst::HostCallback host, vst::Int32 programs, vst::Int32 parameters);
    ~PluginBase() override;

    // Hooks.
    virtual const char* effectName() const { return nullptr; }
    virtual const char* vendorName() const { return nullptr; }
    virtual const char* productName() const { return nullptr; }
    virtual void editorOpened() { editorOpen_ = true; }
    virtual void editorClosed() { editorOpen_ = false; }
    virtual void command(int /*index*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void resetEngine() = 0;
    virtual void applyParameters(bool fromReset) = 0;
    virtual void parameterChanged(int /*index*/) {}

    // Host requests.
    void suspend() override { resetEngine(); }
    void resume() override;
    void setParameter(vst::Int32 index, float value) override;
    float getParameter(vst::Int32 index) override;
    void setProgram(vst::Int32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(vst::Int32 index, char* text) override;
    void getParameterDisplay(vst::Int32 index, char* text) override;
    void getParameterName(vst::Int32 index, char* text) override;
    vst::Int32 getChunk(void** data, bool isPreset) override;
    vst::Int32 setChunk(void* data, vst::Int32 byteSize, bool isPreset) override;
    bool string2parameter(vst::Int32 index, char* text) override;
    bool getProgramNameIndexed(vst::Int32 category, vst::Int32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;

    // The one write path for the host and the editor.
    void writeParameter(int index, double value);
    void writeParameterText(int index, const char* text) override;
    // The automation report: the host hears the value getParameter gives.
    void reportAutomation(int index) override;

    // What the editor's controls read.
    int parameterCount() const { return static_cast<int>(parameters_.size()); }
    const Parameter* parameter(int index) const {
        return isParameterIndex(index) ? parameters_[index].get() : nullptr;
    }
    int findParameter(const char* name) const;
    double storedValue(int index) const;
    double steppedValue(int index) const;
    double realValue(int index) const;
    const char* displayText(int index) const override;
    const char* labelledText(int index) const;
    bool isEditorOpen() const { return editorOpen_; }

    const std::vector<Feature>& features() const { return features_; }
    const std::vector<std::string>& commands() const { return commands_; }
    ProgramBank& bank() { return bank_; }
    const ProgramBank& bank() const { return bank_; }

protected:
    bool isParameterIndex(int index) const {
        return index >= 0 && index < static_cast<int>(parameters_.size()) && parameters_[index];
    }
    const unsigned char* currentCell(int index) const { return bank_.cell(curProgram_, index); }
    unsigned char* currentCell(int index) { return bank_.cell(curProgram_, index); }

    void addFeature(const char* name, const char* type, void* data);
    void addCommand(const char* name);

    std::vector<std::unique_ptr<Parameter>> parameters_;
    std::vector<Feature> features_;
    std::vector<std::string> commands_;
    ProgramBank bank_;
    bool editorOpen_ = false;
};

}  // namespace sprinz
