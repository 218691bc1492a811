// A progress bar on stderr for long renders.
#pragma once

#include <cstdint>
#include <cstdio>

namespace sprinz::tool {

class ProgressBar {
public:
    // Draws only when `enabled` (stderr is a terminal and the file is long).
    ProgressBar(std::int64_t totalFrames, bool enabled, std::FILE* out = stderr);
    ~ProgressBar() { finish(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void advance(std::int64_t frames);
    // Ends the bar's line, so messages after it start on their own.
    void finish();

private:
    void draw(int percent);

    std::FILE* out_;
    std::int64_t total_;
    std::int64_t done_ = 0;
    int shown_ = -1;
    bool enabled_;
};

// Files shorter than this render quickly enough to need no bar.
constexpr double kProgressMinSeconds = 5.0;

}  // namespace sprinz::tool
