// Buttons that run one of the effect's commands when released over a press:
// ZTextCommand, a framed caption box, and ZImgCommand, a two-frame picture.
// A lost capture drops the press without running anything.
#pragma once

#include <memory>
#include <string>

#include "skin/font.h"
#include "skin/image_resource.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/controls/control.h"

namespace sprinz {

// The press of a command button: the modifiers of the press and of the
// release both count.
class CommandPress {
public:
    explicit CommandPress(int command) : command_(command) {}

    void reset() { pressed_ = false; }
    void press(bool shift, bool ctrl) {
        pressed_ = true;
        shift_ = shift;
        ctrl_ = ctrl;
    }
    // Runs the command; true when a press was open.
    bool release(PluginBase& effect, bool shift, bool ctrl);
    // Drops the press; true when one was open.
    bool cancel() {
        const bool was = pressed_;
        pressed_ = false;
        return was;
    }

    int command() const { return command_; }
    bool pressed() const { return pressed_; }

private:
    int command_;
    bool pressed_ = false;
    bool shift_ = false, ctrl_ = false;
};

class CommandButton : public Control {
public:
    CommandButton(PluginBase* effect, int command) : Control(effect), press_(command) {}

    void reset() override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    int command() const { return press_.command(); }
    bool pressed() const { return press_.pressed(); }

protected:
    bool dirty_ = true;

private:
    void changed();

    CommandPress press_;
};

class ZTextCommand : public CommandButton {
public:
    // The font and colours belong to the skin.
    ZTextCommand(PluginBase* effect, int command, const char* caption, const Font& font, const Colour& frame,
                 const Colour& normal, const Colour& pressed)
        : CommandButton(effect, command), caption_(caption != nullptr ? caption : ""), font_(&font),
          frame_(&frame), normal_(&normal), pressed_(&pressed) {}

    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    std::string caption_;
    const Font* font_;
    const Colour* frame_;
    const Colour* normal_;
    const Colour* pressed_;
};

class ZImgCommand : public CommandButton {
public:
    ZImgCommand(PluginBase* effect, int command, const ZImageResource& image)
        : CommandButton(effect, command), image_(&image) {}

    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    const ZImageResource* image_;
};

}  // namespace sprinz
