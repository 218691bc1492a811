// Everything on a skin page that the user sees or touches, except the
// background and the footer: a rectangle on one page, owned by the skin.
#pragma once

namespace sprinz {

class PluginBase;

class Control {
public:
    explicit Control(PluginBase* effect) : effect_(effect) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Set by the skin interpreter once the family's factory has built it.
    void place(int page, int x, int y, int width, int height) {
        page_ = page;
        x_ = x;
        y_ = y;
        width_ = width;
        height_ = height;
    }

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int page() const { return page_; }
    PluginBase* effect() const { return effect_; }

    // The skin keyword the control was made from, for tools that list a
    // skin; set by the factory from its static table.
    const char* typeName() const { return typeName_; }
    void setTypeName(const char* name) { typeName_ = name; }

protected:
    int x_ = 0, y_ = 0;
    int width_ = 0, height_ = 0;
    int page_ = 0;
    PluginBase* effect_;
    const char* typeName_ = "";
};

}  // namespace sprinz
