#include "editor/plugin_editor.h"

#include "platform/platform.h"
#include "plugin/plugin_base.h"

namespace sprinz {

PluginEditor::PluginEditor(PluginBase* effect) : AEffEditor(effect) {}

PluginEditor::~PluginEditor() = default;

PluginBase* PluginEditor::plugin() const { return static_cast<PluginBase*>(effect_); }

void PluginEditor::setSkin(std::unique_ptr<Skin> skin) {
    if (!skin) return;
    window_ = std::make_unique<SkinWindow>(plugin());
    Skin* attached = skin.get();
    window_->setSkin(std::move(skin));
    attached->setWindow(window_.get());
    for (const auto& control : attached->controls()) {
        control->setWindow(window_.get());
        control->reset();
    }
    window_->setPage(attached->startPage());
}

bool PluginEditor::getRect(vst::ERect** rect) {
    if (rect == nullptr) return false;
    rect_.top = 0;
    rect_.left = 0;
    rect_.bottom = static_cast<std::int16_t>(window_ ? window_->editorHeight() : 0);
    rect_.right = static_cast<std::int16_t>(window_ ? window_->editorWidth() : 0);
    *rect = &rect_;
    return true;
}

bool PluginEditor::open(void* parentWindow) {
    systemWindow_ = parentWindow;
    if (window_) window_->create(static_cast<platform::WindowHandle>(parentWindow));
    if (plugin() != nullptr) plugin()->editorOpened();
    return true;
}

void PluginEditor::close() {
    if (window_) window_->destroy();
    systemWindow_ = nullptr;
    if (plugin() != nullptr) plugin()->editorClosed();
}

void PluginEditor::idle() { idleAt(platform::tickCount()); }

void PluginEditor::idleAt(std::uint32_t ticks) {
    if (dirty_.load(std::memory_order_relaxed) && static_cast<std::uint32_t>(ticks - lastRefresh_) > 40u) {
        update();
        lastRefresh_ = ticks;
    }
}

void PluginEditor::update() {
    if (window_) window_->invalidate();
    dirty_.store(false, std::memory_order_relaxed);
}

void attachSkinEditor(PluginBase* effect, std::unique_ptr<Skin> skin) {
    if (!skin) return;
    auto editor = std::make_unique<PluginEditor>(effect);
    editor->setSkin(std::move(skin));
    effect->setEditor(editor.release());
}

}  // namespace sprinz
