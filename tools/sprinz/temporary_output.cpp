#include "temporary_output.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/host_services.h"

namespace sprinz::tool {

TemporaryOutput::TemporaryOutput(const std::string& target) : target_(target) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".sprinz-%08x.tmp", static_cast<unsigned>(random()));
        path_ = target + suffix;
        std::FILE* existing = std::fopen(path_.c_str(), "rb");
        if (existing == nullptr) break;
        std::fclose(existing);
    }
}

TemporaryOutput::~TemporaryOutput() {
    if (!committed_) std::remove(path_.c_str());
}

bool TemporaryOutput::commit() {
    // The old file goes first. Renamed over an existing file, the new one
    // has ext4 allocate and start writing all its blocks within the rename
    // (its guard for programs that replace files that way): tens of
    // milliseconds after a long render, which otherwise fall to the
    // background writeback.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(target_, ignored)) std::remove(target_.c_str());
    committed_ = platform::replaceFile(path_.c_str(), target_.c_str());
    return committed_;
}

}  // namespace sprinz::tool
