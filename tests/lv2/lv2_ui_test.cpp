// The LV2 UI in process, in the window model: what reaches the host is
// port writes bracketed by touch, and port events move the editor.
#include <gtest/gtest.h>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lv2/lv2_ports.h"
#include "platform/headless/window_headless.h"
#include "platform/window.h"
#include "platform/window_messages.h"

extern "C" const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index);

namespace {

namespace lv2 = sprinz::lv2;
namespace wm = platform::wm;

struct HostLog {
    std::vector<std::string> calls;
    float last[lv2::kPortCount] = {};
    int width = 0, height = 0;

    static void write(LV2UI_Controller c, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                      const void* buffer) {
        auto* self = static_cast<HostLog*>(c);
        if (protocol != 0 || size != sizeof(float) || port >= lv2::kPortCount) {
            self->calls.push_back("bad write");
            return;
        }
        self->last[port] = *static_cast<const float*>(buffer);
        if (self->calls.empty() || self->calls.back() != "write " + std::to_string(port))
            self->calls.push_back("write " + std::to_string(port));
    }
    static void touch(LV2UI_Feature_Handle h, std::uint32_t port, bool grabbed) {
        static_cast<HostLog*>(h)->calls.push_back((grabbed ? "grab " : "release ") + std::to_string(port));
    }
    static int resize(LV2UI_Feature_Handle h, int w, int hgt) {
        static_cast<HostLog*>(h)->width = w;
        static_cast<HostLog*>(h)->height = hgt;
        return 0;
    }
};

platform::MessageResult SPRINZ_WINDOW_CALLBACK hostProcedure(platform::WindowHandle w, platform::MessageId m,
                                                             platform::WParam wp, platform::LParam lp) {
    return platform::defaultWindowProcedure(w, m, wp, lp);
}

platform::WindowHandle hostWindow() {
    static const bool registered = platform::registerWindowClass("Lv2TestHost", &hostProcedure, nullptr);
    EXPECT_TRUE(registered);
    platform::CreationRecord record;
    record.className = "Lv2TestHost";
    record.style = static_cast<std::int32_t>(platform::style::kVisible);
    record.width = 332;
    record.height = 202;
    return platform::createWindow(record);
}

class Ui : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = hostWindow();
        ASSERT_NE(parent_, nullptr);
        touch_ = {&log_, &HostLog::touch};
        resize_ = {&log_, &HostLog::resize};
        parentFeature_ = {LV2_UI__parent, parent_};
        touchFeature_ = {LV2_UI__touch, &touch_};
        resizeFeature_ = {LV2_UI__resize, &resize_};
        d_ = lv2ui_descriptor(0);
        ASSERT_NE(d_, nullptr);
        const LV2_Feature* features[] = {&parentFeature_, &touchFeature_, &resizeFeature_, nullptr};
        ui_ = d_->instantiate(d_, lv2::kPluginUri, "", &HostLog::write, &log_, &widget_, features);
        ASSERT_NE(ui_, nullptr);
        idle_ = static_cast<const LV2UI_Idle_Interface*>(d_->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idle_, nullptr);
    }
    void TearDown() override {
        if (ui_ != nullptr) d_->cleanup(ui_);
        if (parent_ != nullptr) platform::destroyWindow(parent_);
    }
    void portEvent(unsigned port, float v) { d_->port_event(ui_, port, sizeof v, 0, &v); }
    std::vector<std::uint32_t> pixels() {
        EXPECT_EQ(idle_->idle(ui_), 0);
        platform::headless::pumpPaints();
        std::vector<std::uint32_t> p;
        int w = 0, h = 0;
        platform::headless::snapshot(parent_, &p, &w, &h);
        return p;
    }

    HostLog log_;
    LV2UI_Touch touch_{};
    LV2UI_Resize resize_{};
    LV2_Feature parentFeature_{}, touchFeature_{}, resizeFeature_{};
    platform::WindowHandle parent_ = nullptr;
    const LV2UI_Descriptor* d_ = nullptr;
    LV2UI_Handle ui_ = nullptr;
    LV2UI_Widget widget_ = nullptr;
    const LV2UI_Idle_Interface* idle_ = nullptr;
};

TEST_F(Ui, AnnouncesItsSizeAndShowsThePortValues) {
    EXPECT_EQ(log_.width, 332);
    EXPECT_EQ(log_.height, 202);
    EXPECT_NE(widget_, nullptr);
    const auto before = pixels();
    portEvent(lv2::kFirstControl + 1, 20.0f);
    const auto after = pixels();
    EXPECT_NE(before, after);
    // Not a control port, not a float, not a number of bytes for one: ignored.
    const float v = 12.0f;
    d_->port_event(ui_, lv2::kOutputLeft, sizeof v, 0, &v);
    d_->port_event(ui_, lv2::kPortCount, sizeof v, 0, &v);
    d_->port_event(ui_, lv2::kFirstControl + 1, 2, 0, &v);
    d_->port_event(ui_, lv2::kFirstControl + 1, sizeof v, 7, &v);
    d_->port_event(ui_, lv2::kFirstControl + 1, sizeof v, 0, nullptr);
    EXPECT_EQ(pixels(), after);
    EXPECT_TRUE(log_.calls.empty());  // the host's own values are not sent back
}

TEST_F(Ui, ADragGoesOutAsPortWritesBracketedByTouch) {
    portEvent(lv2::kFirstControl + 1, 35.0f);  // Size
    pixels();
    platform::headless::sendMouse(parent_, wm::kLButtonDown, 36, 118, platform::mk::kLButton);
    for (int dy = 3; dy <= 30; dy += 3)
        platform::headless::sendMouse(parent_, wm::kMouseMove, 36, 118 - dy, platform::mk::kLButton);
    platform::headless::sendMouse(parent_, wm::kLButtonUp, 36, 88, 0);
    const std::vector<std::string> expected = {"grab 5", "write 5", "release 5"};
    EXPECT_EQ(log_.calls, expected);
    EXPECT_EQ(log_.last[lv2::kFirstControl + 1], 50.0f);
}

TEST(UiRefuses, WithoutAParentOrForAnotherPlugin) {
    const LV2UI_Descriptor* d = lv2ui_descriptor(0);
    EXPECT_EQ(lv2ui_descriptor(1), nullptr);
    EXPECT_STREQ(d->URI, lv2::kUiUri);
    HostLog log;
    LV2UI_Widget widget = nullptr;
    const LV2_Feature* none[] = {nullptr};
    EXPECT_EQ(d->instantiate(d, lv2::kPluginUri, "", &HostLog::write, &log, &widget, none), nullptr);
    platform::WindowHandle parent = hostWindow();
    LV2_Feature parentFeature{LV2_UI__parent, parent};
    const LV2_Feature* features[] = {&parentFeature, nullptr};
    EXPECT_EQ(d->instantiate(d, "urn:other", "", &HostLog::write, &log, &widget, features), nullptr);
    // Without touch or resize it still works.
    LV2UI_Handle ui = d->instantiate(d, lv2::kPluginUri, "", &HostLog::write, &log, &widget, features);
    ASSERT_NE(ui, nullptr);
    d->cleanup(ui);
    platform::destroyWindow(parent);
}

}  // namespace
