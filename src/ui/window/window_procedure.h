// The one window procedure of the layer: registered with the layer's class
// and put into subclassed system windows. It finds the window's object and
// dispatches the message to it.
#pragma once

#include "platform/window.h"

namespace sprinz {

// A handler that throws gets -1 answered for its message; the exception
// never reaches the system.
platform::MessageResult SPRINZ_WINDOW_CALLBACK windowProcedure(platform::WindowHandle window,
                                                               platform::MessageId message, platform::WParam wParam,
                                                               platform::LParam lParam);

}  // namespace sprinz
