// Writes 8-bit RGBA pictures as PNG files, for looking at what the
// plug-in decoded or drew.
#pragma once

#include <cstdint>
#include <string>

namespace sprinz::tool {

// rgba holds width x height x 4 bytes, rows top to bottom.
bool writeRgbaPng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& why);

}  // namespace sprinz::tool
