// Pictures from the module's resources or from files, decoded into Images.
#pragma once

#include <memory>

#include "image/image.h"

namespace sprinz {

// A resource of the module (the current module handle); none when it is
// missing, empty or does not decode.
std::unique_ptr<Image> loadPngResource(const char* type, const char* name);

// A whole file; one that cannot be opened counts as empty.
std::unique_ptr<Image> loadPngFile(const char* path);

}  // namespace sprinz
