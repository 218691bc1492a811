// A file written under a temporary name beside its target and moved over
// it only when complete, so that a failed write leaves no partial file.
#pragma once

#include <string>

namespace sprinz::tool {

// The output under a temporary name beside it, removed unless committed.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const std::string& target);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    const std::string& path() const { return path_; }
    bool commit();

private:
    std::string target_;
    std::string path_;
    bool committed_ = false;
};

class AudioWriter;

// Finishes the file `writer` wrote into `output` and moves it to `target`:
// kExitOk, or kExitFailed with `error` set.
int finishOutput(AudioWriter& writer, TemporaryOutput& output, const std::string& target, std::string& error);

}  // namespace sprinz::tool
