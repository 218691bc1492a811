// `sprinz info` for a hosted plug-in: one fact per line, keyed as for
// VST 2.4 where the fact is the same, texts in double quotes.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "hosted_commands.h"
#include "info.h"

namespace sprinz::tool {

namespace {

void line(std::string& out, const std::string& key, const std::string& value) {
    out += key + " " + value + "\n";
}

constexpr int kBlock = 512;

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

}  // namespace

bool isHostedPlugin(const std::optional<std::string>& plugin) {
    return plugin && pluginFormatOf(*plugin) != PluginFormat::Vst2;
}

std::string describeHosted(HostedPlugin& p) {
    std::string out;
    line(out, "format", quoteText(p.format()));
    line(out, "identifier", quoteText(p.identifier()));
    line(out, "name", quoteText(p.name()));
    line(out, "vendor", quoteText(p.vendor()));
    line(out, "version", quoteText(p.version()));
    line(out, "inputs", std::to_string(p.inputChannels()));
    line(out, "outputs", std::to_string(p.outputChannels()));
    line(out, "latency", std::to_string(p.latencyFrames()));
    const std::optional<int> tail = p.tailFrames();
    line(out, "tail", tail ? std::to_string(*tail) : "unknown");
    line(out, "parameters", std::to_string(p.parameterCount()));
    line(out, "programs", std::to_string(p.programCount()));
    line(out, "editor", p.hasEditor() ? "yes" : "no");
    for (int i = 0; i < p.parameterCount(); ++i) {
        const HostedParameter info = p.parameter(i);
        const std::optional<std::string> display = p.valueText(i, p.value(i));
        std::string flags;
        if (info.toggle) flags += " toggle";
        if (!info.automatable) flags += " notAutomatable";
        line(out, "parameter",
             std::to_string(i) + " id " + quoteText(info.id) + " name " + quoteText(info.name) + " unit " +
                 quoteText(info.unit) + " minimum " + number(info.minimum) + " maximum " + number(info.maximum) +
                 " default " + number(info.defaultValue) + " steps " + std::to_string(info.steps) + flags +
                 " display " + (display ? quoteText(*display) : std::string("none")));
    }
    for (int k = 0; k < p.programCount(); ++k) line(out, "program", std::to_string(k) + " " + quoteText(p.programName(k)));
    return out;
}

int runHostedInfo(const std::string& plugin, std::string& report, std::string& error) {
    std::unique_ptr<HostedPlugin> p = openHostedPlugin(plugin, error);
    if (!p) return kExitBadInput;
    // Some formats report the latency only from processing (an LV2 latency
    // port is written by run): one block of silence first, as hosts do.
    if (p->activate(44100.0, kBlock)) {
        std::vector<std::vector<float>> in(static_cast<std::size_t>(std::max(p->inputChannels(), 0)),
                                           std::vector<float>(kBlock)),
            out(static_cast<std::size_t>(std::max(p->outputChannels(), 0)), std::vector<float>(kBlock));
        std::vector<const float*> inPtr;
        std::vector<float*> outPtr;
        for (auto& b : in) inPtr.push_back(b.data());
        for (auto& b : out) outPtr.push_back(b.data());
        p->process(inPtr.data(), outPtr.data(), kBlock);
        p->deactivate();
    }
    report = "plugin " + plugin + "\n" + describeHosted(*p);
    return kExitOk;
}

}  // namespace sprinz::tool
