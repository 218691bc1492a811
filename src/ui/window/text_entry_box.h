// The editable field a value read-out opens over itself: a child window of
// the system "Edit" class, centred single-line text, no border. Enter and a
// loss of focus commit the typed text to the parameter, Escape closes the
// box without committing. While the box is open the editor's repaints are
// suspended and the keyboard hook sends every key of the thread to it.
#pragma once

#include "platform/window.h"
#include "ui/window/subclassed_window.h"
#include "ui/window/suspendable_window.h"
#include "ui/window/text_entry_client.h"

namespace sprinz {

class TextEntryBox : public SubclassedWindow {
public:
    // Neither is owned; window is the box's parent.
    TextEntryBox(TextEntryClient* effect, SuspendableWindow* window);
    // Removes the keyboard hook if one is installed.
    ~TextEntryBox() override;

    const char* className() override { return "Edit"; }
    void prepareCreate(platform::CreationRecord& record) override;

    // -1 for none: the box then shows no value and commits nothing.
    void setParameterIndex(int index) { parameter_ = index; }
    int parameterIndex() const { return parameter_; }
    // The read-out's font, set before each opening.
    void setFont(platform::FontHandle font) { font_ = font; }
    platform::FontHandle font() const { return font_; }

    // Opens the box over a rectangle of the parent window, in its client
    // coordinates: the parameter's text, wholly selected, with the focus.
    void show(int left, int top, int right, int bottom);
    // Reads the typed text and writes it to the parameter.
    void commit();

    const char* text() const { return text_; }
    bool cancelled() const { return cancelled_; }

    Result onDestroy() override;
    Result onKeyDown(WParam key, LParam data) override;
    Result onKillFocus(WParam gaining) override;

    static constexpr int kTextSize = 256;

private:
    TextEntryClient* effect_;
    SuspendableWindow* window_;
    int parameter_ = -1;
    platform::FontHandle font_ = nullptr;
    char text_[kTextSize] = {};
    bool cancelled_ = false;
};

}  // namespace sprinz
