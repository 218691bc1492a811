#include "controls/image_frame_control.h"

#include "ui/canvas/canvas.h"

namespace sprinz {

void ImageFrameControl::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ImageFrameControl::paint(Canvas& canvas) {
    const int f = frame();
    if (f == lastFrame_ && !dirty_) return;
    restoreBackgroundCopy(canvas);
    image_->drawFrame(canvas, f);
    lastFrame_ = f;
    dirty_ = false;
}

}  // namespace sprinz
