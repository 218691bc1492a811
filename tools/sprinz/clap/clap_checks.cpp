// The CLAP checks of `sprinz validate`, beyond the ones every format gets:
// the plug-in's calls back keep to the threads CLAP names, bad arguments
// the format leaves open are answered without harm, and state moves
// through streams that take or give one byte a call, or fail.
#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "clap/clap_plugin.h"
#include "hosted_audio.h"

namespace sprinz::tool {

namespace {

constexpr int kBlock = 256;

std::unique_ptr<ClapHostedPlugin> reopen(const FormatCheckContext& context, std::string& error) {
    std::unique_ptr<HostedPlugin> plugin = openClapPlugin(context.plugin, error);
    return std::unique_ptr<ClapHostedPlugin>(static_cast<ClapHostedPlugin*>(plugin.release()));
}

// Noise through `blocks` blocks, with `events` in the first; "" or the
// first fault.
std::string runNoise(ClapHostedPlugin& plugin, int blocks, const std::vector<ParameterEvent>& events = {}) {
    std::uint32_t state = 77;
    return hosted::processNoiseBlocks(plugin, blocks, kBlock, state, events);
}

CheckResult checkThreadRules(const FormatCheckContext& context) {
    std::string error;
    auto plugin = reopen(context, error);
    if (!plugin) return failed(error);
    for (int i = 0; i < plugin->parameterCount(); ++i) plugin->setValue(i, plugin->parameter(i).defaultValue);
    if (const auto state = plugin->saveState()) plugin->restoreState(*state);
    int width = 0, height = 0;
    if (plugin->hasEditor() && plugin->editorSize(width, height)) plugin->closeEditor();
    if (!plugin->activate(44100.0, kBlock)) return failed("activate failed");
    std::vector<ParameterEvent> events;
    for (int i = 0; i < plugin->parameterCount(); ++i)
        events.push_back({(i * 29) % kBlock, i, plugin->parameter(i).maximum});
    std::sort(events.begin(), events.end(), [](const ParameterEvent& a, const ParameterEvent& b) { return a.frame < b.frame; });
    const std::string fault = runNoise(*plugin, 40, events);
    plugin->deactivate();
    if (!fault.empty()) return failed(fault);
    const auto problems = plugin->problems();
    if (!problems.empty())
        return failed(problems.front() + (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : ""));
    return passed("every call back on the thread its rule names");
}

CheckResult checkHostileArguments(const FormatCheckContext& context) {
    std::string error;
    auto plugin = reopen(context, error);
    if (!plugin) return failed(error);
    const clap_plugin_t* p = plugin->plugin();
    if (p->get_extension(p, "org.example.no-such-extension") != nullptr)
        return failed("get_extension answered an extension that does not exist");
    const auto* params = static_cast<const clap_plugin_params_t*>(p->get_extension(p, CLAP_EXT_PARAMS));
    if (params != nullptr) {
        const std::uint32_t count = params->count(p);
        clap_param_info_t info{};
        if (params->get_info(p, count, &info) || params->get_info(p, 0xFFFFFFFFu, &info))
            return failed("params.get_info answered for an index past the count");
        std::vector<clap_id> ids;
        for (std::uint32_t i = 0; i < count; ++i)
            if (params->get_info(p, i, &info)) ids.push_back(info.id);
        clap_id unknown = 0x7FFFFFF0u;
        while (std::find(ids.begin(), ids.end(), unknown) != ids.end()) ++unknown;
        double v = 0.0;
        char text[16];
        if (params->get_value(p, unknown, &v)) return failed("params.get_value answered for an unknown id");
        if (params->value_to_text(p, unknown, 0.0, text, sizeof text))
            return failed("params.value_to_text answered for an unknown id");
        for (clap_id id : ids) {
            // A one-byte buffer: the plug-in may write its terminator only.
            char guard[8];
            std::memset(guard, 'x', sizeof guard);
            if (params->value_to_text(p, id, 0.0, guard, 1) && guard[0] != '\0')
                return failed("params.value_to_text wrote past a one-byte buffer or left it unterminated");
            for (std::size_t k = 1; k < sizeof guard; ++k)
                if (guard[k] != 'x') return failed("params.value_to_text wrote past a one-byte buffer");
            const double odd[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300};
            for (double value : odd) params->value_to_text(p, id, value, text, sizeof text);
            const std::string longText(4096, '9');
            const char* texts[] = {"", " ", "-", "1e999", "nan", "\xff\xfe", longText.c_str()};
            for (const char* t : texts) {
                if (params->text_to_value(p, id, t, &v) && !std::isfinite(v))
                    return failed("params.text_to_value read \"" + std::string(t).substr(0, 16) + "\" as a value that is not finite");
            }
        }
    }
    // Events the plug-in must pass over: unknown ids, values far out of range.
    if (!plugin->activate(48000.0, kBlock)) return failed("activate failed");
    std::vector<ParameterEvent> events;
    for (int i = 0; i < plugin->parameterCount(); ++i) {
        events.push_back({1, i, 1e300});
        events.push_back({2, i, -1e300});
        events.push_back({3, i, plugin->parameter(i).defaultValue});
    }
    const std::string fault = runNoise(*plugin, 8, events);
    plugin->deactivate();
    if (!fault.empty()) return failed("after out-of-range values: " + fault);
    return passed("unknown ids and indices refused, one-byte buffers kept, odd texts and values harmless");
}

struct ByteStream {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    std::uint64_t piece = 1;
    bool fail = false;
};

bool saveThrough(const clap_plugin_state_t* state, const clap_plugin_t* p, ByteStream& s) {
    clap_ostream_t out{&s, [](const clap_ostream_t* o, const void* data, std::uint64_t size) -> std::int64_t {
                           auto* b = static_cast<ByteStream*>(o->ctx);
                           if (b->fail) return -1;
                           const std::uint64_t n = std::min(size, b->piece);
                           const auto* c = static_cast<const std::uint8_t*>(data);
                           if (b->bytes.size() + n > (1u << 28)) return -1;
                           b->bytes.insert(b->bytes.end(), c, c + n);
                           return static_cast<std::int64_t>(n);
                       }};
    return state->save(p, &out);
}

bool loadThrough(const clap_plugin_state_t* state, const clap_plugin_t* p, ByteStream& s) {
    clap_istream_t in{&s, [](const clap_istream_t* i, void* data, std::uint64_t size) -> std::int64_t {
                          auto* b = static_cast<ByteStream*>(i->ctx);
                          if (b->fail) return -1;
                          const std::uint64_t n = std::min({size, b->piece, static_cast<std::uint64_t>(b->bytes.size() - b->at)});
                          if (n > 0) std::memcpy(data, b->bytes.data() + b->at, static_cast<std::size_t>(n));
                          b->at += static_cast<std::size_t>(n);
                          return static_cast<std::int64_t>(n);
                      }};
    return state->load(p, &in);
}

CheckResult checkStateStreams(const FormatCheckContext& context) {
    std::string error;
    auto plugin = reopen(context, error);
    if (!plugin) return failed(error);
    const clap_plugin_t* p = plugin->plugin();
    const auto* state = static_cast<const clap_plugin_state_t*>(p->get_extension(p, CLAP_EXT_STATE));
    if (state == nullptr) return skipped("the plug-in has no state extension");
    ByteStream whole;
    whole.piece = ~0ull;
    if (!saveThrough(state, p, whole)) return failed("state.save failed");
    ByteStream bytewise;
    if (!saveThrough(state, p, bytewise)) return failed("state.save failed on a stream that takes one byte a call");
    if (bytewise.bytes != whole.bytes) return failed("state.save wrote other bytes to a stream that takes one byte a call");
    ByteStream back{whole.bytes};
    if (!loadThrough(state, p, back)) return failed("state.load refused its own state given one byte a call");
    ByteStream again;
    again.piece = ~0ull;
    if (!saveThrough(state, p, again) || again.bytes != whole.bytes)
        return failed("the state loaded one byte a call saves to other bytes");
    ByteStream failing{whole.bytes};
    failing.fail = true;
    if (loadThrough(state, p, failing)) return failed("state.load answered true when the stream failed");
    ByteStream empty;
    const bool tookEmpty = loadThrough(state, p, empty);
    if (!plugin->activate(44100.0, kBlock)) return failed("activate failed");
    const std::string fault = runNoise(*plugin, 8);
    plugin->deactivate();
    if (!fault.empty()) return failed("after the broken streams: " + fault);
    if (tookEmpty) return warned("state.load answered true for an empty stream");
    return passed(std::to_string(whole.bytes.size()) + " bytes, the same one byte a call; failing and empty streams refused");
}

}  // namespace

std::vector<FormatCheck> clapFormatChecks() {
    return {
        {"clap-thread-rules", &checkThreadRules, false},
        {"clap-hostile-arguments", &checkHostileArguments, false},
        {"clap-state-streams", &checkStateStreams, false},
    };
}

}  // namespace sprinz::tool
