// Where a plug-in's editor window lives inside a host's window. The host
// hands over its parent in the window system's own terms (an HWND on
// Windows, an X window id on X11); the editor needs a parent window of this
// platform, events delivered to it between the host's idle calls, and what
// it paints shown in the host's window.
//
// On Windows and in the in-process model the host's window is such a
// parent already. On X11 the editor gets a real child window of the host's
// on a display connection of its own; the windows inside it stay in the
// in-process model, fed by the X events and shown through the X window.
// Every call is made on the thread that opens and closes the editor.
#pragma once

#include "platform/window.h"

namespace platform {

struct EmbeddingObject;
using Embedding = EmbeddingObject*;

// Null when nothing can be shown in `nativeParent` (no display, a failed
// connection). `width` by `height` is the editor's size.
Embedding openEmbedding(void* nativeParent, int width, int height);
// The parent for the editor's window; may be null on Windows, where the
// host's handle is taken as it came.
WindowHandle embeddingParent(Embedding embedding);
// The editor's own window in the window system's terms, for hosts that ask
// for it: the X window on X11, the parent as it came elsewhere. Null when
// there is none.
void* embeddingNativeWindow(Embedding embedding);
// Delivers the pending input, paints and shows what changed; never waits.
void serviceEmbedding(Embedding embedding);
// A key that the host passes on instead of the window system (virtual key
// as in window_messages.h, or 0 and a character). True when the editor
// took it, false to leave it to the host.
bool embeddingKey(Embedding embedding, unsigned virtualKey, char character, bool down);
// Before the editor's window is destroyed: on X11 a text box that is open
// commits, as when it loses the focus.
void prepareEmbeddingClose(Embedding embedding);
// Goes after the editor's window has been destroyed. Null is harmless.
void closeEmbedding(Embedding embedding);

}  // namespace platform
