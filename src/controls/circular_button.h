// The round buttons of the ZKnobButton and ZKnobCommand panels: a disc in
// the outer colour drawn with the page, and a smaller disc inside that
// shows the state. They exist only as children of those panels.
#pragma once

#include "ui/canvas/colour.h"
#include "ui/controls/control.h"

namespace sprinz {

class CircularButton : public Control {
public:
    // The colours belong to the skin and must outlive the button.
    CircularButton(PluginBase* effect, const Colour& outer, const Colour& idle, const Colour& active)
        : Control(effect), outer_(&outer), idle_(&idle), active_(&active) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;

    bool pressed() const { return pressed_; }
    double radius() const;

protected:
    // Over the restored background, the inner disc in `colour`.
    void drawInner(Canvas& canvas, const Colour& colour) const;
    void changed();

    const Colour* outer_;
    const Colour* idle_;
    const Colour* active_;
    bool pressed_ = false;
    bool dirty_ = true;
};

// Holds its parameter at 1 while pressed and lights while it is at 0.5 or
// more; the host hears every write, but no edit gesture.
class CircularMomentaryButton : public CircularButton {
public:
    CircularMomentaryButton(PluginBase* effect, int parameter, const Colour& outer, const Colour& off,
                            const Colour& lit)
        : CircularButton(effect, outer, off, lit), parameter_(parameter) {}

    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    bool lit() const;

private:
    void write(double value);

    int parameter_;
    bool lastLit_ = false;
};

// Runs the effect's command when released, with the Shift and Ctrl of the
// press or of the release.
class CircularCommandButton : public CircularButton {
public:
    CircularCommandButton(PluginBase* effect, int command, const Colour& outer, const Colour& normal,
                          const Colour& pressed)
        : CircularButton(effect, outer, normal, pressed), command_(command) {}

    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

private:
    int command_;
    bool shift_ = false;
    bool ctrl_ = false;
};

}  // namespace sprinz
