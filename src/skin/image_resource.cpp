#include "skin/image_resource.h"

#include "ui/canvas/canvas.h"

namespace sprinz {

ZImageResource::ZImageResource(std::unique_ptr<Image> image, int frameWidth, int frameHeight, int frameCount)
    : image_(std::move(image)), frameWidth_(frameWidth), frameHeight_(frameHeight), frameCount_(frameCount) {
    const int width = image_ ? image_->width() : 0;
    const int height = image_ ? image_->height() : 0;
    rows_ = frameHeight_ > 0 ? height / frameHeight_ : 0;
    columns_ = frameWidth_ > 0 ? width / frameWidth_ : 0;
}

void ZImageResource::drawFrame(Canvas& canvas, int n) const {
    if (!image_ || frameWidth_ <= 0 || frameHeight_ <= 0 || image_->width() <= 0 || image_->height() <= 0) return;
    if (static_cast<long long>(rows_) * columns_ < frameCount_) return;
    // Frames outside the count would lie outside the picture: nothing drawn.
    if (n < 0 || n >= frameCount_) return;
    const int column = n % columns_;
    const int row = n / columns_;
    const PixelRect source{column * frameWidth_, row * frameHeight_, column * frameWidth_ + frameWidth_,
                           row * frameHeight_ + frameHeight_};
    canvas.blit(*image_, source, 0, 0);
}

}  // namespace sprinz
