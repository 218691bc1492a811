// The host side of VST 2.4: starting an effect through its entry point,
// talking to it through its record, and the callback it talks back through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host_services.h"
#include "vst/aeffect.h"

namespace sprinz::tool {

// The effect linked into the tool. main() hands it in, so the host code
// builds and is tested without it.
struct BuiltInEffect {
    vst::EntryProc entry = nullptr;
    void (*seed)(std::uint64_t) = nullptr;
};

// What the callback answers to audioMasterVersion.
constexpr vst::IntPtr kHostVstVersion = 2400;

// One effect at a time. The callback serves the EffectHost alive: it
// answers audioMasterVersion with 2400, audioMasterPinConnected with 0 for
// the connected pins, and 0 to everything else.
class EffectHost {
public:
    EffectHost();
    ~EffectHost();  // switches the effect off and closes it, if still open
    EffectHost(const EffectHost&) = delete;
    EffectHost& operator=(const EffectHost&) = delete;

    // The library at `path`, or else the built-in effect, seeded first when
    // `seed` is given. Calls the entry, checks the record and sends effOpen.
    bool load(const BuiltInEffect& builtIn, const std::optional<std::string>& path,
              std::optional<std::uint64_t> seed, std::string& error);
    bool start(vst::EntryProc entry, std::string& error);

    vst::AEffect& effect() { return *effect_; }
    const std::string& description() const { return description_; }

    vst::IntPtr dispatch(vst::Int32 opcode, vst::Int32 index = 0, vst::IntPtr value = 0,
                         void* ptr = nullptr, float opt = 0.0f);
    // A request that fills a text; the answer is cut to what the buffer holds.
    std::string text(vst::Int32 opcode, vst::Int32 index = 0);

    // Input and output pins below `count` are connected; 2 at start.
    void setConnectedPins(int count) { connectedPins_ = count; }
    int connectedPins() const { return connectedPins_; }

    void setMains(bool on);  // effMainsChanged
    void close();            // effMainsChanged off when on, then effClose

    // The parameter named `name` without regard to case, or -1.
    int findParameter(const std::string& name);
    // The program an index text or a name (without regard to case, first
    // match) picks; -1 with `error` set when there is none.
    int findProgram(const std::string& text, std::string& error);

private:
    platform::DynamicLibrary* library_ = nullptr;  // kept loaded until the process ends
    vst::AEffect* effect_ = nullptr;
    bool mainsOn_ = false;
    int connectedPins_ = 2;
    std::string description_ = "built-in";
};

}  // namespace sprinz::tool
