// The reusable layer between the VST base and an effect: it owns the
// parameters, features, commands and the program bank, answers every
// parameter, program and chunk request from them, and offers hooks that a
// concrete effect fills in.
//
// Threads. The bank has one writer at a time, the holder of the write turn:
//   - parameter writes (setParameter, writeParameter, writeParameterText,
//     string2parameter) and program changes never wait, so any thread may
//     make them, the audio thread included: when another thread holds the
//     turn, the value (or program) is left in a pending slot, and the
//     holder applies what is pending (the program first, then the values,
//     into the program current then) before it gives the turn up;
//   - chunk saves and restores, program renames and publishParameters wait
//     for the turn (by yielding), so they belong to threads other than the
//     audio thread; getChunk's copy is good until the next getChunk;
//   - the holder ends every change with applyParameters, so the hook runs
//     on one thread at a time and sees the bank as the last change left
//     it; parameterChanged runs on the holder's thread too;
//   - reads (values, texts, names) take no turn and never wait: a value a
//     write changes during the read is read again (the bank sequence is
//     odd while the holder writes), texts are made from the value on each
//     call into the caller's buffer;
//   - the processing entries belong to the effect (GranularEffect reads
//     only its published settings there).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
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
    // The current value's texts, made on each call: into `text` (`size`
    // bytes, at most kTextLimit used) or as a string.
    bool displayText(int index, char* text, std::size_t size) const override;
    void labelledText(int index, char* text, std::size_t size) const;
    std::string displayText(int index) const;
    std::string labelledText(int index) const;
    // The chunk getChunk would hand out, copied into `out` (the record's or
    // the bank's size); waits for the write turn.
    void copyChunk(bool isPreset, unsigned char* out);
    bool isEditorOpen() const { return editorOpen_; }

    const std::vector<Feature>& features() const { return features_; }
    const std::vector<std::string>& commands() const { return commands_; }
    ProgramBank& bank() { return bank_; }
    const ProgramBank& bank() const { return bank_; }

protected:
    bool isParameterIndex(int index) const {
        return index >= 0 && index < static_cast<int>(parameters_.size()) && parameters_[index];
    }
    const unsigned char* currentCell(int index) const { return bank_.cell(curProgram_.load(), index); }
    unsigned char* currentCell(int index) { return bank_.cell(curProgram_.load(), index); }

    // What resetEngine calls to publish the parameters: waits for the write
    // turn and calls applyParameters(true) as its holder.
    void publishParameters();

    void addFeature(const char* name, const char* type, void* data);
    void addCommand(const char* name);

    std::vector<std::unique_ptr<Parameter>> parameters_;
    std::vector<Feature> features_;
    std::vector<std::string> commands_;
    ProgramBank bank_;
    bool editorOpen_ = false;

private:
    struct PendingValue {
        std::atomic<double> value{0.0};
        std::atomic<bool> set{false};
    };
    enum class Publish { None, Parameters, Reset };
    class BankWrite;

    bool tryTakeTurn();
    void takeTurn();
    // Applies what is pending, publishes when asked to or when something
    // was pending, and gives the turn up; takes it again for what other
    // threads left meanwhile.
    void giveTurn(Publish publish);
    bool applyPending();
    void storeValue(int index, double value);
    void selectProgram(vst::Int32 program);
    template <typename Read>
    double stableRead(Read read) const;

    // The write turn and what waits for it.
    std::atomic<bool> turnTaken_{false};
    std::atomic<std::uint32_t> bankSequence_{0};
    std::atomic<bool> anyPending_{false};
    std::atomic<vst::Int32> pendingProgram_{-1};
    std::unique_ptr<PendingValue[]> pending_;
};

}  // namespace sprinz
