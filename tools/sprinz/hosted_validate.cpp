// The checks `sprinz validate` runs on a plug-in of any format other than
// VST 2.4, over HostedPlugin: identity, instances made and closed, side by
// side, parameters and their texts, hostile values and state.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "hosted_validate.h"

namespace sprinz::tool {

namespace hosted {

namespace {

constexpr int kOpenCloseCycles = 500;
constexpr int kSideBySide = 8;
constexpr int kMaxChecked = 256;  // parameters looked at one by one
constexpr int kRecoverySeconds = 5;

int checkedCount(int count) { return std::clamp(count, 0, kMaxChecked); }

// A tolerance for values read back through the format's own precision.
double tolerance(const HostedParameter& p) { return 1e-5 * (1.0 + std::fabs(p.maximum - p.minimum)); }

std::string numberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

}  // namespace

std::unique_ptr<HostedPlugin> open(const FormatCheckContext& context, std::string& error) {
    return openHostedPlugin(context.plugin, error);
}

std::unique_ptr<HostedPlugin> start(const FormatCheckContext& context, std::string& error, double rate, int block) {
    std::unique_ptr<HostedPlugin> p = open(context, error);
    if (p && !p->activate(rate, block)) {
        error = "activate at " + numberText(rate) + " Hz with blocks of " + std::to_string(block) + " failed";
        return nullptr;
    }
    return p;
}

float noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f) - 0.5f;
}

Buffers::Buffers(const HostedPlugin& plugin, int frames)
    : in_(static_cast<std::size_t>(std::max(plugin.inputChannels(), 0)), std::vector<float>(static_cast<std::size_t>(frames))),
      out_(static_cast<std::size_t>(std::max(plugin.outputChannels(), 0)), std::vector<float>(static_cast<std::size_t>(frames))) {
    for (auto& b : in_) inPtr_.push_back(b.data());
    for (auto& b : out_) outPtr_.push_back(b.data());
}

void Buffers::fillNoise(std::uint32_t& state, int frames) {
    for (auto& b : in_)
        for (int k = 0; k < frames; ++k) b[static_cast<std::size_t>(k)] = noise(state);
}

std::string Buffers::firstNonFinite(int frames) const {
    for (std::size_t c = 0; c < out_.size(); ++c)
        for (int k = 0; k < frames; ++k)
            if (!std::isfinite(out_[c][static_cast<std::size_t>(k)]))
                return "output " + std::to_string(c) + " frame " + std::to_string(k) + " is " +
                       numberText(out_[c][static_cast<std::size_t>(k)]);
    return "";
}

void Buffers::append(std::vector<float>& to, int frames) const {
    for (const auto& b : out_) to.insert(to.end(), b.begin(), b.begin() + frames);
}

std::string processNoise(HostedPlugin& plugin, Buffers& buffers, std::uint32_t& state, int frames) {
    buffers.fillNoise(state, frames);
    if (!plugin.process(buffers.in(), buffers.out(), frames)) return "process refused a block of " + std::to_string(frames);
    return buffers.firstNonFinite(frames);
}

double valueAt(const HostedParameter& p, double fraction) {
    double v = p.minimum + fraction * (p.maximum - p.minimum);
    if (p.steps > 0) {
        const double step = (p.maximum - p.minimum) / p.steps;
        v = p.minimum + std::round((v - p.minimum) / step) * step;
    }
    return v;
}

std::string parameterName(const HostedPlugin& plugin, int index) {
    const HostedParameter p = plugin.parameter(index);
    return "parameter " + std::to_string(index) + " '" + p.id + "'";
}

namespace {

CheckResult checkIdentity(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = open(context, error);
    if (!plugin) return failed(error);
    HostedPlugin& p = *plugin;
    if (p.name().empty()) return failed("the plug-in has no name");
    if (p.identifier().empty()) return failed("the plug-in has no identifier");
    if (p.inputChannels() < 0 || p.inputChannels() > 64)
        return failed(std::to_string(p.inputChannels()) + " inputs, not 0 to 64");
    if (p.outputChannels() < 1 || p.outputChannels() > 64)
        return failed(std::to_string(p.outputChannels()) + " outputs, not 1 to 64");
    if (p.latencyFrames() < 0) return failed("latency of " + std::to_string(p.latencyFrames()) + " frames");
    std::set<std::string> ids;
    for (int i = 0; i < p.parameterCount(); ++i) {
        const HostedParameter info = p.parameter(i);
        const std::string who = parameterName(p, i);
        if (info.id.empty()) return failed("parameter " + std::to_string(i) + " has no id");
        if (!ids.insert(info.id).second) return failed(who + ": another parameter has the same id");
        if (!std::isfinite(info.minimum) || !std::isfinite(info.maximum) || !(info.minimum < info.maximum))
            return failed(who + ": its range " + numberText(info.minimum) + " to " + numberText(info.maximum) +
                          " is empty or not finite");
        if (!(info.defaultValue >= info.minimum && info.defaultValue <= info.maximum))
            return failed(who + ": its default " + numberText(info.defaultValue) + " is outside " +
                          numberText(info.minimum) + " to " + numberText(info.maximum));
        if (info.steps < 0) return failed(who + ": " + std::to_string(info.steps) + " steps");
    }
    for (int k = 0; k < p.programCount(); ++k)
        if (p.programName(k).empty()) return failed("program " + std::to_string(k) + " has no name");
    return passed("'" + p.name() + "' by '" + p.vendor() + "', " + p.identifier() + ", " +
                  std::to_string(p.inputChannels()) + " in, " + std::to_string(p.outputChannels()) + " out, " +
                  std::to_string(p.parameterCount()) + " parameters, " + std::to_string(p.programCount()) + " programs");
}

CheckResult checkOpenClose(const FormatCheckContext& context) {
    int params = -1, ins = -1, outs = -1;
    std::uint32_t state = 7;
    for (int cycle = 0; cycle < kOpenCloseCycles; ++cycle) {
        const std::string when = "cycle " + std::to_string(cycle + 1) + ": ";
        std::string error;
        std::unique_ptr<HostedPlugin> p = start(context, error);
        if (!p) return failed(when + error);
        if (cycle == 0) {
            params = p->parameterCount();
            ins = p->inputChannels();
            outs = p->outputChannels();
        } else if (p->parameterCount() != params || p->inputChannels() != ins || p->outputChannels() != outs) {
            return failed(when + "other counts than the first instance's");
        }
        Buffers b(*p, 256);
        const std::string where = processNoise(*p, b, state, 256);
        if (!where.empty()) return failed(when + "NaN or infinity out of finite input (" + where + ")");
        p->deactivate();
    }
    return passed();
}

CheckResult checkInstances(const FormatCheckContext& context) {
    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    std::vector<std::vector<double>> expected;
    for (int k = 0; k < kSideBySide; ++k) {
        std::string error;
        plugins.push_back(start(context, error, k % 2 == 0 ? 44100.0 : 48000.0));
        if (!plugins.back()) return failed("instance " + std::to_string(k + 1) + ": " + error);
        HostedPlugin& p = *plugins.back();
        if (p.programCount() > 0) p.selectProgram(k % p.programCount());
        std::vector<double> values;
        for (int i = 0; i < checkedCount(p.parameterCount()); ++i) {
            p.setValue(i, valueAt(p.parameter(i), static_cast<double>((k * 7 + i * 3) % 11) / 10.0));
            values.push_back(p.value(i));
        }
        expected.push_back(values);
    }
    std::uint32_t state = 11;
    for (int block = 0; block < 40; ++block)
        for (std::size_t k = 0; k < plugins.size(); ++k) {
            Buffers b(*plugins[k], kBlock);
            const std::string where = processNoise(*plugins[k], b, state);
            if (!where.empty())
                return failed("instance " + std::to_string(k + 1) + ": NaN or infinity out of finite input (" + where + ")");
        }
    for (std::size_t k = 0; k < plugins.size(); ++k) {
        HostedPlugin& p = *plugins[k];
        for (int i = 0; i < checkedCount(p.parameterCount()); ++i)
            if (std::fabs(p.value(i) - expected[k][static_cast<std::size_t>(i)]) > tolerance(p.parameter(i)))
                return failed("instance " + std::to_string(k + 1) + ": " + parameterName(p, i) +
                              " changed while other instances ran");
    }
    // Closed in another order than they were made in.
    for (std::size_t k = 1; k < plugins.size(); k += 2) plugins[k].reset();
    plugins.clear();
    return passed();
}

CheckResult checkParameters(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = open(context, error);
    if (!plugin) return failed(error);
    HostedPlugin& p = *plugin;
    int roundTrips = 0;
    for (int i = 0; i < checkedCount(p.parameterCount()); ++i) {
        const HostedParameter info = p.parameter(i);
        const std::string who = parameterName(p, i);
        const double tol = tolerance(info);
        if (std::fabs(p.value(i) - info.defaultValue) > tol)
            return failed(who + ": starts at " + numberText(p.value(i)) + ", not at its default " +
                          numberText(info.defaultValue));
        for (double fraction : {0.0, 0.25, 0.5, 0.75, 1.0, -1.0}) {
            const double v = fraction < 0.0 ? info.defaultValue : valueAt(info, fraction);
            p.setValue(i, v);
            if (std::fabs(p.value(i) - v) > tol)
                return failed(who + ": set to " + numberText(v) + ", reads back " + numberText(p.value(i)));
            // value -> text -> value, and the text of that value the same.
            const std::optional<std::string> text = p.valueText(i, v);
            if (!text) continue;
            if (text->empty()) return failed(who + ": " + numberText(v) + " has an empty text");
            const std::optional<double> back = p.textValue(i, *text);
            if (!back) return failed(who + ": its own text '" + *text + "' for " + numberText(v) + " is not taken back");
            const std::optional<std::string> again = p.valueText(i, *back);
            if (!again || *again != *text)
                return failed(who + ": '" + *text + "' reads back as " + numberText(*back) + ", shown as '" +
                              (again ? *again : std::string("nothing")) + "'");
            if (info.steps == 0 && std::fabs(*back - v) > 1e-3 * (info.maximum - info.minimum))
                return failed(who + ": " + numberText(v) + " shown as '" + *text + "' reads back as " + numberText(*back));
            ++roundTrips;
        }
        // Text that is no value of it must not give one outside the range.
        for (const char* junk : {"", "garbage", "nan", "inf", "-1e300", "1e300", "12abc"}) {
            const std::optional<double> v = p.textValue(i, junk);
            if (v && !(*v >= info.minimum && *v <= info.maximum))
                return failed(who + ": the text '" + std::string(junk) + "' gives " + numberText(*v) +
                              ", outside its range");
        }
        p.setValue(i, info.defaultValue);
    }
    return passed(std::to_string(roundTrips) + " text round trips");
}

CheckResult checkHostileValues(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = start(context, error);
    if (!plugin) return failed(error);
    HostedPlugin& p = *plugin;
    Buffers b(p, kBlock);
    std::uint32_t state = 13;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const int count = checkedCount(p.parameterCount());
    for (int i = 0; i < count; ++i) {
        const HostedParameter info = p.parameter(i);
        const double range = info.maximum - info.minimum;
        const double hostile[] = {nan, inf, -inf, info.minimum - 10.0 * range, info.maximum + 10.0 * range,
                                  1e30, -1e30, 1e-42};
        for (double v : hostile) {
            p.setValue(i, v);
            for (int n = 0; n < 4; ++n) {
                const std::string where = processNoise(p, b, state);
                if (!where.empty())
                    return failed(parameterName(p, i) + " set to " + numberText(v) +
                                  ": NaN or infinity out of finite input (" + where + ")");
            }
        }
        p.setValue(i, info.defaultValue);
    }
    // The same values as events inside a block.
    for (int i = 0; i < count; ++i) {
        std::vector<ParameterEvent> events = {{0, i, nan}, {100, i, inf}, {200, i, -inf}, {300, i, 1e30},
                                              {400, i, p.parameter(i).defaultValue}};
        b.fillNoise(state, kBlock);
        if (!p.process(b.in(), b.out(), kBlock, events)) return failed("process refused a block with events");
        const std::string where = b.firstNonFinite(kBlock);
        if (!where.empty()) return failed(parameterName(p, i) + " sent NaN and infinities as events: " + where);
    }
    // Defaults again: finite output within the recovery time.
    int lastBad = -1;
    const int blocks = kRecoverySeconds * kRate / kBlock;
    for (int n = 0; n < blocks; ++n)
        if (!processNoise(p, b, state).empty()) lastBad = n;
    if (lastBad >= blocks - kRate / kBlock)
        return failed("back at the defaults, finite input still gives NaN or infinity " +
                      std::to_string(kRecoverySeconds) + " s later");
    return passed();
}

struct Snapshot {
    std::vector<double> values;
    std::optional<std::vector<std::uint8_t>> state;
};

Snapshot snapshot(HostedPlugin& p) {
    Snapshot s;
    for (int i = 0; i < checkedCount(p.parameterCount()); ++i) s.values.push_back(p.value(i));
    s.state = p.saveState();
    return s;
}

// "" when both hold the same values.
std::string compareValues(const HostedPlugin& p, const Snapshot& want, const Snapshot& got) {
    for (std::size_t i = 0; i < want.values.size() && i < got.values.size(); ++i) {
        const double a = want.values[i], b = got.values[i];
        if (!(std::fabs(a - b) <= tolerance(p.parameter(static_cast<int>(i)))) && !(std::isnan(a) && std::isnan(b)))
            return parameterName(p, static_cast<int>(i)) + " is " + numberText(b) + ", not " + numberText(a);
    }
    return "";
}

CheckResult checkState(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> source = start(context, error);
    if (!source) return failed(error);
    if (source->programCount() > 1) source->selectProgram(1);
    for (int i = 0; i < checkedCount(source->parameterCount()); ++i)
        source->setValue(i, valueAt(source->parameter(i), static_cast<double>((i * 5 + 3) % 11) / 10.0));
    std::uint32_t state = 3;
    Buffers sb(*source, kBlock);
    processNoise(*source, sb, state);
    const Snapshot saved = snapshot(*source);
    if (!saved.state) return failed("saveState gives nothing");
    const std::vector<std::uint8_t>& bytes = *saved.state;
    bool bytesDiffer = false;
    for (double rate : {44100.0, 96000.0}) {
        const std::string at = rate == 44100.0 ? "" : " (loaded at 96000 Hz)";
        std::unique_ptr<HostedPlugin> copy = start(context, error, rate);
        if (!copy) return failed(error);
        if (!copy->restoreState(bytes)) return failed("its own saved state is refused by a fresh instance" + at);
        const Snapshot loaded = snapshot(*copy);
        const std::string difference = compareValues(*copy, saved, loaded);
        if (!difference.empty()) return failed("saved state loaded into a fresh instance" + at + ": " + difference);
        if (loaded.state != saved.state) bytesDiffer = true;
        Buffers b(*copy, kBlock);
        for (int n = 0; n < 20; ++n) {
            const std::string where = processNoise(*copy, b, state);
            if (!where.empty()) return failed("after its saved state loaded" + at + ", NaN or infinity out (" + where + ")");
        }
    }
    // Damaged state: refused, and the plug-in as it was.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> damaged;
    damaged.emplace_back("empty state", std::vector<std::uint8_t>());
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 1, std::size_t(1)})
        if (cut < bytes.size() && cut > 0)
            damaged.emplace_back("state cut to " + std::to_string(cut) + " of " + std::to_string(bytes.size()) + " bytes",
                                 std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    for (std::size_t size : {std::size_t(16), bytes.size(), std::size_t(4096)}) {
        std::vector<std::uint8_t> junk(size);
        for (std::uint8_t& x : junk) {
            state = state * 1664525u + 1013904223u;
            x = static_cast<std::uint8_t>(state >> 24);
        }
        damaged.emplace_back(std::to_string(size) + " bytes of noise", junk);
    }
    std::unique_ptr<HostedPlugin> target = start(context, error);
    if (!target) return failed(error);
    target->restoreState(bytes);
    const Snapshot before = snapshot(*target);
    for (const auto& d : damaged) {
        if (target->restoreState(d.second)) return failed(d.first + " was taken; it must be refused");
        const Snapshot after = snapshot(*target);
        std::string difference = compareValues(*target, before, after);
        if (difference.empty() && after.state != before.state) difference = "its saved state differs";
        if (!difference.empty()) return failed(d.first + " was refused, but the plug-in changed: " + difference);
    }
    Buffers tb(*target, kBlock);
    const std::string where = processNoise(*target, tb, state);
    if (!where.empty()) return failed("after damaged state was refused, NaN or infinity out (" + where + ")");
    const std::string note = std::to_string(bytes.size()) + " bytes; " + std::to_string(damaged.size()) +
                             " damaged states refused";
    return passed(bytesDiffer ? note + "; saved again, the bytes differ, the values agree" : note);
}

}  // namespace

}  // namespace hosted

const std::vector<FormatCheck>& hostedChecks() {
    static const std::vector<FormatCheck> checks = {
        {"identity", &hosted::checkIdentity, false},         {"open-close", &hosted::checkOpenClose, false},
        {"instances", &hosted::checkInstances, false},       {"parameters", &hosted::checkParameters, false},
        {"hostile-values", &hosted::checkHostileValues, false}, {"audio", &hosted::checkAudio, false},
        {"processing", &hosted::checkProcessing, false},     {"state", &hosted::checkState, false},
        {"threads", &hosted::checkThreads, true},            {"editor", &hosted::checkEditor, false},
    };
    return checks;
}

}  // namespace sprinz::tool
