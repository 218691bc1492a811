// The message table: which handler a message goes to and how its
// parameters are taken apart.
#include "ui/window/message_handler.h"
#include "ui/window/message_words.h"

namespace sprinz {

platform::MessageResult dispatch(MessageHandler& h, platform::MessageId message, platform::WParam w,
                                 platform::LParam l) {
    namespace wm = platform::wm;
    const auto lp = static_cast<std::uintptr_t>(l);
    switch (message) {
        case wm::kActivate: return h.onActivate(w, highWord(w), l);
        case wm::kCaptureChanged: return h.onCaptureChanged(l);
        case wm::kClose: return h.onClose();
        case wm::kCommand: return h.onCommand(lowWord(w), highWord(w), l);
        case wm::kCreate: return h.onCreate(l);
        case wm::kCtlColorEdit: return h.onCtlColorEdit(w, l);
        case wm::kCtlColorStatic: return h.onCtlColorStatic(w, l);
        case wm::kDeviceChange: return h.onDeviceChange(w, l);
        case wm::kDestroy: return h.onDestroy();
        case wm::kEnable: return h.onEnable(w);
        case wm::kEraseBkgnd: return h.onEraseBkgnd(w);
        case wm::kGetDlgCode: return h.onGetDlgCode(l);
        case wm::kGetMinMaxInfo: return h.onGetMinMaxInfo(l);
        case wm::kInitDialog: return h.onInitDialog(w, l);
        case wm::kKeyDown: return h.onKeyDown(w, l);
        case wm::kKeyUp: return h.onKeyUp(w, l);
        case wm::kKillFocus: return h.onKillFocus(w);
        case wm::kLButtonDown: return h.onLButtonDown(w, signedLowWord(l), signedHighWord(l));
        case wm::kLButtonUp: return h.onLButtonUp(w, signedLowWord(l), signedHighWord(l));
        case wm::kMouseMove: return h.onMouseMove(w, signedLowWord(l), signedHighWord(l));
        case wm::kNcCreate: return h.onNcCreate(l);
        case wm::kNotify: return h.onNotify(w, l);
        case wm::kPaint: return h.onPaint();
        case wm::kRButtonDown: return h.onRButtonDown(w, signedLowWord(l), signedHighWord(l));
        case wm::kRButtonUp: return h.onRButtonUp(w, signedLowWord(l), signedHighWord(l));
        case wm::kSetFocus: return h.onSetFocus(w);
        case wm::kShowWindow: return h.onShowWindow(w, l);
        case wm::kSize: return h.onSize(w, lowWord(lp), highWord(lp));
        case wm::kSysCommand: return h.onSysCommand(w, lowWord(lp), highWord(lp));
        case wm::kTimer: return h.onTimer(w, l);
        default: break;
    }
    if (message >= wm::kUser && message < wm::kApp) return h.onUserMessage(message, w, l);
    if (message >= wm::kApp && message < wm::kRegisteredFirst) return h.onAppMessage(message, w, l);
    return h.defaultProcedure(message, w, l);
}

}  // namespace sprinz
