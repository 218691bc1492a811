// `sprinz png`: decodes a PNG file or a built-in picture with the
// plug-in's own decoder.
#pragma once

#include <optional>
#include <string>

namespace sprinz::tool {

struct PngOptions {
    std::optional<std::string> file;
    std::optional<std::string> resource;  // a PNG_FILE resource name instead of a file
    std::optional<std::string> out;
    std::optional<std::string> plugin;    // whose resources to read
};

// Appends "LABEL: W x H" or "LABEL: error N" to report. Answers the exit
// status: 0 decoded, 1 not decoded, 2 nothing to read.
int runPng(const PngOptions& options, std::string& report, std::string& error);

}  // namespace sprinz::tool
