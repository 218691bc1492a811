#include "progress.h"

namespace sprinz::tool {

namespace {
constexpr int kBarWidth = 40;
}

ProgressBar::ProgressBar(std::int64_t totalFrames, bool enabled, std::FILE* out)
    : out_(out), total_(totalFrames), enabled_(enabled && totalFrames > 0) {}

void ProgressBar::advance(std::int64_t frames) {
    if (!enabled_) return;
    done_ += frames;
    // A header may promise fewer frames than the file holds.
    const std::int64_t done = done_ < total_ ? done_ : total_;
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent != shown_) draw(percent);
}

void ProgressBar::draw(int percent) {
    char bar[kBarWidth + 1];
    const int filled = percent * kBarWidth / 100;
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    std::fprintf(out_, "\rrendering [%s] %3d%%", bar, percent);
    std::fflush(out_);
    shown_ = percent;
}

void ProgressBar::finish() {
    if (enabled_ && shown_ >= 0) std::fputc('\n', out_);
    enabled_ = false;
}

}  // namespace sprinz::tool
