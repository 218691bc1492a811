#include "editor/plugin_editor.h"

#include "editor/host_keys.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "plugin/plugin_base.h"

namespace sprinz {

PluginEditor::PluginEditor(PluginBase* effect) : AEffEditor(effect) {}

PluginEditor::~PluginEditor() {
    // A host that never closed the editor: its window goes before the
    // embedding that holds it.
    window_.reset();
    platform::closeEmbedding(embedding_);
}

PluginBase* PluginEditor::plugin() const { return static_cast<PluginBase*>(effect_); }

void PluginEditor::setSkin(std::unique_ptr<Skin> skin) {
    if (!skin) return;
    window_ = std::make_unique<SkinWindow>(plugin());
    window_->setRefreshClient(this);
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
    // A second open keeps the window of the first.
    if (embedding_ == nullptr && window_) {
        embedding_ = platform::openEmbedding(parentWindow, window_->editorWidth(), window_->editorHeight());
        if (embedding_ == nullptr) return false;  // nothing can be shown there
    }
    systemWindow_ = parentWindow;
    if (window_) window_->create(platform::embeddingParent(embedding_));
    windowThread_.store(platform::callingThreadId(), std::memory_order_relaxed);
    platform::serviceEmbedding(embedding_);
    if (plugin() != nullptr) plugin()->editorOpened();
    return true;
}

void PluginEditor::close() {
    windowThread_.store(0, std::memory_order_relaxed);
    platform::prepareEmbeddingClose(embedding_);
    if (window_) window_->destroy();
    platform::closeEmbedding(embedding_);
    embedding_ = nullptr;
    systemWindow_ = nullptr;
    if (plugin() != nullptr) plugin()->editorClosed();
}

void PluginEditor::idle() {
    idleAt(platform::tickCount());
    platform::serviceEmbedding(embedding_);
}

bool PluginEditor::onKeyDown(vst::Int32 character, vst::Int32 virtualKey, float) {
    return platform::embeddingKey(embedding_, systemKeyOf(virtualKey), static_cast<char>(character), true);
}

bool PluginEditor::onKeyUp(vst::Int32 character, vst::Int32 virtualKey, float) {
    return platform::embeddingKey(embedding_, systemKeyOf(virtualKey), static_cast<char>(character), false);
}

void PluginEditor::idleAt(std::uint32_t ticks) {
    if (!isDirty() || static_cast<std::uint32_t>(ticks - lastRefresh_) <= 40u) return;
    refresh();
    lastRefresh_ = ticks;
}

void PluginEditor::refreshTick() { idleAt(platform::tickCount()); }

void PluginEditor::refresh() {
    // Cleared before the repaint request: a write landing after this marks
    // the editor again for the next refresh instead of being lost.
    dirty_.store(false, std::memory_order_relaxed);
    if (window_) window_->invalidate();
}

void PluginEditor::update() {
    // Only the window's own thread can close the window, so there the
    // request cannot race with it.
    const std::uint32_t owner = windowThread_.load(std::memory_order_relaxed);
    if (owner != 0 && owner == platform::callingThreadId())
        refresh();
    else
        markDirty();
}

void attachSkinEditor(PluginBase* effect, std::unique_ptr<Skin> skin) {
    if (!skin) return;
    auto editor = std::make_unique<PluginEditor>(effect);
    editor->setSkin(std::move(skin));
    effect->setEditor(editor.release());
}

}  // namespace sprinz
