// A plug-in of any format other than VST 2.4 as the tool's commands see it:
// LV2, CLAP and VST 3 each have a backend behind this one interface, so
// that `info`, `render` and `validate` are written once for all of them.
// Values are in the plug-in's own real units (what its parameter ranges
// say), never a format's normalised form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check_result.h"

namespace sprinz::tool {

class EditorParent;

struct HostedParameter {
    std::string id;      // the format's key: an LV2 symbol, a CLAP or VST 3 id as text
    std::string name;
    std::string unit;    // "" when the format has none
    double minimum = 0.0, maximum = 1.0, defaultValue = 0.0;
    int steps = 0;       // 0 when continuous
    bool toggle = false;
    bool automatable = true;
};

// A parameter change at a frame of the next block.
struct ParameterEvent {
    int frame = 0;
    int index = 0;
    double value = 0.0;
};

// What the main thread may do while another thread is in `process`, as the
// format allows; the validator's threads check does exactly these.
struct ConcurrentCalls {
    bool setValue = false;      // a parameter change the host queues for the audio thread
    bool saveState = false;
    bool restoreState = false;
    bool texts = true;          // valueText and textValue
};

// A check of one format's own, which `sprinz validate` runs after the
// shared ones, each in a process of its own. It opens the plug-in itself.
struct FormatCheckContext {
    std::string plugin;         // the --plugin argument
    std::uint64_t seed = 1;
    int seconds = 2;
    // A window for an editor to open in (see editor_parent.h); null with
    // `why` set where there is none.
    std::unique_ptr<EditorParent> (*makeEditorParent)(const char* title, int width, int height,
                                                      std::string& why) = nullptr;
};
struct FormatCheck {
    std::string name;
    std::function<CheckResult(const FormatCheckContext&)> run;
    bool timed = false;         // runs for --seconds
};

class HostedPlugin {
public:
    virtual ~HostedPlugin() = default;

    // "LV2", "CLAP" or "VST 3".
    virtual std::string format() const = 0;
    virtual std::string identifier() const = 0;  // URI, reverse-DNS id, class id
    virtual std::string name() const = 0;
    virtual std::string vendor() const = 0;
    virtual std::string version() const = 0;
    virtual int inputChannels() const = 0;
    virtual int outputChannels() const = 0;
    virtual int latencyFrames() const { return 0; }
    virtual std::optional<int> tailFrames() const { return std::nullopt; }

    virtual int parameterCount() const = 0;
    virtual HostedParameter parameter(int index) const = 0;
    virtual double value(int index) const = 0;
    // From the main thread: outside the processing calls, or beside them
    // where concurrentCalls() says so.
    virtual void setValue(int index, double value) = 0;
    virtual std::optional<std::string> valueText(int index, double value) const = 0;
    virtual std::optional<double> textValue(int index, const std::string& text) const = 0;

    virtual int programCount() const { return 0; }
    virtual std::string programName(int /*program*/) const { return {}; }
    virtual bool selectProgram(int /*program*/) { return false; }

    // The plug-in's saved state, as the host stores it in a session.
    virtual std::optional<std::vector<std::uint8_t>> saveState() = 0;
    virtual bool restoreState(const std::vector<std::uint8_t>& bytes) = 0;

    // Audio: activate before processing, with the most frames one block has.
    virtual bool activate(double sampleRate, int maxFrames) = 0;
    virtual void deactivate() = 0;
    // Events in frame order; inputs and outputs may be the same buffers.
    virtual bool process(const float* const* inputs, float* const* outputs, int frames,
                         const std::vector<ParameterEvent>& events = {}) = 0;

    // Editor, on a native parent window (an X window id, an HWND).
    virtual bool hasEditor() const { return false; }
    virtual bool editorSize(int& /*width*/, int& /*height*/) { return false; }
    virtual bool openEditor(void* /*parent*/) { return false; }
    virtual void idleEditor() {}
    virtual void closeEditor() {}

    // What may overlap processing; see ConcurrentCalls.
    virtual ConcurrentCalls concurrentCalls() const { return {}; }
    // The format's own checks, run after the shared ones.
    virtual std::vector<FormatCheck> formatChecks() const { return {}; }
};

// What a --plugin argument names.
enum class PluginFormat { Vst2, Lv2, Clap, Vst3 };
// A folder ending in .lv2 or a URI is LV2, a .clap file CLAP, a .vst3
// bundle or file VST 3, anything else a VST 2.4 binary.
PluginFormat pluginFormatOf(const std::string& plugin);

// Loads the plug-in the way hosts of its format do; null with `error` set
// when it does not load. Each backend is in a file of its own.
std::unique_ptr<HostedPlugin> openLv2Plugin(const std::string& bundleOrUri, std::string& error);
std::unique_ptr<HostedPlugin> openClapPlugin(const std::string& path, std::string& error);
std::unique_ptr<HostedPlugin> openVst3Plugin(const std::string& bundle, std::string& error);
std::unique_ptr<HostedPlugin> openHostedPlugin(const std::string& plugin, std::string& error);

}  // namespace sprinz::tool
