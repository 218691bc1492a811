// Pots drawn with the canvas's primitives instead of a strip of frames: the
// skin's ZDefPot, a body with a pointer dot inside a ring, and the dial
// that composites place, a body with a pointer line. Both take the drag and
// reset gesture of the image pot and turn through 270 degrees clockwise
// from the lower left.
#pragma once

#include <memory>

#include "controls/pot_gesture.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/controls/control.h"

namespace sprinz {

// What the drawn pots share: the parameter, three colours, the geometry of
// the rectangle, the gesture and the redraw test.
class DrawnPot : public Control {
public:
    // The colours belong to the skin and must outlive the pot.
    DrawnPot(PluginBase* effect, int parameter, const Colour& pointer, const Colour& body,
             const Colour& pressedBody);

    void reset() override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void mouseMove(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    int parameter() const { return gesture_.parameter(); }
    bool pressed() const { return gesture_.pressed(); }
    double centreX() const { return cx_; }
    double centreY() const { return cy_; }
    double radius() const { return r_; }

    struct Point {
        double x, y;
    };
    // The point at distance d from (cx, cy) on the angle of stepped value v.
    static Point pointAt(double cx, double cy, double v, double d);

protected:
    // The moving parts, over the restored background.
    virtual void drawPot(Canvas& canvas, double v) const = 0;
    const Colour& bodyColour() const { return gesture_.pressed() ? *pressedBody_ : *body_; }

    const Colour* pointer_;
    const Colour* body_;
    const Colour* pressedBody_;
    double cx_ = 0.0, cy_ = 0.0, r_ = 0.0;
    bool dirty_ = true;

private:
    void changed();

    PotGesture gesture_;
    double lastValue_ = 0.0;
};

class ZDefPot : public DrawnPot {
public:
    using DrawnPot::DrawnPot;

    // The ring and the two end marks become part of the background copy.
    void drawFull(Canvas& canvas) override;

    // Where the dot is drawn for stepped value v.
    Point dotCentre(double v) const { return pointAt(cx_, cy_, v, (r_ - 2.0) * 0.7); }

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

protected:
    void drawPot(Canvas& canvas, double v) const override;
};

class ZDial : public DrawnPot {
public:
    using DrawnPot::DrawnPot;

    void drawFull(Canvas& canvas) override;

protected:
    void drawPot(Canvas& canvas, double v) const override;
};

}  // namespace sprinz
