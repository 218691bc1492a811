// A read-out of one parameter's labelled text, centred in a font of the
// skin; a left click opens a box over it to type a new value.
#pragma once

#include <memory>

#include "skin/font_resource.h"
#include "skin/skin_factory.h"
#include "ui/controls/control.h"
#include "ui/window/text_entry_box.h"

namespace sprinz {

class ZValue : public Control {
public:
    ZValue(PluginBase* effect, int parameter, const Font* font)
        : Control(effect), parameter_(parameter), font_(font) {}
    ~ZValue() override;

    void reset() override { dirty_ = true; }
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;

    TextEntryBox* entryBox() const { return box_.get(); }

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    int parameter_;
    const Font* font_;
    std::unique_ptr<TextEntryBox> box_;
    bool dirty_ = true;
    double lastValue_ = 0.0;
};

}  // namespace sprinz
