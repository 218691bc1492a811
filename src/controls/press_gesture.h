// A press that writes one value of a parameter inside a host edit, closed
// by the release: the toggle of the switches and the choice of a radio.
// Ctrl-press writes the parameter's default instead.
#pragma once

namespace sprinz {

class PluginBase;

class PressGesture {
public:
    explicit PressGesture(int parameter) : parameter_(parameter) {}

    void reset() { pressed_ = false; }
    // Opens the edit and reports the value before and after writing.
    void press(PluginBase& effect, bool ctrl, double value);
    // True when a press was open and is now closed.
    bool release(PluginBase& effect);

    int parameter() const { return parameter_; }
    bool pressed() const { return pressed_; }

    // What a toggle writes: off from a stepped half up, else on.
    static double toggled(const PluginBase& effect, int parameter);

private:
    int parameter_;
    bool pressed_ = false;
};

}  // namespace sprinz
