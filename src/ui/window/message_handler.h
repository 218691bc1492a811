// What a window object receives: one virtual handler per message, with the
// arguments taken out of the message. Each default passes its message on to
// defaultProcedure, with wParam and lParam rebuilt from the arguments (split
// ones joined again, ones a handler does not take passed as 0).
//
// Handlers answer the message's result, pointer-sized as the system's: on
// 32-bit Windows that is the 32-bit result, and on 64-bit targets it can
// carry the handles some messages answer (the brush of WM_CTLCOLOREDIT).
#pragma once

#include "platform/window.h"

namespace sprinz {

class MessageHandler {
public:
    using WParam = platform::WParam;
    using LParam = platform::LParam;
    using Result = platform::MessageResult;
    using MessageId = platform::MessageId;

    MessageHandler() = default;
    virtual ~MessageHandler() = default;
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    // state is the whole wParam (its low word is the state); other is the
    // window being activated or deactivated.
    virtual Result onActivate(WParam state, unsigned minimized, LParam other);
    // Messages from WM_APP to below the registered range.
    virtual Result onAppMessage(MessageId message, WParam wParam, LParam lParam);
    virtual Result onCaptureChanged(LParam gaining);
    virtual Result onClose();
    virtual Result onCommand(unsigned id, unsigned code, LParam control);
    virtual Result onCreate(LParam record);
    virtual Result onCtlColorEdit(WParam wParam, LParam lParam);
    virtual Result onCtlColorStatic(WParam wParam, LParam lParam);
    virtual Result onDeviceChange(WParam wParam, LParam lParam);
    virtual Result onDestroy();
    virtual Result onEnable(WParam enabled);
    virtual Result onEraseBkgnd(WParam context);
    virtual Result onGetDlgCode(LParam lParam);
    virtual Result onGetMinMaxInfo(LParam lParam);
    virtual Result onInitDialog(WParam wParam, LParam lParam);
    virtual Result onKeyDown(WParam key, LParam data);
    virtual Result onKeyUp(WParam key, LParam data);
    virtual Result onKillFocus(WParam gaining);
    virtual Result onLButtonDown(WParam keys, int x, int y);
    virtual Result onLButtonUp(WParam keys, int x, int y);
    virtual Result onMouseMove(WParam keys, int x, int y);
    virtual Result onNcCreate(LParam record);
    virtual Result onNotify(WParam wParam, LParam lParam);
    virtual Result onPaint();
    virtual Result onRButtonDown(WParam keys, int x, int y);
    virtual Result onRButtonUp(WParam keys, int x, int y);
    virtual Result onSetFocus(WParam losing);
    virtual Result onShowWindow(WParam wParam, LParam lParam);
    virtual Result onSize(WParam type, unsigned width, unsigned height);
    virtual Result onSysCommand(WParam command, unsigned x, unsigned y);
    virtual Result onTimer(WParam wParam, LParam lParam);
    // Messages from WM_USER to below WM_APP.
    virtual Result onUserMessage(MessageId message, WParam wParam, LParam lParam);
    // Every other message, and where the defaults above end.
    virtual Result defaultProcedure(MessageId message, WParam wParam, LParam lParam) = 0;
};

// Hands a message to its handler, unpacking the arguments.
platform::MessageResult dispatch(MessageHandler& handler, platform::MessageId message, platform::WParam wParam,
                                 platform::LParam lParam);

}  // namespace sprinz
