// Buttons that switch the editor's page and show whether theirs is shown.
// They bind to no parameter and tell the host nothing. ZTextPageSel is a
// framed box, ZDefPageSel a plain one.
#pragma once

#include <memory>
#include <string>

#include "skin/font.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/canvas/pixel_rect.h"
#include "ui/controls/control.h"

namespace sprinz {

// The colours a selector fills with, by state.
struct PageSelectorColours {
    Colour normal;
    Colour current;
    Colour pressed;
};

// What both looks share: the page, the caption and the press.
class PageSelector : public Control {
public:
    PageSelector(PluginBase* effect, int selectedPage, const char* caption, const Font* font,
                 const PageSelectorColours& colours);

    void reset() override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    int selectedPage() const { return selectedPage_; }
    const std::string& caption() const { return caption_; }
    bool pressed() const { return pressed_; }

protected:
    bool isCurrent() const;
    const Colour& fillColour(bool current) const;
    // Fills `box` by state and centres the caption in it.
    void drawFace(Canvas& canvas, const PixelRect& box, bool current) const;

    int selectedPage_;
    std::string caption_;
    const Font* font_;
    PageSelectorColours colours_;
    bool pressed_ = false;
    bool dirty_ = true;
};

class ZTextPageSel : public PageSelector {
public:
    ZTextPageSel(PluginBase* effect, int selectedPage, const char* caption, const Font* font, const Colour& frame,
                 const PageSelectorColours& colours)
        : PageSelector(effect, selectedPage, caption, font, colours), frame_(frame) {}

    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    // The box inside the 2-pixel frame, in order even when the control is
    // smaller than the frame.
    PixelRect innerRect() const;

    // Page number, caption, font, frame, normal, current and pressed colours.
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    Colour frame_;
    bool lastCurrent_ = false;
};

class ZDefPageSel : public PageSelector {
public:
    using PageSelector::PageSelector;

    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    // Caption, page number (1 or more), font, normal, current and pressed
    // colours.
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    bool lastCurrent_ = false;
    bool lastPressed_ = false;
};

}  // namespace sprinz
