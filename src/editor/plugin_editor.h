// The editor object the host talks to: reports the size, opens and closes
// the skin window inside the host's window, and refreshes it.
//
// Parameter writes arrive on any thread, often the audio thread, while the
// window belongs to the host's user-interface thread and may be closing
// under them. So a write from another thread only sets the dirty mark; the
// window is touched only on its own thread: by idle, by the window's
// refresh timer, or by a write made on that thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "editor/skin_window.h"
#include "platform/editor_embedding.h"
#include "vst/aeffeditor.h"

namespace sprinz {

class PluginBase;

class PluginEditor : public vst::AEffEditor, public RefreshClient {
public:
    explicit PluginEditor(PluginBase* effect);
    ~PluginEditor() override;

    bool getRect(vst::ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    // Keys the host passes on: used only while the editor's text box has
    // them, so that the host keeps its shortcuts otherwise.
    bool onKeyDown(vst::Int32 character, vst::Int32 virtualKey, float modifiers) override;
    bool onKeyUp(vst::Int32 character, vst::Int32 virtualKey, float modifiers) override;

    virtual PluginBase* plugin() const;
    // Makes the skin window, attaches the skin to it and records the start
    // page; no skin, no window.
    virtual void setSkin(std::unique_ptr<Skin> skin);
    // Any thread: the values changed, the window should show them. On the
    // window's thread it asks for the repaint at once; elsewhere it only
    // marks the editor dirty for the window's thread to repaint.
    virtual void update();
    virtual void markDirty() { dirty_.store(true, std::memory_order_release); }

    // idle at a given tick count: refreshes when marked dirty and more than
    // 40 ms (modulo 2^32) after the last refresh.
    void idleAt(std::uint32_t ticks);
    // The window's timer: the same rule as idle.
    void refreshTick() override;
    SkinWindow* skinWindow() const { return window_.get(); }
    // The editor's window as the window system knows it, while open.
    void* nativeWindow() const { return platform::embeddingNativeWindow(embedding_); }
    bool isDirty() const { return dirty_.load(std::memory_order_acquire); }

private:
    // On the window's thread: clears the mark, then asks for the repaint.
    void refresh();

    std::unique_ptr<SkinWindow> window_;
    // The window system's side of the host's window, while open.
    platform::Embedding embedding_ = nullptr;
    vst::ERect rect_{};
    std::atomic<bool> dirty_{false};
    // The thread the window was opened on; 0 while closed.
    std::atomic<std::uint32_t> windowThread_{0};
    std::uint32_t lastRefresh_ = 0;  // the window's thread only
};

// Gives the effect an editor that shows the skin. Without a skin it gets
// none, and its flags say so.
void attachSkinEditor(PluginBase* effect, std::unique_ptr<Skin> skin);

}  // namespace sprinz
