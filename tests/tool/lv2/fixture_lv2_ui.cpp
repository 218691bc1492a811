// The fixture's X11 UI: a child window of the host's parent, its size
// announced through ui:resize, events drained in idle, and the gain written
// back to the host, inside a ui:touch gesture, once it has heard the gain's
// value. With FIXTURE_FAULTY it writes a gain far outside the port's range.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <lv2/ui/ui.h>

namespace {

constexpr int kWidth = 120, kHeight = 60;

struct Ui {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    LV2UI_Write_Function write = nullptr;
    LV2UI_Controller controller = nullptr;
    const LV2UI_Touch* touch = nullptr;
    bool echoed = false;
};

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = nullptr;
    const LV2UI_Resize* resize = nullptr;
    const LV2UI_Touch* touch = nullptr;
    for (int i = 0; features != nullptr && features[i] != nullptr; ++i) {
        if (std::strcmp(features[i]->URI, LV2_UI__parent) == 0) parent = features[i]->data;
        if (std::strcmp(features[i]->URI, LV2_UI__resize) == 0) resize = static_cast<const LV2UI_Resize*>(features[i]->data);
        if (std::strcmp(features[i]->URI, LV2_UI__touch) == 0) touch = static_cast<const LV2UI_Touch*>(features[i]->data);
    }
    if (parent == nullptr) return nullptr;
    auto* ui = new (std::nothrow) Ui();
    if (ui == nullptr) return nullptr;
    ui->connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(ui->connection)) {
        xcb_disconnect(ui->connection);
        delete ui;
        return nullptr;
    }
    ui->write = write;
    ui->controller = controller;
    ui->touch = touch;
    const xcb_setup_t* setup = xcb_get_setup(ui->connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    ui->window = xcb_generate_id(ui->connection);
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(ui->connection, XCB_COPY_FROM_PARENT, ui->window,
                      static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(parent)), 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(ui->connection, ui->window);
    xcb_flush(ui->connection);
    if (resize != nullptr) resize->ui_resize(resize->handle, kWidth, kHeight);
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(ui->window));
    return ui;
}

void cleanup(LV2UI_Handle handle) {
    Ui* ui = static_cast<Ui*>(handle);
    xcb_destroy_window(ui->connection, ui->window);
    xcb_flush(ui->connection);
    xcb_disconnect(ui->connection);
    delete ui;
}

void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t protocol, const void* buffer) {
    Ui* ui = static_cast<Ui*>(handle);
    // The gain port (4) once, written back as a UI would after a gesture.
    if (port == 4 && size == sizeof(float) && protocol == 0 && !ui->echoed) {
        ui->echoed = true;
        if (ui->touch != nullptr) ui->touch->touch(ui->touch->handle, port, true);
#if defined(FIXTURE_FAULTY)
        const float wild = 100.0f;
        buffer = &wild;
#endif
        ui->write(ui->controller, port, sizeof(float), 0, buffer);
        if (ui->touch != nullptr) ui->touch->touch(ui->touch->handle, port, false);
    }
}

int idle(LV2UI_Handle handle) {
    Ui* ui = static_cast<Ui*>(handle);
    while (xcb_generic_event_t* event = xcb_poll_for_event(ui->connection)) std::free(event);
    return xcb_connection_has_error(ui->connection) ? 1 : 0;
}

const void* extensionData(const char* uri) {
    static const LV2UI_Idle_Interface idleInterface = {&idle};
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor = {FIXTURE_URI "#ui", &instantiate, &cleanup, &portEvent, &extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
