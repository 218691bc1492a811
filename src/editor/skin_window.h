// The editor's child window: owns the skin and, while the platform window
// exists, the canvas; composes the page, paints the controls that changed,
// copies the canvas to the screen and routes the mouse to the controls.
// Everything here runs on the thread that made the window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "skin/skin.h"
#include "ui/canvas/canvas.h"
#include "ui/controls/control_host.h"
#include "ui/window/suspendable_window.h"

namespace sprinz {

class PluginBase;

// Called from the window's refresh timer, on the window's thread.
class RefreshClient {
public:
    virtual ~RefreshClient() = default;
    virtual void refreshTick() = 0;
};

class SkinWindow : public SuspendableWindow, public ControlHost {
public:
    static constexpr int kFooterHeight = 12;
    // While the window exists a timer of its own lets the editor refresh
    // even in hosts that seldom send an idle; shorter than the 40 ms rule
    // so the rule, not the timer, sets the pace.
    static constexpr std::uintptr_t kRefreshTimerId = 1;
    static constexpr unsigned kRefreshTimerPeriod = 20;

    explicit SkinWindow(PluginBase* effect);
    ~SkinWindow() override;

    void invalidate() override;
    void setSuspended(bool suspended) override;
    void setPage(int page) override;
    int currentPage() const override { return currentPage_; }
    virtual void rebuild();
    virtual void beforePaint() {}
    SuspendableWindow* boxParent() override { return this; }
    void setRefreshClient(RefreshClient* client) { refreshClient_ = client; }

    void prepareCreate(platform::CreationRecord& record) override;
    Result onCreate(LParam record) override;
    Result onDestroy() override;
    Result onPaint() override;
    Result onTimer(WParam id, LParam lParam) override;
    Result onCaptureChanged(LParam gaining) override;
    Result onKillFocus(WParam gaining) override;
    Result onLButtonDown(WParam keys, int x, int y) override;
    Result onLButtonUp(WParam keys, int x, int y) override;
    Result onRButtonDown(WParam keys, int x, int y) override;
    Result onRButtonUp(WParam keys, int x, int y) override;
    Result onMouseMove(WParam keys, int x, int y) override;

    // Takes the skin; the editor attaches it (setWindow, reset, page).
    void setSkin(std::unique_ptr<Skin> skin) { skin_ = std::move(skin); }
    Skin* skin() const { return skin_.get(); }
    Canvas* canvas() const { return canvas_.get(); }
    int capturedIndex() const { return capturedIndex_; }
    bool suspended() const { return suspended_.load(std::memory_order_relaxed); }
    int editorWidth() const { return skin_ ? skin_->width() : 0; }
    int editorHeight() const { return skin_ ? skin_->height() + kFooterHeight : 0; }

    // The credits strip under the skin.
    static void drawFooter(Canvas& canvas, const PluginBase* effect, int skinWidth, int skinHeight);

private:
    void compose();
    int hitTest(int x, int y) const;
    // The control holding the capture, else the one under the point; -1.
    int eventTarget(int x, int y) const;
    enum class Button { Left, Right };
    Result buttonDown(Button button, WParam keys, int x, int y);
    Result buttonUp(Button button, WParam keys, int x, int y);
    void loseCapture();

    PluginBase* effect_;
    std::unique_ptr<Skin> skin_;
    std::unique_ptr<Canvas> canvas_;
    int capturedIndex_ = -1;
    std::atomic<bool> suspended_{false};
    int currentPage_ = 1;
    RefreshClient* refreshClient_ = nullptr;
};

// The two copyright notices of the footer: the long one, and the short form
// for narrow skins.
extern const char kFooterNotice[];
extern const char kFooterShortNotice[];

}  // namespace sprinz
