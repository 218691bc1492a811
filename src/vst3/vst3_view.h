// The editor as a VST 3 view: embedded in the host's window (an X window id
// on Linux, an HWND on Windows), fixed in size. On Linux the editor has no
// thread of its own: the host's run loop (which the frame answers for)
// calls a timer that drains the editor's X events and repaints it.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/vst3_interfaces.h"

namespace sprinz::vst3 {

class Vst3Effect;

class Vst3View final : public IPlugView {
public:
    // Holds a reference to `owner` for as long as it lives.
    explicit Vst3View(Vst3Effect* owner);

    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    std::uint32_t SPRINZ_VST3_CALL addRef() override;
    std::uint32_t SPRINZ_VST3_CALL release() override;

    tresult SPRINZ_VST3_CALL isPlatformTypeSupported(const char* type) override;
    tresult SPRINZ_VST3_CALL attached(void* parent, const char* type) override;
    tresult SPRINZ_VST3_CALL removed() override;
    tresult SPRINZ_VST3_CALL onWheel(float distance) override;
    tresult SPRINZ_VST3_CALL onKeyDown(TChar key, std::int16_t keyCode, std::int16_t modifiers) override;
    tresult SPRINZ_VST3_CALL onKeyUp(TChar key, std::int16_t keyCode, std::int16_t modifiers) override;
    tresult SPRINZ_VST3_CALL getSize(ViewRect* size) override;
    tresult SPRINZ_VST3_CALL onSize(ViewRect* size) override;
    tresult SPRINZ_VST3_CALL onFocus(TBool state) override;
    tresult SPRINZ_VST3_CALL setFrame(IPlugFrame* frame) override;
    tresult SPRINZ_VST3_CALL canResize() override;
    tresult SPRINZ_VST3_CALL checkSizeConstraint(ViewRect* rect) override;

    // The run loop's timer: idles the editor and tells the host of values
    // that changed under it.
    void idle();

    // How often the run loop idles the editor.
    static constexpr std::uint64_t kIdleMilliseconds = 25;

private:
    ~Vst3View();
    ViewRect rect() const;

    std::atomic<std::uint32_t> references_{1};
    Vst3Effect* owner_;
    IPlugFrame* frame_ = nullptr;
    IRunLoop* runLoop_ = nullptr;
    // The run loop holds this, not the view, so that a view a host releases
    // while still attached is not kept alive by its own timer.
    ITimerHandler* timer_ = nullptr;
    bool attached_ = false;
};

}  // namespace sprinz::vst3
