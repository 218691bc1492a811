#include "temporary_output.h"

#include <cstdio>
#include <random>

#include "audio_file.h"
#include "options.h"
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
    // Moved over the old file in one step, so that OUT is the old file or
    // the new one whatever happens. On ext4 the rename makes the new file's
    // blocks go to disk first, which costs a long render some milliseconds
    // and is what keeps a crash from leaving an empty OUT. Replacing an
    // OUT also frees the old file's blocks inside the call, which is most
    // of its time where the file system discards freed blocks at once.
    // That cannot come sooner, since OUT stays whole until here; holding
    // the old file open would only move the wait to its closing.
    committed_ = platform::replaceFile(path_.c_str(), target_.c_str());
    return committed_;
}

int finishOutput(AudioWriter& writer, TemporaryOutput& output, const std::string& target, std::string& error) {
    std::string why;
    if (!writer.finish(why)) {
        error = "cannot write " + target + ": " + why;
        return kExitFailed;
    }
    if (!output.commit()) {
        error = "cannot move the finished output to " + target;
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace sprinz::tool
