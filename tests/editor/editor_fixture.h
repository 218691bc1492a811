// The effect as a host sees it, with its editor open in a window of the
// test's own: a recording host callback, a host window, and mouse, paint and
// pixel helpers that go through the window system's messages, so the same
// tests run on the in-process model and on real windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/control_types.h"
#include "editor/plugin_editor.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "skin/image_resource.h"
#include "skin/skin_interpreter.h"
#include "ui/canvas/canvas.h"
#include "ui/window/message_words.h"
#include "ui/window/window.h"
#include "vst/aeffect.h"
#include "vst/audioeffect.h"
#if defined(SPRINZ_X11_HOST)
#include "x11/x_session.h"
#endif

namespace sprinz::editor_test {

namespace wm = platform::wm;

// The host calls of a gesture as text: "begin 1", "automate 1 0.6000",
// "end 1". Other calls are not kept.
class RecordingHost {
public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> calls;
        return calls;
    }
    static void clear() { log().clear(); }

    static vst::IntPtr VST_CALL callback(vst::AEffect*, vst::Int32 opcode, vst::Int32 index, vst::IntPtr,
                                         void*, float opt) {
        char line[64];
        switch (opcode) {
            case vst::audioMasterVersion:
                return 2400;
            case vst::audioMasterAutomate:
                std::snprintf(line, sizeof line, "automate %d %.4f", static_cast<int>(index), opt);
                log().push_back(line);
                return 0;
            case vst::audioMasterBeginEdit:
                log().push_back("begin " + std::to_string(index));
                return 0;
            case vst::audioMasterEndEdit:
                log().push_back("end " + std::to_string(index));
                return 0;
            default:
                return 0;
        }
    }
};

using Log = std::vector<std::string>;

// The host's window the editor opens in: a top-level window, hidden unless
// asked (Wine without a window manager takes seconds to withdraw a shown
// one, and nothing here needs the screen). Built for the X11 backend, the
// editor opens in a real X window of the same size instead, and the model
// window stays for what the tests hand to the window layer.
class HostWindow : public Window {
public:
    explicit HostWindow(bool shown = false) : shown_(shown) {}
    void prepareCreate(platform::CreationRecord& record) override {
        record.style = static_cast<std::int32_t>(0x00CF0000u | (shown_ ? platform::style::kVisible : 0u));
        record.x = 0;
        record.y = 0;
        record.width = 420;
        record.height = 320;
    }
#if defined(SPRINZ_X11_HOST)
    void* editorParent() {
        if (x11Window_ == 0 && x11_.ok()) x11Window_ = x11_.makeWindow(420, 320);
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(x11Window_));
    }
#else
    void* editorParent() { return handle(); }
#endif

private:
    bool shown_;
#if defined(SPRINZ_X11_HOST)
    x11_test::XView x11_;
    xcb_window_t x11Window_ = 0;
#endif
};

// Tests of the X11 build need a display.
#if defined(SPRINZ_X11_HOST)
#define SPRINZ_EDITOR_NEEDS_DISPLAY() SPRINZ_NEED_DISPLAY()
#else
#define SPRINZ_EDITOR_NEEDS_DISPLAY() \
    do {                              \
    } while (0)
#endif

// An effect made the way a host makes it.
class Plugin {
public:
    Plugin() : effect_(VSTPluginMain(&RecordingHost::callback)) {}
    ~Plugin() {
        if (effect_ != nullptr) dispatch(vst::effClose);
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    vst::AEffect* effect() const { return effect_; }
    vst::IntPtr dispatch(vst::Int32 opcode, vst::Int32 index = 0, vst::IntPtr value = 0, void* ptr = nullptr) const {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, 0.0f);
    }
    void set(int index, float value) const { effect_->setParameter(effect_, index, value); }
    float get(int index) const { return effect_->getParameter(effect_, index); }
    GranularEffect& granular() const {
        return *static_cast<GranularEffect*>(static_cast<vst::AudioEffect*>(effect_->object));
    }
    PluginEditor* editor() const { return static_cast<PluginEditor*>(granular().getEditor()); }

private:
    vst::AEffect* effect_;
};

// A script handed to the interpreter from memory.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string text) : text_(std::move(text)) {}
    bool isOpen() const override { return true; }
    int read(void* buffer, int n) override {
        const std::size_t left = text_.size() - at_;
        const std::size_t count = n < 0 ? 0 : (static_cast<std::size_t>(n) < left ? static_cast<std::size_t>(n) : left);
        std::memcpy(buffer, text_.data() + at_, count);
        at_ += count;
        return static_cast<int>(count);
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

// An editor for `owner` with a skin of the test's own, made with the shipped
// control families; none when the script yields no skin.
inline std::unique_ptr<PluginEditor> editorWithSkin(PluginBase* owner, const std::string& script) {
    TextSource source(script);
    SkinFactory factory(owner, builtInControls());
    std::unique_ptr<Skin> skin = interpretSkin(&source, factory);
    if (!skin) return nullptr;
    auto editor = std::make_unique<PluginEditor>(owner);
    editor->setSkin(std::move(skin));
    return editor;
}

// What a pot shows for `frame` of its strip over `background` (none: the
// black of a fresh canvas), the background's pixels taken at (x, y).
inline std::vector<std::uint32_t> potPicture(const ZImageResource& strip, int frame, const Image* background,
                                             int x, int y) {
    Canvas scratch(nullptr, strip.frameWidth(), strip.frameHeight());
    if (background != nullptr) {
        scratch.blit(*background, PixelRect{x, y, x + strip.frameWidth(), y + strip.frameHeight()}, 0, 0);
    }
    strip.drawFrame(scratch, frame);
    return {scratch.pixels(), scratch.pixels() + strip.frameWidth() * strip.frameHeight()};
}

// Input, paints and pixels of one skin window, through its messages.
struct WindowDriver {
    void paint() const { platform::sendMessage(window->handle(), wm::kPaint, 0, 0); }
    void mouse(platform::MessageId message, int x, int y, platform::WParam keys = 0) const {
        platform::sendMessage(window->handle(), message, keys,
                              joinLParam(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }
    void press(int x, int y, platform::WParam keys = 0) const {
        mouse(wm::kLButtonDown, x, y, keys | platform::mk::kLButton);
    }
    void move(int x, int y, platform::WParam keys = 0) const { mouse(wm::kMouseMove, x, y, keys); }
    void release(int x, int y, platform::WParam keys = 0) const { mouse(wm::kLButtonUp, x, y, keys); }
    void click(int x, int y, platform::WParam keys = 0) const {
        press(x, y, keys);
        release(x, y, keys);
    }

    Canvas& canvas() const { return *window->canvas(); }
    std::uint32_t pixel(int x, int y) const { return canvas().pixels()[y * canvas().width() + x] & 0xFFFFFFu; }
    // The canvas pixels under a control's rectangle.
    std::vector<std::uint32_t> pixelsOf(const Control& c) const {
        std::vector<std::uint32_t> out;
        for (int y = c.y(); y < c.y() + c.height(); ++y)
            for (int x = c.x(); x < c.x() + c.width(); ++x) out.push_back(pixel(x, y));
        return out;
    }
    Control& control(int i) const { return *window->skin()->controls()[i]; }
    template <typename T>
    T* as(int i) const {
        return dynamic_cast<T*>(&control(i));
    }
    const ZImageResource& strip(const char* name) const {
        return *static_cast<const ZImageResource*>(window->skin()->findResource(name));
    }

    SkinWindow* window = nullptr;
};

class EditorFixture : public ::testing::Test, public WindowDriver {
protected:
    explicit EditorFixture(bool shownHost = false) : host(shownHost) {}
    void SetUp() override {
        SPRINZ_EDITOR_NEEDS_DISPLAY();
        ASSERT_NE(plugin.effect(), nullptr);
        // A program of defaults: every range half way, Hi Qual off.
        plugin.dispatch(vst::effSetProgram, 0, 2);
        ASSERT_NE(host.create(nullptr), nullptr);
        editor = plugin.editor();
        ASSERT_NE(editor, nullptr);
        window = editor->skinWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (own) own->close();
        own.reset();
        plugin.dispatch(vst::effEditClose);
    }

    // The built-in editor, opened as hosts open it, and painted once.
    void openEditor() {
        plugin.dispatch(vst::effEditOpen, 0, 0, host.editorParent());
        window = editor->skinWindow();
        ASSERT_TRUE(platform::isWindow(window->handle()));
        paint();
        RecordingHost::clear();
    }
    void closeEditor() { plugin.dispatch(vst::effEditClose); }

    // An editor of the test's own skin for the same effect, opened in the
    // host window; the helpers then work on its window.
    void openOwnSkin(const std::string& script) {
        own = editorWithSkin(&plugin.granular(), script);
        ASSERT_NE(own, nullptr);
        own->open(host.editorParent());
        window = own->skinWindow();
        ASSERT_TRUE(platform::isWindow(window->handle()));
        paint();
        RecordingHost::clear();
    }

    double stored(int parameter) const { return plugin.granular().storedValue(parameter); }
    const Image* background() const {
        return static_cast<const ZImageResource*>(window->skin()->background())->image();
    }

    Plugin plugin;
    HostWindow host;
    PluginEditor* editor = nullptr;
    std::unique_ptr<PluginEditor> own;
};

// A skin of the tests' own: two overlapping pots, a pot on page 2 and one
// on every page, a switch on Mix and a read-out of Hi Qual.
constexpr const char* kOwnSkin =
    "AddResource textcol RGBColour 200 200 200\r\n"
    "AddResource font DefFont 14 textcol\r\n"
    "AddResource bigpot PngResource PNG_FILE VP_BIGPOT 42 44 91\r\n"
    "AddResource highqual PngResource PNG_FILE VP_HIGHQUAL 100 21 2\r\n"
    "Set Width 240\r\n"
    "Set Height 120\r\n"
    "Set PageCount 2\r\n"
    "AddControl 1  10 10  42 44 ZImgPot \"Size\" bigpot\r\n"
    "AddControl 1  40 10  42 44 ZImgPot \"Mix\" bigpot\r\n"
    "AddControl 2 100 10  42 44 ZImgPot \"Grains\" bigpot\r\n"
    "AddControl 0 150 10  42 44 ZImgPot \"Pitch\" bigpot\r\n"
    "AddControl 1  10 70 100 21 ZImgSwitch \"Mix\" highqual\r\n"
    "AddControl 1 120 70  60 14 ZValue \"Hi Qual\" font\r\n";

// Where the shipped skin puts what the tests touch.
struct Place {
    int x, y;
};
constexpr Place kSizePot{15 + 21, 98 + 22};  // centres
constexpr Place kSizeValue{11 + 25, 141 + 7};
constexpr Place kHiQualSwitch{114 + 50, 166 + 10};
constexpr Place kBackground{100, 80};  // no control here
// Their places in the skin's control list.
constexpr int kSizePotIndex = 2;
constexpr int kSizeValueIndex = 10;
constexpr int kSwitchIndex = 16;

}  // namespace sprinz::editor_test
