// The LV2 backend of the hosted plug-in interface.
#include "lv2_plugin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include "lv2_editor.h"
#include "lv2_world.h"

namespace sprinz::tool {

std::unique_ptr<HostedPlugin> openLv2Plugin(const std::string& bundleOrUri, std::string& error) {
    return lv2::Lv2Plugin::open(bundleOrUri, error);
}

namespace lv2 {

namespace {

constexpr double kOpenRate = 44100.0;
constexpr int kOpenFrames = 4096;
constexpr std::size_t kAtomBytes = 8192;
const char kRdfsLabel[] = "http://www.w3.org/2000/01/rdf-schema#label";

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    const std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const std::size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

// The shortest text that reads back as the same float.
std::string numberText(float value) {
    char text[40];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace

std::unique_ptr<Lv2Plugin> Lv2Plugin::open(const std::string& bundleOrUri, std::string& error) {
    const LilvPlugin* plugin = Lv2World::get().find(bundleOrUri, error);
    if (plugin == nullptr) return nullptr;
    std::unique_ptr<Lv2Plugin> self(new Lv2Plugin(plugin));
    if (!self->describe(error) || !self->instantiate(kOpenRate, kOpenFrames, error)) return nullptr;
    return self;
}

Lv2Plugin::~Lv2Plugin() {
    closeEditor();
    if (instance_ != nullptr) {
        if (active_) lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
}

std::string Lv2Plugin::identifier() const { return lilv_node_as_uri(lilv_plugin_get_uri(plugin_)); }

bool Lv2Plugin::describe(std::string& error) {
    Lv2World& w = Lv2World::get();
    LilvWorld* world = w.world();
    const std::string uri = identifier();
    name_ = OwnedNode(lilv_plugin_get_name(plugin_)).text();
    vendor_ = OwnedNode(lilv_plugin_get_author_name(plugin_)).text();
    {
        LilvNodes* minor = lilv_plugin_get_value(plugin_, w.uri(LV2_CORE__minorVersion));
        LilvNodes* micro = lilv_plugin_get_value(plugin_, w.uri(LV2_CORE__microVersion));
        if (minor != nullptr && micro != nullptr)
            version_ = std::to_string(lilv_node_as_int(lilv_nodes_get_first(minor))) + "." +
                       std::to_string(lilv_node_as_int(lilv_nodes_get_first(micro)));
        lilv_nodes_free(minor);
        lilv_nodes_free(micro);
    }
    // Features this host offers; a plug-in that requires another cannot run here.
    const char* const offered[] = {LV2_URID__map, LV2_URID__unmap, LV2_OPTIONS__options,
                                   LV2_BUF_SIZE__boundedBlockLength, LV2_CORE__hardRTCapable,
                                   LV2_CORE__isLive, LV2_CORE__inPlaceBroken};
    LilvNodes* required = lilv_plugin_get_required_features(plugin_);
    LILV_FOREACH (nodes, i, required) {
        const std::string feature = lilv_node_as_uri(lilv_nodes_get(required, i));
        if (std::none_of(std::begin(offered), std::end(offered), [&](const char* f) { return feature == f; })) {
            error = "cannot load plug-in " + uri + ": it requires the feature " + feature + ", which sprinz does not offer";
            lilv_nodes_free(required);
            return false;
        }
    }
    lilv_nodes_free(required);
    inPlaceBroken_ = lilv_plugin_has_feature(plugin_, w.uri(LV2_CORE__inPlaceBroken));
    threadSafeRestore_ = lilv_plugin_has_feature(plugin_, w.uri(LV2_STATE__threadSafeRestore));

    const std::uint32_t count = lilv_plugin_get_num_ports(plugin_);
    ports_.resize(count);
    controls_.assign(count, 0.0f);
    reported_.reset(new std::atomic<float>[count]);
    for (std::uint32_t k = 0; k < count; ++k) reported_[k].store(0.0f);
    std::vector<float> mins(count), maxs(count), defs(count);
    lilv_plugin_get_port_ranges_float(plugin_, mins.data(), maxs.data(), defs.data());
    if (lilv_plugin_has_latency(plugin_)) latencyPort_ = static_cast<int>(lilv_plugin_get_latency_port_index(plugin_));
    for (std::uint32_t k = 0; k < count; ++k) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, k);
        Port& p = ports_[k];
        p.index = k;
        const bool input = lilv_port_is_a(plugin_, port, w.uri(LV2_CORE__InputPort));
        const bool output = lilv_port_is_a(plugin_, port, w.uri(LV2_CORE__OutputPort));
        if (input == output) {
            error = "cannot load plug-in " + uri + ": port " + std::to_string(k) + " is neither input nor output";
            return false;
        }
        using Kind = Port::Kind;
        if (lilv_port_is_a(plugin_, port, w.uri(LV2_CORE__AudioPort))) {
            p.kind = input ? Kind::AudioIn : Kind::AudioOut;
            std::vector<int>& list = input ? audioIn_ : audioOut_;
            p.slot = static_cast<int>(list.size());
            list.push_back(static_cast<int>(k));
        } else if (lilv_port_is_a(plugin_, port, w.uri(LV2_CORE__ControlPort))) {
            p.kind = input ? Kind::ControlIn : Kind::ControlOut;
            if (!input) continue;
            Parameter param;
            param.port = k;
            HostedParameter& info = param.info;
            info.id = lilv_node_as_string(lilv_port_get_symbol(plugin_, port));
            info.name = OwnedNode(lilv_port_get_name(plugin_, port)).text();
            info.minimum = std::isnan(mins[k]) ? 0.0 : mins[k];
            info.maximum = std::isnan(maxs[k]) ? 1.0 : maxs[k];
            info.defaultValue = std::isnan(defs[k]) ? info.minimum : defs[k];
            info.toggle = lilv_port_has_property(plugin_, port, w.uri(LV2_CORE__toggled));
            if (info.toggle) info.steps = 1;
            else if (lilv_port_has_property(plugin_, port, w.uri(LV2_CORE__integer)))
                info.steps = static_cast<int>(std::lround(info.maximum - info.minimum));
            info.automatable = !lilv_port_has_property(plugin_, port, w.uri(LV2_PORT_PROPS__notAutomatic));
            LilvNodes* units = lilv_port_get_value(plugin_, port, w.uri(LV2_UNITS__unit));
            if (units != nullptr && lilv_nodes_size(units) > 0) {
                const LilvNode* unit = lilv_nodes_get_first(units);
                OwnedNode symbol(lilv_world_get(world, unit, w.uri(LV2_UNITS__symbol), nullptr));
                if (symbol) info.unit = symbol.text();
                else if (lilv_node_is_uri(unit)) {
                    const std::string text = lilv_node_as_uri(unit);
                    info.unit = text.substr(text.find_last_of("#/") + 1);
                }
            }
            lilv_nodes_free(units);
            LilvScalePoints* points = lilv_port_get_scale_points(plugin_, port);
            LILV_FOREACH (scale_points, i, points) {
                const LilvScalePoint* sp = lilv_scale_points_get(points, i);
                param.scalePoints.emplace_back(lilv_node_as_float(lilv_scale_point_get_value(sp)),
                                               lilv_node_as_string(lilv_scale_point_get_label(sp)));
            }
            lilv_scale_points_free(points);
            p.slot = static_cast<int>(params_.size());
            controls_[k] = static_cast<float>(info.defaultValue);
            params_.push_back(std::move(param));
        } else if (lilv_port_is_a(plugin_, port, w.uri(LV2_ATOM__AtomPort))) {
            p.kind = input ? Kind::AtomIn : Kind::AtomOut;
            p.slot = static_cast<int>(atoms_.size());
            atoms_.emplace_back(kAtomBytes / sizeof(std::uint64_t));
        } else if (lilv_port_is_a(plugin_, port, w.uri(LV2_CORE__CVPort))) {
            p.kind = input ? Kind::CvIn : Kind::CvOut;
            p.slot = static_cast<int>(cv_.size());
            cv_.emplace_back();
        } else if (!lilv_port_has_property(plugin_, port, w.uri(LV2_CORE__connectionOptional))) {
            error = "cannot load plug-in " + uri + ": port " + std::to_string(k) + " is of a type sprinz does not know";
            return false;
        }
    }
    values_.reset(new std::atomic<float>[params_.size()]);
    for (std::size_t i = 0; i < params_.size(); ++i) values_[i].store(static_cast<float>(params_[i].info.defaultValue));

    LilvNodes* presets = lilv_plugin_get_related(plugin_, w.uri(LV2_PRESETS__Preset));
    LILV_FOREACH (nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        w.loadResource(preset);
        OwnedNode label(lilv_world_get(world, preset, w.uri(kRdfsLabel), nullptr));
        const std::string presetUri = lilv_node_as_uri(preset);
        presets_.emplace_back(presetUri, label ? label.text() : presetUri.substr(presetUri.find_last_of("#/") + 1));
    }
    lilv_nodes_free(presets);
    return true;
}

void Lv2Plugin::buildFeatures() {
    Lv2World& w = Lv2World::get();
    const LV2_URID intType = w.map(LV2_ATOM__Int);
    options_ = {
        {LV2_OPTIONS_INSTANCE, 0, w.map(LV2_BUF_SIZE__minBlockLength), sizeof(std::int32_t), intType, &minBlock_},
        {LV2_OPTIONS_INSTANCE, 0, w.map(LV2_BUF_SIZE__maxBlockLength), sizeof(std::int32_t), intType, &maxBlock_},
        {LV2_OPTIONS_INSTANCE, 0, w.map(LV2_BUF_SIZE__nominalBlockLength), sizeof(std::int32_t), intType,
         &nominalBlock_},
        {LV2_OPTIONS_INSTANCE, 0, w.map(LV2_PARAMETERS__sampleRate), sizeof(float), w.map(LV2_ATOM__Float),
         &rateOption_},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    featureRecords_ = {
        {LV2_URID__map, w.mapFeature()},
        {LV2_URID__unmap, w.unmapFeature()},
        {LV2_OPTIONS__options, options_.data()},
        {LV2_BUF_SIZE__boundedBlockLength, nullptr},
    };
    features_.clear();
    for (const LV2_Feature& f : featureRecords_) features_.push_back(&f);
    features_.push_back(nullptr);
}

bool Lv2Plugin::instantiate(double rate, int maxFrames, std::string& error) {
    // What the plug-in holds beyond its ports travels to the new instance.
    std::optional<SavedState> carried;
    if (instance_ != nullptr) {
        carried = saveProperties();
        if (active_) lilv_instance_deactivate(instance_);
        active_ = false;
        lilv_instance_free(instance_);
        instance_ = nullptr;
        state_ = nullptr;
    }
    rate_ = rate;
    maxFrames_ = maxFrames;
    maxBlock_ = maxFrames;
    nominalBlock_ = std::min(maxFrames, 512);
    rateOption_ = static_cast<float>(rate);
    buildFeatures();
    instance_ = lilv_plugin_instantiate(plugin_, rate, features_.data());
    if (instance_ == nullptr) {
        error = "cannot start " + identifier() + ": its instantiate answered null at " +
                std::to_string(static_cast<long long>(rate)) + " Hz";
        return false;
    }
    state_ = static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    const auto frames = static_cast<std::size_t>(maxFrames);
    inCopy_.assign(audioIn_.size(), std::vector<float>(frames));
    inPointers_.assign(audioIn_.size(), nullptr);
    silence_.assign(frames, 0.0f);
    sink_.assign(frames, 0.0f);
    for (auto& c : cv_) c.assign(frames, 0.0f);
    connectFixedPorts();
    if (carried && !carried->properties.empty()) restoreProperties(*carried);
    return true;
}

void Lv2Plugin::connectFixedPorts() {
    for (const Port& p : ports_) {
        void* where = nullptr;
        switch (p.kind) {
        case Port::Kind::ControlIn:
        case Port::Kind::ControlOut: where = &controls_[p.index]; break;
        case Port::Kind::AtomIn:
        case Port::Kind::AtomOut: where = atoms_[static_cast<std::size_t>(p.slot)].data(); break;
        case Port::Kind::CvIn:
        case Port::Kind::CvOut: where = cv_[static_cast<std::size_t>(p.slot)].data(); break;
        case Port::Kind::AudioIn: where = silence_.data(); break;
        case Port::Kind::AudioOut: where = sink_.data(); break;
        default: break;
        }
        lilv_instance_connect_port(instance_, p.index, where);
    }
}

int Lv2Plugin::latencyFrames() const {
    if (latencyPort_ < 0) return 0;
    const float v = reported_[static_cast<std::size_t>(latencyPort_)].load(std::memory_order_relaxed);
    return std::isfinite(v) && v >= 0.0f && v < 1e9f ? static_cast<int>(std::lround(v)) : 0;
}

HostedParameter Lv2Plugin::parameter(int index) const {
    if (index < 0 || index >= parameterCount()) return {};
    return params_[static_cast<std::size_t>(index)].info;
}

double Lv2Plugin::value(int index) const {
    if (index < 0 || index >= parameterCount()) return 0.0;
    return values_[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
}

void Lv2Plugin::setValue(int index, double value) {
    if (index < 0 || index >= parameterCount()) return;
    // The host's own memory: the plug-in reads it in its next run.
    values_[static_cast<std::size_t>(index)].store(static_cast<float>(value), std::memory_order_relaxed);
}

std::optional<std::string> Lv2Plugin::valueText(int index, double value) const {
    if (index < 0 || index >= parameterCount()) return std::nullopt;
    const auto v = static_cast<float>(value);
    for (const auto& point : params_[static_cast<std::size_t>(index)].scalePoints)
        if (point.first == v) return point.second;
    return numberText(v);
}

std::optional<double> Lv2Plugin::textValue(int index, const std::string& text) const {
    if (index < 0 || index >= parameterCount()) return std::nullopt;
    const Parameter& p = params_[static_cast<std::size_t>(index)];
    std::string t = trimmed(text);
    for (const auto& point : p.scalePoints)
        if (lowered(point.second) == lowered(t)) return point.first;
    if (p.info.toggle) {
        const std::string l = lowered(t);
        if (l == "on" || l == "true" || l == "yes") return p.info.maximum;
        if (l == "off" || l == "false" || l == "no") return p.info.minimum;
    }
    // A number, with the unit's symbol after it or not.
    if (!p.info.unit.empty() && t.size() > p.info.unit.size() &&
        t.compare(t.size() - p.info.unit.size(), p.info.unit.size(), p.info.unit) == 0)
        t = trimmed(t.substr(0, t.size() - p.info.unit.size()));
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    const double lo = std::min(p.info.minimum, p.info.maximum), hi = std::max(p.info.minimum, p.info.maximum);
    return std::clamp(v, lo, hi);
}

std::string Lv2Plugin::programName(int program) const {
    if (program < 0 || program >= programCount()) return {};
    return presets_[static_cast<std::size_t>(program)].second;
}

bool Lv2Plugin::activate(double sampleRate, int maxFrames) {
    if (!(sampleRate > 0.0) || maxFrames < 1) return false;
    if (instance_ == nullptr || sampleRate != rate_ || maxFrames > maxFrames_) {
        if (active_) deactivate();
        std::string ignored;
        if (!instantiate(sampleRate, std::max(maxFrames, 1), ignored)) return false;
    }
    if (!active_) lilv_instance_activate(instance_);
    active_ = true;
    return true;
}

void Lv2Plugin::deactivate() {
    if (active_ && instance_ != nullptr) lilv_instance_deactivate(instance_);
    active_ = false;
}

bool Lv2Plugin::process(const float* const* inputs, float* const* outputs, int frames,
                        const std::vector<ParameterEvent>& events) {
    if (!active_ || frames < 0 || frames > maxFrames_) return false;
    for (std::size_t i = 0; i < params_.size(); ++i)
        controls_[params_[i].port] = values_[i].load(std::memory_order_relaxed);
    const auto n = static_cast<std::size_t>(frames);
    for (std::size_t c = 0; c < audioIn_.size(); ++c) {
        const float* source = inputs != nullptr && inputs[c] != nullptr ? inputs[c] : silence_.data();
        // A plug-in that cannot work in place gets a copy, in case the
        // host's input is also an output.
        if (inPlaceBroken_ && source != silence_.data()) {
            std::copy(source, source + n, inCopy_[c].begin());
            source = inCopy_[c].data();
        }
        inPointers_[c] = source;
    }
    Lv2World& w = Lv2World::get();
    const LV2_URID sequence = w.map(LV2_ATOM__Sequence), chunk = w.map(LV2_ATOM__Chunk);
    std::size_t next = 0;
    auto apply = [&](const ParameterEvent& e) {
        if (e.index < 0 || e.index >= parameterCount()) return;
        const auto v = static_cast<float>(e.value);
        controls_[params_[static_cast<std::size_t>(e.index)].port] = v;
        values_[static_cast<std::size_t>(e.index)].store(v, std::memory_order_relaxed);
    };
    // The block runs in pieces split at the events' frames.
    int at = 0;
    do {
        while (next < events.size() && events[next].frame <= at) apply(events[next++]);
        int end = frames;
        if (next < events.size() && events[next].frame < frames) end = events[next].frame;
        for (std::size_t c = 0; c < audioIn_.size(); ++c) {
            const float* in = inPointers_[c] + (inPointers_[c] == silence_.data() ? 0 : at);
            lilv_instance_connect_port(instance_, static_cast<std::uint32_t>(audioIn_[c]), const_cast<float*>(in));
        }
        for (std::size_t c = 0; c < audioOut_.size(); ++c) {
            float* out = outputs != nullptr && outputs[c] != nullptr ? outputs[c] + at : sink_.data();
            lilv_instance_connect_port(instance_, static_cast<std::uint32_t>(audioOut_[c]), out);
        }
        for (const Port& p : ports_) {
            if (p.kind != Port::Kind::AtomIn && p.kind != Port::Kind::AtomOut) continue;
            auto* atom = reinterpret_cast<LV2_Atom_Sequence*>(atoms_[static_cast<std::size_t>(p.slot)].data());
            if (p.kind == Port::Kind::AtomIn) {
                atom->atom.size = sizeof(LV2_Atom_Sequence_Body);
                atom->atom.type = sequence;
                atom->body.unit = 0;
                atom->body.pad = 0;
            } else {
                atom->atom.size = static_cast<std::uint32_t>(kAtomBytes - sizeof(LV2_Atom));
                atom->atom.type = chunk;
            }
        }
        lilv_instance_run(instance_, static_cast<std::uint32_t>(end - at));
        at = end;
    } while (at < frames);
    while (next < events.size()) apply(events[next++]);
    for (const Port& p : ports_)
        if (p.kind == Port::Kind::ControlOut) reported_[p.index].store(controls_[p.index], std::memory_order_relaxed);
    return true;
}

ConcurrentCalls Lv2Plugin::concurrentCalls() const {
    ConcurrentCalls calls;
    calls.setValue = true;   // the host's port memory, read at the next run
    calls.saveState = true;  // save may overlap run
    calls.restoreState = threadSafeRestore_;
    calls.texts = true;
    return calls;
}

// The editor.

bool Lv2Plugin::hasEditor() const { return Lv2Editor::available(plugin_); }

bool Lv2Plugin::editorSize(int& width, int& height) { return editor_ != nullptr && editor_->size(width, height); }

bool Lv2Plugin::openEditor(void* parent) {
    if (editor_ != nullptr) return false;
    Lv2Editor::Controls controls;
    controls.write = [this](std::uint32_t port, float v) {
        const Port& p = ports_[port];
        if (p.kind == Port::Kind::ControlIn) setValue(p.slot, v);
    };
    controls.read = [this](std::uint32_t port) -> float {
        const Port& p = ports_[port];
        return p.kind == Port::Kind::ControlIn ? static_cast<float>(value(p.slot))
                                               : reported_[port].load(std::memory_order_relaxed);
    };
    for (const Port& p : ports_) {
        if (p.kind == Port::Kind::ControlIn || p.kind == Port::Kind::ControlOut) controls.ports.push_back(p.index);
        if (p.kind == Port::Kind::ControlIn) controls.inputs.push_back(p.index);
    }
    controls.inRange = [this](std::uint32_t port, float v) {
        const HostedParameter& info = params_[static_cast<std::size_t>(ports_[port].slot)].info;
        return v >= std::min(info.minimum, info.maximum) && v <= std::max(info.minimum, info.maximum);
    };
    std::string ignored;
    editor_ = Lv2Editor::open(plugin_, parent, std::move(controls), ignored);
    return editor_ != nullptr;
}

void Lv2Plugin::idleEditor() {
    if (editor_ != nullptr) editor_->idle();
}

void Lv2Plugin::closeEditor() {
    if (editor_ == nullptr) return;
    editorStats_ = editor_->stats();
    editor_.reset();
}

}  // namespace lv2
}  // namespace sprinz::tool
