#include "vst3/vst3_view.h"

#include <cstring>
#include <new>

#include "vst3/vst3_effect.h"

namespace sprinz::vst3 {

namespace {

#if defined(_WIN32)
constexpr const char* kNativeType = "HWND";
#else
constexpr const char* kNativeType = "X11EmbedWindowID";
#endif

class IdleTimer final : public ITimerHandler {
public:
    explicit IdleTimer(Vst3View* view) : view_(view) {}
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override {
        if (object == nullptr) return kInvalidArgument;
        *object = nullptr;
        if (!FUnknown::iid.matches(iid) && !ITimerHandler::iid.matches(iid)) return kNoInterface;
        *object = static_cast<ITimerHandler*>(this);
        addRef();
        return kResultOk;
    }
    std::uint32_t SPRINZ_VST3_CALL addRef() override { return references_.fetch_add(1) + 1; }
    std::uint32_t SPRINZ_VST3_CALL release() override {
        const std::uint32_t left = references_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }
    void SPRINZ_VST3_CALL onTimer() override {
        if (view_ != nullptr) view_->idle();
    }
    void detach() { view_ = nullptr; }

private:
    std::atomic<std::uint32_t> references_{1};
    Vst3View* view_;
};

}  // namespace

Vst3View::Vst3View(Vst3Effect* owner) : owner_(owner) {
    owner_->addRef();
    countObject(1);
}

Vst3View::~Vst3View() {
    if (attached_) removed();
    setFrame(nullptr);
    owner_->release();
    countObject(-1);
}

tresult Vst3View::queryInterface(const Tuid iid, void** object) {
    if (object == nullptr) return kInvalidArgument;
    *object = nullptr;
    if (FUnknown::iid.matches(iid) || IPlugView::iid.matches(iid))
        *object = static_cast<IPlugView*>(this);
    else
        return kNoInterface;
    addRef();
    return kResultOk;
}

std::uint32_t Vst3View::addRef() { return references_.fetch_add(1) + 1; }

std::uint32_t Vst3View::release() {
    const std::uint32_t left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
}

tresult Vst3View::isPlatformTypeSupported(const char* type) {
    return type != nullptr && std::strcmp(type, kNativeType) == 0 ? kResultTrue : kResultFalse;
}

tresult Vst3View::attached(void* parent, const char* type) {
    if (parent == nullptr || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
    if (attached_ || !owner_->claimEditor(this)) return kResultFalse;
    if (!owner_->instance().openEditor(parent)) {
        owner_->releaseEditor(this);
        return kResultFalse;
    }
    attached_ = true;
#if !defined(_WIN32)
    // The editor's X events and repaints come with the host's timer.
    if (frame_ != nullptr) {
        void* loop = nullptr;
        if (frame_->queryInterface(IRunLoop::iid.bytes, &loop) == kResultOk && loop != nullptr) {
            runLoop_ = static_cast<IRunLoop*>(loop);
            timer_ = new (std::nothrow) IdleTimer(this);
            if (timer_ == nullptr || runLoop_->registerTimer(timer_, kIdleMilliseconds) != kResultOk) {
                if (timer_ != nullptr) timer_->release();
                timer_ = nullptr;
                runLoop_->release();
                runLoop_ = nullptr;
            }
        }
    }
#endif
    return kResultOk;
}

tresult Vst3View::removed() {
    if (!attached_) return kResultFalse;
    if (runLoop_ != nullptr) {
        runLoop_->unregisterTimer(timer_);
        static_cast<IdleTimer*>(timer_)->detach();
        timer_->release();
        timer_ = nullptr;
        runLoop_->release();
        runLoop_ = nullptr;
    }
    owner_->instance().closeEditor();
    owner_->releaseEditor(this);
    attached_ = false;
    return kResultOk;
}

tresult Vst3View::onWheel(float) { return kResultFalse; }

tresult Vst3View::onKeyDown(TChar key, std::int16_t keyCode, std::int16_t) {
    // The format's virtual key codes are VST 2.4's.
    return attached_ && owner_->instance().editorKey(static_cast<int>(key), keyCode, true) ? kResultTrue
                                                                                           : kResultFalse;
}

tresult Vst3View::onKeyUp(TChar key, std::int16_t keyCode, std::int16_t) {
    return attached_ && owner_->instance().editorKey(static_cast<int>(key), keyCode, false) ? kResultTrue
                                                                                            : kResultFalse;
}

ViewRect Vst3View::rect() const {
    return ViewRect{0, 0, owner_->instance().editorWidth(), owner_->instance().editorHeight()};
}

tresult Vst3View::getSize(ViewRect* size) {
    if (size == nullptr) return kInvalidArgument;
    *size = rect();
    return kResultOk;
}

tresult Vst3View::onSize(ViewRect* size) {
    if (size == nullptr) return kInvalidArgument;
    const ViewRect fixed = rect();
    return size->right - size->left == fixed.right && size->bottom - size->top == fixed.bottom ? kResultOk
                                                                                               : kResultFalse;
}

tresult Vst3View::onFocus(TBool) { return kResultOk; }

tresult Vst3View::setFrame(IPlugFrame* frame) {
    if (frame == frame_) return kResultOk;
    if (frame != nullptr) frame->addRef();
    if (frame_ != nullptr) frame_->release();
    frame_ = frame;
    return kResultOk;
}

tresult Vst3View::canResize() { return kResultFalse; }

tresult Vst3View::checkSizeConstraint(ViewRect* size) {
    if (size == nullptr) return kInvalidArgument;
    const ViewRect fixed = rect();
    size->right = size->left + fixed.right;
    size->bottom = size->top + fixed.bottom;
    return kResultTrue;
}

void Vst3View::idle() {
    if (!attached_) return;
    owner_->deliverNotifications();
    owner_->instance().idleEditor();
}

}  // namespace sprinz::vst3
