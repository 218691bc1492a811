// The editor check: the size asked before opening, then open, idle and
// close over and over, and open and close while another thread automates.
#include <atomic>
#include <memory>
#include <thread>

#include "editor_parent.h"
#include "validate_checks.h"

namespace sprinz::tool {

namespace {

constexpr int kOpenings = 100;
// A host's message loop never goes quiet while another thread automates
// (each write asks for a repaint), so each of these openings lets the
// window system run for its longest settling time.
constexpr int kAutomatedOpenings = 5;
constexpr int kIdles = 3;

// "" when the rectangle is absent or sane, else what is wrong with it.
std::string rectFault(const vst::ERect* rect, bool required, const char* when) {
    if (rect == nullptr) return required ? std::string("effEditGetRect gives no size ") + when : std::string();
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return std::string("effEditGetRect gives ") + std::to_string(width) + " x " + std::to_string(height) + " " +
               when;
    return "";
}

vst::ERect* askRect(Instance& in) {
    vst::ERect* rect = nullptr;
    in.dispatch(vst::effEditGetRect, 0, 0, &rect);
    return rect;
}

// One opening: open, the window's messages, a few idles, close.
std::string openIdleClose(Instance& in, EditorParent& parent) {
    in.dispatch(vst::effEditOpen, 0, 0, parent.nativeHandle());
    const std::string fault = rectFault(askRect(in), true, "while open");
    parent.pump(0);
    for (int i = 0; i < kIdles; ++i) in.dispatch(vst::effEditIdle);
    in.dispatch(vst::effEditClose);
    return fault;
}

}  // namespace

CheckResult checkEditor(const ValidateTarget& target) {
    std::string error;
    std::unique_ptr<Instance> instance = Instance::create(target, error);
    if (!instance) return failed(error);
    Instance& in = *instance;
    if ((in.effect().flags & vst::effFlagsHasEditor) == 0) return skipped("the effect announces no editor");
    in.start();
    // No window, no editor to open: the effect's editor code stays untouched.
    std::string why;
    std::unique_ptr<EditorParent> parent = makeEditorParent("sprinz validate", 640, 480, why);
    if (!parent) return skipped(why);
    // Hosts ask the size first, to size the window; an effect may not know
    // it before opening, but what it gives must be sane.
    const vst::ERect* before = askRect(in);
    std::string fault = rectFault(before, false, "before opening");
    if (!fault.empty()) return failed(fault);
    if (before != nullptr) parent->resize(before->right - before->left, before->bottom - before->top);

    for (int n = 0; n < kOpenings; ++n) {
        fault = openIdleClose(in, *parent);
        if (!fault.empty()) return failed("opening " + std::to_string(n + 1) + ": " + fault);
        if (n == 0) {
            const vst::ERect* rect = askRect(in);
            if (rect != nullptr) parent->resize(rect->right - rect->left, rect->bottom - rect->top);
        }
    }

    std::atomic<bool> stop{false}, stopped{false};
    const vst::Int32 params = in.effect().numParams;
    std::thread automation([&] {
        for (int round = 0; !stop.load(); ++round)
            for (vst::Int32 p = 0; p < params && !stop.load(); ++p)
                in.setParameter(p, static_cast<float>((round * 17 + p * 5) % 101) / 100.0f);
        stopped = true;
    });
    for (int n = 0; n < kAutomatedOpenings && fault.empty(); ++n) fault = openIdleClose(in, *parent);
    stop = true;
    // A host's window thread goes on dispatching while it waits: a window
    // call from the automating thread may wait for this one.
    while (!stopped.load()) parent->pump(1);
    automation.join();
    if (!fault.empty()) return failed("while automated: " + fault);
    return passed();
}

}  // namespace sprinz::tool
