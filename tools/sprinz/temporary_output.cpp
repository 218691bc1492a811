#include "temporary_output.h"

#include <cstdio>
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
    committed_ = platform::replaceFile(path_.c_str(), target_.c_str());
    return committed_;
}

}  // namespace sprinz::tool
