// Level meters drawn from a strip of frames: ZImgMeter scales a whole
// number feature into a frame, ZImgFracMeter maps a fraction 0..1 onto the
// strip. Both are polled at every paint and only redraw a new frame.
#pragma once

#include <memory>

#include "controls/image_frame_control.h"
#include "skin/skin_factory.h"

namespace sprinz {

// The feature's value is read at every paint through `frame`.
class ImageMeter : public ImageFrameControl {
public:
    ImageMeter(PluginBase* effect, const void* data, const ZImageResource* image)
        : ImageFrameControl(effect, image), data_(data) {}

protected:
    const void* data_;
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
