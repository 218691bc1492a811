// Small panels built of child controls on framed strips: ZKnob (caption,
// drawn pot, read-out), ZDialField (dial, caption and read-out in a row),
// ZField (caption and read-out in a row), ZKnobButton and ZKnobCommand
// (caption, round button, caption). The window sees one control;
// the panel passes drawing and mouse events on to its children and keeps
// the capture for the child that asked for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/font.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/canvas/pixel_rect.h"
#include "ui/controls/control.h"

namespace sprinz {

// A caption drawn once, centred, when the page is composed.
class CompositeLabel : public Control {
public:
    CompositeLabel(PluginBase* effect, const char* text, const Font* font)
        : Control(effect), text_(text), font_(font) {}

    void reset() override {}
    void drawFull(Canvas& canvas) override;
    void paint(Canvas&) override {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
    const Font* font_;
};

class CompositeControl : public Control {
public:
    enum class Layout { Knob, DialField, Field, KnobButton, KnobCommand };

    // The colours and the font belong to the skin and must outlive it. The
    // index is a command's for ZKnobCommand, else a parameter's; the caption
    // is the panel's own for the two button panels.
    CompositeControl(PluginBase* effect, Layout layout, int index, int labelWidth, const char* caption,
                     const Font* font, const Colour* colour1, const Colour* colour2, const Colour* colour3);
    ~CompositeControl() override;

    void setWindow(ControlHost* window) override;
    // Lays out and makes the children anew.
    void reset() override;
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    bool rightDown(bool shift, bool ctrl, int x, int y) override;
    bool rightUp(bool shift, bool ctrl, int x, int y) override;
    void mouseMove(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
    int capturedChild() const { return captured_; }
    // The filled strips, relative to the panel, in drawing order.
    const std::vector<PixelRect>& frames() const { return frames_; }
    const std::vector<const Colour*>& frameColours() const { return frameColours_; }

    // Parameter, font and three colours.
    static std::unique_ptr<Control> makeKnob(Skin& skin, PluginBase* owner, SkinArguments args);
    // Parameter, label width, font and three colours.
    static std::unique_ptr<Control> makeDialField(Skin& skin, PluginBase* owner, SkinArguments args);
    static std::unique_ptr<Control> makeField(Skin& skin, PluginBase* owner, SkinArguments args);
    // Parameter or command, caption, font and three colours.
    static std::unique_ptr<Control> makeKnobButton(Skin& skin, PluginBase* owner, SkinArguments args);
    static std::unique_ptr<Control> makeKnobCommand(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    void addFrame(int left, int top, int right, int bottom, const Colour* colour);
    void addChild(std::unique_ptr<Control> child, int left, int top, int right, int bottom);
    // The captured child, else the first one under the panel-relative point.
    int target(int x, int y) const;
    enum class Button { Left, Right };
    bool press(Button button, bool shift, bool ctrl, int x, int y);
    bool release(Button button, bool shift, bool ctrl, int x, int y);

    Layout layout_;
    int index_;
    int labelWidth_;
    std::string caption_;
    const Font* font_;
    const Colour* colour1_;
    const Colour* colour2_;
    const Colour* colour3_;
    std::vector<std::unique_ptr<Control>> children_;
    std::vector<PixelRect> frames_;
    std::vector<const Colour*> frameColours_;
    int captured_ = -1;
};

}  // namespace sprinz
