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

}  // namespace sprinz::tool
