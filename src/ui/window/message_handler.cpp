#include "ui/window/message_handler.h"

#include "ui/window/message_words.h"

namespace sprinz {

namespace wm = platform::wm;
using Result = MessageHandler::Result;
using WParam = MessageHandler::WParam;
using LParam = MessageHandler::LParam;

namespace {
LParam point(int x, int y) { return joinLParam(static_cast<unsigned>(x), static_cast<unsigned>(y)); }
}  // namespace

Result MessageHandler::onActivate(WParam state, unsigned minimized, LParam other) {
    return defaultProcedure(wm::kActivate, joinWParam(lowWord(state), minimized), other);
}
Result MessageHandler::onAppMessage(MessageId message, WParam wParam, LParam lParam) {
    return defaultProcedure(message, wParam, lParam);
}
Result MessageHandler::onCaptureChanged(LParam gaining) { return defaultProcedure(wm::kCaptureChanged, 0, gaining); }
Result MessageHandler::onClose() { return defaultProcedure(wm::kClose, 0, 0); }
Result MessageHandler::onCommand(unsigned id, unsigned code, LParam control) {
    return defaultProcedure(wm::kCommand, joinWParam(id, code), control);
}
Result MessageHandler::onCreate(LParam record) { return defaultProcedure(wm::kCreate, 0, record); }
Result MessageHandler::onCtlColorEdit(WParam wParam, LParam lParam) {
    return defaultProcedure(wm::kCtlColorEdit, wParam, lParam);
}
Result MessageHandler::onCtlColorStatic(WParam wParam, LParam lParam) {
    return defaultProcedure(wm::kCtlColorStatic, wParam, lParam);
}
Result MessageHandler::onDeviceChange(WParam wParam, LParam lParam) {
    return defaultProcedure(wm::kDeviceChange, wParam, lParam);
}
Result MessageHandler::onDestroy() { return defaultProcedure(wm::kDestroy, 0, 0); }
Result MessageHandler::onEnable(WParam enabled) { return defaultProcedure(wm::kEnable, enabled, 0); }
Result MessageHandler::onEraseBkgnd(WParam context) { return defaultProcedure(wm::kEraseBkgnd, context, 0); }
Result MessageHandler::onGetDlgCode(LParam lParam) { return defaultProcedure(wm::kGetDlgCode, 0, lParam); }
Result MessageHandler::onGetMinMaxInfo(LParam lParam) { return defaultProcedure(wm::kGetMinMaxInfo, 0, lParam); }
Result MessageHandler::onInitDialog(WParam wParam, LParam lParam) {
    return defaultProcedure(wm::kInitDialog, wParam, lParam);
}
Result MessageHandler::onKeyDown(WParam key, LParam data) { return defaultProcedure(wm::kKeyDown, key, data); }
Result MessageHandler::onKeyUp(WParam key, LParam data) { return defaultProcedure(wm::kKeyUp, key, data); }
Result MessageHandler::onKillFocus(WParam gaining) { return defaultProcedure(wm::kKillFocus, gaining, 0); }
Result MessageHandler::onLButtonDown(WParam keys, int x, int y) {
    return defaultProcedure(wm::kLButtonDown, keys, point(x, y));
}
Result MessageHandler::onLButtonUp(WParam keys, int x, int y) {
    return defaultProcedure(wm::kLButtonUp, keys, point(x, y));
}
Result MessageHandler::onMouseMove(WParam keys, int x, int y) {
    return defaultProcedure(wm::kMouseMove, keys, point(x, y));
}
Result MessageHandler::onNcCreate(LParam record) { return defaultProcedure(wm::kNcCreate, 0, record); }
Result MessageHandler::onNotify(WParam wParam, LParam lParam) { return defaultProcedure(wm::kNotify, wParam, lParam); }
Result MessageHandler::onPaint() { return defaultProcedure(wm::kPaint, 0, 0); }
Result MessageHandler::onRButtonDown(WParam keys, int x, int y) {
    return defaultProcedure(wm::kRButtonDown, keys, point(x, y));
}
Result MessageHandler::onRButtonUp(WParam keys, int x, int y) {
    return defaultProcedure(wm::kRButtonUp, keys, point(x, y));
}
Result MessageHandler::onSetFocus(WParam losing) { return defaultProcedure(wm::kSetFocus, losing, 0); }
Result MessageHandler::onShowWindow(WParam wParam, LParam lParam) {
    return defaultProcedure(wm::kShowWindow, wParam, lParam);
}
Result MessageHandler::onSize(WParam type, unsigned width, unsigned height) {
    return defaultProcedure(wm::kSize, type, joinLParam(width, height));
}
Result MessageHandler::onSysCommand(WParam command, unsigned x, unsigned y) {
    return defaultProcedure(wm::kSysCommand, command, joinLParam(x, y));
}
Result MessageHandler::onTimer(WParam wParam, LParam lParam) { return defaultProcedure(wm::kTimer, wParam, lParam); }
Result MessageHandler::onUserMessage(MessageId message, WParam wParam, LParam lParam) {
    return defaultProcedure(message, wParam, lParam);
}

}  // namespace sprinz
