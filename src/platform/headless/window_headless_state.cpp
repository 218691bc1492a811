// The model's shared state and the small lookups every part of it uses.
#include <atomic>

#include "platform/drawing.h"
#include "platform/headless/window_headless_state.h"

namespace platform {
namespace headless {
namespace detail {

Model& model() {
    static Model* instance = [] {
        Model* m = new Model;
        ClassState edit;
        edit.name = "Edit";
        edit.procedure = &editProcedure;
        edit.system = true;
        m->classes.push_back(edit);
        return m;
    }();
    return *instance;
}

WindowState* find(Model& m, WindowHandle window) {
    const auto it = m.windows.find(reinterpret_cast<std::uintptr_t>(window));
    return it == m.windows.end() ? nullptr : it->second.get();
}

bool isWithin(Model& m, WindowHandle window, WindowHandle ancestor) {
    while (window != nullptr) {
        if (window == ancestor) return true;
        const WindowState* state = find(m, window);
        window = state != nullptr ? state->parent : nullptr;
    }
    return false;
}

void screenOrigin(Model& m, WindowHandle window, int* x, int* y) {
    *x = 0;
    *y = 0;
    for (const WindowState* state = find(m, window); state != nullptr; state = find(m, state->parent)) {
        *x += state->x;
        *y += state->y;
    }
}

Surface& surfaceOf(WindowState& state) {
    Surface& s = state.surface;
    if (s.context != nullptr && s.width == state.width && s.height == state.height) return s;
    freeSurface(s);
    s.context = createMemoryContext(nullptr);
    s.width = state.width;
    s.height = state.height;
    if (s.context != nullptr && s.width > 0 && s.height > 0) {
        s.bitmap = createBitmap32(s.context, s.width, s.height, &s.pixels);
        if (s.bitmap != nullptr) selectBitmap(s.context, s.bitmap);
    }
    return s;
}

void freeSurface(Surface& s) {
    // The context lets go of the bitmap when it is deleted.
    if (s.bitmap != nullptr) deleteBitmap(s.bitmap);
    if (s.context != nullptr) deleteMemoryContext(s.context);
    s = Surface{};
}

std::uint32_t currentThreadId() {
    static std::atomic<std::uint32_t> next{1};
    thread_local const std::uint32_t id = next++;
    return id;
}

void* classData(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    return state != nullptr ? state->classData : nullptr;
}

void setClassData(WindowHandle window, void* data, void (*freeData)(void*)) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    if (state == nullptr) return;
    state->classData = data;
    state->freeClassData = freeData;
}

}  // namespace detail
}  // namespace headless
}  // namespace platform
