// Level meters drawn from a strip of frames: ZImgMeter scales a whole
// number feature into a frame, ZImgFracMeter maps a fraction 0..1 onto the
// strip. Both are polled at every paint and only redraw a new frame.
#pragma once

#include <memory>

#include "plugin/plugin_base.h"
#include "skin/image_resource.h"
#include "skin/skin_factory.h"
#include "ui/controls/control.h"

namespace sprinz {

class ImageMeter : public Control {
public:
    ImageMeter(PluginBase* effect, const void* data, const ZImageResource* image)
        : Control(effect), data_(data), image_(image) {}

    void reset() override { dirty_ = true; }
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    int lastFrame() const { return lastFrame_; }
    // The frame the feature's value asks for now.
    virtual int frame() const = 0;

protected:
    const void* data_;
    const ZImageResource* image_;

private:
    bool dirty_ = true;
    int lastFrame_ = -1;
};

class ZImgMeter : public ImageMeter {
public:
    ZImgMeter(PluginBase* effect, const void* data, const ZImageResource* image, double scale, double offset)
        : ImageMeter(effect, data, image), scale_(scale), offset_(offset) {}
    int frame() const override;
    static int frameFor(double value, double scale, double offset, int frames);
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    double scale_;
    double offset_;
};

class ZImgFracMeter : public ImageMeter {
public:
    using ImageMeter::ImageMeter;
    int frame() const override;
    static int frameFor(double value, int frames);
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);
};

}  // namespace sprinz
