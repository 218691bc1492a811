// The press, drag and release of a pot bound to one parameter: a plain
// press starts a drag that moves the stored value, a Ctrl-press returns it
// to its default. Every press opens one host edit and every release or lost
// capture closes it; every write is reported. The control owning it decides
// what to redraw.
#pragma once

namespace sprinz {

class PluginBase;

class PotGesture {
public:
    explicit PotGesture(int parameter) : parameter_(parameter) {}

    void reset() {
        pressed_ = false;
        dragging_ = false;
    }
    void press(PluginBase& effect, bool ctrl, int x, int y);
    // True when the move wrote a value.
    bool move(PluginBase& effect, bool shift, int x, int y);
    // True when a press was open and is now closed.
    bool release(PluginBase& effect);

    int parameter() const { return parameter_; }
    bool pressed() const { return pressed_; }
    bool dragging() const { return dragging_; }

    // Up raises the value, right raises it at a quarter of the rate; 100
    // pixels up cover the range, ten times as many with shift.
    static double dragDelta(int lastX, int lastY, int x, int y, bool shift);

private:
    int parameter_;
    int lastX_ = 0, lastY_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
};

}  // namespace sprinz
