// The table of resources built into a module on systems without module
// resources. The build generates one table per module from the same files
// the Windows resource script names.
#pragma once

#include <cstddef>

namespace platform {

struct EmbeddedResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// Defined by the generated source linked into the module; ends with an
// entry whose type is null. Declared weak where it is read, so a module
// without resources links and finds none.

}  // namespace platform
