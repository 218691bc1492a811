// The host window's message loop ends on time even when a paint is always
// pending, as it is while another thread keeps automating an open editor.
#include <gtest/gtest.h>

#include "platform/host_window.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

platform::WindowProcedure hostProcedure = nullptr;

// Every paint asks for the next one.
platform::MessageResult SPRINZ_WINDOW_CALLBACK repaintForEver(platform::WindowHandle window, platform::MessageId message,
                                                               platform::WParam wParam, platform::LParam lParam) {
    if (message == platform::wm::kPaint) {
        platform::PaintRecord record;
        platform::beginPaint(window, &record);
        platform::endPaint(window, &record);
        platform::invalidateWindow(window);
        return 0;
    }
    return platform::callWindowProcedure(hostProcedure, window, message, wParam, lParam);
}

}  // namespace

TEST(HostWindow, LoopEndsWhenAPaintIsAlwaysPending) {
    platform::WindowHandle window = platform::createHostWindow("host window test", 120, 80);
    ASSERT_NE(window, nullptr);
    hostProcedure = platform::replaceWindowProcedure(window, &repaintForEver);
    platform::invalidateWindow(window);
    // Used to dispatch paint after paint without end; the ctest time limit
    // turns a relapse into a failure.
    platform::runHostLoop(window, 0);
    platform::runHostLoop(window, 20);
    platform::replaceWindowProcedure(window, hostProcedure);
    platform::destroyHostWindow(window);
}
