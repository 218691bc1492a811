// Which handler each message reaches, the arguments it is taken apart into,
// and how the default handlers put the message together again.
#include <gtest/gtest.h>

#include <string>

#include "platform/window_messages.h"
#include "ui/window/message_handler.h"
#include "ui/window/message_words.h"

namespace sprinz {
namespace {

namespace wm = platform::wm;
using platform::LParam;
using platform::WParam;

std::string join(const char* name, std::initializer_list<long long> values) {
    std::string out = name;
    for (long long v : values) out += " " + std::to_string(v);
    return out;
}

// Overrides every handler and writes down the call it received.
class CallRecorder : public MessageHandler {
public:
    std::string call;
    Result answer = 0;

    Result note(std::string text) {
        call = std::move(text);
        return answer;
    }
    using ll = long long;
    static ll w(WParam v) { return static_cast<ll>(v); }

    Result onActivate(WParam s, unsigned m, LParam o) override { return note(join("activate", {w(s), m, o})); }
    Result onAppMessage(MessageId m, WParam a, LParam b) override { return note(join("app", {m, w(a), b})); }
    Result onCaptureChanged(LParam g) override { return note(join("captureChanged", {g})); }
    Result onClose() override { return note("close"); }
    Result onCommand(unsigned id, unsigned code, LParam c) override { return note(join("command", {id, code, c})); }
    Result onCreate(LParam r) override { return note(join("create", {r})); }
    Result onCtlColorEdit(WParam a, LParam b) override { return note(join("ctlColorEdit", {w(a), b})); }
    Result onCtlColorStatic(WParam a, LParam b) override { return note(join("ctlColorStatic", {w(a), b})); }
    Result onDeviceChange(WParam a, LParam b) override { return note(join("deviceChange", {w(a), b})); }
    Result onDestroy() override { return note("destroy"); }
    Result onEnable(WParam e) override { return note(join("enable", {w(e)})); }
    Result onEraseBkgnd(WParam c) override { return note(join("eraseBkgnd", {w(c)})); }
    Result onGetDlgCode(LParam b) override { return note(join("getDlgCode", {b})); }
    Result onGetMinMaxInfo(LParam b) override { return note(join("getMinMaxInfo", {b})); }
    Result onInitDialog(WParam a, LParam b) override { return note(join("initDialog", {w(a), b})); }
    Result onKeyDown(WParam k, LParam d) override { return note(join("keyDown", {w(k), d})); }
    Result onKeyUp(WParam k, LParam d) override { return note(join("keyUp", {w(k), d})); }
    Result onKillFocus(WParam g) override { return note(join("killFocus", {w(g)})); }
    Result onLButtonDown(WParam k, int x, int y) override { return note(join("lButtonDown", {w(k), x, y})); }
    Result onLButtonUp(WParam k, int x, int y) override { return note(join("lButtonUp", {w(k), x, y})); }
    Result onMouseMove(WParam k, int x, int y) override { return note(join("mouseMove", {w(k), x, y})); }
    Result onNcCreate(LParam r) override { return note(join("ncCreate", {r})); }
    Result onNotify(WParam a, LParam b) override { return note(join("notify", {w(a), b})); }
    Result onPaint() override { return note("paint"); }
    Result onRButtonDown(WParam k, int x, int y) override { return note(join("rButtonDown", {w(k), x, y})); }
    Result onRButtonUp(WParam k, int x, int y) override { return note(join("rButtonUp", {w(k), x, y})); }
    Result onSetFocus(WParam l) override { return note(join("setFocus", {w(l)})); }
    Result onShowWindow(WParam a, LParam b) override { return note(join("showWindow", {w(a), b})); }
    Result onSize(WParam t, unsigned x, unsigned y) override { return note(join("size", {w(t), x, y})); }
    Result onSysCommand(WParam c, unsigned x, unsigned y) override { return note(join("sysCommand", {w(c), x, y})); }
    Result onTimer(WParam a, LParam b) override { return note(join("timer", {w(a), b})); }
    Result onUserMessage(MessageId m, WParam a, LParam b) override { return note(join("user", {m, w(a), b})); }
    Result defaultProcedure(MessageId m, WParam a, LParam b) override { return note(join("default", {m, w(a), b})); }
};

// Only the default processing: what the handlers' defaults pass on.
class DefaultRecorder : public MessageHandler {
public:
    MessageId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    Result defaultProcedure(MessageId m, WParam a, LParam b) override {
        message = m;
        wParam = a;
        lParam = b;
        return 77;
    }
};

struct DispatchCase {
    platform::MessageId message;
    WParam wParam;
    LParam lParam;
    const char* call;
};

// A pointer position with x = -5 and y = -7, as a captured mouse reports
// one left of and above the window; and one at the far positive end.
const LParam kNegativePoint = joinLParam(static_cast<unsigned>(-5), static_cast<unsigned>(-7));
const LParam kPositivePoint = joinLParam(0x7FFF, 12);

const DispatchCase kDispatchCases[] = {
    {wm::kActivate, joinWParam(2, 1), 0x55, "activate 65538 1 85"},
    {wm::kCaptureChanged, 9, 0x66, "captureChanged 102"},
    {wm::kClose, 1, 2, "close"},
    {wm::kCommand, joinWParam(7, 0x200), 0x77, "command 7 512 119"},
    {wm::kCreate, 0, 0x88, "create 136"},
    {wm::kCtlColorEdit, 3, 4, "ctlColorEdit 3 4"},
    {wm::kCtlColorStatic, 5, 6, "ctlColorStatic 5 6"},
    {wm::kDeviceChange, 0x8000, 9, "deviceChange 32768 9"},
    {wm::kDestroy, 0, 0, "destroy"},
    {wm::kEnable, 1, 0, "enable 1"},
    {wm::kEraseBkgnd, 0x99, 0, "eraseBkgnd 153"},
    {wm::kGetDlgCode, 0, 0x11, "getDlgCode 17"},
    {wm::kGetMinMaxInfo, 0, 0x22, "getMinMaxInfo 34"},
    {wm::kInitDialog, 1, 2, "initDialog 1 2"},
    {wm::kKeyDown, 0x0D, 0x001C0001, "keyDown 13 1835009"},
    {wm::kKeyUp, 0x41, 0x401E0001, "keyUp 65 1075707905"},
    {wm::kKillFocus, 0x33, 0, "killFocus 51"},
    {wm::kLButtonDown, 0x0C, kNegativePoint, "lButtonDown 12 -5 -7"},
    {wm::kLButtonUp, 0x04, kPositivePoint, "lButtonUp 4 32767 12"},
    {wm::kMouseMove, 0x08, kNegativePoint, "mouseMove 8 -5 -7"},
    {wm::kNcCreate, 0, 0x44, "ncCreate 68"},
    {wm::kNotify, 3, 0x45, "notify 3 69"},
    {wm::kPaint, 0, 0, "paint"},
    {wm::kRButtonDown, 0x04, kNegativePoint, "rButtonDown 4 -5 -7"},
    {wm::kRButtonUp, 0x08, kPositivePoint, "rButtonUp 8 32767 12"},
    {wm::kSetFocus, 0x34, 0, "setFocus 52"},
    {wm::kShowWindow, 1, 0, "showWindow 1 0"},
    // Sizes and system-command positions are unsigned halves.
    {wm::kSize, 2, joinLParam(0xFFFF, 0x8000), "size 2 65535 32768"},
    {wm::kSysCommand, 0xF060, joinLParam(0xFFFE, 3), "sysCommand 61536 65534 3"},
    {wm::kTimer, 1, 0, "timer 1 0"},
    // The ranges, at both ends.
    {0x0400, 1, 2, "user 1024 1 2"},
    {0x7FFF, 1, 2, "user 32767 1 2"},
    {0x8000, 3, 4, "app 32768 3 4"},
    {0xBFFF, 3, 4, "app 49151 3 4"},
    {0xC000, 5, 6, "default 49152 5 6"},
    {0xC123, 5, 6, "default 49443 5 6"},
    {0x03FF, 7, 8, "default 1023 7 8"},
    {wm::kChar, 0x41, 1, "default 258 65 1"},
};

TEST(MessageDispatch, EachMessageReachesItsHandlerWithItsArguments) {
    for (const DispatchCase& c : kDispatchCases) {
        CallRecorder recorder;
        recorder.answer = 0x1234;
        EXPECT_EQ(dispatch(recorder, c.message, c.wParam, c.lParam), 0x1234) << c.call;
        EXPECT_EQ(recorder.call, c.call);
    }
}

TEST(MessageDispatch, ShiftAndCtrlComeFromTheKeyFlags) {
    CallRecorder recorder;
    dispatch(recorder, wm::kLButtonDown, platform::mk::kShift | platform::mk::kLButton, joinLParam(3, 4));
    EXPECT_EQ(recorder.call, "lButtonDown 5 3 4");
    dispatch(recorder, wm::kMouseMove, platform::mk::kControl, joinLParam(0xFFFF, 0x8000));
    EXPECT_EQ(recorder.call, "mouseMove 8 -1 -32768");
}

struct RebuildCase {
    platform::MessageId message;
    WParam wParam;
    LParam lParam;
    WParam passedW;  // what the default handler hands on
    LParam passedL;
};

const RebuildCase kRebuildCases[] = {
    {wm::kActivate, joinWParam(1, 1), 0x10, joinWParam(1, 1), 0x10},
    {wm::kCaptureChanged, 5, 0x20, 0, 0x20},
    {wm::kClose, 5, 6, 0, 0},
    {wm::kCommand, joinWParam(0x1234, 0x0300), 0x30, joinWParam(0x1234, 0x0300), 0x30},
    {wm::kCreate, 5, 0x40, 0, 0x40},
    {wm::kCtlColorEdit, 1, 2, 1, 2},
    {wm::kCtlColorStatic, 1, 2, 1, 2},
    {wm::kDeviceChange, 1, 2, 1, 2},
    {wm::kDestroy, 1, 2, 0, 0},
    {wm::kEnable, 1, 2, 1, 0},
    {wm::kEraseBkgnd, 9, 2, 9, 0},
    {wm::kGetDlgCode, 1, 2, 0, 2},
    {wm::kGetMinMaxInfo, 1, 2, 0, 2},
    {wm::kInitDialog, 1, 2, 1, 2},
    {wm::kKeyDown, 0x41, 0x1E0001, 0x41, 0x1E0001},
    {wm::kKeyUp, 0x41, 0x401E0001, 0x41, 0x401E0001},
    {wm::kKillFocus, 3, 4, 3, 0},
    {wm::kLButtonDown, 1, kNegativePoint, 1, kNegativePoint},
    {wm::kLButtonUp, 0, kPositivePoint, 0, kPositivePoint},
    {wm::kMouseMove, 4, kNegativePoint, 4, kNegativePoint},
    {wm::kNcCreate, 1, 0x50, 0, 0x50},
    {wm::kNotify, 1, 2, 1, 2},
    {wm::kPaint, 1, 2, 0, 0},
    {wm::kRButtonDown, 8, kNegativePoint, 8, kNegativePoint},
    {wm::kRButtonUp, 8, kPositivePoint, 8, kPositivePoint},
    {wm::kSetFocus, 3, 4, 3, 0},
    {wm::kShowWindow, 1, 3, 1, 3},
    {wm::kSize, 2, joinLParam(0xFFFF, 0x8000), 2, joinLParam(0xFFFF, 0x8000)},
    {wm::kSysCommand, 0xF060, joinLParam(0xFFFE, 3), 0xF060, joinLParam(0xFFFE, 3)},
    {wm::kTimer, 1, 2, 1, 2},
    {0x0401, 1, 2, 1, 2},
    {0x8001, 1, 2, 1, 2},
    {0xC001, 1, 2, 1, 2},
};

TEST(MessageDispatch, DefaultHandlersPassTheMessageOnRebuilt) {
    for (const RebuildCase& c : kRebuildCases) {
        DefaultRecorder recorder;
        EXPECT_EQ(dispatch(recorder, c.message, c.wParam, c.lParam), 77);
        EXPECT_EQ(recorder.message, c.message);
        EXPECT_EQ(recorder.wParam, c.passedW) << "message " << c.message;
        EXPECT_EQ(recorder.lParam, c.passedL) << "message " << c.message;
    }
}

}  // namespace
}  // namespace sprinz
