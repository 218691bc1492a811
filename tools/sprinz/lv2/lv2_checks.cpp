// The LV2 checks of `sprinz validate`, beyond the ones every format gets:
// the sample rates and run lengths LV2 hosts use, the properties of the
// plug-in's state:interface restored damaged one by one, and the UI's side
// of the port protocol.
#include <cmath>
#include <cstdint>

#include "editor_parent.h"
#include "lv2_plugin.h"

namespace sprinz::tool::lv2 {

namespace {

constexpr int kBlock = 512;

// Noise through `blocks` blocks; "" or where the output was not finite.
std::string runNoise(Lv2Plugin& plugin, int blocks, int frames, std::uint32_t& state) {
    const int ins = plugin.inputChannels(), outs = plugin.outputChannels();
    std::vector<std::vector<float>> in(static_cast<std::size_t>(ins), std::vector<float>(kBlock));
    std::vector<std::vector<float>> out(static_cast<std::size_t>(outs), std::vector<float>(kBlock));
    std::vector<const float*> inPtr;
    std::vector<float*> outPtr;
    for (auto& b : in) inPtr.push_back(b.data());
    for (auto& b : out) outPtr.push_back(b.data());
    for (int n = 0; n < blocks; ++n) {
        for (auto& b : in)
            for (float& x : b) {
                state = state * 1664525u + 1013904223u;
                x = static_cast<float>(state >> 8) * (1.0f / 16777216.0f) - 0.5f;
            }
        if (!plugin.process(inPtr.data(), outPtr.data(), frames)) return "process refused " + std::to_string(frames) + " frames";
        for (int c = 0; c < outs; ++c)
            for (int k = 0; k < frames; ++k)
                if (!std::isfinite(out[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]))
                    return "NaN or infinity out of finite input (channel " + std::to_string(c) + ", block " +
                           std::to_string(n) + ")";
    }
    return "";
}

CheckResult checkRates(const FormatCheckContext& context) {
    // The range of rates LV2 hosts instantiate at, and runs of 0 and 1 frame.
    const double rates[] = {1.0, 8000.0, 22050.0, 96000.0, 192000.0, 768000.0};
    for (double rate : rates) {
        std::string error;
        std::unique_ptr<Lv2Plugin> plugin = Lv2Plugin::open(context.plugin, error);
        if (!plugin) return failed(error);
        const std::string at = " at " + std::to_string(static_cast<long long>(rate)) + " Hz";
        if (!plugin->activate(rate, kBlock)) return failed("instantiate failed" + at);
        std::uint32_t state = 5;
        std::string fault = runNoise(*plugin, 20, kBlock, state);
        if (fault.empty()) fault = runNoise(*plugin, 4, 0, state);
        if (fault.empty()) fault = runNoise(*plugin, 64, 1, state);
        if (fault.empty()) fault = runNoise(*plugin, 4, kBlock, state);
        if (!fault.empty()) return failed(fault + at);
    }
    return passed("1 Hz to 768 kHz, runs of 0, 1 and 512 frames");
}

CheckResult checkStateProperties(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<Lv2Plugin> plugin = Lv2Plugin::open(context.plugin, error);
    if (!plugin) return failed(error);
    if (!plugin->hasStateInterface()) return skipped("the plug-in has no state:interface");
    if (!plugin->activate(44100.0, kBlock)) return failed("activate failed");
    std::optional<SavedState> saved = plugin->saveProperties();
    if (!saved) return failed("state:interface save answered an error");
    if (saved->properties.empty()) return skipped("the plug-in's save stores no properties");
    std::uint32_t noise = 9;
    int refused = 0, taken = 0;
    for (std::size_t i = 0; i < saved->properties.size(); ++i) {
        const StateProperty& original = saved->properties[i];
        const std::string what = "property <" + original.key + ">";
        // Cut short, emptied, and the same size filled with other bytes.
        for (int damage = 0; damage < 3; ++damage) {
            SavedState broken = *saved;
            std::vector<std::uint8_t>& v = broken.properties[i].value;
            if (damage == 0) v.resize(v.size() / 2);
            else if (damage == 1) v.clear();
            else
                for (std::uint8_t& b : v) {
                    noise = noise * 1664525u + 1013904223u;
                    b = static_cast<std::uint8_t>(noise >> 24);
                }
            if (damage < 2 && v.size() == original.value.size()) continue;  // nothing to cut
            const std::optional<SavedState> before = plugin->saveProperties();
            const LV2_State_Status status = plugin->restoreProperties(broken);
            const char* kind = damage == 0 ? "cut to half its size" : damage == 1 ? "emptied" : "filled with noise";
            if (status == LV2_STATE_SUCCESS) {
                ++taken;
                if (damage < 2)
                    return failed(what + " " + kind + " was restored with LV2_STATE_SUCCESS; a truncated state must be "
                                  "refused with an LV2_STATE_ERR_* status");
            } else {
                ++refused;
                const std::optional<SavedState> after = plugin->saveProperties();
                if (!before || !after || encodeState(*before) != encodeState(*after))
                    return failed(what + " " + kind + " was refused, but the plug-in's state changed all the same");
            }
            const std::string fault = runNoise(*plugin, 8, kBlock, noise);
            if (!fault.empty()) return failed("after " + what + " " + kind + " was restored: " + fault);
            if (plugin->restoreProperties(*saved) != LV2_STATE_SUCCESS)
                return failed("its own saved state is refused after a damaged one");
        }
    }
    return passed(std::to_string(refused) + " damaged states refused, " + std::to_string(taken) +
                  " of noise taken");
}

CheckResult checkUi(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<Lv2Plugin> plugin = Lv2Plugin::open(context.plugin, error);
    if (!plugin) return failed(error);
    if (!plugin->hasEditor()) return skipped("the plug-in has no X11 UI");
    std::string why;
    std::unique_ptr<EditorParent> parent =
        context.makeEditorParent != nullptr ? context.makeEditorParent("sprinz validate", 640, 480, why) : nullptr;
    if (!parent) return skipped(why.empty() ? "no window to open the UI in" : why);
    if (!plugin->activate(44100.0, kBlock)) return failed("activate failed");
    int writes = 0, touches = 0;
    std::uint32_t state = 21;
    for (int round = 0; round < 3; ++round) {
        if (!plugin->openEditor(parent->nativeHandle())) return failed("the UI did not open");
        // The host's changes reach the UI as port events in its idle.
        for (int n = 0; n < 4; ++n) {
            for (int i = 0; i < plugin->parameterCount(); ++i) {
                const HostedParameter p = plugin->parameter(i);
                plugin->setValue(i, p.minimum + (p.maximum - p.minimum) * ((round * 5 + n * 3 + i) % 11) / 10.0);
            }
            runNoise(*plugin, 1, kBlock, state);
            parent->pump(0);
            plugin->idleEditor();
        }
        plugin->closeEditor();
        const Lv2Editor::Stats stats = plugin->editorStats();
        if (!stats.fault.empty()) return failed("the UI sent " + stats.fault);
        if (stats.held) return failed("the UI closed with a touch begun and never released");
        writes += stats.writes;
        touches += stats.touches;
    }
    return passed(std::to_string(writes) + " port writes and " + std::to_string(touches) +
                  " touches from the UI, all to control inputs within range");
}

}  // namespace

std::vector<FormatCheck> Lv2Plugin::formatChecks() const {
    return {{"lv2-rates", &checkRates, false},
            {"lv2-state-properties", &checkStateProperties, false},
            {"lv2-ui", &checkUi, false}};
}

}  // namespace sprinz::tool::lv2
