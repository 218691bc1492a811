// Message numbers, window styles, key codes and flags of the window calls.
// They carry the values of the Windows user-interface service on every
// backend, so logic, tests and the in-process model all speak the same
// numbers. The names avoid the system headers' macros (WM_PAINT and so on),
// which would otherwise collide in the Windows backend.
#pragma once

#include <cstdint>

namespace platform {

using MessageId = std::uint32_t;

namespace wm {
constexpr MessageId kCreate = 0x0001;
constexpr MessageId kDestroy = 0x0002;
constexpr MessageId kMove = 0x0003;
constexpr MessageId kSize = 0x0005;
constexpr MessageId kActivate = 0x0006;
constexpr MessageId kSetFocus = 0x0007;
constexpr MessageId kKillFocus = 0x0008;
constexpr MessageId kEnable = 0x000A;
constexpr MessageId kSetText = 0x000C;
constexpr MessageId kGetText = 0x000D;
constexpr MessageId kGetTextLength = 0x000E;
constexpr MessageId kPaint = 0x000F;
constexpr MessageId kClose = 0x0010;
constexpr MessageId kEraseBkgnd = 0x0014;
constexpr MessageId kShowWindow = 0x0018;
constexpr MessageId kGetMinMaxInfo = 0x0024;
constexpr MessageId kSetFont = 0x0030;
constexpr MessageId kGetFont = 0x0031;
constexpr MessageId kNotify = 0x004E;
constexpr MessageId kNcCreate = 0x0081;
constexpr MessageId kNcDestroy = 0x0082;
constexpr MessageId kNcCalcSize = 0x0083;
constexpr MessageId kGetDlgCode = 0x0087;
constexpr MessageId kKeyDown = 0x0100;
constexpr MessageId kKeyUp = 0x0101;
constexpr MessageId kChar = 0x0102;
constexpr MessageId kInitDialog = 0x0110;
constexpr MessageId kCommand = 0x0111;
constexpr MessageId kSysCommand = 0x0112;
constexpr MessageId kTimer = 0x0113;
constexpr MessageId kCtlColorEdit = 0x0133;
constexpr MessageId kCtlColorStatic = 0x0138;
constexpr MessageId kMouseMove = 0x0200;
constexpr MessageId kLButtonDown = 0x0201;
constexpr MessageId kLButtonUp = 0x0202;
constexpr MessageId kRButtonDown = 0x0204;
constexpr MessageId kRButtonUp = 0x0205;
constexpr MessageId kParentNotify = 0x0210;
constexpr MessageId kCaptureChanged = 0x0215;
constexpr MessageId kDeviceChange = 0x0219;
// Ranges: private messages of a window class, of an application, and
// registered messages.
constexpr MessageId kUser = 0x0400;
constexpr MessageId kApp = 0x8000;
constexpr MessageId kRegisteredFirst = 0xC000;
}  // namespace wm

// Messages and notifications of the system edit control.
namespace em {
constexpr MessageId kGetSel = 0x00B0;
constexpr MessageId kSetSel = 0x00B1;
}  // namespace em
namespace en {
constexpr unsigned kSetFocus = 0x0100;
constexpr unsigned kKillFocus = 0x0200;
constexpr unsigned kChange = 0x0300;
}  // namespace en

namespace style {
constexpr std::uint32_t kPopup = 0x80000000u;
constexpr std::uint32_t kChild = 0x40000000u;
constexpr std::uint32_t kVisible = 0x10000000u;
constexpr std::uint32_t kClipChildren = 0x02000000u;
constexpr std::uint32_t kThickFrame = 0x00040000u;
constexpr std::uint32_t kEditCenter = 0x00000001u;      // ES_CENTER
constexpr std::uint32_t kEditAutoHScroll = 0x00000080u;  // ES_AUTOHSCROLL
constexpr std::uint32_t kExNoParentNotify = 0x00000004u;
}  // namespace style

// Position or size left to the system when a window is made.
constexpr std::int32_t kUseDefault = static_cast<std::int32_t>(0x80000000u);

// Virtual key codes.
namespace vk {
constexpr unsigned kBack = 0x08;
constexpr unsigned kTab = 0x09;
constexpr unsigned kReturn = 0x0D;
constexpr unsigned kShift = 0x10;
constexpr unsigned kControl = 0x11;
constexpr unsigned kEscape = 0x1B;
constexpr unsigned kSpace = 0x20;
constexpr unsigned kEnd = 0x23;
constexpr unsigned kHome = 0x24;
constexpr unsigned kLeft = 0x25;
constexpr unsigned kRight = 0x27;
constexpr unsigned kDelete = 0x2E;
}  // namespace vk

// Key flags of mouse messages.
namespace mk {
constexpr unsigned kLButton = 0x0001;
constexpr unsigned kRButton = 0x0002;
constexpr unsigned kShift = 0x0004;
constexpr unsigned kControl = 0x0008;
}  // namespace mk

// Keyboard hook codes and key-data bits.
constexpr int kHookAction = 0;                          // HC_ACTION
constexpr std::uint32_t kKeyMenuMode = 1u << 28;        // KF_MENUMODE, in lParam
constexpr std::uint32_t kKeyPreviouslyDown = 1u << 30;  // previous key state
constexpr std::uint32_t kKeyUp = 1u << 31;              // KF_UP, in lParam

}  // namespace platform
