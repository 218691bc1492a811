// The one effect behind every plug-in format other than VST 2.4. An
// adapter (LV2, CLAP, VST 3) owns one EffectInstance per plug-in instance
// and sees only this: parameter descriptions in real units, values, texts,
// programs, state as the chunk bytes, processing, the editor on a native
// parent, and the effect's own calls back through HostEvents. Nothing here
// names a format, so no adapter reaches into the engine or the editor.
//
// Threads (the effect's own rules, as every format's adapter may rely on):
//   - Audio thread: process() never allocates, locks, waits or calls the
//     host. It takes the parameters as one whole set at the start of each
//     block; a set being published meanwhile counts from the next block.
//   - Any thread, the audio thread included: setValue, setNormalisedValue,
//     selectProgram and setBypass never wait. When another thread is
//     changing the effect at that moment, the change is left pending and
//     that thread applies it before it finishes. Reads (value,
//     normalisedValue, currentProgram, programName, the texts) never wait
//     either: a value that a write changes during the read is read again,
//     so it comes whole unless four writes in a row land on the read; a
//     program name read during a rename may mix the two names.
//   - Any thread but the audio thread: restoreBank, restoreProgram,
//     saveBank, saveProgram and renameProgram wait (yielding) for a change
//     under way on another thread to finish, so a restore lands whole and a
//     save never holds half of a write.
//   - The user-interface thread, one for the instance's life: the editor
//     calls; HostEvents are called on it (from the editor's gestures).
//   - Not during processing, from one thread: setSampleRate, setChannels
//     and reset, which rebuild the grains, and create and destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sprinz_version.h>

namespace sprinz {
class GranularEffect;
}

namespace sprinz::format {

// What the effect tells its host while the editor is used.
class HostEvents {
public:
    virtual ~HostEvents() = default;
    // The editor wrote a parameter; `normalised` and `real` are its value now.
    virtual void parameterEdited(int index, double normalised, double real) = 0;
    virtual void beginEdit(int index) = 0;
    virtual void endEdit(int index) = 0;
};

struct ParameterInfo {
    std::string name;   // the VST 2.4 name: "Grains" ... "Hi Qual", "Mix"
    std::string label;  // the unit as the read-outs show it: "ms", "dB", "%" or ""
    double minimum = 0.0, maximum = 1.0, defaultValue = 0.0;  // real units
    int steps = 0;        // equal steps across the range; 0 when continuous
    bool integer = false;  // whole numbers only
    bool toggle = false;   // off/on
    int precision = 0;     // decimals of the display text
};

class EffectInstance {
public:
    ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    // Null when the instance cannot be made (out of memory). `events` may be
    // null and must outlive the instance. With `withEditor` the built-in
    // skin is loaded and the editor calls work.
    static std::unique_ptr<EffectInstance> create(HostEvents* events, bool withEditor);
    // Starts the random generator shared by all instances from `seed`, for
    // reproducible renders in tests and tools.
    static void seedRandom(std::uint64_t seed);

    static constexpr const char* kName = "Sprinz";
    static constexpr const char* kVendor = "ORVA";
    static constexpr const char* kVersion = SPRINZ_VERSION_TEXT;  // "1.0.0"
    static constexpr int kVendorVersion = SPRINZ_VERSION_VST2;    // as the VST 2.4 build reports it

    // Parameters.
    int parameterCount() const;
    ParameterInfo parameterInfo(int index) const;
    double value(int index) const;            // real units, stepped as the engine uses it
    double normalisedValue(int index) const;  // 0..1, as stored
    // A real value outside the range is clamped; NaN is ignored.
    void setValue(int index, double real);
    void setNormalisedValue(int index, double normalised);
    double toNormalised(int index, double real) const;
    double toReal(int index, double normalised) const;
    // The read-out's texts of a real value: without and with the unit.
    std::string valueText(int index, double real) const;
    std::string labelledText(int index, double real) const;
    // A typed text, read as the read-out's edit box reads it; false for a
    // bad index or a null text.
    bool textToValue(int index, const char* text, double& real) const;

    // Programs.
    int programCount() const;
    int currentProgram() const;
    std::string programName(int program) const;
    void selectProgram(int program);  // out of range: ignored
    void renameProgram(const char* name);

    // State: the VST 2.4 chunk bytes. Restores take exactly the chunk's size
    // and refuse anything else, leaving the effect as it was.
    std::vector<unsigned char> saveBank() const;
    bool restoreBank(const void* data, std::size_t size);
    std::vector<unsigned char> saveProgram() const;
    bool restoreProgram(const void* data, std::size_t size);
    std::size_t bankSize() const;
    std::size_t programSize() const;

    // Audio. Channels are 1 or 2 each; a mono input feeds both channels, a
    // mono output gets the first.
    void setSampleRate(double rate);
    void setChannels(int inputs, int outputs);
    void reset();  // the engine starts over, as on a resume
    void setBypass(bool on);
    // Input and output may be the same buffers.
    void process(float* const* inputs, float* const* outputs, int frames);
    void process(double* const* inputs, double* const* outputs, int frames);
    // How long the grains can still sound after the input stops.
    int tailFrames() const;

    // Editor (the user-interface thread).
    bool hasEditor() const;
    int editorWidth() const;
    int editorHeight() const;
    // `parent` is the window system's own: an HWND on Windows, an X window
    // id on Linux.
    bool openEditor(void* parent);
    void idleEditor();
    void closeEditor();
    bool isEditorOpen() const;
    // The open editor's own window in the window system's terms (an X
    // window id on Linux), for formats that hand it to the host; null
    // while closed.
    void* editorNativeWindow() const;
    // A key the host passes on (character, VST virtual key); true when the
    // editor used it.
    bool editorKey(int character, int virtualKey, bool down);

    // For the bridge that carries the effect's calls back.
    HostEvents* events() const { return events_; }
    int inputChannels() const { return inputs_; }
    int outputChannels() const { return outputs_; }

private:
    EffectInstance(HostEvents* events);

    HostEvents* events_;
    GranularEffect* effect_ = nullptr;
    int inputs_ = 2;
    int outputs_ = 2;
    bool editorOpen_ = false;
};

}  // namespace sprinz::format
