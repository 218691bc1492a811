// The editor as an LV2 UI. It shares nothing with the plug-in instance but
// the port protocol, so it works in hosts that run the two apart: the UI
// owns an effect of its own, made with its editor, and mirrors the ports
// in it. The host's port events set the mirror's values (the editor shows
// them at its next paint); the editor's gestures come back through
// HostEvents and go out as port writes, bracketed by ui:touch where the
// host offers it.
#include "lv2/lv2_ui.h"

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "format/effect_instance.h"
#include "lv2/lv2_ports.h"

namespace sprinz::lv2 {

namespace {

using format::EffectInstance;

class Ui final : public format::HostEvents {
public:
    Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch)
        : write_(write), controller_(controller), touch_(touch) {}
    ~Ui() override = default;

    bool open(void* parent, const LV2UI_Resize* resize) {
        effect_ = EffectInstance::create(this, true);
        if (!effect_ || !effect_->openEditor(parent)) return false;
        if (resize != nullptr && resize->ui_resize != nullptr)
            resize->ui_resize(resize->handle, effect_->editorWidth(), effect_->editorHeight());
        return true;
    }

    void portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer) {
        if (format != 0 || size != sizeof(float) || buffer == nullptr) return;
        if (port < kFirstControl || port >= kPortCount) return;
        float v;
        std::memcpy(&v, buffer, sizeof v);
        effect_->setValue(static_cast<int>(port - kFirstControl), static_cast<double>(v));
    }

    // The X window the host gets as the UI's widget.
    void* window() const { return effect_->editorNativeWindow(); }

    int idle() {
        effect_->idleEditor();
        return 0;
    }

    void parameterEdited(int index, double, double real) override {
        if (write_ == nullptr || index < 0 || index >= static_cast<int>(kControlPorts)) return;
        const float v = static_cast<float>(real);
        write_(controller_, kFirstControl + static_cast<std::uint32_t>(index), sizeof v, 0, &v);
    }
    void beginEdit(int index) override { touch(index, true); }
    void endEdit(int index) override { touch(index, false); }

private:
    void touch(int index, bool grabbed) {
        if (touch_ == nullptr || touch_->touch == nullptr || index < 0 || index >= static_cast<int>(kControlPorts))
            return;
        touch_->touch(touch_->handle, kFirstControl + static_cast<std::uint32_t>(index), grabbed);
    }

    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    const LV2UI_Touch* touch_;
    std::unique_ptr<EffectInstance> effect_;  // last: it goes first, while the above still hold
};

const void* feature(const LV2_Feature* const* features, const char* uri) {
    for (int i = 0; features != nullptr && features[i] != nullptr; ++i) {
        if (features[i]->URI != nullptr && std::strcmp(features[i]->URI, uri) == 0) return features[i]->data;
    }
    return nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    if (pluginUri == nullptr || std::strcmp(pluginUri, kPluginUri) != 0 || widget == nullptr) return nullptr;
    void* parent = const_cast<void*>(feature(features, LV2_UI__parent));
    if (parent == nullptr) return nullptr;
    auto* ui = new (std::nothrow)
        Ui(write, controller, static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch)));
    if (ui == nullptr) return nullptr;
    if (!ui->open(parent, static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize)))) {
        delete ui;
        return nullptr;
    }
    *widget = ui->window() != nullptr ? ui->window() : parent;
    return ui;
}

void cleanup(LV2UI_Handle h) { delete static_cast<Ui*>(h); }

void portEvent(LV2UI_Handle h, std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer) {
    static_cast<Ui*>(h)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle h) { return static_cast<Ui*>(h)->idle(); }

const void* extensionData(const char* uri) {
    static const LV2UI_Idle_Interface idleInterface = {&idle};
    if (uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
    return nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, &instantiate, &cleanup, &portEvent, &extensionData};

}  // namespace

const LV2UI_Descriptor* uiDescriptor() { return &kDescriptor; }

}  // namespace sprinz::lv2
