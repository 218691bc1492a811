#include "lv2_editor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "lv2_world.h"
#include "platform/host_services.h"

namespace sprinz::tool::lv2 {

namespace {

// The UI of the X11 kind, if any; null when there is none.
const LilvUI* x11Ui(const LilvPlugin* plugin, LilvUIs* uis) {
    if (uis == nullptr) return nullptr;
    const LilvNode* x11 = Lv2World::get().uri(LV2_UI__X11UI);
    LILV_FOREACH (uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        if (lilv_ui_is_a(ui, x11)) return ui;
    }
    (void)plugin;
    return nullptr;
}

}  // namespace

struct Lv2Editor::Opaque {
    // UI libraries stay loaded: many leave threads or atexit handlers behind.
    platform::DynamicLibrary* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    LV2UI_Resize resize{};
    LV2UI_Touch touch{};
    std::vector<LV2_Feature> records;
    std::vector<const LV2_Feature*> features;
};

bool Lv2Editor::available(const LilvPlugin* plugin) {
#if defined(__linux__)
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    const bool found = x11Ui(plugin, uis) != nullptr;
    lilv_uis_free(uis);
    return found;
#else
    (void)plugin;
    return false;
#endif
}

std::unique_ptr<Lv2Editor> Lv2Editor::open(const LilvPlugin* plugin, void* parent, Controls controls,
                                           std::string& error) {
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    const LilvUI* ui = x11Ui(plugin, uis);
    if (ui == nullptr) {
        lilv_uis_free(uis);
        error = "the plug-in has no X11 UI";
        return nullptr;
    }
    const std::string binary = pathOfUri(lilv_ui_get_binary_uri(ui));
    const std::string bundle = pathOfUri(lilv_ui_get_bundle_uri(ui));
    const std::string uri = lilv_node_as_uri(lilv_ui_get_uri(ui));
    lilv_uis_free(uis);

    std::unique_ptr<Lv2Editor> self(new Lv2Editor());
    self->ui_ = std::make_unique<Opaque>();
    Opaque& o = *self->ui_;
    // Kept for the process's life, the list included.
    static auto* loaded = new std::vector<std::pair<std::string, platform::DynamicLibrary*>>();
    for (auto& l : *loaded)
        if (l.first == binary) o.library = l.second;
    if (o.library == nullptr) {
        auto* library = new platform::DynamicLibrary();
        if (!library->open(binary.c_str())) {
            error = "cannot load the UI " + binary + ": " + library->errorText();
            delete library;
            return nullptr;
        }
        loaded->emplace_back(binary, library);
        o.library = library;
    }
    using DescriptorFunction = const LV2UI_Descriptor* (*)(std::uint32_t);
    auto entry = reinterpret_cast<DescriptorFunction>(o.library->symbol("lv2ui_descriptor"));
    if (entry == nullptr) {
        error = "the UI " + binary + " has no lv2ui_descriptor";
        return nullptr;
    }
    for (std::uint32_t k = 0; k < 1000; ++k) {
        const LV2UI_Descriptor* d = entry(k);
        if (d == nullptr) break;
        if (d->URI != nullptr && uri == d->URI) o.descriptor = d;
        if (o.descriptor != nullptr) break;
    }
    if (o.descriptor == nullptr || o.descriptor->instantiate == nullptr) {
        error = "the UI " + binary + " does not describe " + uri;
        return nullptr;
    }
    Lv2World& w = Lv2World::get();
    o.resize = {self.get(), &Lv2Editor::resizeFunction};
    o.touch = {self.get(), &Lv2Editor::touchFunction};
    o.records = {
        {LV2_UI__parent, parent},
        {LV2_URID__map, w.mapFeature()},
        {LV2_URID__unmap, w.unmapFeature()},
        {LV2_UI__resize, &o.resize},
        {LV2_UI__touch, &o.touch},
        {LV2_UI__idleInterface, nullptr},
    };
    for (const LV2_Feature& f : o.records) o.features.push_back(&f);
    o.features.push_back(nullptr);
    self->controls_ = std::move(controls);
    LV2UI_Widget widget = nullptr;
    const std::string pluginUri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    o.handle = o.descriptor->instantiate(o.descriptor, pluginUri.c_str(), bundle.c_str(), &Lv2Editor::writeFunction,
                                         self.get(), &widget, o.features.data());
    if (o.handle == nullptr) {
        error = "the UI's instantiate answered null";
        return nullptr;
    }
    if (o.descriptor->extension_data != nullptr)
        o.idle = static_cast<const LV2UI_Idle_Interface*>(o.descriptor->extension_data(LV2_UI__idleInterface));
    self->sendChanges(true);
    return self;
}

Lv2Editor::~Lv2Editor() {
    if (ui_ != nullptr && ui_->handle != nullptr && ui_->descriptor->cleanup != nullptr)
        ui_->descriptor->cleanup(ui_->handle);
}

bool Lv2Editor::isControlInput(std::uint32_t port) const {
    for (std::uint32_t p : controls_.inputs)
        if (p == port) return true;
    return false;
}

void Lv2Editor::writeFunction(void* controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                              const void* buffer) {
    auto* self = static_cast<Lv2Editor*>(controller);
    if (self == nullptr) return;
    Stats& s = self->stats_;
    const std::string what = "a write to port " + std::to_string(port);
    // Other protocols carry atoms to atom ports, which this host leaves alone.
    if (protocol != 0) return;
    if (!self->isControlInput(port)) {
        if (s.fault.empty()) s.fault = what + ", which is no control input";
        return;
    }
    if (size != sizeof(float) || buffer == nullptr) {
        if (s.fault.empty()) s.fault = what + " of " + std::to_string(size) + " bytes, not one float";
        return;
    }
    float v = 0.0f;
    std::memcpy(&v, buffer, sizeof v);
    if (!self->controls_.inRange(port, v) && s.fault.empty())
        s.fault = what + " of " + std::to_string(v) + ", outside the port's range";
    ++s.writes;
    self->controls_.write(port, v);
}

void Lv2Editor::touchFunction(void* handle, std::uint32_t port, bool grabbed) {
    auto* self = static_cast<Lv2Editor*>(handle);
    Stats& s = self->stats_;
    const std::string what = std::string(grabbed ? "a touch" : "a release") + " of port " + std::to_string(port);
    if (!self->isControlInput(port)) {
        if (s.fault.empty()) s.fault = what + ", which is no control input";
        return;
    }
    std::vector<std::uint32_t>& held = self->grabbed_;
    const auto at = std::find(held.begin(), held.end(), port);
    if (grabbed) {
        if (at != held.end() && s.fault.empty()) s.fault = what + " already touched";
        if (at == held.end()) held.push_back(port);
        ++s.touches;
    } else {
        if (at == held.end() && s.fault.empty()) s.fault = what + " never touched";
        if (at != held.end()) held.erase(at);
    }
}

Lv2Editor::Stats Lv2Editor::stats() const {
    Stats s = stats_;
    s.held = !grabbed_.empty();
    return s;
}

int Lv2Editor::resizeFunction(void* handle, int width, int height) {
    auto* self = static_cast<Lv2Editor*>(handle);
    if (width <= 0 || height <= 0) return 1;
    self->width_ = width;
    self->height_ = height;
    return 0;
}

void Lv2Editor::sendChanges(bool all) {
    if (ui_->descriptor->port_event == nullptr) return;
    sent_.resize(controls_.ports.size());
    for (std::size_t i = 0; i < controls_.ports.size(); ++i) {
        const float v = controls_.read(controls_.ports[i]);
        if (!all && std::memcmp(&v, &sent_[i], sizeof v) == 0) continue;
        sent_[i] = v;
        ui_->descriptor->port_event(ui_->handle, controls_.ports[i], sizeof(float), 0, &v);
    }
}

void Lv2Editor::idle() {
    sendChanges(false);
    if (ui_->idle != nullptr) ui_->idle->idle(ui_->handle);
}

bool Lv2Editor::size(int& width, int& height) const {
    if (width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    return true;
}

}  // namespace sprinz::tool::lv2
