// Window kinds and a plug-in stand-in that write what happens to them into
// one shared log, so that tests can check the order of events across
// windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window.h"
#include "ui/window/subclassed_window.h"
#include "ui/window/suspendable_window.h"
#include "ui/window/text_entry_box.h"
#include "ui/window/text_entry_client.h"
#include "ui/window/window.h"

namespace sprinz::test {

using Log = std::vector<std::string>;

// Short names for the messages the tests look for; others show as numbers.
inline std::string messageName(platform::MessageId message) {
    namespace wm = platform::wm;
    static const std::map<platform::MessageId, const char*> names = {
        {wm::kCreate, "CREATE"},         {wm::kDestroy, "DESTROY"},       {wm::kSize, "SIZE"},
        {wm::kMove, "MOVE"},             {wm::kSetFocus, "SETFOCUS"},     {wm::kKillFocus, "KILLFOCUS"},
        {wm::kShowWindow, "SHOWWINDOW"}, {wm::kGetMinMaxInfo, "GETMINMAXINFO"},
        {wm::kNcCreate, "NCCREATE"},     {wm::kNcDestroy, "NCDESTROY"},   {wm::kNcCalcSize, "NCCALCSIZE"},
        {wm::kKeyDown, "KEYDOWN"},       {wm::kKeyUp, "KEYUP"},           {wm::kChar, "CHAR"},
        {wm::kCommand, "COMMAND"},       {wm::kCaptureChanged, "CAPTURECHANGED"},
        {wm::kSetText, "SETTEXT"},       {wm::kPaint, "PAINT"},           {wm::kEraseBkgnd, "ERASEBKGND"},
        {wm::kLButtonDown, "LBUTTONDOWN"}, {wm::kParentNotify, "PARENTNOTIFY"},
    };
    const auto it = names.find(message);
    if (it != names.end()) return it->second;
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(message));
    return text;
}

// The entries of `log` that start with `prefix`, in order.
inline Log only(const Log& log, const std::string& prefix) {
    Log out;
    for (const std::string& entry : log) {
        if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
    }
    return out;
}

inline platform::LParam handleParam(platform::WindowHandle window) { return reinterpret_cast<platform::LParam>(window); }

// A window of the layer's class that logs every message reaching its
// default processing as "<name>:<MESSAGE>".
class RecordingWindow : public Window {
public:
    RecordingWindow(Log* log, std::string name, std::uint32_t style, int width = 0, int height = 0)
        : log_(log), name_(std::move(name)), style_(style), width_(width), height_(height) {}

    void prepareCreate(platform::CreationRecord& record) override {
        record.style = static_cast<std::int32_t>(style_);
        if (width_ > 0) {
            record.x = 0;
            record.y = 0;
            record.width = width_;
            record.height = height_;
        }
    }

    Result onNcCreate(LParam record) override {
        handleAtNcCreate = handle();
        return Window::onNcCreate(record);
    }
    Result onCreate(LParam record) override {
        handleAtCreate = handle();
        if (failCreate) {
            log_->push_back(name_ + ":CREATE");
            return -1;
        }
        return Window::onCreate(record);
    }
    Result onUserMessage(MessageId message, WParam wParam, LParam lParam) override {
        if (throwOnUserMessage) throw std::runtime_error("handler failed");
        return Window::onUserMessage(message, wParam, lParam);
    }
    Result defaultProcedure(MessageId message, WParam wParam, LParam lParam) override {
        log_->push_back(name_ + ":" + messageName(message));
        last[message] = {wParam, lParam};
        return Window::defaultProcedure(message, wParam, lParam);
    }

    struct Params {
        WParam wParam;
        LParam lParam;
    };
    std::map<MessageId, Params> last;
    platform::WindowHandle handleAtNcCreate = nullptr;
    platform::WindowHandle handleAtCreate = nullptr;
    bool failCreate = false;
    bool throwOnUserMessage = false;

private:
    Log* log_;
    std::string name_;
    std::uint32_t style_;
    int width_, height_;
};

// A system "Edit" window taken over by the layer, logging what reaches the
// object.
class RecordingEdit : public SubclassedWindow {
public:
    RecordingEdit(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    const char* className() override { return "Edit"; }
    void prepareCreate(platform::CreationRecord& record) override {
        record.style = static_cast<std::int32_t>(platform::style::kChild | platform::style::kVisible);
        record.x = 0;
        record.y = 0;
        record.width = 80;
        record.height = 20;
    }
    void afterSubclass() override { log_->push_back(name_ + ":afterSubclass"); }
    Result defaultProcedure(MessageId message, WParam wParam, LParam lParam) override {
        log_->push_back(name_ + ":" + messageName(message));
        return SubclassedWindow::defaultProcedure(message, wParam, lParam);
    }

private:
    Log* log_;
    std::string name_;
};

// Stands in for the skin window: a visible child that can suspend its
// repaints and, like the skin window, takes the focus on a button press.
class FakeEditor : public SuspendableWindow {
public:
    explicit FakeEditor(Log* log) : log_(log) {}
    void prepareCreate(platform::CreationRecord& record) override {
        record.style = static_cast<std::int32_t>(platform::style::kChild | platform::style::kVisible);
        record.width = 300;
        record.height = 200;
    }
    void invalidate() override {
        if (!suspended && exists()) platform::invalidateWindow(handle());
    }
    void setSuspended(bool flag) override {
        log_->push_back(flag ? "editor:suspend" : "editor:resume");
        suspended = flag;
        invalidate();
    }
    Result onLButtonDown(WParam, int x, int y) override {
        platform::setFocus(handle());
        log_->push_back("editor:click " + std::to_string(x) + "," + std::to_string(y));
        return 0;
    }
    Result onSetFocus(WParam losing) override {
        log_->push_back("editor:SETFOCUS");
        return SuspendableWindow::onSetFocus(losing);
    }
    bool suspended = false;

private:
    Log* log_;
};

// The plug-in as the box sees it.
class FakeEffect : public TextEntryClient {
public:
    explicit FakeEffect(Log* log) : log_(log) {}
    bool displayText(int index, char* text, std::size_t size) const override {
        const auto it = texts.find(index);
        if (it == texts.end() || size == 0) return false;
        const std::size_t n = it->second.size() < size - 1 ? it->second.size() : size - 1;
        it->second.copy(text, n);
        text[n] = '\0';
        return true;
    }
    void writeParameterText(int index, const char* text) override {
        log_->push_back("effect:write " + std::to_string(index) + " " + text);
        written.push_back(text);
    }
    void reportAutomation(int index) override { log_->push_back("effect:report " + std::to_string(index)); }

    std::map<int, std::string> texts;
    std::vector<std::string> written;

private:
    Log* log_;
};

// A text-entry box that logs the keys and focus changes reaching it.
class LoggingBox : public TextEntryBox {
public:
    LoggingBox(Log* log, TextEntryClient* effect, SuspendableWindow* window)
        : TextEntryBox(effect, window), log_(log) {}
    Result onKeyDown(WParam key, LParam data) override {
        log_->push_back("box:KEYDOWN " + std::to_string(key));
        return TextEntryBox::onKeyDown(key, data);
    }
    Result onKeyUp(WParam key, LParam data) override {
        log_->push_back("box:KEYUP " + std::to_string(key));
        return TextEntryBox::onKeyUp(key, data);
    }
    Result onKillFocus(WParam gaining) override {
        log_->push_back("box:KILLFOCUS");
        return TextEntryBox::onKillFocus(gaining);
    }
    Result onDestroy() override {
        log_->push_back("box:DESTROY");
        return TextEntryBox::onDestroy();
    }

private:
    Log* log_;
};

// Every window test names the module the layer registers its class for.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setModuleHandle(platform::savedInstanceHandle()); }
};

constexpr std::uint32_t kTopLevelStyle = 0x00CF0000u;  // an overlapped window, hidden

}  // namespace sprinz::test
