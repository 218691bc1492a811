#include "editor/skin_window.h"

#include <cstdio>

#include "plugin/plugin_base.h"
#include "skin/gdi_font.h"
#include "skin/image_resource.h"
#include "ui/window/paint_scope.h"

namespace sprinz {

const char kFooterNotice[] = "(c) 2026 ORVA. All rights reserved.";
const char kFooterShortNotice[] = "(c) ORVA";

namespace {

struct ButtonState {
    bool shift, ctrl;
};

ButtonState modifiers(platform::WParam keys) {
    return {(keys & platform::mk::kShift) != 0, (keys & platform::mk::kControl) != 0};
}

}  // namespace

SkinWindow::SkinWindow(PluginBase* effect) : effect_(effect) {}

SkinWindow::~SkinWindow() {
    // The platform window goes first (in Window's destructor the object is
    // cut off from it), so no message reaches a skin being destroyed.
    if (platform::isWindow(handle())) {
        platform::setWindowUserData(handle(), nullptr);
        platform::destroyWindow(handle());
        setHandle(nullptr);
    }
    canvas_.reset();
    skin_.reset();
}

void SkinWindow::invalidate() {
    const platform::WindowHandle window = handle();
    if (!platform::isWindow(window)) {
        if (window != nullptr) setHandle(nullptr);
        return;
    }
    if (!suspended()) platform::invalidateWindow(window);
}

void SkinWindow::setSuspended(bool suspended) {
    suspended_.store(suspended, std::memory_order_relaxed);
    invalidate();
}

void SkinWindow::setPage(int page) {
    currentPage_ = page;
    compose();
}

void SkinWindow::prepareCreate(platform::CreationRecord& record) {
    record.style = static_cast<std::int32_t>(platform::style::kChild | platform::style::kVisible);
    record.width = editorWidth();
    record.height = editorHeight();
}

MessageHandler::Result SkinWindow::onCreate(LParam record) {
    defaultProcedure(platform::wm::kCreate, 0, record);
    rebuild();
    platform::setWindowTimer(handle(), kRefreshTimerId, kRefreshTimerPeriod);
    return 0;
}

MessageHandler::Result SkinWindow::onDestroy() {
    platform::killWindowTimer(handle(), kRefreshTimerId);
    canvas_.reset();
    return defaultProcedure(platform::wm::kDestroy, 0, 0);
}

MessageHandler::Result SkinWindow::onTimer(WParam id, LParam lParam) {
    if (id != kRefreshTimerId) return defaultProcedure(platform::wm::kTimer, id, lParam);
    if (refreshClient_ != nullptr) refreshClient_->refreshTick();
    return 0;
}

void SkinWindow::rebuild() {
    const int w = editorWidth();
    const int h = editorHeight();
    if (!canvas_ || canvas_->width() != w || canvas_->height() != h) {
        canvas_.reset();
        const platform::WindowHandle window = handle();
        platform::DrawingContext context = platform::windowContext(window);
        auto canvas = std::make_unique<Canvas>(context, w, h);
        if (context != nullptr) platform::releaseWindowContext(window, context);
        if (canvas->hasPixels()) canvas_ = std::move(canvas);
    }
    compose();
}

void SkinWindow::compose() {
    if (!canvas_ || !skin_) return;
    Canvas& canvas = *canvas_;
    if (skin_->background() != nullptr) {
        const auto* background = static_cast<const ZImageResource*>(skin_->background());
        int frame = skin_->pageFrame(currentPage_);
        if (frame < 0 || frame >= background->frameCount()) frame = 0;
        background->drawFrame(canvas, frame);
    }
    drawFooter(canvas, effect_, skin_->width(), skin_->height());
    for (const auto& control : skin_->controls()) {
        if (!control->isShownOn(currentPage_)) continue;
        canvas.setClip(control->x(), control->y(), control->width(), control->height());
        control->drawFull(canvas);
        canvas.clearClip();
    }
}

void SkinWindow::drawFooter(Canvas& canvas, const PluginBase* effect, int skinWidth, int skinHeight) {
    canvas.fillRect(0, skinHeight, skinWidth, kFooterHeight, Colour{0, 0, 0, 255});
    int left = 2, right = skinWidth - 2;
    if (right < left) right = left;
    const int available = skinWidth - 4;

    char text[128];
    const char* vendor = effect != nullptr ? effect->vendorName() : nullptr;
    const char* product = effect != nullptr ? effect->productName() : nullptr;
    std::snprintf(text, sizeof text, "%s %s", vendor != nullptr ? vendor : "", product != nullptr ? product : "");

    const GdiFont font(12, Colour{127, 127, 127, 255});
    const int wT = font.textWidth(canvas, text);
    const int wL = font.textWidth(canvas, kFooterNotice);
    const int wS = font.textWidth(canvas, kFooterShortNotice);
    const PixelRect box{left, skinHeight, right, skinHeight + kFooterHeight};
    if (wT + wL < available) font.drawTextInRect(canvas, text, box, kAlignLeft);
    if (wL < available)
        font.drawTextInRect(canvas, kFooterNotice, box, kAlignRight);
    else if (wS < available)
        font.drawTextInRect(canvas, kFooterShortNotice, box, kAlignRight);
}

MessageHandler::Result SkinWindow::onPaint() {
    PaintScope scope(handle());
    beforePaint();
    if (canvas_ && skin_) {
        Canvas& canvas = *canvas_;
        for (const auto& control : skin_->controls()) {
            if (!control->isShownOn(currentPage_)) continue;
            canvas.setClip(control->x(), control->y(), control->width(), control->height());
            control->paint(canvas);
            canvas.clearClip();
        }
        if (scope.context() != nullptr) canvas.copyToWindow(scope.context());
    }
    return 0;
}

int SkinWindow::hitTest(int x, int y) const {
    if (!skin_) return -1;
    const auto& controls = skin_->controls();
    for (int i = 0; i < static_cast<int>(controls.size()); ++i)
        if (controls[i]->isShownOn(currentPage_) && controls[i]->contains(x, y)) return i;
    return -1;
}

MessageHandler::Result SkinWindow::buttonDown(Button button, WParam keys, int x, int y) {
    // Taking the focus makes an open text-entry box lose it, which commits.
    platform::setFocus(handle());
    if (!skin_) return 0;
    const ButtonState k = modifiers(keys);
    const auto& controls = skin_->controls();
    if (capturedIndex_ >= 0 && capturedIndex_ < static_cast<int>(controls.size())) {
        Control& c = *controls[capturedIndex_];
        if (button == Button::Left)
            c.leftDown(k.shift, k.ctrl, x - c.x(), y - c.y());
        else
            c.rightDown(k.shift, k.ctrl, x - c.x(), y - c.y());
        return 0;
    }
    const int target = hitTest(x, y);
    if (target < 0) return 0;
    Control& c = *controls[target];
    const bool wantsCapture = button == Button::Left ? c.leftDown(k.shift, k.ctrl, x - c.x(), y - c.y())
                                                     : c.rightDown(k.shift, k.ctrl, x - c.x(), y - c.y());
    if (wantsCapture) {
        platform::setCapture(handle());
        capturedIndex_ = target;
    }
    return 0;
}

int SkinWindow::eventTarget(int x, int y) const {
    if (capturedIndex_ >= 0 && capturedIndex_ < static_cast<int>(skin_->controls().size())) return capturedIndex_;
    return hitTest(x, y);
}

MessageHandler::Result SkinWindow::buttonUp(Button button, WParam keys, int x, int y) {
    if (!skin_) return 0;
    const ButtonState k = modifiers(keys);
    const int target = eventTarget(x, y);
    if (target < 0) return 0;
    Control& c = *skin_->controls()[target];
    const bool release = button == Button::Left ? c.leftUp(k.shift, k.ctrl, x - c.x(), y - c.y())
                                                : c.rightUp(k.shift, k.ctrl, x - c.x(), y - c.y());
    if (release) {
        platform::releaseCapture();
        capturedIndex_ = -1;
    }
    return 0;
}

MessageHandler::Result SkinWindow::onLButtonDown(WParam keys, int x, int y) { return buttonDown(Button::Left, keys, x, y); }
MessageHandler::Result SkinWindow::onRButtonDown(WParam keys, int x, int y) { return buttonDown(Button::Right, keys, x, y); }
MessageHandler::Result SkinWindow::onLButtonUp(WParam keys, int x, int y) { return buttonUp(Button::Left, keys, x, y); }
MessageHandler::Result SkinWindow::onRButtonUp(WParam keys, int x, int y) { return buttonUp(Button::Right, keys, x, y); }

MessageHandler::Result SkinWindow::onMouseMove(WParam keys, int x, int y) {
    if (!skin_) return 0;
    const ButtonState k = modifiers(keys);
    const int target = eventTarget(x, y);
    if (target < 0) return 0;
    Control& c = *skin_->controls()[target];
    c.mouseMove(k.shift, k.ctrl, x - c.x(), y - c.y());
    return 0;
}

void SkinWindow::loseCapture() {
    if (!skin_ || capturedIndex_ < 0 || capturedIndex_ >= static_cast<int>(skin_->controls().size())) return;
    skin_->controls()[capturedIndex_]->cancelCapture();
    platform::releaseCapture();
    capturedIndex_ = -1;
}

MessageHandler::Result SkinWindow::onCaptureChanged(LParam /*gaining*/) {
    loseCapture();
    return 0;
}

MessageHandler::Result SkinWindow::onKillFocus(WParam /*gaining*/) {
    loseCapture();
    return 0;
}

}  // namespace sprinz
